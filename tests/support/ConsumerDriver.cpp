// Drives the program of the consumer project (tests/consumer) as a user would, from its own
// process: starts it, waits for its main window, clicks the button twice, selects the second
// line, checks what the program did after each step, closes the window and checks that the
// program ends with exit code 0. Every wait is bounded; the program is ended if a check fails.
//
//   ConsumerDriver.exe <program.exe> <caption>     exit 0 when every check passed, else 1
#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace {

int Failures = 0;

void Check(bool ok, const char* what) {
  printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++Failures;
}

struct TFind {
  DWORD Pid;
  const char* Caption;
  HWND Found;
};

BOOL CALLBACK MatchTopWindow(HWND wnd, LPARAM lp) {
  auto* f = reinterpret_cast<TFind*>(lp);
  DWORD pid = 0;
  (void)GetWindowThreadProcessId(wnd, &pid);
  char text[64] = "";
  (void)GetWindowTextA(wnd, text, sizeof(text));
  if (pid != f->Pid || !IsWindowVisible(wnd) || strcmp(text, f->Caption) != 0) return TRUE;
  f->Found = wnd;
  return FALSE;
}

BOOL CALLBACK MatchChildClass(HWND wnd, LPARAM lp) {
  auto* f = reinterpret_cast<TFind*>(lp);
  char cls[64] = "";
  (void)GetClassNameA(wnd, cls, sizeof(cls));
  if (lstrcmpiA(cls, f->Caption) != 0) return TRUE;
  f->Found = wnd;
  return FALSE;
}

HWND ChildOfClass(HWND parent, const char* className) {
  TFind f = {0, className, nullptr};
  (void)EnumChildWindows(parent, MatchChildClass, reinterpret_cast<LPARAM>(&f));
  return f.Found;
}

// A message to the program's window, answered within 5 s or counted as failed (answer -1).
LRESULT Send(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(wnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &answer)) {
    printf("FAIL message 0x%04X to the program got no answer within 5 s\n", msg);
    ++Failures;
    return -1;
  }
  return static_cast<LRESULT>(answer);
}

bool CaptionIs(HWND wnd, const char* want) {
  char text[64] = "";
  (void)GetWindowTextA(wnd, text, sizeof(text));
  return strcmp(text, want) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: ConsumerDriver.exe <program.exe> <caption>\n");
    return 2;
  }
  const char* exe = argv[1];
  const char* caption = argv[2];
  char cmd[MAX_PATH + 3];
  (void)wsprintfA(cmd, "\"%s\"", exe);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(exe, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    printf("FAIL cannot start %s (error %lu)\n", exe, GetLastError());
    return 1;
  }

  TFind top = {pi.dwProcessId, caption, nullptr};
  for (int i = 0; i < 200 && !top.Found; ++i) {  // up to 10 s
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
    (void)EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&top));
  }
  const HWND main = top.Found;
  Check(main != nullptr, "the main window is shown with its caption");
  if (main) {
    const HWND button = ChildOfClass(main, "Button");
    const HWND list = ChildOfClass(main, "ListBox");
    Check(button && CaptionIs(button, "Add a line"), "the main window holds the button");
    Check(list != nullptr, "the main window holds a list box");
    if (button && list) {
      (void)Send(button, BM_CLICK, 0, 0);
      (void)Send(button, BM_CLICK, 0, 0);
      Check(Send(list, LB_GETCOUNT, 0, 0) == 2, "two clicks on the button add two lines");
      Check(Send(list, LB_GETTEXTLEN, 1, 0) == 6, "the second line reads \"Line 2\"");
      // Selecting with the mouse: the list box selects, then tells its parent.
      (void)Send(list, LB_SETCURSEL, 1, 0);
      const WPARAM notify = MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE);
      (void)Send(main, WM_COMMAND, notify, reinterpret_cast<LPARAM>(list));
      Check(CaptionIs(main, "Line 2"), "selecting the second line shows it in the title bar");
    }
    (void)PostMessageA(main, WM_CLOSE, 0, 0);  // what the close box does
  }

  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0)
    (void)GetExitCodeProcess(pi.hProcess, &code);
  Check(code != STILL_ACTIVE, "the program ends within 10 s of closing its window");
  if (code == STILL_ACTIVE) {
    (void)TerminateProcess(pi.hProcess, 1);
  } else {
    printf("%s exit code %lu\n", code == 0 ? "ok  " : "FAIL", code);
    if (code != 0) ++Failures;
  }
  (void)CloseHandle(pi.hThread);
  (void)CloseHandle(pi.hProcess);
  return Failures == 0 ? 0 : 1;
}
