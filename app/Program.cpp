#include "app/Program.h"

#include "UtilFunc/ProgramUtil.h"
#include "app/MainWindow.h"

TSDIMainWindow* MainWindow = nullptr;
HWND DialogHandle = nullptr;

void MainWindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

// Exit code when the main window cannot be created (for example an empty title).
static const int NoMainWindowExitCode = 1;

bool CreateMainWindow(const char* title) {
  // Through a local, which the calls cannot change (each read of the global is code).
  auto* const window = new TSDIMainWindow;
  MainWindow = window;
  window->Create(nullptr, title);
  window->OnCreate = MainWindowCreate;
  window->OnDestroy = MainWindowDestroy;
  window->OnCommand = MainWindowCommand;
  TLiveGuard guard(*window);
  if (window->Show()) return true;
  // A window destroyed during its creation has freed the object; one never created leaves it
  // with us. Either way no reference to it is kept.
  if (!guard.Freed()) delete window;
  MainWindow = nullptr;
  return false;
}

int RunProgram() {
  const TString title = GetExeTitle();
  if (!CreateMainWindow(title.c_str())) return NoMainWindowExitCode;
  return static_cast<int>(RunMessageLoop(&DialogHandle));
}
