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
// Inline: four stores cost less than a call.
inline RECT MakeRect(int left, int top, int right, int bottom) {
  const RECT r = {left, top, right, bottom};
  return r;
}

// Geometry in 96-DPI units (UtilFunc/Dpi.h), for the layer's windows and controls.
// Scales each of the four values of r by to / from (MulDiv, rounded to nearest).
void ScaleRect(RECT& r, int to, int from);
// Scales bounds (x, y, width, height) by to / from, moves wnd there and repaints it; true when
// the call succeeds. From 96-DPI units: to is WindowDpi(wnd), from USER_DEFAULT_SCREEN_DPI (96).
bool MoveScaled(HWND wnd, RECT& bounds, int to, int from);
// wnd's outer size (its client size when client) along one axis (vertical: the height), in 96-DPI
// units at wnd's DPI; 0 without a window.
int MeasureInUnits(HWND wnd, bool vertical, bool client);
// Resizes wnd along one axis (vertical: the height) to units 96-DPI units of its outer size, or of
// its client size when client (the frame's share in pixels is kept), plus growThis pixels; the
// other axis keeps its outer size plus growOther pixels. True when the call succeeds.
bool ResizeInUnits(HWND wnd, int units, bool vertical, bool client, int growThis, int growOther);
// What a window of the layer does at WM_DPICHANGED (wParam, lParam as the message brings them)
// when its children are laid out at oldDpi: if the new DPI (wParam's low word) and oldDpi are
// nonzero and differ, the DPI-following fonts change (SetControlFontForDpi) and each child window
// is moved and sized (a combo box with its dropped-down list) from its place kept once, at the
// DPI it was first seen at or moved to since, through 96-DPI units, position and size each:
// going back to a DPI restores every pixel. Then wnd moves to the suggested rectangle lParam
// points to (screen pixels; null: it stays). Answers 0.
LRESULT ApplyDpiChange(HWND wnd, UINT oldDpi, WPARAM wParam, LPARAM lParam);

// The next identifier of a program-wide counter of child-window identifiers, which WM_COMMAND
// carries in 16 bits: next counts up within first..0xFFFF. Past 0xFFFF it wraps to first (and
// sets wrapped), and from then on skips identifiers that a child of parent still uses, so that
// no two live siblings share one and no control's click reads as a menu command or IDCANCEL.
int TakeChildID(int& next, int first, bool& wrapped, HWND parent);

// The font that every control and radio button the layer creates is sent at creation, unless the
// default font follows the DPI (SetControlFontForDpi); 0 (the default) sends none, and they keep
// the system font.
HFONT DefaultControlFont();
// Makes font the default control font from now on, for every DPI; the caller keeps it alive while
// controls use it and frees it (0 goes back to the system font).
void SetDefaultControlFont(HFONT font);
// The font for the controls made on parent (at its DPI), and what changes the fonts of wnd's
// children when wnd goes from one DPI to another.
typedef HFONT (*TFontForParent)(HWND parent);
typedef void (*TDpiFontsChange)(HWND wnd, UINT oldDpi, UINT newDpi);
// Makes the default control font follow the DPI: a control made on parent gets forParent(parent),
// and at WM_DPICHANGED change runs before the children move. SetDefaultControlFont ends it.
void SetControlFontForDpi(TFontForParent forParent, TDpiFontsChange change);
// The font a control made on parent is sent: the DPI-following font for parent's DPI, else the
// default control font (0: none).
HFONT ControlFontFor(HWND parent);
// Makes the system's message font the default control font, following each window's DPI: for a
// DPI the font comes from SystemParametersInfoForDpi where the system has it, else from
// SPI_GETNONCLIENTMETRICS scaled from the system DPI. Answers the font for the system DPI (also
// DefaultControlFont() from then on), made on the first call and freed when the program ends;
// fonts for other DPIs are made when a window at that DPI first needs one and freed once no
// window of the thread uses them, or at the end. Call it before the controls are made. 0 when
// the system gives no font.
HFONT UseMessageFont();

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
