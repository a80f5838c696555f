/*
 * Measures start-up in two ways and reports both. In-process, three windows of growing content (a
 * bare one, one with APIDemo's controls made by raw calls, and the program's own main window) are
 * created and painted in turn, so that differences between their medians show where the time goes.
 * Across processes, whole programs are started, watched until painted and closed again, in sets
 * whose order varies. Printing and JSON output build their figures through the same two functions,
 * Processes and InProcess, so both show the same values.
 */
#include "bench/Startup.h"

#include <stdio.h>

#include <algorithm>

#include "UtilFunc/ProgramUtil.h"
#include "UtilFunc/WindowUtil.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/Figures.h"
#include "bench/Support.h"

namespace {

// ---- In-process: where the time to the first paint goes -------------------------------------

LRESULT CALLBACK ContentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The background is filled here, so the class needs no brush of its own for it.
  if (msg == WM_ERASEBKGND)
    return FillClient(wnd, ButtonFaceColor(), reinterpret_cast<HDC>(wParam));
  if (msg != WM_CREATE) return DefWindowProcA(wnd, msg, wParam, lParam);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  CreateMainMenu(wnd);
  const HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "APIListBox", 0x542101C1, 50, 50,
                                    150, 32, wnd, reinterpret_cast<HMENU>(400), instance, nullptr);
  (void)MoveWindow(list, 10, 10, 150, 100, TRUE);
  const HWND button = CreateWindowExA(0, "BUTTON", "APIButton", 0x54010000, 0, 0, 0, 0, wnd,
                                      reinterpret_cast<HMENU>(401), instance, nullptr);
  (void)MoveWindow(button, 10, 120, 150, 30, TRUE);
  (void)SetWindowTextA(button, "TestFocus");
  // Width and height are set in two steps, each from fresh rectangles, because a menu bar can wrap
  // at another width and change the client height. With an outer width of 400 and a client width
  // of 384 the new width is 360 + 400 - 384 = 376.
  RECT outer, client;
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  (void)ResizeWindow(wnd, 360 + outer.right - outer.left - client.right, outer.bottom - outer.top);
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  (void)ResizeWindow(wnd, outer.right - outer.left, 260 + outer.bottom - outer.top - client.bottom);
  CenterWindow(wnd);
  // Zero lets the creation go on; -1 would destroy the window.
  return 0;
}

