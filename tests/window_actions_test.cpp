// What a program does to its windows (Close through WM_CLOSE and its answer, Activate,
// BringToFront, CenterOn and the centring rule, SetRedraw and PaintNow), and RunWindowsLoop
// ending with the thread's last layer window, with or without a quit code, or running on when
// asked to.
#include <gtest/gtest.h>

#include <string>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

bool RefuseClose = false;   // the WM_CLOSE handler answers, so the window stays
int QuitCodeAtDestroy = 0;  // posted by OnDestroy when nonzero

void AskAtClose(TMsgRecord& msg) {
  if (RefuseClose) msg.Answer(0);
}
void PostQuitAtDestroy(TMsgRecord&) {
  if (QuitCodeAtDestroy) PostQuitMessage(QuitCodeAtDestroy);
}

TAPIWindow2* MakeWindow(const char* title, int x = 100, int y = 100) {
  auto* w = new TAPIWindow2;
  w->Create(nullptr, title);
  w->AddHandler(WM_CLOSE, AskAtClose);
  w->OnDestroy = PostQuitAtDestroy;
  EXPECT_TRUE(w->Show());
  (void)SetWindowPos(w->Handle, nullptr, x, y, 300, 200, SWP_NOZORDER);
  return w;
}

class WindowActions : public ::testing::Test {
protected:
  void SetUp() override {
    RefuseClose = false;
    QuitCodeAtDestroy = 0;
  }
  void TearDown() override {
    KeepLoopRunning(false);
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks still live after the windows are gone";
  }
  TLeakCheck Leak;
};

