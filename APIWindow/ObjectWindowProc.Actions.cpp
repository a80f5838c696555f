// What a program does to its windows: close, activate, bring to the front, centre. In a file of
// their own, so that a program that uses none of them links none of them.
#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"

namespace {
// The one axis of CenteredRect: start and length of the window centred on [over, overEnd), kept
// inside [work, workEnd).
LONG CenteredStart(LONG length, LONG over, LONG overEnd, LONG work, LONG workEnd) {
  LONG start = over + (overEnd - over - length) / 2;
  if (start + length > workEnd) start = workEnd - length;
  if (start < work) start = work;
  return start;
}
}  // namespace

RECT CenteredRect(const RECT& window, const RECT& over, const RECT& work) {
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  const LONG x = CenteredStart(width, over.left, over.right, work.left, work.right);
  const LONG y = CenteredStart(height, over.top, over.bottom, work.top, work.bottom);
  return {x, y, x + width, y + height};
}

bool TWindowObject::Close() {
  CheckLive(this, "TWindowObject", "Close");
  CheckOwnThread(Handle, "TWindowObject", "Close");
  const HWND wnd = Handle;  // the object may be freed by the message
  if (!wnd) return false;
  (void)SendMessageA(wnd, WM_CLOSE, 0, 0);
  return !IsWindow(wnd);
}

bool TWindowObject::Activate() {
  CheckLive(this, "TWindowObject", "Activate");
  CheckOwnThread(Handle, "TWindowObject", "Activate");
  if (!Handle) return false;
  if (IsIconic(Handle)) (void)ShowWindow(Handle, SW_RESTORE);
  return SetForegroundWindow(Handle) != FALSE;
}

bool TWindowObject::BringToFront() {
  CheckLive(this, "TWindowObject", "BringToFront");
  CheckOwnThread(Handle, "TWindowObject", "BringToFront");
  return Handle && SetWindowPos(Handle, HWND_TOP, 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

bool TWindowObject::CenterOn(HWND owner) {
  CheckLive(this, "TWindowObject", "CenterOn");
  CheckOwnThread(Handle, "TWindowObject", "CenterOn");
  RECT window;
  if (!Handle || !GetWindowRect(Handle, &window)) return false;
  // The owner's monitor holds the window; a minimised or hidden owner has no place to centre on,
  // so the window goes to the middle of that monitor's work area.
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  const HWND basis = owner ? owner : Handle;
  if (!GetMonitorInfoA(MonitorFromWindow(basis, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
  RECT over = monitor.rcWork;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) (void)GetWindowRect(owner, &over);
  const RECT place = CenteredRect(window, over, monitor.rcWork);
  return SetWindowPos(Handle, nullptr, place.left, place.top, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}