// UpdateWindow sends WM_PAINT straight to the window procedure when an area is waiting, so the
// first paint falls inside the caller's timing rather than in a later message loop.
HWND ShowRaw(const char* cls, int width, int height) {
  const HWND wnd =
      CreateWindowExA(0, cls, cls, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, width,
                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  (void)ShowWindow(wnd, StartupShowCommand());
  (void)UpdateWindow(wnd);
  return wnd;
}

HWND ShowBare() { return ShowRaw("BenchStartBare", 368, 287); }
// The default size is only provisional: ContentProc sets the final one during WM_CREATE, before
// this call to create the window returns.
HWND ShowContent() { return ShowRaw("BenchStartContent", static_cast<int>(CW_USEDEFAULT), 0); }
HWND ShowLayer() { return CreateMainWindow("BenchStart") ? MainWindow->Handle : nullptr; }

// ---- Processes ------------------------------------------------------------------------------

// The top-level window of class cls that belongs to process pid, if there is one yet.
HWND FindProcessWindow(const char* cls, DWORD pid) {
  HWND wnd = nullptr;
  // Each search goes on after the window found last, as another process may own a window of the
  // same class. The limit ends the walk even if the window order changes meanwhile.
  for (int i = 0; i < 64; ++i) {
    wnd = FindWindowExA(nullptr, wnd, cls, nullptr);
    if (!wnd) return nullptr;
    DWORD owner = 0;
    (void)GetWindowThreadProcessId(wnd, &owner);
    if (owner == pid) return wnd;
  }
  return nullptr;
}

// Starts exe and returns the milliseconds until its main window (class: the file name up to its
// first ".") is visible and has been painted once: its update region is empty, which the first
// WM_PAINT's BeginPaint makes it. Then closes the program as a user would; -1 on any failure.
double TimeStartup(const std::string& exe) {
  const TString cls = ExeTitleFromPath(exe.c_str());
  // Quoted, so that a path with spaces stays one argument.
  std::string command = "\"" + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  // Taken before CreateProcessA, so that making the process counts as start-up.
  const LONGLONG start = Now();
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Fail("cannot start %s (error %lu)", exe.c_str(), GetLastError());
    return -1;
  }
  double ms = -1;
  HWND wnd = nullptr;
  const DWORD deadline = GetTickCount() + 15000;
  while (GetTickCount() < deadline) {
    wnd = FindProcessWindow(cls.c_str(), pi.dwProcessId);
    if (wnd && IsWindowVisible(wnd) && !GetUpdateRect(wnd, nullptr, FALSE)) {
      ms = MsSince(start);
      break;
    }
    // A program that has ended will show no window, so there is no point in waiting for the
    // deadline.
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    // The sleep leaves the processor to the starting program, at the price of noticing the paint
    // up to one sleep late.
    Sleep(1);
  }
  if (ms < 0) Fail("%s: no painted window '%s' within 15 s", exe.c_str(), cls.c_str());
  if (wnd) (void)PostMessageA(wnd, WM_CLOSE, 0, 0);
  // Waiting for the end keeps a closing program from running into the next one's timing.
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
    Fail("%s did not end within 10 s of WM_CLOSE", exe.c_str());
    (void)TerminateProcess(pi.hProcess, 1);
    (void)WaitForSingleObject(pi.hProcess, 5000);
  } else {
    DWORD code = 0;
    (void)GetExitCodeProcess(pi.hProcess, &code);
    if (code != 0) Fail("%s ended with exit code %lu", exe.c_str(), code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ms;
}

}  // namespace

TStartupSteps MeasureStartupSteps() {
  RegisterPlainClass("BenchStartBare", DefWindowProcA);
  RegisterPlainClass("BenchStartContent", ContentProc);
  // The order matches the fields of the result: bare, contents, layer.
  HWND (*const show[3])() = {ShowBare, ShowContent, ShowLayer};
  std::vector<double> ms[3];
  // A small share of the rounds, yet at least two: 200 rounds give 8 runs.
  const int runs = std::max(2, Settings.Rounds / 25);
  for (int round = 0; round < runs && !Failed; ++round) {
    for (int k = 0; k < 3; ++k) {
      // The starting window moves on each round (0 1 2, then 1 2 0, then 2 0 1), so that none has
      // a fixed place in the order.
      const int step = (round + k) % 3;
      const LONGLONG start = Now();
      const HWND wnd = show[step]();
      ms[step].push_back(MsSince(start));
      if (!wnd) Fail("start-up in-process: a window could not be created");
      // Pumping lies outside the timing and drains what the window left in the queue, before and
      // after its destruction, so that the next window does not pay for it.
      PumpMessages();
      (void)DestroyWindow(wnd);
      PumpMessages();
    }
  }
  return {Median(ms[0]), Median(ms[1]), Median(ms[2])};
}

