#include "UtilFunc/WindowUtil.h"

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
