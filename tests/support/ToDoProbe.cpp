// What the end-to-end scenarios of the example ToDo.exe do from outside that input cannot do:
//
//   ToDoProbe settings         prints the to-do's settings file (its path on the first line,
//                              then its bytes; "missing" when there is none)
//   ToDoProbe settings-clear   deletes that file, so that a run starts as the first one
//   ToDoProbe clipboard        prints the clipboard's text (UTF-8), exit code 2 when it has none
//   ToDoProbe drop X Y PATH... hands the paths to ToDoDropHost.exe's window (WM_COPYDATA), which
//                              drops them on itself as the shell does (X, Y in its client area);
//                              exit code 2 without the window
//   ToDoProbe ping ITEMS SECONDS sends WM_NULL to the to-do's window every 20 ms
//                              (SendMessageTimeout) until it shows a list of ITEMS tasks
//                              and no open runs, at most SECONDS; prints the longest wait
//                              for an answer while an open ran (its status bar saying
//                              "Opening") and in all, the pings while it ran and how many
//                              of them saw another list than the first ping, and the
//                              list's count, first and last lines; exit code 2 when the
//                              time ran out, 1 without the window
//   ToDoProbe wait-opening SECONDS  exit code 0 once the status bar says "Opening", 2 when
//                              SECONDS passed first
//
// Wine cannot drag from outside (no drag source on the X side reaches a program through
// xdotool), and a global block made here would be no handle in the window's process. The settings
// file is the one TSettings::Load("ToDo") reads, in this prefix's application data folder.
#include <windows.h>
#include <shellapi.h>
#include <stdlib.h>

#include "ExampleProbe.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, c;
  (void)QueryPerformanceFrequency(&f);
  (void)QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

// The to-do's controls as another process sees them: its list shown (an open fills the hidden
// spare one) and its status bar.
struct TSeenControls {
  HWND Shown = nullptr;
  HWND Status = nullptr;
};
BOOL CALLBACK NoteControl(HWND wnd, LPARAM param) {
  auto* seen = reinterpret_cast<TSeenControls*>(param);
  wchar_t cls[64];
  if (!GetClassNameW(wnd, cls, 64)) return TRUE;
  if (lstrcmpiW(cls, L"ListBox") == 0) {
    if (IsWindowVisible(wnd)) seen->Shown = wnd;
  } else if (lstrcmpiW(cls, L"msctls_statusbar32") == 0) {
    seen->Status = wnd;
  }
  return TRUE;
}

// A list line read through the W message (marshalled across processes), as UTF-8.
void WriteLine(HWND list, int index) {
  wchar_t wide[512] = {};
  const auto units = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (units >= 0 && units < 512)
    (void)SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(wide));
  char text[1600];
  (void)WideToUtf8(wide, lstrlenW(wide), text, sizeof(text));
  Write(text);
}

// The to-do's window, looked for during about 5 s.
HWND ToDoWindow() {
  HWND wnd = nullptr;
  for (int i = 0; i < 500 && !wnd; ++i, Sleep(10)) wnd = FindWindowW(L"To-do", nullptr);
  return wnd;
}

// Whether the status bar's text (read with WM_GETTEXT, which is marshalled) says "Opening".
bool SaysOpening(HWND status) {
  wchar_t text[128] = {};
  DWORD_PTR answer = 0;
  if (status)
    (void)SendMessageTimeoutW(status, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                              10000, &answer);
  return wcsncmp(text, L"Opening", 7) == 0;
}

int WaitOpening(int seconds) {
  const HWND wnd = ToDoWindow();
  if (!wnd) return 1;
  const double start = NowMs();
  while (NowMs() - start < seconds * 1000.0) {
    TSeenControls seen;
    (void)EnumChildWindows(wnd, NoteControl, reinterpret_cast<LPARAM>(&seen));
    if (SaysOpening(seen.Status)) return 0;
    Sleep(5);
  }
  return 2;
}

int Ping(int items, int seconds) {
  const HWND wnd = ToDoWindow();
  if (!wnd) return 1;
  double longest = 0, longestOpening = 0;
  int pings = 0, opening = 0, otherList = 0;
  LRESULT before = -1;  // the shown list's count at the first ping
  bool wasOpening = false;
  TSeenControls seen;
  const double start = NowMs();
  bool complete = false;
  while (!complete && NowMs() - start < seconds * 1000.0) {
    const double sent = NowMs();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) break;
    const double wait = NowMs() - sent;
    ++pings;
    seen = TSeenControls();
    (void)EnumChildWindows(wnd, NoteControl, reinterpret_cast<LPARAM>(&seen));
    const LRESULT shown = seen.Shown ? SendMessageW(seen.Shown, LB_GETCOUNT, 0, 0) : -1;
    if (before == -1) before = shown;
    const bool isOpening = SaysOpening(seen.Status);
    if (isOpening) {
      ++opening;
      if (shown != before) ++otherList;
    }
    if (wait > longest) longest = wait;
    // The open's own waits: the pings answered while it ran, and the one that saw it end.
    if ((isOpening || wasOpening) && wait > longestOpening) longestOpening = wait;
    wasOpening = isOpening;
    complete = !isOpening && shown == items;
    const double left = 20 - (NowMs() - sent);
    if (left > 0) Sleep(static_cast<DWORD>(left));
  }
  TStringBuilder text;
  text.Format(
      "longest {} ms while opening, {} ms in all; {} pings, {} while opening, {} of them "
      "with another list shown; {} s\n",
      static_cast<int>(longestOpening + 0.5), static_cast<int>(longest + 0.5), pings, opening,
      otherList, static_cast<int>((NowMs() - start) / 1000));
  Write(text.c_str());
  if (!seen.Shown) return 2;
  const auto count = static_cast<int>(SendMessageW(seen.Shown, LB_GETCOUNT, 0, 0));
  text.Clear();
  text.Format("{} lines\n", count);
  Write(text.c_str());
  if (count > 0) {
    WriteLine(seen.Shown, 0);
    Write("\n");
    WriteLine(seen.Shown, count - 1);
    Write("\n");
  }
  return complete ? 0 : 2;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 1;
  if (argc == 2 && lstrcmpW(argv[1], L"settings") == 0) return ShowSettingsOf("ToDo");
  if (argc == 2 && lstrcmpW(argv[1], L"settings-clear") == 0) return ClearSettingsOf("ToDo");
  if (argc == 2 && lstrcmpW(argv[1], L"clipboard") == 0) return ShowClipboard();
  if (argc == 4 && lstrcmpW(argv[1], L"ping") == 0) return Ping(_wtoi(argv[2]), _wtoi(argv[3]));
  if (argc == 3 && lstrcmpW(argv[1], L"wait-opening") == 0) return WaitOpening(_wtoi(argv[2]));
  if (argc >= 5 && lstrcmpW(argv[1], L"drop") == 0)
    return SendDropRequest(L"To-do", _wtoi(argv[2]), _wtoi(argv[3]), argv + 4, argc - 4);
  return 1;
}
