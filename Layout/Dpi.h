// DPI scaling. The layer takes and answers geometry in 96-DPI units: the positions and sizes given
// to the creation routines of windows, dialogs and controls, to the bounds and size setters, and
// answered by the size readers. A window turns them into its own pixels at its DPI,
// pixels = MulDiv(units, dpi, 96), and back, units = MulDiv(pixels, 96, dpi): both round to the
// nearest integer, halves away from zero. At 96 DPI units are pixels. Readers answer the live
// window's measures converted back, so a size set at another DPI may read back one unit off.
#pragma once
#include <windows.h>

// The DPI of wnd: GetDpiForWindow where the system has it (looked up once by name, so that the
// program also starts where it is missing), otherwise, or when it answers 0 (no window), the
// system DPI: LOGPIXELSX of the screen. 96 when neither answers.
UINT WindowDpi(HWND wnd);
// units (96-DPI) as pixels at dpi: MulDiv(units, dpi, 96) (0 at dpi 0; -1 when it overflows).
int ScaleToDpi(int units, UINT dpi);
// pixels at dpi as 96-DPI units: MulDiv(pixels, 96, dpi). -1 for dpi 0 or an overflowing result.
int UnitsFromDpi(int pixels, UINT dpi);
// pixels at from as pixels at to through 96-DPI units, ScaleToDpi(UnitsFromDpi(pixels, from), to):
// a position or a size that follows the units rule at from follows it at to. pixels itself when
// from equals to or either is 0.
int PixelsAtDpi(int pixels, UINT from, UINT to);

// Geometry in 96-DPI units, for the layer's windows and controls.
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
