/*
 * Wraps the platform's track bar window and turns its scroll messages into one hook call per new
 * position. The window holds the range and the position; the object remembers in Told the position
 * last reported or set. DefaultHandler reads the position back and compares it with Told, while
 * SetRange and SetPosition refresh Told themselves, so that a move by the program is not reported
 * later as the user's. Vertical must be set before the window is made, since FillCreateParams
 * reads it then.
 */
#include "CommonControls/TrackBar.h"

#include "Diagnostics/Misuse.h"

const TClassTag TAPITrackBar::ClassTag(&TCommonControl::ClassTag, "TAPITrackBar",
                                       &TAPITrackBar::Kind);

void TAPITrackBar::FillCreateParams(TAPICreateParams& params) {
  TCommonControl::FillCreateParams(params);
  if (Vertical) params.Style |= TBS_VERT;
}

void TAPITrackBar::DefaultHandler(TMsgRecord& msg) {
  if ((msg.Msg != WM_HSCROLL && msg.Msg != WM_VSCROLL) || !Handle ||
      reinterpret_cast<HWND>(msg.LParam) != Handle)
    return;
  // Asked of the control, since the message carries a position only for some scroll codes and then
  // in 16 bits: 70000 would arrive as 4464.
  const int position = static_cast<int>(SendMessageA(Handle, TBM_GETPOS, 0, 0));
  if (position == Told) return;  // a drag's end or a key's release: already told
  // Stored before the hook runs: a SetPosition inside the hook writes Told again, and that later
  // value must stay.
  Told = position;
  TMsgRecord copy = msg;
  (void)CallObjectHook(OnChange, *this, copy);  // nothing of the track bar is read afterwards
}

bool TAPITrackBar::SetRange(int min, int max) {
  CheckLive(this, "TAPITrackBar", "SetRange");
  if (!Handle || min >= max) return false;
  (void)SendMessageA(Handle, TBM_SETRANGEMIN, FALSE, min);
  (void)SendMessageA(Handle, TBM_SETRANGEMAX, TRUE, max);
  // The new range may have moved the thumb: at 80 in 0 to 100, SetRange(0, 50) leaves it at 50,
  // and Told must follow.
  Told = static_cast<int>(SendMessageA(Handle, TBM_GETPOS, 0, 0));
  return true;
}

void TAPITrackBar::GetRange(int& min, int& max) const {
  CheckLive(this, "TAPITrackBar", "GetRange");
  min = Handle ? static_cast<int>(SendMessageA(Handle, TBM_GETRANGEMIN, 0, 0)) : 0;
  max = Handle ? static_cast<int>(SendMessageA(Handle, TBM_GETRANGEMAX, 0, 0)) : 0;
}

bool TAPITrackBar::SetPosition(int position) {
  CheckLive(this, "TAPITrackBar", "SetPosition");
  if (!Handle) return false;
  (void)SendMessageA(Handle, TBM_SETPOS, TRUE, position);
  Told = static_cast<int>(SendMessageA(Handle, TBM_GETPOS, 0, 0));
  return true;
}

int TAPITrackBar::GetPosition() const {
  CheckLive(this, "TAPITrackBar", "GetPosition");
  return Handle ? static_cast<int>(SendMessageA(Handle, TBM_GETPOS, 0, 0)) : 0;
}

bool TAPITrackBar::SetPageSize(int size) {
  CheckLive(this, "TAPITrackBar", "SetPageSize");
  if (!Handle || size < 1) return false;
  (void)SendMessageA(Handle, TBM_SETPAGESIZE, 0, size);
  return true;
}

int TAPITrackBar::GetPageSize() const {
  CheckLive(this, "TAPITrackBar", "GetPageSize");
  return Handle ? static_cast<int>(SendMessageA(Handle, TBM_GETPAGESIZE, 0, 0)) : 0;
}

bool TAPITrackBar::SetLineSize(int size) {
  CheckLive(this, "TAPITrackBar", "SetLineSize");
  if (!Handle || size < 1) return false;
  (void)SendMessageA(Handle, TBM_SETLINESIZE, 0, size);
  return true;
}

bool TAPITrackBar::SetTickFrequency(int frequency) {
  CheckLive(this, "TAPITrackBar", "SetTickFrequency");
  if (!Handle || frequency < 0) return false;
  // The ticks of a frequency need TBS_AUTOTICKS; without a frequency the style goes again.
  const LONG_PTR style = GetWindowLongPtrA(Handle, GWL_STYLE);
  const LONG_PTR wanted =
      frequency ? (style | TBS_AUTOTICKS) : (style & ~static_cast<LONG_PTR>(TBS_AUTOTICKS));
  // Written only when the bit changes, so going from one nonzero frequency to another leaves the
  // style alone.
  if (wanted != style) (void)SetWindowLongPtrA(Handle, GWL_STYLE, wanted);
  if (frequency) (void)SendMessageA(Handle, TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0);
  (void)InvalidateRect(Handle, nullptr, TRUE);
  return true;
}

namespace {

TAPITrackBar* MakeTrackBar(bool vertical, HWND parent, int x, int y, int width, int height, int min,
                           int max, THook onChange) {
  auto* bar = new TAPITrackBar;
  // Must precede CreateControl, which needs the direction for the window's style.
  bar->Vertical = vertical;
  (void)CreateControl(bar, parent, x, y, width, height);
  (void)bar->SetRange(min, max);
  (void)bar->SetPosition(min);
  // Set after the range and start position. With min and max both 20, SetRange refuses, the
  // platform's range stays and SetPosition still puts the thumb at 20.
  bar->OnChange = onChange;
  return bar;
}

}  // namespace

TAPITrackBar* CreateTrackBar(HWND parent, int x, int y, int width, int height, int min, int max,
                             THook onChange) {
  return MakeTrackBar(false, parent, x, y, width, height, min, max, onChange);
}

TAPITrackBar* CreateVerticalTrackBar(HWND parent, int x, int y, int width, int height, int min,
                                     int max, THook onChange) {
  return MakeTrackBar(true, parent, x, y, width, height, min, max, onChange);
}
