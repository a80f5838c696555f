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
#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

#include "APIObjects.h"

namespace {

void Write(const char* text, DWORD bytes) {
  DWORD written = 0;
  (void)WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, bytes, &written, nullptr);
}
void Write(const char* text) { Write(text, static_cast<DWORD>(strlen(text))); }

TString SettingsPath() { return SettingsFileIn(ApplicationDataFolder().c_str(), "ToDo"); }

int ShowSettings() {
  const TString path = SettingsPath();
  Write(path.c_str());
  Write("\n");
  wchar_t wide[PathUnits];
  if (path.Empty() || Utf8ToWide(path.c_str(), wide, PathUnits) <= 0) return 1;
  const HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Write("missing\n");
    return 0;
  }
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) Write(buffer, got);
  (void)CloseHandle(file);
  return 0;
}

int ClearSettings() {
  const TString path = SettingsPath();
  wchar_t wide[PathUnits];
  if (path.Empty() || Utf8ToWide(path.c_str(), wide, PathUnits) <= 0) return 1;
  if (!DeleteFileW(wide) && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND)
    return 1;
  Write(path.c_str());
  Write("\n");
  return 0;
}

int ShowClipboard() {
  TString text;
  if (!PasteText(nullptr, text)) return 2;
  Write(text.c_str());
  return 0;
}

int Drop(int x, int y, wchar_t** paths, int count) {
  const HWND wnd = FindWindowW(L"To-do", nullptr);  // the to-do's window class
  if (!wnd) return 2;
  int units = 1;  // the list's second terminator
  for (int i = 0; i < count; ++i) units += lstrlenW(paths[i]) + 1;
  auto* list = static_cast<wchar_t*>(LayerAlloc(static_cast<size_t>(units) * sizeof(wchar_t)));
  wchar_t* at = list;
  for (int i = 0; i < count; ++i) {
    const int n = lstrlenW(paths[i]) + 1;
    memcpy(at, paths[i], static_cast<size_t>(n) * sizeof(wchar_t));
    at += n;
  }
  *at = 0;
  COPYDATASTRUCT data = {static_cast<ULONG_PTR>((x & 0xFFFF) | (y & 0xFFFF) << 16),
                         static_cast<DWORD>(static_cast<size_t>(units) * sizeof(wchar_t)), list};
  DWORD_PTR answer = 0;
  const LRESULT sent = SendMessageTimeoutW(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                           SMTO_ABORTIFHUNG, 10000, &answer);
  LayerFree(list);
  return sent && answer ? 0 : 1;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 1;
  if (argc == 2 && lstrcmpW(argv[1], L"settings") == 0) return ShowSettings();
  if (argc == 2 && lstrcmpW(argv[1], L"settings-clear") == 0) return ClearSettings();
  if (argc == 2 && lstrcmpW(argv[1], L"clipboard") == 0) return ShowClipboard();
  if (argc >= 5 && lstrcmpW(argv[1], L"drop") == 0)
    return Drop(_wtoi(argv[2]), _wtoi(argv[3]), argv + 4, argc - 4);
  return 1;
}
