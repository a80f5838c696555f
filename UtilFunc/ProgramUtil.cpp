#include "UtilFunc/ProgramUtil.h"

#include <string.h>

#include "Diagnostics/Misuse.h"

TString GetExeTitle() {
  char path[261];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  path[length < sizeof(path) ? length : sizeof(path) - 1] = 0;  // a cut name may lack its end
  return ExeTitleFromPath(path);
}

TString ExeTitleFromPath(const char* path) {
  TString title;
  if (!path) return title;
  const char* name = path;  // after the last backslash
  for (const char* c = path; *c; ++c)
    if (*c == '\\') name = c + 1;
  const char* dot = strchr(name, '.');
  if (dot) title.Assign(name, static_cast<int>(dot - name));
  return title;
}

bool CutFirstPathPart(TString& s) {
  const char* backslash = strchr(s.c_str(), '\\');
  if (!backslash) return false;
  s.Assign(backslash + 1);
  return true;
}

WPARAM RunMessageLoop(const HWND* cell) {
#ifndef NDEBUG
  if (!ThreadHasVisibleLayerWindow())
    ReportMisuse(nullptr, "RunMessageLoop", "the thread has no visible window of the layer");
#endif
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    // GetMessageA answers -1 on an invalid call; with no window filter that cannot happen.
    const HWND dialog = cell ? *cell : nullptr;  // no cell: no dialog-message handling
    if (dialog && IsDialogMessageA(dialog, &msg)) continue;
    (void)TranslateMessage(&msg);
    (void)DispatchMessageA(&msg);
  }
  return msg.wParam;
}

void PumpWaitingMessages(const HWND* cell) {
  // The W calls, so that a character typed into a Unicode window reaches it whole; an ANSI
  // window's procedure gets its messages as before.
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    const HWND dialog = cell ? *cell : nullptr;
    if (dialog && IsDialogMessageW(dialog, &msg)) continue;
    (void)TranslateMessage(&msg);
    (void)DispatchMessageW(&msg);
  }
}
