// The demonstration program's main window for each test, as its start-up makes it, and the
// helpers that read its children back (app_test, dpi_test).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ColorDialog.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/WinTest.h"

// Makes the main window with the colour back at its first entry and pumps its start-up
// messages; afterwards destroys it (if the test has not), pumps, drops a quit message it left and
// clears the dialog cell, and checks that the layer's live blocks are back at their count from
// before the test.
class MainWindowTest : public testing::Test {
protected:
  void SetUp() override {
    ColorIndex = 0;
    ASSERT_TRUE(CreateMainWindow("APIDemo"));
    Main = MainWindow->Handle;
    PumpMessages(&DialogHandle);
  }
  void TearDown() override {
    if (IsWindow(Main)) DestroyWindow(Main);
    PumpMessages(&DialogHandle);
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    DialogHandle = nullptr;
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the windows are gone";
  }
  HWND Main = nullptr;
  TLeakCheck Leak;
};

// The child windows of parent, in z-order.
inline std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> list;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) list.push_back(c);
  return list;
}

// The child's place in its parent's client area, as "x,y wxh".
inline std::string PlaceOf(HWND child) {
  const RECT r = ChildRect(child);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}
