// The font the layer's controls are made with: one for all, or one that follows each window's
// DPI (the message font, Fonts.Message.cpp).
#pragma once
#include <windows.h>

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
// Runs the DPI-following fonts' change for wnd's children (ApplyDpiChange, before they move);
// nothing while the default font is one for all.
void ChangeFollowingFonts(HWND wnd, UINT oldDpi, UINT newDpi);
