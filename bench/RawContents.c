/* APIDemo's main window made straight on Win32, for the start-up comparison: the same class,
   style, menu bar, list box, "TestFocus" button, client size, centring and background fill,
   made by the same platform calls as the program makes them, with no layer between. Beside
   RawBaseline (a bare window) it tells the contents' share of APIDemo's start-up from the
   layer's. Titled and classed "RawContents"; closing it ends the program with exit code 0. */
#include <windows.h>

static void AddMenus(HWND wnd) {
  HMENU bar = CreateMenu();
  HMENU file = CreateMenu();
  HMENU help;
  (void)AppendMenuA(file, MF_STRING, 200, "E&xit");
  (void)AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
  (void)AppendMenuA(bar, MF_STRING, 201, "&Test!");
  help = CreateMenu();
  (void)AppendMenuA(help, MF_STRING, 202, "&About..");
  (void)AppendMenuA(bar, MF_POPUP, (UINT_PTR)help, "&Help");
  (void)SetMenu(wnd, bar);
}

static void Resize(HWND wnd, int width, int height) {
  (void)SetWindowPos(wnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

static void AddContents(HWND wnd) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  HWND list, button;
  RECT outer, client;
  AddMenus(wnd);
  list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "APIListBox", 0x542101C1, 50, 50, 150, 32,
                         wnd, (HMENU)400, instance, NULL);
  (void)MoveWindow(list, 10, 10, 150, 100, TRUE);
  button = CreateWindowExA(0, "BUTTON", "APIButton", 0x54010000, 0, 0, 0, 0, wnd, (HMENU)401,
                           instance, NULL);
  (void)MoveWindow(button, 10, 120, 150, 30, TRUE);
  (void)SetWindowTextA(button, "TestFocus");
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  Resize(wnd, 360 + outer.right - outer.left - client.right, outer.bottom - outer.top);
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  Resize(wnd, outer.right - outer.left, 260 + outer.bottom - outer.top - client.bottom);
  (void)GetWindowRect(wnd, &outer);
  (void)SetWindowPos(wnd, NULL, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
}

static LRESULT CALLBACK ContentsProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      AddContents(wnd);
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      HBRUSH brush;
      (void)GetClientRect(wnd, &r);
      brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
      (void)FillRect((HDC)wParam, &r, brush);
      (void)DeleteObject(brush);
      return 1;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(wnd, msg, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  WNDCLASSA wc;
  MSG msg;
  HWND wnd;
  (void)previous;
  (void)commandLine;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ContentsProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = "RawContents";
  (void)RegisterClassA(&wc);
  wnd = CreateWindowExA(0, "RawContents", "RawContents", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, NULL, NULL, instance, NULL);
  (void)ShowWindow(wnd, show);
  (void)UpdateWindow(wnd);
  while (GetMessageA(&msg, NULL, 0, 0)) {
    (void)TranslateMessage(&msg);
    (void)DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
