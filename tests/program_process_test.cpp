// APIDemo.exe run as its own process: closing its window ends it with exit code 0, and a copy
// whose name yields no title ends at once with a nonzero code instead of waiting with no window.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/support/WinTest.h"

namespace {

struct TProcess {
  PROCESS_INFORMATION Info = {};
  bool Start(const std::string& exe) {
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    std::string cmd = "\"" + exe + "\"";
    return CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &Info) != FALSE;
  }
  // Exit code, or STILL_ACTIVE when it did not end within the time.
  DWORD Wait(DWORD ms) {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(Info.hProcess, ms) == WAIT_OBJECT_0)
      GetExitCodeProcess(Info.hProcess, &code);
    return code;
  }
  ~TProcess() {
    if (!Info.hProcess) return;
    if (Wait(0) == STILL_ACTIVE) TerminateProcess(Info.hProcess, 1);
    CloseHandle(Info.hProcess);
    CloseHandle(Info.hThread);
  }
};

struct TFindData {
  DWORD Pid;
  const char* ClassName;
  HWND Found;
};

BOOL CALLBACK MatchProcessWindow(HWND wnd, LPARAM lp) {
  auto* d = reinterpret_cast<TFindData*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(wnd, &owner);
  char cls[64] = {};
  GetClassNameA(wnd, cls, sizeof(cls));
  if (owner != d->Pid || !IsWindowVisible(wnd) || std::string(cls) != d->ClassName) return TRUE;
  d->Found = wnd;
  return FALSE;
}

// The visible top-level window of class className that belongs to the process.
HWND FindTopWindowOf(DWORD pid, const char* className) {
  TFindData data = {pid, className, nullptr};
  EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&data));
  return data.Found;
}

TEST(ProgramProcess, ClosingTheMainWindowEndsWithExitCodeZero) {
  TProcess p;
  ASSERT_TRUE(p.Start(BinDir() + "APIDemo.exe"));
  HWND main = nullptr;
  for (int i = 0; i < 200 && !main; ++i) {  // up to 10 s
    Sleep(50);
    main = FindTopWindowOf(p.Info.dwProcessId, "APIDemo");
  }
  ASSERT_TRUE(main) << "no APIDemo window appeared";
  char caption[64] = {};
  GetWindowTextA(main, caption, sizeof(caption));
  EXPECT_STREQ(caption, "APIDemo");
  PostMessageA(main, WM_CLOSE, 0, 0);  // what the close box does
  EXPECT_EQ(p.Wait(10000), 0u);
}

TEST(ProgramProcess, NoTitleEndsAtOnceWithANonzeroCode) {
  const std::string copy = BinDir() + ".exe";  // the file name starts with its dot: empty title
  ASSERT_TRUE(CopyFileA((BinDir() + "APIDemo.exe").c_str(), copy.c_str(), FALSE));
  {
    TProcess p;
    ASSERT_TRUE(p.Start(copy));
    const DWORD code = p.Wait(10000);
    EXPECT_NE(code, STILL_ACTIVE) << "the program waited with no window";
    EXPECT_NE(code, 0u);
  }
  DeleteFileA(copy.c_str());
}

}  // namespace

namespace {

// File, Exit with a colour dialog open: the dialog goes with the main window, exit code 0.
TEST(ProgramProcess, ExitWithADialogOpenEndsWithExitCodeZero) {
  TProcess p;
  ASSERT_TRUE(p.Start(BinDir() + "APIDemo.exe"));
  HWND main = nullptr;
  for (int i = 0; i < 200 && !main; ++i) {
    Sleep(50);
    main = FindTopWindowOf(p.Info.dwProcessId, "APIDemo");
  }
  ASSERT_TRUE(main) << "no APIDemo window appeared";
  PostMessageA(main, WM_COMMAND, 201, 0);  // Test!
  HWND dialog = nullptr;
  for (int i = 0; i < 100 && !dialog; ++i) {
    Sleep(50);
    dialog = FindTopWindowOf(p.Info.dwProcessId, "ModelessDLG");
  }
  ASSERT_TRUE(dialog) << "Test! opened no dialog";
  PostMessageA(main, WM_COMMAND, 200, 0);  // Exit
  EXPECT_EQ(p.Wait(10000), 0u);
}

}  // namespace
