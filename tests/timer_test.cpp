// Timers with hooks (TTimer, CreateTimer) on real windows: repeating and one-shot runs, Stop and a
// restart, timers on a main window, a dialog and a control, and the hook that destroys its
// window, deletes or stops its own timer or starts new ones. A read of a freed layer block ends
// the program (test allocator, exit 99); every test ends with the layer's blocks back where they
// were.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "APIObjects.h"
#include "Commands/Timer.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"
#include "tests/timer_example.h"

namespace {

// Hook calls per timer object (compared only: the object may be gone).
std::map<const void*, int> Calls;
TTimer* Sender = nullptr;
void Count(TMsgRecord& msg) {
  Sender = SenderOf<TTimer>(msg);
  ++Calls[Sender];
}

// Dispatches messages for ms milliseconds (timers need the queue to be waited on).
void PumpFor(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      (void)TranslateMessage(&msg);
      (void)DispatchMessageW(&msg);
    }
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0) return;
    (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
  }
}

// Pumps until done() holds, for at most two seconds; answers done().
template <class F>
bool PumpUntil(F done) {
  for (int i = 0; i < 100 && !done(); ++i) PumpFor(20);
  return done();
}

class Timers : public testing::Test {
protected:
  void SetUp() override {
    Calls.clear();
    Sender = nullptr;
    auto* w = new TSDIMainWindow;
    w->Create(nullptr, "TimerTestMain");
    ASSERT_TRUE(w->Show());
    Main = w->Handle;
  }
  void TearDown() override {
    if (IsWindow(Main)) (void)DestroyWindow(Main);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the window is gone";
  }
  TLeakCheck Leak;
  HWND Main = nullptr;
};

TEST_F(Timers, RepeatingRunsUntilStoppedAndAStaleTickCallsNothing) {
  TTimer* t = CreateTimer(Main, 20, true, Count);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsRunning());
  EXPECT_GE(t->Id, static_cast<UINT_PTR>(0x10000)) << "apart from a program's own timer numbers";
  ASSERT_TRUE(PumpUntil([t] { return Calls[t] >= 3; })) << "three ticks of a 20 ms timer";
  EXPECT_EQ(Sender, t) << "the hook's sender is the timer";
  EXPECT_EQ(t->Fired, Calls[t]);
  const UINT_PTR oldId = t->Id;
  t->Stop();
  EXPECT_FALSE(t->IsRunning());
  const int stopped = Calls[t];
  // A tick of the stopped run, as if it had been queued before Stop.
  (void)PostMessageW(Main, WM_TIMER, oldId, 0);
  PumpFor(100);
  EXPECT_EQ(Calls[t], stopped) << "no tick after Stop";
  // Started again: a new identifier, and the old one's tick is still not the timer's.
  ASSERT_TRUE(t->Start(20, true));
  EXPECT_NE(t->Id, oldId);
  (void)PostMessageW(Main, WM_TIMER, oldId, 0);
  (void)PostMessageW(Main, WM_TIMER, t->Id, 1);  // a tick for a timer procedure: not ours
  PumpFor(5);
  EXPECT_LE(Calls[t], stopped + 1) << "at most its own real tick";
  ASSERT_TRUE(PumpUntil([t, stopped] { return Calls[t] >= stopped + 2; })) << "runs again";
}

TEST_F(Timers, OneShotRunsOnceAndCanBeStartedAgain) {
  TTimer* t = CreateTimer(Main, 10, false, Count);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(PumpUntil([t] { return Calls[t] >= 1; }));
  EXPECT_FALSE(t->IsRunning()) << "stopped before its hook ran";
  PumpFor(100);
  EXPECT_EQ(Calls[t], 1) << "once";
  ASSERT_TRUE(t->Start(10, false));
  ASSERT_TRUE(PumpUntil([t] { return Calls[t] >= 2; }));
  PumpFor(60);
  EXPECT_EQ(Calls[t], 2);
  EXPECT_EQ(t->Fired, 1) << "counted since the last Start";
}

TEST_F(Timers, TimersOnADialogAndAControlAndTwoOnOneWindow) {
  auto* d = new TModelessDialog;
  d->Create(Main, "TimerTestDLG");
  const HWND dialog = d->Show();
  ASSERT_NE(dialog, nullptr);
  const HWND button = CreateButton(Main, 10, 10, 80, 24, "Button", nullptr)->Handle;
  TTimer* onDialog = CreateTimer(dialog, 15, true, Count);
  TTimer* onButton = CreateTimer(button, 15, true, Count);
  TTimer* second = CreateTimer(Main, 15, true, Count);
  TTimer* first = CreateTimer(Main, 15, true, Count);
  ASSERT_TRUE(onDialog && onButton && first && second);
  ASSERT_TRUE(PumpUntil([&] {
    return Calls[onDialog] >= 2 && Calls[onButton] >= 2 && Calls[first] >= 2 && Calls[second] >= 2;
  })) << "each runs";
  // The dialog goes: its timer is stopped and freed; the others run on.
  d->Close();
  const int firstBefore = Calls[first];
  ASSERT_TRUE(PumpUntil([&] { return Calls[first] >= firstBefore + 2; }));
  (void)DestroyWindow(button);
  const int secondBefore = Calls[second];
  ASSERT_TRUE(PumpUntil([&] { return Calls[second] >= secondBefore + 2; }));
}

// What a hook does, armed per test.
enum TAction { DestroyWindowOf, DeleteTimer, StopTimer, StartNewTimer, RestartItself };
TAction Action;
int Chain = 0;  // timers still to start by the StartNewTimer and RestartItself hooks
std::vector<const void*> Started;

