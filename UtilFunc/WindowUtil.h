// Free window routines shared by the layer and the program.
#pragma once
#include <windows.h>

// Moves without resizing or changing the z-order; true when the call succeeds.
bool MoveWindowTo(HWND wnd, int x, int y);
// Resizes without moving or changing the z-order; true when the call succeeds.
bool ResizeWindow(HWND wnd, int width, int height);
// Centres the window on the whole screen by its exact outer size.
void CenterWindow(HWND wnd);
// Fills the client rectangle on dc with a solid brush of color; answers 1 (the erase answer).
LRESULT FillClient(HWND wnd, COLORREF color, HDC dc);
// Holds the drawing of a window or control (false) while many changes are made to it, or lets it
// draw again (true), and then it and its children are drawn again whole; false for no window.
bool SetRedraw(HWND wnd, bool on);
// Paints now what of the window waits to be painted, instead of at the loop's next turn; false
// for no window.
bool PaintNow(HWND wnd);
// The system button-face colour.
COLORREF ButtonFaceColor();
// A RECT holding the four values in order; creation routines carry x, y, width, height in it.
// Inline: four stores cost less than a call.
inline RECT MakeRect(int left, int top, int right, int bottom) {
  const RECT r = {left, top, right, bottom};
  return r;
}

// The next identifier of a program-wide counter of child-window identifiers, which WM_COMMAND
// carries in 16 bits: next counts up within first..0xFFFF. Past 0xFFFF it wraps to first (and
// sets wrapped), and from then on skips identifiers that a child of parent still uses, so that
// no two live siblings share one and no control's click reads as a menu command or IDCANCEL.
int TakeChildID(int& next, int first, bool& wrapped, HWND parent);

// Answers WM_NEXTDLGCTL on wnd as the dialog manager does: lParam's low word nonzero, the focus
// goes to the window wParam; otherwise to the next tab stop after the focus (wParam 0) or the
// previous one (the text of an edit it reaches stays as it was, unselected).
// Inline: the window procedure of every layer window answers with it, and a call would cost
// more than the few lines do.
inline void MoveDialogFocus(HWND wnd, WPARAM wParam, LPARAM lParam) {
  const HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(wnd, GetFocus(), wParam != 0);
  if (target) (void)SetFocus(target);  // answers the previous focus
}

// The program's module instance.
HINSTANCE ProgramInstance();
// The show command the process was started with: the start-up information's value when it
// gives one, otherwise SW_SHOWDEFAULT.
int StartupShowCommand();
