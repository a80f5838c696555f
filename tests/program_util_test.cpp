// The title taken from the executable's path, the message loop and the pump.
#include <gtest/gtest.h>

#include "UtilFunc/ProgramUtil.h"
#include "tests/support/WinTest.h"

namespace {

TEST(ExeTitle, FromPaths) {
  TLeakCheck leak;
  struct Case {
    const char* Path;
    const char* Title;
  } cases[] = {
      {"C:\\Tools\\Demo.exe", "Demo"},
      {"C:\\My.Apps\\Colour.Test.exe", "Colour"},  // the file name's first dot counts
      {"Plain.exe", "Plain"},                      // no backslash
      {"C:\\Tools\\NoDot", ""},                    // no dot at all
      {"C:\\Tools\\.hidden.exe", ""},              // a leading dot
      {"C:\\Tools\\", ""},                         // nothing after the last backslash
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(ExeTitleFromPath(c.Path).c_str(), c.Title) << c.Path;
  EXPECT_EQ(leak.Leaked(), 0) << "the strings' blocks are back";
}

TEST(ExeTitle, OfThisProgram) {
  TLeakCheck leak;
  EXPECT_STREQ(GetExeTitle().c_str(), "program_util_test");
  EXPECT_EQ(leak.Leaked(), 0);
}

TEST(CutFirstPathPart, RemovesUpToTheFirstBackslash) {
  struct Case {
    const char* Start;
    bool Cut;
    const char* Rest;
  } cases[] = {{"C:\\a\\b.exe", true, "a\\b.exe"},
               {"a\\", true, ""},
               {"\\x", true, "x"},
               {"name.exe", false, "name.exe"},
               {"", false, ""}};
  for (const Case& c : cases) {
    TString s(c.Start);
    EXPECT_EQ(CutFirstPathPart(s), c.Cut) << c.Start;
    EXPECT_STREQ(s.c_str(), c.Rest) << c.Start;
  }
}

TEST(MessageLoop, ReturnsTheQuitCode) {
  for (int code : {0, 3, 255}) {
    HWND cell = nullptr;
    PostQuitMessage(code);
    EXPECT_EQ(RunMessageLoop(&cell), static_cast<WPARAM>(code));
  }
}

// No cell at all is a loop without dialog-message handling: the messages before the quit message
// reach the window's procedure as posted (Esc as a plain key).
int NullCellKeys = 0;
int NullCellApps = 0;
LRESULT CALLBACK NullCellProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) ++NullCellKeys;
  if (msg == WM_APP) ++NullCellApps;
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

TEST(MessageLoop, ANullCellMeansNoDialogHandling) {
  const HWND wnd = CreatePlainWindow(NullCellProc, "NullCell");
  PostMessageA(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(wnd, WM_APP, 0, 0);
  PostQuitMessage(5);
  EXPECT_EQ(RunMessageLoop(nullptr), 5u);
  EXPECT_EQ(NullCellKeys, 1);
  EXPECT_EQ(NullCellApps, 1);
  DestroyWindow(wnd);
}

// Messages go through the dialog-message handling of the window named in the cell, read anew
// for every message: Esc then becomes IDCANCEL at that window.
HWND CellWindow = nullptr;
int CancelCount = 0;
LRESULT CALLBACK CellWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    ++CancelCount;
    PostQuitMessage(7);
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

TEST(MessageLoop, AppliesTheDialogHandlingOfTheCellWindow) {
  TLeakCheck leak;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CellWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CellWindow";
  RegisterClassA(&wc);
  CellWindow = CreateWindowExA(0, "CellWindow", "cell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               100, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(CellWindow);
  HWND cell = nullptr;
  // With an empty cell Esc is dispatched as a plain key; then the cell names the window.
  PostMessageA(CellWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(CellWindow, WM_APP, 0, 0);
  PostMessageA(CellWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageA(CellWindow, WM_APP + 1, 0, 0);  // safety net: ends the loop if Esc did not
  struct TCellSetter {
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_APP) *reinterpret_cast<HWND*>(GetPropA(w, "CELL")) = w;
      if (m == WM_APP + 1 && CancelCount == 0) PostQuitMessage(1);
      return CellWindowProc(w, m, wp, lp);
    }
  };
  SetPropA(CellWindow, "CELL", &cell);
  SetWindowLongPtrA(CellWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TCellSetter::Proc));
  CancelCount = 0;
  EXPECT_EQ(RunMessageLoop(&cell), 7u);
  EXPECT_EQ(CancelCount, 1) << "only the Esc after the cell was set became IDCANCEL";
  RemovePropA(CellWindow, "CELL");
  DestroyWindow(CellWindow);
  (void)PumpMessages();
  EXPECT_EQ(leak.Leaked(), 0) << "layer blocks left after the window is gone";
}

// The pump: what waits is dispatched, a quit stops it and stays for the outer loop, and a window
// that keeps posting to itself cannot hold it.
int Pumped = 0;
bool Repost = false;
LRESULT CALLBACK PumpedProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP) {
    ++Pumped;
    if (Repost) (void)PostMessageA(wnd, WM_APP, 0, 0);
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

TEST(PumpWaitingMessages, DispatchesWhatWaitsAndLeavesTheQuitForTheOuterLoop) {
  const HWND wnd = CreatePlainWindow(PumpedProc, "Pumped", WS_OVERLAPPEDWINDOW);
  Pumped = 0;
  Repost = false;
  for (int i = 0; i < 3; ++i) (void)PostMessageA(wnd, WM_APP, 0, 0);
  PostQuitMessage(9);
  PumpWaitingMessages();
  EXPECT_EQ(Pumped, 3) << "every waiting message was dispatched";
  MSG quit;
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "no quit waits";
  HWND cell = nullptr;
  EXPECT_EQ(RunMessageLoop(&cell), 9u)
      << "the quit is still there for the outer loop, with its code";

  Pumped = 0;
  Repost = true;
  (void)PostMessageA(wnd, WM_APP, 0, 0);
  PumpWaitingMessages();
  EXPECT_GT(Pumped, 0);
  EXPECT_LE(Pumped, 10000) << "the pump stops at its bound";
  Repost = false;
  PumpWaitingMessages();
  (void)DestroyWindow(wnd);
}

}  // namespace
