// A top-level window's place kept in the settings: its normal (not maximised) rectangle in screen
// pixels, the DPI it was measured at and whether it was maximised, as one setting
// "<left> <top> <right> <bottom> <dpi> <maximised 0 or 1>" ("window=100 80 740 560 96 0").
// Restored, the size follows the window's DPI now, the top-left corner stays in pixels, and the
// rectangle is moved (and cut, when larger) into the work area of the nearest monitor, so that a
// place saved on a screen that is gone comes back onto one that is there.
#pragma once
#include <windows.h>

#include "Settings/Settings.h"

// Stores wnd's place (GetWindowPlacement, converted from workspace to screen coordinates on the
// monitor wnd is on, at WindowDpi(wnd)) as the setting name. A minimised window keeps the state it
// is restored to. False for no window or a child window; the settings then stay as they were.
bool SaveWindowPlace(HWND wnd, TSettings& settings, const char* name = "window");
// Puts wnd where the setting name says (SetWindowPlacement) and shows it so: normal, or maximised
// over that place. Call it after Show. False, wnd untouched, when there is no such setting or it
// is not a place (six integers, a rectangle not empty, a DPI from 1 to 4800), or wnd is no
// top-level window.
bool RestoreWindowPlace(HWND wnd, const TSettings& settings, const char* name = "window");

// The routines the two are made of, without the platform's state.
// A rectangle of GetWindowPlacement's workspace coordinates as screen coordinates, given the
// rectangle of the monitor the window is on and its work area; and back. Workspace coordinates
// are screen coordinates less the offset of the work area from the monitor's corner (a taskbar at
// the left or the top): on the primary monitor, 0,0 is the work area's corner.
RECT ScreenFromWorkspace(const RECT& r, const RECT& monitor, const RECT& work);
RECT WorkspaceFromScreen(const RECT& r, const RECT& monitor, const RECT& work);
// A normal rectangle saved at savedDpi, sized for dpi (PixelsAtDpi), its top-left corner kept.
RECT ScaleSavedPlace(const RECT& r, UINT savedDpi, UINT dpi);
// r moved into work, cut to work's size first where it is larger.
RECT KeepInWorkArea(const RECT& r, const RECT& work);