void Act(TMsgRecord& msg) {
  TTimer* t = SenderOf<TTimer>(msg);
  ++Calls[t];
  switch (Action) {
    case DestroyWindowOf:
      (void)DestroyWindow(t->Parent);
      break;
    case DeleteTimer:
      delete t;
      break;
    case StopTimer:
      t->Stop();
      break;
    case StartNewTimer:
      if (Chain-- > 0) Started.push_back(CreateTimer(t->Parent, 10, false, Act));
      break;
    case RestartItself:
      if (Chain-- > 0) (void)t->Start(10, false);
      break;
  }
  // Read the sender again, as a careless hook would: null once the timer is freed.
  if (Action == DestroyWindowOf || Action == DeleteTimer) {
    EXPECT_EQ(SenderOf<TTimer>(msg), nullptr) << "the freed timer is no sender";
  }
}

TEST_F(Timers, AHookThatDestroysItsWindowOrDeletesItsTimer) {
  for (TAction a : {DestroyWindowOf, DeleteTimer}) {
    SCOPED_TRACE(a == DestroyWindowOf ? "the hook destroys the window" : "the hook deletes it");
    if (!IsWindow(Main)) {
      auto* w = new TSDIMainWindow;
      w->Create(nullptr, "TimerTestMain");
      ASSERT_TRUE(w->Show());
      Main = w->Handle;
    }
    Action = a;
    Calls.clear();
    const long before = LiveBlocks();
    // Two repeating timers with ticks due together: the second must not run on a freed object.
    TTimer* t = CreateTimer(Main, 10, true, Act);
    TTimer* other = CreateTimer(Main, 10, true, Count);
    ASSERT_TRUE(t && other);
    ASSERT_TRUE(PumpUntil([t] { return Calls[t] >= 1; }));
    PumpFor(100);
    EXPECT_EQ(Calls[t], 1) << "its hook ran once and never again";
    if (a == DestroyWindowOf) {
      EXPECT_FALSE(IsWindow(Main));
      EXPECT_LT(LiveBlocks(), before) << "window, timers and their blocks gone";
    } else {
      EXPECT_TRUE(IsWindow(Main));
      const int ticks = Calls[other];
      ASSERT_TRUE(PumpUntil([&] { return Calls[other] >= ticks + 2; })) << "the other runs on";
      delete other;
      EXPECT_EQ(LiveBlocks(), before) << "both timers freed";
    }
  }
}

TEST_F(Timers, AHookThatStopsItsTimerOrStartsNewOnes) {
  Action = StopTimer;
  TTimer* t = CreateTimer(Main, 10, true, Act);
  ASSERT_TRUE(PumpUntil([t] { return Calls[t] >= 1; }));
  PumpFor(100);
  EXPECT_EQ(Calls[t], 1) << "a repeating timer stopped by its own hook";
  EXPECT_FALSE(t->IsRunning());

  // A one-shot hook starts a new one-shot timer, three times over.
  Action = StartNewTimer;
  Chain = 3;
  Started.clear();
  TTimer* head = CreateTimer(Main, 10, false, Act);
  ASSERT_TRUE(PumpUntil([] { return Started.size() == 3 && Calls[Started[2]] >= 1; }));
  EXPECT_EQ(Calls[head], 1);
  for (const void* s : Started) EXPECT_EQ(Calls[s], 1) << "each new timer ran once";

  // A one-shot hook starts its own timer again, twice.
  Action = RestartItself;
  Chain = 2;
  TTimer* again = CreateTimer(Main, 10, false, Act);
  ASSERT_TRUE(PumpUntil([again] { return Calls[again] >= 3; }));
  PumpFor(60);
  EXPECT_EQ(Calls[again], 3) << "first run and two restarts";
  EXPECT_FALSE(again->IsRunning());
}

TEST_F(Timers, BadInputGetsAFailureAnswerAndLeavesNothing) {
  const long before = LiveBlocks();
  EXPECT_EQ(CreateTimer(nullptr, 10, true, Count), nullptr);
  const HWND gone = CreatePlainWindow();
  (void)DestroyWindow(gone);
  EXPECT_EQ(CreateTimer(gone, 10, true, Count), nullptr) << "a destroyed window";
  EXPECT_EQ(LiveBlocks(), before);
  // A running timer deleted by its owner: stopped, so its tick reaches nothing.
  TTimer* t = CreateTimer(Main, 1000, true, Count);
  ASSERT_NE(t, nullptr);
  const UINT_PTR id = t->Id;
  delete t;
  EXPECT_EQ(LiveBlocks(), before);
  EXPECT_FALSE(KillTimer(Main, id)) << "the platform's timer is gone too";
  (void)PostMessageW(Main, WM_TIMER, id, 0);
  PumpFor(20);
  EXPECT_TRUE(Calls.empty());
}

// The guide's example: the title counts the ticks until the one-shot timer closes the window.
TEST_F(Timers, TheExampleCountsInTheTitleAndClosesTheWindow) {
  TClock clock;
  StartClock(Main, &clock, 20, 300);
  ASSERT_TRUE(PumpUntil([&clock] { return clock.Ticks >= 2; }));
  char title[32] = "";
  (void)GetWindowTextA(Main, title, 32);
  EXPECT_EQ(std::string(title), std::to_string(clock.Ticks) + " ticks");
  ASSERT_TRUE(PumpUntil([this] { return !IsWindow(Main); })) << "closed by the one-shot timer";
  EXPECT_GE(clock.Ticks, 5) << "about 300 ms of 20 ms ticks";
}

}  // namespace
