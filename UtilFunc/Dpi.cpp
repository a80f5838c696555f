/*
 * Reads a window's DPI, falling back to the screen's, and converts lengths with MulDiv. The
 * function pointer found by name is kept for later calls.
 */
#include "UtilFunc/Dpi.h"

namespace {
typedef UINT(WINAPI* TDpiForWindow)(HWND wnd);
TDpiForWindow DpiForWindow = nullptr;
bool DpiForWindowLooked = false;
}  // namespace

UINT WindowDpi(HWND wnd) {
  if (!DpiForWindowLooked) {
    // Set whatever the lookup finds, so that a system without the function is not searched again
    // on every call.
    DpiForWindowLooked = true;
    // Through a generic function type: a cast straight to the exact one draws a warning.
    DpiForWindow = reinterpret_cast<TDpiForWindow>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32"), "GetDpiForWindow")));
  }
  const UINT dpi = DpiForWindow ? DpiForWindow(wnd) : 0;
  if (dpi) return dpi;
  const HDC screen = GetDC(nullptr);
  const int system = GetDeviceCaps(screen, LOGPIXELSX);
  (void)ReleaseDC(nullptr, screen);
  return system > 0 ? static_cast<UINT>(system) : USER_DEFAULT_SCREEN_DPI;
}

int ScaleToDpi(int units, UINT dpi) {
  return MulDiv(units, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

int UnitsFromDpi(int pixels, UINT dpi) {
  return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, static_cast<int>(dpi));
}

// Rounds twice: 7 pixels going from 144 to 192 become 5 units, then 10 pixels, where one direct
// step would give 9.
int PixelsAtDpi(int pixels, UINT from, UINT to) {
  if (from == to || from == 0 || to == 0) return pixels;
  // ScaleToDpi(UnitsFromDpi(pixels, from), to), without the two calls.
  return MulDiv(MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, static_cast<int>(from)),
                static_cast<int>(to), USER_DEFAULT_SCREEN_DPI);
}