TEST(CenteredRect, CentresOnTheOwnerAndKeepsTheWindowInsideTheWorkArea) {
  // A work area that does not start at 0, 0 (a taskbar at the left and the top).
  const RECT work = {100, 50, 1124, 818};
  const struct {
    const char* Case;
    RECT Window, Over, Want;
  } cases[] = {
      {"centred on the owner", {0, 0, 200, 100}, {300, 300, 700, 500}, {400, 350, 600, 450}},
      {"an owner past the right edge: pulled in",
       {0, 0, 200, 100},
       {1000, 300, 1400, 500},
       {924, 350, 1124, 450}},
      {"an owner above the work area: pushed down",
       {0, 0, 200, 100},
       {300, -400, 700, -200},
       {400, 50, 600, 150}},
      {"on the work area itself", {5, 5, 205, 105}, work, {512, 384, 712, 484}},
      {"larger than the work area: its top-left corner",
       {0, 0, 2000, 1000},
       {300, 300, 700, 500},
       {100, 50, 2100, 1050}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const RECT r = CenteredRect(c.Window, c.Over, work);
    EXPECT_EQ(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                  "," + std::to_string(r.bottom),
              std::to_string(c.Want.left) + "," + std::to_string(c.Want.top) + "," +
                  std::to_string(c.Want.right) + "," + std::to_string(c.Want.bottom));
  }
}

TEST_F(WindowActions, CloseAsksTheWindowAndAnswersWhetherItWent) {
  TAPIWindow2* w = MakeWindow("CloseAsked");
  const HWND wnd = w->Handle;
  RefuseClose = true;
  EXPECT_FALSE(w->Close()) << "a window that answers WM_CLOSE stays";
  EXPECT_TRUE(IsWindow(wnd));
  RefuseClose = false;
  EXPECT_TRUE(w->Close()) << "the default answer destroys the window";
  EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(WindowActions, ActivateRestoresAndBringToFrontRaisesAndCenterOnCentres) {
  TAPIWindow2* owner = MakeWindow("ActionsOwner", 200, 150);
  TAPIWindow2* other = MakeWindow("ActionsOther", 50, 50);
  (void)ShowWindow(owner->Handle, SW_MINIMIZE);
  EXPECT_TRUE(owner->Activate());
  EXPECT_FALSE(IsIconic(owner->Handle));
  EXPECT_EQ(GetForegroundWindow(), owner->Handle);

  EXPECT_TRUE(other->BringToFront());
  EXPECT_EQ(GetForegroundWindow(), owner->Handle) << "BringToFront does not activate";
  // other is now above owner in the z-order: walking down from other reaches owner.
  bool below = false;
  for (HWND h = GetWindow(other->Handle, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
    below = below || h == owner->Handle;
  EXPECT_TRUE(below);

  (void)SetWindowPos(other->Handle, nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(other->CenterOn(owner->Handle));
  RECT o, r;
  (void)GetWindowRect(owner->Handle, &o);
  (void)GetWindowRect(other->Handle, &r);
  EXPECT_EQ((r.left + r.right) / 2, (o.left + o.right) / 2);
  EXPECT_EQ((r.top + r.bottom) / 2, (o.top + o.bottom) / 2);
  DestroyWindow(owner->Handle);
  DestroyWindow(other->Handle);
}

// Drawing held while many changes are made (nothing waits to be painted meanwhile), then the
// window and its children drawn again whole, and painted at once by PaintNow.
TEST_F(WindowActions, SetRedrawHoldsDrawingAndPaintNowPaintsAtOnce) {
  TAPIWindow2* w = MakeWindow("RedrawHeld");
  TAPIButton* child = CreateButton(w->Handle, 10, 10, 80, 24, "Child", nullptr);
  ASSERT_NE(child, nullptr);
  (void)PumpMessages();
  const auto waiting = [](HWND wnd) { return GetUpdateRect(wnd, nullptr, FALSE) != FALSE; };
  EXPECT_TRUE(PaintNow(w->Handle));
  EXPECT_FALSE(waiting(w->Handle));
  EXPECT_TRUE(SetRedraw(w->Handle, false));
  (void)InvalidateRect(w->Handle, nullptr, TRUE);
  (void)child->SetText("Changed");
  EXPECT_FALSE(waiting(w->Handle)) << "nothing is drawn while drawing is held";
  EXPECT_TRUE(SetRedraw(w->Handle, true));
  EXPECT_TRUE(waiting(w->Handle));
  EXPECT_TRUE(waiting(child->Handle)) << "the children are drawn again too";
  EXPECT_TRUE(PaintNow(w->Handle));
  EXPECT_FALSE(waiting(w->Handle));
  EXPECT_FALSE(waiting(child->Handle));
  const HWND gone = w->Handle;
  DestroyWindow(gone);
  EXPECT_FALSE(SetRedraw(gone, false));
  EXPECT_FALSE(PaintNow(gone));
  EXPECT_FALSE(SetRedraw(nullptr, true));
}

// The loop's own end, with a thread timer that posts code 99 after two seconds should the loop
// run on (then the case fails instead of hanging).
void CALLBACK Bound(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }
void CALLBACK CloseWindowSoon(HWND, UINT, UINT_PTR id, DWORD) {
  (void)KillTimer(nullptr, id);
  HWND wnd = FindWindowA("LoopLast", nullptr);
  if (wnd)
    (void)PostMessageA(wnd, WM_CLOSE, 0, 0);
  else
    PostQuitMessage(3);  // the window is gone already: the loop runs on as asked
}

TEST_F(WindowActions, RunWindowsLoopEndsWithTheLastWindowKeepingAPostedQuitCode) {
  const struct {
    const char* Case;
    int QuitAtDestroy;
    bool Keep;
    int Want;
  } cases[] = {
      {"no quit posted: 0", 0, false, 0},
      {"OnDestroy posted 7: 7", 7, false, 7},
      {"kept running: ends at the program's own quit", 0, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    QuitCodeAtDestroy = c.QuitAtDestroy;
    KeepLoopRunning(c.Keep);
    (void)MakeWindow("LoopLast");
    const UINT_PTR bound = SetTimer(nullptr, 0, 2000, Bound);
    (void)SetTimer(nullptr, 0, 50, CloseWindowSoon);
    if (c.Keep) (void)SetTimer(nullptr, 0, 300, CloseWindowSoon);
    EXPECT_EQ(RunWindowsLoop(), c.Want);
    (void)KillTimer(nullptr, bound);
    EXPECT_EQ(FindWindowA("LoopLast", nullptr), nullptr);
    PumpMessages();
  }
}

TEST_F(WindowActions, RunWindowsLoopGoesOnWhileAnotherLayerWindowIsOpen) {
  (void)MakeWindow("LoopLast");
  TAPIWindow2* second = MakeWindow("LoopSecond", 400, 100);
  const HWND secondWnd = second->Handle;
  const UINT_PTR bound = SetTimer(nullptr, 0, 2000, Bound);
  (void)SetTimer(nullptr, 0, 50, CloseWindowSoon);
  // When the first has gone the loop still runs: the second is closed later, by a posted close.
  (void)PostMessageA(secondWnd, WM_NULL, 0, 0);
  struct TLater {
    static void CALLBACK Close(HWND, UINT, UINT_PTR id, DWORD) {
      (void)KillTimer(nullptr, id);
      (void)PostMessageA(FindWindowA("LoopSecond", nullptr), WM_CLOSE, 0, 0);
    }
  };
  (void)SetTimer(nullptr, 0, 400, TLater::Close);
  EXPECT_EQ(RunWindowsLoop(), 0);
  (void)KillTimer(nullptr, bound);
  EXPECT_FALSE(IsWindow(secondWnd));
}

}  // namespace
