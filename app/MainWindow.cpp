#include "app/MainWindow.h"

#include "app/ColorDialog.h"
#include "app/MainMenu.h"
#include "app/Program.h"

TAPIListBox* MainListBox = nullptr;
TAPIButton* TestFocusButton = nullptr;

void MainWindowCreate(TMsgRecord&) {
  TSDIMainWindow* const mainWindow = MainWindow;
  const HWND wnd = mainWindow->Handle;
  CreateMainMenu(wnd);
  MainListBox = CreateListBox(wnd, 10, 10, 150, 100, nullptr);
  TestFocusButton = CreateButton(wnd, 10, 120, 150, 30, "TestFocus", nullptr);
  DialogHandle = wnd;
  // Width first, then height: together they give the exact client size below the menu bar.
  mainWindow->SetClientWidth(360);
  mainWindow->SetClientHeight(260);
  mainWindow->Centre();
  mainWindow->AddHandler(WM_ACTIVATE, MainWindowActivate);
}

void MainWindowCommand(TMsgRecord& msg) {
  // The record is the window's working copy: its first field may carry the handle.
  msg.Msg = reinterpret_cast<UINT_PTR>(MainWindow->Handle);
  HandleMenuCommand(msg, OpenColorDialog);
}

void MainWindowActivate(TMsgRecord& msg) {
  if (LowWord(msg.WParam) != WA_INACTIVE) DialogHandle = MainWindow->Handle;
}
