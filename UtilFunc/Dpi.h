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
