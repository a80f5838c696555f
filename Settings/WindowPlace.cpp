/*
 * Stores a window's normal rectangle, DPI and maximised state as one text setting and applies it
 * again. Saving turns workspace coordinates into screen ones. Restoring checks the text, scales
 * the size, picks the monitor nearest the scaled rectangle, fits it into that work area and turns
 * it back into workspace coordinates. That order matters: the fit and the last conversion both
 * need the monitor found for the scaled rectangle.
 */
#include "Settings/WindowPlace.h"

#include "Layout/Dpi.h"

namespace {

const int PlaceValues = 6;
const long long HighestDpi = 4800;
// Far beyond any screen, and small enough that no size scaled to 4800 DPI overflows.
const long long FarthestPixel = 1 << 20;

// The monitor nearest r (screen coordinates): its rectangle and work area.
void MonitorNear(const RECT& r, RECT& monitor, RECT& work) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) {
    monitor = info.rcMonitor;
    work = info.rcWork;
  } else {
    // Without monitor information the primary screen serves as both rectangles, so the workspace
    // offset becomes 0.
    monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    work = monitor;
  }
}

// Workspace coordinates are those of a top-level window without WS_EX_TOOLWINDOW; a tool
// window's placement is in screen coordinates.
bool UsesWorkspace(HWND wnd) {
  return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

bool IsTopLevel(HWND wnd) {
  return IsWindow(wnd) && (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) == 0;
}

RECT Offset(const RECT& r, LONG dx, LONG dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Places along one axis: the start moved so that [start, start + size) lies in [low, high), the
// size cut to high - low first.
void Fit(LONG& start, LONG& end, LONG low, LONG high) {
  LONG size = end - start;
  if (size > high - low) size = high - low;
  // The size already fits, so the second correction cannot push the end past high. With low 0 and
  // high 1040, 900 to 1300 has size 400 and becomes 640 to 1040.
  if (start + size > high) start = high - size;
  if (start < low) start = low;
  end = start + size;
}

}  // namespace

RECT ScreenFromWorkspace(const RECT& r, const RECT& monitor, const RECT& work) {
  // With the monitor's left at 0 and the work area's at 60, a workspace left of 100 is 160 on the
  // screen.
  return Offset(r, work.left - monitor.left, work.top - monitor.top);
}

RECT WorkspaceFromScreen(const RECT& r, const RECT& monitor, const RECT& work) {
  return Offset(r, monitor.left - work.left, monitor.top - work.top);
}

RECT ScaleSavedPlace(const RECT& r, UINT savedDpi, UINT dpi) {
  return {r.left, r.top, r.left + PixelsAtDpi(r.right - r.left, savedDpi, dpi),
          r.top + PixelsAtDpi(r.bottom - r.top, savedDpi, dpi)};
}

RECT KeepInWorkArea(const RECT& r, const RECT& work) {
  RECT fitted = r;
  Fit(fitted.left, fitted.right, work.left, work.right);
  Fit(fitted.top, fitted.bottom, work.top, work.bottom);
  return fitted;
}

bool SaveWindowPlace(HWND wnd, TSettings& settings, const char* name) {
  WINDOWPLACEMENT place = {};
  place.length = sizeof(place);
  if (!IsTopLevel(wnd) || !GetWindowPlacement(wnd, &place)) return false;
  RECT normal = place.rcNormalPosition;
  if (UsesWorkspace(wnd)) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info))
      normal = ScreenFromWorkspace(normal, info.rcMonitor, info.rcWork);
  }
  // A minimised window is not zoomed; its placement flags tell whether it would come back
  // maximised.
  const bool maximized =
      IsZoomed(wnd) || (IsIconic(wnd) && (place.flags & WPF_RESTORETOMAXIMIZED) != 0);
  const long long values[PlaceValues] = {normal.left,   normal.top,     normal.right,
                                         normal.bottom, WindowDpi(wnd), maximized ? 1 : 0};
  // 22 bytes a value: a sign, 19 digits, the terminator and a separating space. Each space
  // overwrites the terminator before it, and the last terminator ends the text.
  char text[PlaceValues * 22];
  int length = 0;
  for (int i = 0; i < PlaceValues; ++i) {
    if (i) text[length++] = ' ';
    length += IntegerText(values[i], text + length);
  }
  return settings.SetText(name, text);
}

bool RestoreWindowPlace(HWND wnd, const TSettings& settings, const char* name) {
  if (!IsTopLevel(wnd)) return false;
  // The six integers, one space between each two.
  const char* text = settings.GetText(name, nullptr);
  if (!text) return false;
  long long values[PlaceValues] = {};
  for (int i = 0; i < PlaceValues; ++i) {
    // Takes exactly one space: a second one leaves the next item empty, which ParseInteger64
    // refuses.
    if (i && *text++ != ' ') return false;
    // A run longer than 23 characters is cut here; its remainder then fails the next separator
    // check or, after the sixth value, the end check.
    char item[24];
    int n = 0;
    while (*text && *text != ' ' && n < static_cast<int>(sizeof(item)) - 1) item[n++] = *text++;
    item[n] = 0;
    if (!ParseInteger64(item, values[i])) return false;
    // Checked before the casts below, so that each value fits a LONG or UINT unchanged.
    if (values[i] < -FarthestPixel || values[i] > FarthestPixel) return false;
  }
  if (*text || values[2] <= values[0] || values[3] <= values[1] || values[4] < 1 ||
      values[4] > HighestDpi || values[5] < 0 || values[5] > 1)
    return false;

  const RECT saved = {static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                      static_cast<LONG>(values[2]), static_cast<LONG>(values[3])};
  const RECT scaled = ScaleSavedPlace(saved, static_cast<UINT>(values[4]), WindowDpi(wnd));
  RECT monitor;
  RECT work;
  MonitorNear(scaled, monitor, work);
  RECT normal = KeepInWorkArea(scaled, work);
  if (UsesWorkspace(wnd)) normal = WorkspaceFromScreen(normal, monitor, work);

  WINDOWPLACEMENT place = {};
  place.length = sizeof(place);
  // Read first so that the fields not set below, such as the minimised and maximised positions, go
  // back as they were.
  if (!GetWindowPlacement(wnd, &place)) return false;
  place.flags = 0;
  place.showCmd = values[5] ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  place.rcNormalPosition = normal;
  return SetWindowPlacement(wnd, &place) != FALSE;
}
