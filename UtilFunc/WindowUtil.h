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
// The system button-face colour.
COLORREF ButtonFaceColor();
// A RECT holding the four values in order; creation routines carry x, y, width, height in it.
RECT MakeRect(int left, int top, int right, int bottom);

// The next identifier of a program-wide counter of child-window identifiers, which WM_COMMAND
// carries in 16 bits: next counts up within first..0xFFFF. Past 0xFFFF it wraps to first (and
// sets wrapped), and from then on skips identifiers that a child of parent still uses, so that
// no two live siblings share one and no control's click reads as a menu command or IDCANCEL.
int TakeChildID(int& next, int first, bool& wrapped, HWND parent);

// The font that every control and radio button the layer creates is sent at creation; 0 (the
// default) sends none, and they keep the system font.
HFONT DefaultControlFont();
// Makes font the default control font from now on; the caller keeps it alive while controls use
// it and frees it (0 goes back to the system font).
void SetDefaultControlFont(HFONT font);
// Makes the system's message font (SPI_GETNONCLIENTMETRICS) the default control font and answers
// it; made once, on the first call, and freed when the program ends. Call it once, before the
// controls are made. 0 when the system gives no font.
HFONT UseMessageFont();

// Answers WM_NEXTDLGCTL on wnd as the dialog manager does: lParam's low word nonzero, the focus
// goes to the window wParam; otherwise to the next tab stop after the focus (wParam 0) or the
// previous one (the text of an edit it reaches stays as it was, unselected).
void MoveDialogFocus(HWND wnd, WPARAM wParam, LPARAM lParam);

// The program's module instance.
HINSTANCE ProgramInstance();
// The show command the process was started with: the start-up information's value when it
// gives one, otherwise SW_SHOWDEFAULT.
int StartupShowCommand();
