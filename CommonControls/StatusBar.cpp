#include "CommonControls/StatusBar.h"

#include "Diagnostics/Misuse.h"
#include "Layout/Anchors.h"
#include "Layout/Dpi.h"
#include "Unicode/Utf8.h"

namespace {
const int MaxParts = 256;     // SB_SETPARTS takes no more
const int MaxWidth = 32767;   // units per part
const int MaxUnits = 0xFFFF;  // SB_GETTEXTLENGTHW answers the length in its low word

// part's text as UTF-8 into buffer (size checked already) or, for a null buffer, its length in
// UTF-8 bytes. SB_GETTEXTW writes the whole text: the buffer is as long as the length it answers,
// which holds for every text SetPartText gives (at most MaxUnits).
int ReadPart(HWND bar, int part, char* buffer, int size) {
  const WPARAM index = static_cast<WPARAM>(part);
  const int units = static_cast<int>(LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, index, 0)));
  TScratch<wchar_t, 256> text(units + 1);
  text.Data[0] = 0;
  (void)SendMessageW(bar, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.Data));
  text.Data[units] = 0;
  return buffer ? WideToUtf8(text.Data, units, buffer, size) : Utf8Length(text.Data, units);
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
  return ReadPart(Handle, part, nullptr, 0);
}

int TAPIStatusBar::GetPartText(int part, char* buffer, int size) const {
  CheckLive(this, "TAPIStatusBar", "GetPartText");
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  if (!Handle || part < 0 || part >= GetPartCount()) return 0;
  return ReadPart(Handle, part, buffer, size);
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
