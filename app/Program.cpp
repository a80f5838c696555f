#include "app/Program.h"

#include "UtilFunc/ProgramUtil.h"

TSDIMainWindow* MainWindow = nullptr;
HWND DialogHandle = nullptr;

void MainWindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

// Exit code when the main window cannot be created (for example an empty title).
static const int NoMainWindowExitCode = 1;

int RunProgram() {
  const TString title = GetExeTitle();
  MainWindow = new TSDIMainWindow;
  MainWindow->Create(nullptr, title.c_str());
  MainWindow->OnDestroy = MainWindowDestroy;
  {
    TLiveGuard guard(*MainWindow);
    MainWindow->Show();
    // A window destroyed during its creation has freed the object; one never created leaves it
    // with us. Either way there is nothing to wait for.
    if (guard.Freed()) return NoMainWindowExitCode;
    if (!MainWindow->Handle || !IsWindow(MainWindow->Handle)) {
      delete MainWindow;
      MainWindow = nullptr;
      return NoMainWindowExitCode;
    }
  }
  return static_cast<int>(RunMessageLoop(&DialogHandle));
}
