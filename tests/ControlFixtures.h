// Small fixtures shared by the control test programs: a layer main window as parent, a log of
// events as strings, the records hooks received, and a window's place in its parent.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "UtilFunc/WindowUtil.h"
#include "tests/support/WinTest.h"

typedef std::vector<std::string> TEvents;

// What happened, in order, as short strings ("parent:command", "click", "~button").
inline TEvents& Events() {
  static TEvents events;
  return events;
}

// A record a hook received, with the name the hook logged.
struct THookCall {
  std::string Hook;
  TMsgRecord Rec;
};
inline std::vector<THookCall>& HookCalls() {
  static std::vector<THookCall> calls;
  return calls;
}
inline void LogHook(const char* name, const TMsgRecord& msg) {
  Events().push_back(name);
  HookCalls().push_back({name, msg});
}

inline void ParentCommand(TMsgRecord& msg) {
  Events().push_back("parent:command:" + std::to_string(HighWord(msg.WParam)));
}

// A live layer main window (TSDIMainWindow) whose OnCommand logs "parent:command:<code>".
// The window owns its object.
inline HWND MakeMainWindow(const char* title = "ControlTestParent") {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, title);
  w->OnCommand = ParentCommand;
  w->Show();
  return w->Handle;
}

// x, y, width, height of a child window in its parent's client coordinates.
struct TBox {
  int X, Y, Width, Height;
  bool operator==(const TBox& o) const {
    return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height;
  }
};
inline std::ostream& operator<<(std::ostream& os, const TBox& b) {
  return os << "{" << b.X << ", " << b.Y << ", " << b.Width << " x " << b.Height << "}";
}
inline TBox PlaceInParent(HWND wnd) {
  RECT r;
  (void)GetWindowRect(wnd, &r);
  (void)MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline std::string WindowText(HWND wnd) {
  char text[256] = {};
  (void)GetWindowTextA(wnd, text, sizeof(text));
  return text;
}

// Base fixture: clears the logs, destroys the windows the test registered, and checks that
// the layer's live blocks are back at their count from before the test.
class ControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    Events().clear();
    HookCalls().clear();
  }
  void TearDown() override {
    for (HWND w : Windows)
      if (IsWindow(w)) DestroyWindow(w);
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks still live after the windows are gone";
  }
  HWND Parent(const char* title = "ControlTestParent") {
    HWND w = MakeMainWindow(title);
    Windows.push_back(w);
    return w;
  }
  TLeakCheck Leak;
  std::vector<HWND> Windows;
};
