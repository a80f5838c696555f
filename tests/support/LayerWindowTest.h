// A main window of the layer for each test (Window, Wnd); afterwards it is destroyed (if the test
// has not) and the layer's live blocks are checked against their count from before the test.
#pragma once
#include <gtest/gtest.h>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

class LayerWindowTest : public testing::Test {
protected:
  explicit LayerWindowTest(const char* title) : Title(title) {}
  void SetUp() override {
    Window = new TSDIMainWindow;
    Window->Create(nullptr, Title);
    ASSERT_TRUE(Window->Show());
    Wnd = Window->Handle;
  }
  void TearDown() override {
    if (IsWindow(Wnd)) DestroyWindow(Wnd);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks still live after the window is gone";
  }
  TLeakCheck Leak;
  TSDIMainWindow* Window = nullptr;
  HWND Wnd = nullptr;

private:
  const char* Title;
};
