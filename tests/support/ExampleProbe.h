// What the end-to-end helpers of the example programs share (ToDoProbe and LogViewProbe, the drop
// hosts): printing, the program's settings file, the clipboard, and a drop handed over from
// outside and made as the shell makes it.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <string.h>

#include "APIObjects.h"

inline void Write(const char* text, DWORD bytes) {
  DWORD written = 0;
  (void)WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, bytes, &written, nullptr);
}
inline void Write(const char* text) { Write(text, static_cast<DWORD>(strlen(text))); }

// The settings file TSettings::Load(program) reads, in this prefix's application data folder.
inline TString SettingsPathOf(const char* program) {
  return SettingsFileIn(ApplicationDataFolder().c_str(), program);
}

// Prints program's settings file: its path on the first line, then its bytes ("missing" when
// there is none).
inline int ShowSettingsOf(const char* program) {
  const TString path = SettingsPathOf(program);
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

// Deletes program's settings file (none is no failure) and prints its path.
inline int ClearSettingsOf(const char* program) {
  const TString path = SettingsPathOf(program);
  wchar_t wide[PathUnits];
  if (path.Empty() || Utf8ToWide(path.c_str(), wide, PathUnits) <= 0) return 1;
  if (!DeleteFileW(wide) && GetLastError() != ERROR_FILE_NOT_FOUND &&
      GetLastError() != ERROR_PATH_NOT_FOUND)
    return 1;
  Write(path.c_str());
  Write("\n");
  return 0;
}

// Prints the clipboard's text (UTF-8); 2 when it has none.
inline int ShowClipboard() {
  TString text;
  if (!PasteText(nullptr, text)) return 2;
  Write(text.c_str());
  return 0;
}

// Hands count paths to the window of class windowClass (a drop host's) in a WM_COPYDATA: wide,
// each terminated, one more terminator at the end; the point in dwData, x | y << 16. 0 when the
// window took them, 1 when not, 2 without the window.
inline int SendDropRequest(const wchar_t* windowClass, int x, int y, wchar_t** paths, int count) {
  const HWND wnd = FindWindowW(windowClass, nullptr);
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

// The drop host's side: makes the DROPFILES block from SendDropRequest's data in global memory,
// as the shell does, and posts it to wnd as WM_DROPFILES; false (nothing left) when it could not.
inline bool PostShellDrop(HWND wnd, const COPYDATASTRUCT* data) {
  if (!data || !data->lpData) return false;
  const HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + data->cbData);
  if (!block) return false;
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->pt.x = static_cast<LONG>(data->dwData & 0xFFFF);
  files->pt.y = static_cast<LONG>((data->dwData >> 16) & 0xFFFF);
  files->fNC = FALSE;
  files->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), data->lpData, data->cbData);
  (void)GlobalUnlock(block);
  if (!PostMessageW(wnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
    (void)GlobalFree(block);
    return false;
  }
  return true;
}
