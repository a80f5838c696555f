#include "Layout/Dpi.h"

#include <string.h>

#include "Layout/Fonts.h"
#include "UtilFunc/WindowUtil.h"

namespace {
typedef UINT(WINAPI* TDpiForWindow)(HWND wnd);
TDpiForWindow DpiForWindow = nullptr;
bool DpiForWindowLooked = false;
}  // namespace

UINT WindowDpi(HWND wnd) {
  if (!DpiForWindowLooked) {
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

int PixelsAtDpi(int pixels, UINT from, UINT to) {
  if (from == to || from == 0 || to == 0) return pixels;
  // ScaleToDpi(UnitsFromDpi(pixels, from), to), without the two calls.
  return MulDiv(MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, static_cast<int>(from)),
                static_cast<int>(to), USER_DEFAULT_SCREEN_DPI);
}

static_assert(sizeof(RECT) == 4 * sizeof(LONG), "a RECT is four LONGs");

void ScaleRect(RECT& r, int to, int from) {
  LONG v[4];
  memcpy(v, &r, sizeof(v));
  for (LONG& value : v) value = MulDiv(value, to, from);
  memcpy(&r, v, sizeof(v));
}

bool MoveScaled(HWND wnd, RECT& bounds, int to, int from) {
  ScaleRect(bounds, to, from);
  return MoveWindow(wnd, bounds.left, bounds.top, bounds.right, bounds.bottom, TRUE) != FALSE;
}

int MeasureInUnits(HWND wnd, bool vertical, bool client) {
  RECT r = {};  // stays empty when there is no window to measure
  (void)(client ? GetClientRect : GetWindowRect)(wnd, &r);
  return MulDiv(vertical ? r.bottom - r.top : r.right - r.left, USER_DEFAULT_SCREEN_DPI,
                static_cast<int>(WindowDpi(wnd)));  // UnitsFromDpi
}

bool ResizeInUnits(HWND wnd, int units, bool vertical, bool client, int growThis, int growOther) {
  RECT outer = {};  // both stay empty when there is no window to measure
  RECT inner = {};
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &inner);
  int width = outer.right - outer.left;
  int height = outer.bottom - outer.top;
  int size = ScaleToDpi(units, WindowDpi(wnd)) + growThis;
  // The frame's share (outer minus client) stays.
  if (vertical) {
    if (client) size += height - inner.bottom;
    height = size;
    width += growOther;
  } else {
    if (client) size += width - inner.right;
    width = size;
    height += growOther;
  }
  return ResizeWindow(wnd, width, height);
}

namespace {
// Each child's place as ApplyDpiChange last left it, kept once: x, y, width and height in pixels
// and the DPI they were taken at, a window property each, which the platform drops with the
// window.
const char* const PlaceProps[5] = {"DPIX", "DPIY", "DPIW", "DPIH", "DPIOF"};
}  // namespace

LRESULT ApplyDpiChange(HWND wnd, UINT oldDpi, WPARAM wParam, LPARAM lParam) {
  const UINT to = LOWORD(wParam);
  const UINT from = oldDpi;  // never 0: a window's DPI
  if (to && to != from) {
    ChangeFollowingFonts(wnd, oldDpi, to);
    POINT origin = {0, 0};
    (void)ClientToScreen(wnd, &origin);
    for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      (void)GetWindowRect(child, &r);  // a child just listed
      // A combo box's window rectangle is its closed field; it is sized with its list.
      RECT dropped;
      if (SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
        r.bottom = dropped.bottom;
      const LONG now[5] = {r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top,
                           static_cast<LONG>(from)};
      // Placed from the place kept for the child while it is still there (straight from pixel
      // to pixel the rounding piles up: 121 at 96 DPI was 122 after 144 and 120); a child
      // moved since, or never seen (no DPI kept), is kept afresh where it is now. The kept
      // place is written back either way.
      LONG kept[5];
      for (size_t i = 0; i < 5; ++i)
        kept[i] = static_cast<LONG>(reinterpret_cast<LONG_PTR>(GetPropA(child, PlaceProps[i])));
      bool moved = kept[4] == 0;
      for (size_t i = 0; i < 4; ++i)
        if (PixelsAtDpi(static_cast<int>(kept[i]), static_cast<UINT>(kept[4]), from) != now[i])
          moved = true;
      const LONG* const place = moved ? now : kept;
      LONG p[4];
      for (size_t i = 0; i < 5; ++i)
        (void)SetPropA(child, PlaceProps[i],
                       reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(place[i])));
      // Each value through 96-DPI units.
      for (size_t i = 0; i < 4; ++i)
        p[i] = PixelsAtDpi(static_cast<int>(place[i]), static_cast<UINT>(place[4]), to);
      (void)MoveWindow(child, p[0], p[1], p[2], p[3], TRUE);
    }
  }
  // After the children: a layout that answers the resize finds them at the new DPI already.
  const RECT* s = reinterpret_cast<const RECT*>(lParam);
  if (s) (void)MoveWindow(wnd, s->left, s->top, s->right - s->left, s->bottom - s->top, TRUE);
  return 0;
}
