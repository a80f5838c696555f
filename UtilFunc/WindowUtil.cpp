#include "UtilFunc/WindowUtil.h"

#include <string.h>

#include "UtilFunc/Dpi.h"

bool MoveWindowTo(HWND wnd, int x, int y) {
  return SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) != FALSE;
}

bool ResizeWindow(HWND wnd, int width, int height) {
  return SetWindowPos(wnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

void CenterWindow(HWND wnd) {
  RECT r = {};  // stays empty when the window cannot be measured
  (void)GetWindowRect(wnd, &r);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  (void)MoveWindowTo(wnd, x, y);
}

LRESULT FillClient(HWND wnd, COLORREF color, HDC dc) {
  RECT r = {};  // stays empty when the window cannot be measured
  (void)GetClientRect(wnd, &r);
  HBRUSH brush = CreateSolidBrush(color);
  (void)FillRect(dc, &r, brush);
  (void)DeleteObject(brush);
  return 1;
}

COLORREF ButtonFaceColor() { return GetSysColor(COLOR_BTNFACE); }

RECT MakeRect(int left, int top, int right, int bottom) {
  RECT r;
  (void)SetRect(&r, left, top, right, bottom);
  return r;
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

static HFONT ControlFont = nullptr;
static TFontForParent ControlFontForParent = nullptr;
static TDpiFontsChange DpiFontsChange = nullptr;

HFONT DefaultControlFont() { return ControlFont; }

void SetDefaultControlFont(HFONT font) {
  ControlFont = font;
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

namespace {
// Each child's place as ApplyDpiChange last left it, kept once: x, y, width and height in pixels
// at the DPI it was taken at, in three window properties named by atoms of the layer's own (a
// string name would add an atom reference at each SetProp), 16 bits a value. The platform drops
// them with the window.
ATOM PlaceAtoms[3];  // x and y, width and height, the DPI

bool PlaceAtomsReady() {
  static const char* const names[3] = {"APIObjects.DpiPlace.XY", "APIObjects.DpiPlace.Size",
                                       "APIObjects.DpiPlace.Dpi"};
  for (int i = 0; i < 3; ++i)
    if (!PlaceAtoms[i]) PlaceAtoms[i] = GlobalAddAtomA(names[i]);
  return PlaceAtoms[0] && PlaceAtoms[1] && PlaceAtoms[2];
}

bool FitsShort(LONG v) { return v >= -32768 && v <= 32767; }

HANDLE Pack(LONG low, LONG high) {
  const DWORD v = static_cast<DWORD>(low & 0xFFFF) | (static_cast<DWORD>(high & 0xFFFF) << 16);
  return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(v));
}

void Unpack(HANDLE h, LONG& low, LONG& high) {
  const DWORD v = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(h));
  low = static_cast<SHORT>(LOWORD(v));
  high = static_cast<SHORT>(HIWORD(v));
}

// The kept place of child (x, y, width, height) and its DPI; false when none is kept.
bool KeptPlace(HWND child, RECT& r, UINT& dpi) {
  dpi = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(GetPropA(child, MAKEINTATOM(PlaceAtoms[2]))));
  if (!dpi) return false;
  Unpack(GetPropA(child, MAKEINTATOM(PlaceAtoms[0])), r.left, r.top);
  Unpack(GetPropA(child, MAKEINTATOM(PlaceAtoms[1])), r.right, r.bottom);
  return true;
}

void KeepPlace(HWND child, const RECT& r, UINT dpi) {
  if (!FitsShort(r.left) || !FitsShort(r.top) || !FitsShort(r.right) || !FitsShort(r.bottom)) {
    (void)RemovePropA(child, MAKEINTATOM(PlaceAtoms[2]));  // not kept: taken afresh each time
    return;
  }
  (void)SetPropA(child, MAKEINTATOM(PlaceAtoms[0]), Pack(r.left, r.top));
  (void)SetPropA(child, MAKEINTATOM(PlaceAtoms[1]), Pack(r.right, r.bottom));
  (void)SetPropA(child, MAKEINTATOM(PlaceAtoms[2]),
                 reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(dpi)));
}

// A place kept at from, at to: each value through 96-DPI units.
RECT PlaceAtDpi(const RECT& r, UINT from, UINT to) {
  RECT p;
  p.left = PixelsAtDpi(static_cast<int>(r.left), from, to);
  p.top = PixelsAtDpi(static_cast<int>(r.top), from, to);
  p.right = PixelsAtDpi(static_cast<int>(r.right), from, to);
  p.bottom = PixelsAtDpi(static_cast<int>(r.bottom), from, to);
  return p;
}

bool SamePlace(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

LRESULT ApplyDpiChange(HWND wnd, UINT oldDpi, WPARAM wParam, LPARAM lParam) {
  const UINT to = LOWORD(wParam);
  const UINT from = oldDpi;  // never 0: a window's DPI
  if (to && to != from) {
    if (DpiFontsChange) DpiFontsChange(wnd, oldDpi, to);
    const bool keep = PlaceAtomsReady();
    POINT origin = {0, 0};
    (void)ClientToScreen(wnd, &origin);
    for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      (void)GetWindowRect(child, &r);  // a child just listed
      // A combo box's window rectangle is its closed field; it is sized with its list.
      RECT dropped;
      if (SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
        r.bottom = dropped.bottom;
      r.right -= r.left;
      r.bottom -= r.top;
      r.left -= origin.x;
      r.top -= origin.y;
      // Placed from the place kept for the child while it is still there (straight from pixel
      // to pixel the rounding piles up: 121 at 96 DPI was 122 after 144 and 120); a child
      // moved since is kept afresh where it is now.
      RECT kept;
      UINT keptDpi = 0;
      if (!keep || !KeptPlace(child, kept, keptDpi) ||
          !SamePlace(PlaceAtDpi(kept, keptDpi, from), r)) {
        kept = r;
        keptDpi = from;
        if (keep) KeepPlace(child, kept, keptDpi);
      }
      const RECT p = PlaceAtDpi(kept, keptDpi, to);
      (void)MoveWindow(child, p.left, p.top, p.right, p.bottom, TRUE);
    }
  }
  // After the children: a layout that answers the resize finds them at the new DPI already.
  const RECT* s = reinterpret_cast<const RECT*>(lParam);
  if (s) (void)MoveWindow(wnd, s->left, s->top, s->right - s->left, s->bottom - s->top, TRUE);
  return 0;
}

HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

int StartupShowCommand() {
  STARTUPINFOA info;
  info.cb = sizeof(info);
  GetStartupInfoA(&info);
  return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

int TakeChildID(int& next, int first, bool& wrapped, HWND parent) {
  for (int tries = 0; tries <= 0xFFFF - first; ++tries) {
    if (next < first || next > 0xFFFF) {
      next = first;
      wrapped = true;
    }
    const int id = next++;
    // Before the first wrap every identifier is new: the check costs a call only after it.
    if (!wrapped || !parent || !GetDlgItem(parent, id)) return id;
  }
  return next - 1;  // every identifier is in use under parent: the last one tried
}

void MoveDialogFocus(HWND wnd, WPARAM wParam, LPARAM lParam) {
  const HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(wnd, GetFocus(), wParam != 0);
  if (target) (void)SetFocus(target);  // answers the previous focus
}
