// The example LogView.exe's window (examples/logview, all but its main.cpp) with a start of its
// own that also takes drops from outside, for the scenario logview_drop: LogViewProbe.exe hands
// the path over in a WM_COPYDATA (as ToDoProbe does for ToDoDropHost), and this program makes the
// DROPFILES block from it in global memory, as the shell does, and posts it as WM_DROPFILES to its
// window. The example itself holds nothing of this.
#include "ExampleProbe.h"
#include "Viewer.h"

// No measurement here (main.cpp's).
void MeasurementDone(TViewer&) {}

namespace {

void DropRequest(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(msg.LParam);
  if (viewer && PostShellDrop(viewer->Window->Handle, data)) msg.Result = TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseInProcessBinding();
  (void)UseMessageFont();
  TViewer viewer;
  (void)viewer.Settings.Load(AppName);
  if (!ShowMainWindow(viewer)) return 1;
  viewer.Window->AddHandler(WM_COPYDATA, DropRequest);
  return RunWindowsLoop();
}
