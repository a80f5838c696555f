/*
 * Drives the platform's progress bar by messages to its window. Range, position and step live in
 * that window, not in the object, so the getters ask it afresh and a setter called before the
 * window exists leaves nothing behind. Each method runs CheckLive before it reads Handle.
 */
#include "CommonControls/ProgressBar.h"

#include "Diagnostics/Misuse.h"

const TClassTag TAPIProgressBar::ClassTag(&TCommonControl::ClassTag, "TAPIProgressBar",
                                          &TAPIProgressBar::Kind);

bool TAPIProgressBar::SetRange(int min, int max) {
  CheckLive(this, "TAPIProgressBar", "SetRange");
  if (!Handle || min >= max) return false;
  (void)SendMessageA(Handle, PBM_SETRANGE32, static_cast<WPARAM>(min), max);
  return true;
}

void TAPIProgressBar::GetRange(int& min, int& max) const {
  CheckLive(this, "TAPIProgressBar", "GetRange");
  PBRANGE range = {0, 0};
  // Both ends come back through range; TRUE only picks which end the message itself answers, and
  // that is dropped.
  if (Handle) (void)SendMessageA(Handle, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  min = range.iLow;
  max = range.iHigh;
}

bool TAPIProgressBar::SetPosition(int position) {
  CheckLive(this, "TAPIProgressBar", "SetPosition");
  if (!Handle) return false;
  (void)SendMessageA(Handle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // True means the message was sent: a position outside the range is not reported.
  return true;
}

int TAPIProgressBar::GetPosition() const {
  CheckLive(this, "TAPIProgressBar", "GetPosition");
  return Handle ? static_cast<int>(SendMessageA(Handle, PBM_GETPOS, 0, 0)) : 0;
}

bool TAPIProgressBar::SetStep(int step) {
  CheckLive(this, "TAPIProgressBar", "SetStep");
  if (!Handle) return false;
  (void)SendMessageA(Handle, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
  return true;
}

bool TAPIProgressBar::StepIt() {
  CheckLive(this, "TAPIProgressBar", "StepIt");
  if (!Handle) return false;
  (void)SendMessageA(Handle, PBM_STEPIT, 0, 0);
  return true;
}

bool TAPIProgressBar::SetMarquee(bool on, UINT interval) {
  CheckLive(this, "TAPIProgressBar", "SetMarquee");
  if (!Handle) return false;
  // The marquee needs its style; taken off again when it stops, so the position shows.
  const LONG_PTR style = GetWindowLongPtrA(Handle, GWL_STYLE);
  const LONG_PTR wanted =
      on ? (style | PBS_MARQUEE) : (style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
  // A second call with the same on skips this write, but the message below still goes out, so it
  // can change the interval alone.
  if (wanted != style) (void)SetWindowLongPtrA(Handle, GWL_STYLE, wanted);
  (void)SendMessageA(Handle, PBM_SETMARQUEE, on ? TRUE : FALSE, static_cast<LPARAM>(interval));
  return true;
}

TAPIProgressBar* CreateProgressBar(HWND parent, int x, int y, int width, int height) {
  // No range, position or step is sent, so the platform's defaults hold.
  return CreateControl(new TAPIProgressBar, parent, x, y, width, height);
}
