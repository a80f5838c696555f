#include "CommonControls/StatusBar.h"

#include "Diagnostics/Misuse.h"
#include "Layout/Anchors.h"
#include "Layout/Dpi.h"
#include "Unicode/Utf8.h"

namespace {
const int MaxParts = 256;     // SB_SETPARTS takes no more
const int MaxWidth = 32767;   // units per part
const int MaxUnits = 0xFFFF;  // SB_GETTEXTLENGTHW answers the length in its low word

// part's text in UTF-16 into text (units + 1 of them); answers its units, -1 without one.
int TextUnits(HWND bar, int part) {
  return static_cast<int>(
      LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0)));
}
}  // namespace

const TClassTag TAPIStatusBar::ClassTag(&TCommonControl::ClassTag, "TAPIStatusBar",
                                        &TAPIStatusBar::Kind);

TAPIStatusBar::~TAPIStatusBar() { LayerFree(Widths); }

void TAPIStatusBar::FillCreateParams(TAPICreateParams& params) {
  TCommonControl::FillCreateParams(params);
  if (!Grip) params.Style &= ~static_cast<DWORD>(SBARS_SIZEGRIP);
}

void TAPIStatusBar::AfterCreate() {
  TCommonControl::AfterCreate();
  if (Handle) (void)DockBottom(this);
}

bool TAPIStatusBar::ApplyParts() {
  int edges[MaxParts];
  const UINT dpi = LayoutDpi(Parent);
  int units = 0;
  for (int i = 0; i + 1 < Parts; ++i) {
    // Each edge from the sum of the units before it, so that the rounding does not pile up.
    units += Widths[i];
    edges[i] = ScaleToDpi(units, dpi);
  }
  edges[Parts - 1] = -1;  // the last part reaches the right end
  PartsDpi = dpi;
  return SendMessageW(Handle, SB_SETPARTS, static_cast<WPARAM>(Parts),
                      reinterpret_cast<LPARAM>(edges)) != 0;
}

bool TAPIStatusBar::SetParts(const int* widths, int count) {
  CheckLive(this, "TAPIStatusBar", "SetParts");
  if (!Handle || !widths || count < 1 || count > MaxParts) return false;
  for (int i = 0; i + 1 < count; ++i)
    if (widths[i] < 0 || widths[i] > MaxWidth) return false;
  auto* kept = static_cast<int*>(LayerAlloc(sizeof(int) * static_cast<size_t>(count)));
  for (int i = 0; i + 1 < count; ++i) kept[i] = widths[i];
  kept[count - 1] = 0;
  LayerFree(Widths);
  Widths = kept;
  Parts = count;
  return ApplyParts();
}

int TAPIStatusBar::GetPartCount() const {
  CheckLive(this, "TAPIStatusBar", "GetPartCount");
  return Handle ? static_cast<int>(SendMessageW(Handle, SB_GETPARTS, 0, 0)) : 0;
}

bool TAPIStatusBar::SetPartText(int part, const char* text) {
  CheckLive(this, "TAPIStatusBar", "SetPartText");
  if (!Handle || part < 0 || part >= GetPartCount()) return false;
  const TWideText wide(text, MaxUnits);
  return SendMessageW(Handle, SB_SETTEXTW, static_cast<WPARAM>(part),
                      reinterpret_cast<LPARAM>(wide.Data)) != 0;
}

int TAPIStatusBar::GetPartTextLength(int part) const {
  CheckLive(this, "TAPIStatusBar", "GetPartTextLength");
  if (!Handle || part < 0 || part >= GetPartCount()) return 0;
  const int units = TextUnits(Handle, part);
  TScratch<wchar_t, 256> text(units + 1);
  text.Data[0] = 0;
  (void)SendMessageW(Handle, SB_GETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(text.Data));
  return Utf8Length(text.Data, units);
}

int TAPIStatusBar::GetPartText(int part, char* buffer, int size) const {
  CheckLive(this, "TAPIStatusBar", "GetPartText");
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  if (!Handle || part < 0 || part >= GetPartCount()) return 0;
  const int units = TextUnits(Handle, part);
  TScratch<wchar_t, 256> text(units + 1);
  text.Data[0] = 0;
  (void)SendMessageW(Handle, SB_GETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(text.Data));
  return WideToUtf8(text.Data, units, buffer, size);
}

int TAPIStatusBar::GetHeight() const {
  CheckLive(this, "TAPIStatusBar", "GetHeight");
  return Handle ? MeasureInUnits(Handle, true, false) : 0;
}

void TAPIStatusBar::DefaultHandler(TMsgRecord& msg) {
  if (!Handle) return;
  if (msg.Msg == WM_NOTIFY) {
    if (OnClick && IsNotify(msg, NM_CLICK)) (void)CallAnsweringHook(OnClick, *this, msg);
    return;
  }
  // The rest is the bar's own window's: it has no route of its own at the parent.
  bool relayout = false;
  if (msg.Msg == WM_SIZE) {
    if (Widths && LayoutDpi(Parent) != PartsDpi) (void)ApplyParts();
  } else if (msg.Msg == WM_SETFONT) {
    relayout = true;  // the platform has measured its height anew
  } else if (msg.Msg == WM_WINDOWPOSCHANGED && msg.LParam) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(msg.LParam);
    relayout = (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
  }
  // The last step: the layout's moves may lead anywhere.
  if (relayout)
    if (TLayout* layout = LayoutOf(Parent)) layout->Refresh();
}

TAPIStatusBar* CreateStatusBar(HWND parent, const int* widths, int count, bool grip) {
  auto* bar = new TAPIStatusBar;
  bar->Grip = grip;
  bar->Create(parent);
  if (widths && count > 0) (void)bar->SetParts(widths, count);
  return bar;
}
