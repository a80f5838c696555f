// A main window with a list box and a button: each click adds a line to the list, and selecting
// a line shows it in the title bar.
#include <windows.h>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "UtilFunc/ProgramUtil.h"

TSDIMainWindow* Window;  // freed by its window, after WM_DESTROY
TAPIListBox* List;       // freed when its window or the main window goes
HWND KeysWindow;         // the window whose Tab and Enter keys the message loop handles
int Lines = 0;

void AddClicked(TMsgRecord&) {
  char text[32];
  (void)wsprintfA(text, "Line %d", ++Lines);
  (void)SendMessageA(List->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void ListSelChange(TMsgRecord&) {
  char text[32] = "";
  const LRESULT index = SendMessageA(List->Handle, LB_GETCURSEL, 0, 0);
  if (index != LB_ERR)
    (void)SendMessageA(List->Handle, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  (void)SetWindowTextA(Window->Handle, text);
}

void WindowCreate(TMsgRecord&) {
  List = CreateListBox(Window->Handle, 10, 10, 200, 150, ListSelChange);
  (void)CreateButton(Window->Handle, 10, 170, 200, 30, "Add a line", AddClicked);
  Window->SetClientWidth(220);
  Window->SetClientHeight(210);
  KeysWindow = Window->Handle;
}

void WindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Window = new TSDIMainWindow;
  Window->Create(nullptr, "Consumer");  // the title, and the name of the window class
  Window->OnCreate = WindowCreate;
  Window->OnDestroy = WindowDestroy;
  Window->Show();
  return static_cast<int>(RunMessageLoop(&KeysWindow));
}