// Path 0 is APIDemo, 1 the raw baseline and 2 the raw contents, which may be empty and is then
// left out.
void MeasureStartup(TStartup& s) {
  const int programs = s.Paths[2].empty() ? 2 : 3;
  // One run of each first, so that none pays alone for a cold file cache.
  for (int p = 0; p < programs; ++p) (void)TimeStartup(s.Paths[p]);
  for (int i = 0; i < Settings.StartupRuns && !Failed; ++i) {
    // A negative time marks a program that gave none.
    double ms[3] = {-1, -1, -1};
    for (int k = 0; k < programs; ++k) {
      // Two programs alternate; three take all six orders in turn.
      const int p = programs == 3 ? Orders[i % 6][k] : (k + i) % 2;
      ms[p] = TimeStartup(s.Paths[p]);
    }
    // A set counts only if each of its programs gave a time, so each ratio compares runs made side
    // by side.
    bool ok = true;
    for (int p = 0; p < programs; ++p) ok = ok && ms[p] > 0;
    if (!ok) continue;
    for (int p = 0; p < programs; ++p) s.Ms[p].push_back(ms[p]);
    // The ratio is taken within the set, so a slow spell of the machine weighs on both sides: 30
    // ms against 20 ms gives 1.5.
    s.Ratios.push_back(ms[0] / ms[1]);
    if (programs == 3) {
      s.DemoPerContents.push_back(ms[0] / ms[2]);
      s.ContentsPerRaw.push_back(ms[2] / ms[1]);
    }
  }
}

namespace {
// In processes: the medians, then the runs; the contents' figures printed when measured.
TFigures Processes(const TStartup& s) {
  TFigures figures = {
      Int("runs", static_cast<long long>(s.Ratios.size()))
          .Show(" (medians of ", 0, 0,
                " sets of runs side by\n" + FirstColumn() +
                    "side; ratios are the medians of the sets' ratios)\n")
          .At(1),
      Num("demo_ms", Median(s.Ms[0]), 2)
          .Show(FirstColumn("start-up to first WM_PAINT") + "APIDemo ", 0, 1, " ms"),
      Num("raw_ms", Median(s.Ms[1]), 2).Show(", raw ", 0, 1, " ms"),
      Num("ratio", Median(s.Ratios), 4).Show(", ratio ", 0, 3),
      Num("contents_ms", Median(s.Ms[2]), 2),
      Num("contents_per_raw", Median(s.ContentsPerRaw), 4),
      Num("demo_per_contents", Median(s.DemoPerContents), 4)};
  // The indexes 4, 5 and 6 are the three contents figures at the end of the list above, which have
  // no printed text until here; a figure put in before them would shift them.
  if (!s.ContentsPerRaw.empty()) {
    figures[4].Show(FirstColumn() + "APIDemo's window without the layer ", 0, 1, " ms").At(2);
    figures[5].Show(": contents/raw ", 0, 3).At(2);
    figures[6].Show(", APIDemo/contents ", 0, 3, "\n").At(2);
  }
  return figures;
}

// The last two entries are differences of medians: 5, 8 and 9 ms give +3 for the contents and +1
// for the layer. Either can come out negative, hence the sign.
TFigures InProcess(const TStartupSteps& steps) {
  return {Num("bare_raw_ms", steps.BareMs, 3)
              .Show(FirstColumn("  in-process, create to paint") + "bare raw window ", 0, 2, " ms"),
          Num("raw_with_contents_ms", steps.ContentMs, 3)
              .Show("; raw with APIDemo's contents ", 0, 2, " ms"),
          Num("layer_ms", steps.LayerMs, 3)
              .Show("; the program's\n" + FirstColumn() + "CreateMainWindow ", 0, 2, " ms"),
          Num("", steps.ContentMs - steps.BareMs, 2).Show(": contents ", 0, 2, " ms").WithSign(),
          Num("", steps.LayerMs - steps.ContentMs, 2).Show(", layer ", 0, 2, " ms").WithSign()};
}
}  // namespace

// The figures of the processes appear only when programs were given; the in-process row is printed
// in either case.
void PrintStartup(const TStartup& s, const TStartupSteps& steps) {
  if (s.Wanted()) PrintFigures(Processes(s));
  PrintRow(InProcess(steps));
}

void WriteStartup(TJsonWriter& json, const TStartup& s, const TStartupSteps& steps) {
  if (s.Wanted()) WriteFigures(json, "startup", Processes(s));
  WriteFigures(json, "startup_in_process", InProcess(steps));
}
