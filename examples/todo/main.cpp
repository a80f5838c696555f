// A small to-do list: type a task and press Enter (or click Add), select a task to mark it done,
// change its priority or delete it; save the list to a file and open it again. Written against
// the installed package only. It opens where it was last closed, with the list it showed then;
// a file dropped on it opens; Ctrl+C copies the selected task's text.
//
// The tasks live in memory (Tasks.h) and go to a file as TaskFile.h says; the program's state
// (ToDo.h) is shared by the main window and its controls (MainWindow.h), what the controls, the
// menu and the keys do (Commands.h), and the list's file: open, save, save as and the question
// about unsaved changes (Document.h). This file holds the start: the window, the file named on
// the command line, the message loop.
#include "Commands.h"
#include "Document.h"
#include "MainWindow.h"
#include "Opening.h"

namespace {

// The file named on the command line (quotes taken off), UTF-8; empty without one.
void CommandLineFile(TString& path) {
  const wchar_t* c = GetCommandLineW();
  // The program's own name first, quoted or up to the first blank.
  if (*c == L'"') {
    for (++c; *c && *c != L'"'; ++c) {}
    if (*c) ++c;
  } else {
    while (*c && *c != L' ' && *c != L'\t') ++c;
  }
  while (*c == L' ' || *c == L'\t') ++c;
  int units = lstrlenW(c);
  while (units > 0 && (c[units - 1] == L' ' || c[units - 1] == L'\t')) --units;
  if (units >= 2 && c[0] == L'"' && c[units - 1] == L'"') {
    ++c;
    units -= 2;
  }
  if (units <= 0) return;
  const int size = Utf8Length(c, units) + 1;
  auto* text = static_cast<char*>(LayerAlloc(static_cast<size_t>(size)));
  (void)WideToUtf8(c, units, text, size);
  path.Assign(text);
  LayerFree(text);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before the first window: the layer then finds its objects in process, not in the windows'
  // properties, at about raw C's cost per message.
  (void)UseInProcessBinding();
  (void)UseMessageFont();  // before the controls are made
  TToDo todo;
  // A first run (no file yet) or a file that cannot be read: the window's default place and no
  // last file (the settings are then not saved over at the end either).
  (void)todo.Settings.Load(SettingsName);
  if (!ShowMainWindow(todo)) return 1;
  (void)RestoreWindowPlace(todo.Window->Handle, todo.Settings);
  // The file named on the command line, else the one open at the end of the last run.
  TString path;
  CommandLineFile(path);
  if (path.Empty()) path.Assign(todo.Settings.GetText("last file"));
  if (!path.Empty()) (void)Open(todo, path.c_str());
  return RunWindowsLoop();  // OnKeyDown needs this loop (or ShowModal's), not RunMessageLoop
}
