// What the end-to-end scenarios of the example ToDo.exe do from outside that input cannot do:
//
//   ToDoProbe settings         prints the to-do's settings file (its path on the first line,
//                              then its bytes; "missing" when there is none)
//   ToDoProbe settings-clear   deletes that file, so that a run starts as the first one
//   ToDoProbe clipboard        prints the clipboard's text (UTF-8), exit code 2 when it has none
//   ToDoProbe drop X Y PATH... hands the paths to ToDoDropHost.exe's window (WM_COPYDATA), which
//                              drops them on itself as the shell does (X, Y in its client area);
//                              exit code 2 without the window
//
// Wine cannot drag from outside (no drag source on the X side reaches a program through
// xdotool), and a global block made here would be no handle in the window's process. The settings
// file is the one TSettings::Load("ToDo") reads, in this prefix's application data folder.
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>

#include "ExampleProbe.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 1;
  if (argc == 2 && lstrcmpW(argv[1], L"settings") == 0) return ShowSettingsOf("ToDo");
  if (argc == 2 && lstrcmpW(argv[1], L"settings-clear") == 0) return ClearSettingsOf("ToDo");
  if (argc == 2 && lstrcmpW(argv[1], L"clipboard") == 0) return ShowClipboard();
  // The to-do's window class.
  if (argc >= 5 && lstrcmpW(argv[1], L"drop") == 0)
    return SendDropRequest(L"To-do", _wtoi(argv[2]), _wtoi(argv[3]), argv + 4, argc - 4);
  return 1;
}
