/*
 * Holds the process-wide choice of control font: a fixed handle, or a pair of callbacks that take
 * precedence over it while they are set.
 */
#include "Layout/Fonts.h"

static HFONT ControlFont = nullptr;
static TFontForParent ControlFontForParent = nullptr;
static TDpiFontsChange DpiFontsChange = nullptr;

HFONT DefaultControlFont() { return ControlFont; }

void SetDefaultControlFont(HFONT font) {
  ControlFont = font;
  // With the callback left in place, ControlFontFor would go on ignoring the new handle.
  ControlFontForParent = nullptr;
  DpiFontsChange = nullptr;
}

void SetControlFontForDpi(TFontForParent forParent, TDpiFontsChange change) {
  ControlFontForParent = forParent;
  DpiFontsChange = change;
}

HFONT ControlFontFor(HWND parent) {
  return ControlFontForParent ? ControlFontForParent(parent) : ControlFont;
}

void ChangeFollowingFonts(HWND wnd, UINT oldDpi, UINT newDpi) {
  if (DpiFontsChange) DpiFontsChange(wnd, oldDpi, newDpi);
}
