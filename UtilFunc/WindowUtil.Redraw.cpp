// Holding and resuming a window's drawing, in a link unit of its own.
#include "UtilFunc/WindowUtil.h"

bool SetRedraw(HWND wnd, bool on) {
  if (!IsWindow(wnd)) return false;
  (void)SendMessageW(wnd, WM_SETREDRAW, on ? TRUE : FALSE, 0);
  // What changed while drawing was held was not drawn: all of it is drawn again.
  if (on)
    (void)RedrawWindow(wnd, nullptr, nullptr,
                       RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  return true;
}

bool PaintNow(HWND wnd) { return IsWindow(wnd) && UpdateWindow(wnd) != FALSE; }
