#include "app/MainMenu.h"

const char AboutText[] =
    "OBJECT TRAVEN API PROGRAM \r\r"
    "Windows, dialogs and controls as objects,\r\r"
    "over the Win32 API.\r\r";
static_assert(sizeof(AboutText) - 1 == 92, "the About text keeps its length");

void CreateMainMenu(HWND wnd) {
  HMENU bar = CreateMenu();
  HMENU file = CreateMenu();
  (void)AppendMenuA(file, MF_STRING, MenuExit, "E&xit");
  (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  (void)AppendMenuA(bar, MF_STRING, MenuTest, "&Test!");
  HMENU help = CreateMenu();
  (void)AppendMenuA(help, MF_STRING, MenuAbout, "&About..");
  (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  (void)SetMenu(wnd, bar);
}

void HandleMenuCommand(const TMsgRecord& msg, void (*testAction)(HWND wnd)) {
  const HWND wnd = reinterpret_cast<HWND>(msg.Msg);
  if (HighWord(msg.WParam) != 0) return;
  switch (LowWord(msg.WParam)) {
    case MenuExit:
      (void)DestroyWindow(wnd);
      break;
    case MenuTest:
      testAction(wnd);
      break;
    case MenuAbout:
      (void)MessageBoxA(wnd, AboutText, "About ...", MB_OK);
      break;
    default:
      break;
  }
}
