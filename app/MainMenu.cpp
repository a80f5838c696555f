#include "app/MainMenu.h"

#include <string.h>

const char AboutText[] =
    "OBJECT TRAVEN API PROGRAM \r\r"
    "Windows, dialogs and controls as objects,\r\r"
    "over the Win32 API.\r\r";
static_assert(sizeof(AboutText) - 1 == 92, "the About text keeps its length");

namespace {
// The bar's entries in order: the menu they go into (0 the bar, 1 File, 2 Help) and, for a
// pop-up, the menu it opens in place of an identifier; their texts follow one another in
// MenuTexts.
struct TMenuEntry {
  BYTE Menu;
  BYTE Popup;  // 0: a command
  WORD ID;
};
const TMenuEntry MenuEntries[5] = {
    {1, 0, MenuExit}, {0, 1, 0}, {0, 0, MenuTest}, {2, 0, MenuAbout}, {0, 2, 0}};
const char MenuTexts[] = "E&xit\0&File\0&Test!\0&About..\0&Help";
}  // namespace

void CreateMainMenu(HWND wnd) {
  const HMENU menus[3] = {CreateMenu(), CreateMenu(), CreateMenu()};
  const char* text = MenuTexts;
  for (const TMenuEntry& e : MenuEntries) {
    (void)AppendMenuA(menus[e.Menu], e.Popup ? MF_POPUP : MF_STRING,
                      e.Popup ? reinterpret_cast<UINT_PTR>(menus[e.Popup]) : e.ID, text);
    text += strlen(text) + 1;
  }
  (void)SetMenu(wnd, menus[0]);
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
