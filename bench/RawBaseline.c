/* The raw baseline APIDemo.exe is weighed and started against: a minimal window program in C,
   straight on Win32, built with the layer's flags. One overlapped window in the button-face
   colour with APIDemo's client size (360 by 260), so that start-up paints as much; titled and
   classed "RawBaseline"; closing it ends the program with exit code 0. */
#include <windows.h>

static LRESULT CALLBACK BaselineProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  WNDCLASSA wc;
  MSG msg;
  HWND wnd;
  RECT frame = {0, 0, 360, 260};
  (void)previous;
  (void)commandLine;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BaselineProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = "RawBaseline";
  (void)RegisterClassA(&wc);
  (void)AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  wnd = CreateWindowExA(0, "RawBaseline", "RawBaseline", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CW_USEDEFAULT, 0, frame.right - frame.left, frame.bottom - frame.top, NULL,
                        NULL, instance, NULL);
  (void)ShowWindow(wnd, show);
  (void)UpdateWindow(wnd);
  while (GetMessageA(&msg, NULL, 0, 0)) {
    (void)TranslateMessage(&msg);
    (void)DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
