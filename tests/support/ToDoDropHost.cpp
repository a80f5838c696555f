// The example ToDo.exe's window (examples/todo, all but its main.cpp) with a start of its own that
// also takes drops from outside, for the scenario todo_drop. The shell makes a drop's HDROP in the
// target's own process (its drop target there posts WM_DROPFILES), and a global block is no handle
// in another process, so ToDoProbe.exe hands the paths over in a WM_COPYDATA (wide, each
// terminated, one more terminator at the end; the point in dwData, x | y << 16) and this program
// makes the DROPFILES block from them in global memory, as the shell does, and posts it as
// WM_DROPFILES to its window. The example itself holds nothing of this.
#include "Document.h"
#include "ExampleProbe.h"
#include "MainWindow.h"

namespace {

void DropRequest(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(msg.LParam);
  if (todo && PostShellDrop(todo->Window->Handle, data)) msg.Result = TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseInProcessBinding();
  (void)UseMessageFont();
  TToDo todo;
  (void)todo.Settings.Load(SettingsName);
  if (!ShowMainWindow(todo)) return 1;
  todo.Window->AddHandler(WM_COPYDATA, DropRequest);
  return RunWindowsLoop();
}
