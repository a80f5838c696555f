// Work in turns on the window's thread (Background/Slices): each turn bounded, the steps in
// order, the window's messages (paint, timers, messages sent from another thread) taken between
// turns; Cancel; the window destroyed or the object deleted from a step, its hook or between
// turns, under the poisoning allocator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/support/LayerWindowTest.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

void BusyFor(double ms) {
  const double start = NowMs();
  while (NowMs() - start < ms) {}
}

struct TSeen {
  int Total = 200;                                        // steps until done
  double StepMs = 1.0;                                    // each step's time
  std::vector<int> Order;                                 // the step numbers, as called
  std::vector<double> TurnStart, LastStepStart, TurnEnd;  // per turn, from the steps
  int LastTurn = 0;
  int InvalidateAt = 50;  // the step that invalidates the window
  int PaintChecked = -1;  // 1: the next turn began with the window painted
  int Done = 0;
  bool DoneCancelled = false;
  int CancelAt = -1;  // the step that cancels, -1 none
};
TSeen Seen;

bool CountingStep(TSlices& slices) {
  const int n = static_cast<int>(Seen.Order.size());
  const double now = NowMs();
  if (slices.Turns != Seen.LastTurn) {  // the first step of a turn
    Seen.LastTurn = slices.Turns;
    Seen.TurnStart.push_back(now);
    Seen.LastStepStart.push_back(now);
    Seen.TurnEnd.push_back(now);
    if (Seen.PaintChecked == 0) {
      RECT r;
      Seen.PaintChecked = GetUpdateRect(slices.Parent, &r, FALSE) ? 2 : 1;
    }
  }
  Seen.Order.push_back(n);
  Seen.LastStepStart.back() = now;
  BusyFor(Seen.StepMs);
  if (n == Seen.InvalidateAt) {
    (void)InvalidateRect(slices.Parent, nullptr, FALSE);
    Seen.PaintChecked = 0;
  }
  if (n == Seen.CancelAt) slices.Cancel();
  Seen.TurnEnd.back() = NowMs();  // all of the step counts to its turn
  return n + 1 >= Seen.Total;
}

void DoneHook(TMsgRecord& msg) {
  ++Seen.Done;
  Seen.DoneCancelled = SenderOf<TSlices>(msg)->WasCancelled();
}

bool DoneSeen() { return Seen.Done > 0; }

// Sends WM_NULL to the window every 5 ms from a thread of its own and keeps the longest wait.
struct TPinger {
  HWND Wnd = nullptr;
  volatile LONG Stop = 0;
  double Longest = 0;
  int Answered = 0;
  HANDLE Thread = nullptr;
  static DWORD WINAPI Main(void* p) {
    auto* self = static_cast<TPinger*>(p);
    while (!self->Stop) {
      const double start = NowMs();
      DWORD_PTR result = 0;
      if (SendMessageTimeoutA(self->Wnd, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result)) {
        ++self->Answered;
        if (NowMs() - start > self->Longest) self->Longest = NowMs() - start;
      }
      Sleep(5);
    }
    return 0;
  }
  void Start(HWND wnd) {
    Wnd = wnd;
    Thread = CreateThread(nullptr, 0, Main, this, 0, nullptr);
  }
  void Finish() {
    Stop = 1;
    // The thread may wait for an answer from this one: answer while it ends.
    while (WaitForSingleObject(Thread, 10) == WAIT_TIMEOUT) PumpMessages();
    CloseHandle(Thread);
  }
};

int Ticks = 0;
void Tick(TMsgRecord&) { ++Ticks; }

class Slices : public LayerWindowTest {
protected:
  Slices() : LayerWindowTest("SlicesTest") {}
  void SetUp() override {
    Seen = TSeen();
    LayerWindowTest::SetUp();
    PumpMessages();
  }
};

TEST_F(Slices, TurnsAreBoundedTheStepsKeepTheirOrderAndTheWindowsMessagesGetThroughBetween) {
  Ticks = 0;
  TTimer* timer = CreateTimer(Wnd, 10, true, Tick);
  ASSERT_NE(timer, nullptr);
  TPinger pinger;
  pinger.Start(Wnd);
  Seen.Total = 300;
  TSlices* slices = RunInSlices(Wnd, CountingStep, nullptr, DoneHook, 20);
  ASSERT_NE(slices, nullptr);
  EXPECT_TRUE(slices->IsRunning());
  EXPECT_TRUE(Seen.Order.empty()) << "the first turn comes from the message loop";
  PumpUntil(DoneSeen);
  pinger.Finish();
  delete timer;
  EXPECT_EQ(Seen.Done, 1);
  EXPECT_FALSE(Seen.DoneCancelled);
  ASSERT_EQ(Seen.Order.size(), 300u) << "no step after the one that answered done";
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Seen.Order[static_cast<size_t>(i)], i);
  EXPECT_TRUE(IsFreedBlock(slices)) << "freed after OnDone";
  // 300 steps of 1 ms in turns of 20 ms: about 15 turns (more on a busy machine). No step begun
  // once its turn had lasted 20 ms, and no turn but the last ended before (read from the steps'
  // own times: a wall-clock bound on the turns would measure the machine's other work too).
  EXPECT_GE(Seen.TurnStart.size(), 12u);
  double latest = 0, shortest = 1e9;
  const size_t turns = Seen.TurnStart.size();
  for (size_t t = 0; t < turns; ++t) {
    if (Seen.LastStepStart[t] - Seen.TurnStart[t] > latest)
      latest = Seen.LastStepStart[t] - Seen.TurnStart[t];
    if (t + 1 < turns && Seen.TurnEnd[t] - Seen.TurnStart[t] < shortest)
      shortest = Seen.TurnEnd[t] - Seen.TurnStart[t];
  }
  EXPECT_LE(latest, 22.0) << "the latest start of a step in its turn, in ms";
  // The steps' clock starts a little after the turn's own (the first step is called after the
  // turn took its time): a busy machine may put a millisecond or so between them.
  EXPECT_GE(shortest, 18.0) << "the shortest turn but the last, in ms";
  EXPECT_EQ(Seen.PaintChecked, 1) << "the window painted before the next turn";
  EXPECT_GE(Ticks, 5) << "a 10 ms timer of the window ticks while the turns run";
  EXPECT_GT(pinger.Answered, 10);
  // A turn of 20 ms, and Wine's own delays on a busy machine; well below the 300 ms of work.
  EXPECT_LE(pinger.Longest, 100.0) << "the longest wait for an answer from another thread, in ms";
}

// Cancels Cancelling from a timer tick of the window, between turns, once two turns have run.
TSlices* Cancelling = nullptr;
size_t CancelledAfter = 0;  // the steps run when it cancelled
void CancelBetweenTurns(TMsgRecord& msg) {
  if (Seen.LastTurn < 2) return;
  delete SenderOf<TTimer>(msg);
  CancelledAfter = Seen.Order.size();
  Cancelling->Cancel();
}

TEST_F(Slices, CancelStopsTheStepsAndOnDoneStillRunsOnce) {
  for (const bool inStep : {true, false}) {
    SCOPED_TRACE(inStep ? "cancelled by a step" : "cancelled between turns");
    Seen = TSeen();
    Seen.Total = 1000;
    Seen.CancelAt = inStep ? 30 : -1;
    TSlices* slices = RunInSlices(Wnd, CountingStep, nullptr, DoneHook, 10);
    ASSERT_NE(slices, nullptr);
    if (!inStep) {
      // From the message loop: a loop of the test's own could run every turn in one go.
      Cancelling = slices;
      ASSERT_NE(CreateTimer(Wnd, 10, true, CancelBetweenTurns), nullptr);
    }
    PumpUntil(DoneSeen);
    EXPECT_EQ(Seen.Done, 1);
    EXPECT_TRUE(Seen.DoneCancelled);
    EXPECT_EQ(Seen.Order.size(), inStep ? 31u : CancelledAfter) << "no step after Cancel";
    EXPECT_LT(Seen.Order.size(), 1000u) << "stopped before the end";
    EXPECT_TRUE(IsFreedBlock(slices));
  }
}

TEST_F(Slices, BadInputMakesNothing) {
  EXPECT_EQ(RunInSlices(Wnd, nullptr, nullptr, DoneHook), nullptr) << "no step";
  EXPECT_EQ(RunInSlices(nullptr, CountingStep, nullptr, DoneHook), nullptr) << "no window";
  const HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  EXPECT_EQ(RunInSlices(gone, CountingStep, nullptr, DoneHook), nullptr) << "a window gone";
  PumpMessages();
  EXPECT_EQ(Seen.Done, 0);
  EXPECT_TRUE(Seen.Order.empty());
}

// Re-entrancy: where the destructive action is taken, crossed with the action.
enum TWhere { InStep, InOnDone, BetweenTurns };
enum TAction { DeleteIt, DestroyTheWindow };
TWhere Where = InStep;
TAction Action = DeleteIt;
int StepsAfter = 0;  // steps called after the action
bool Acted = false;

void Destroy(TSlices& slices) {
  Acted = true;
  if (Action == DeleteIt)
    delete &slices;
  else
    DestroyWindow(slices.Parent);
}
bool DestructiveStep(TSlices& slices) {
  if (Acted) ++StepsAfter;
  if (Where == InStep && slices.Steps == 5) {
    Destroy(slices);
    return false;
  }
  BusyFor(1);
  return slices.Steps >= (Where == BetweenTurns ? 400 : 40);
}
TSlices* Acting = nullptr;
void ActBetweenTurns(TMsgRecord& msg) {
  if (Acted || Acting->Turns < 2) return;
  delete SenderOf<TTimer>(msg);
  Destroy(*Acting);
}
void DestructiveDone(TMsgRecord& msg) {
  ++Seen.Done;
  if (Where == InOnDone) Destroy(*SenderOf<TSlices>(msg));
}

TEST_F(Slices, AStepItsHookOrTheLoopBetweenTurnsMayDeleteTheObjectOrDestroyTheWindow) {
  const char* const wheres[] = {"a step", "OnDone", "between turns"};
  const char* const actions[] = {"deletes the object", "destroys the window"};
  for (int w = 0; w < 3; ++w)
    for (int a = 0; a < 2; ++a) {
      SCOPED_TRACE(std::string(wheres[w]) + " " + actions[a]);
      Where = static_cast<TWhere>(w);
      Action = static_cast<TAction>(a);
      StepsAfter = 0;
      Acted = false;
      Seen = TSeen();
      auto* win = new TSDIMainWindow;
      win->Create(nullptr, "SlicesCross");
      ASSERT_TRUE(win->Show());
      const HWND wnd = win->Handle;
      TSlices* slices = RunInSlices(wnd, DestructiveStep, nullptr, DestructiveDone, 5);
      ASSERT_NE(slices, nullptr);
      if (Where == BetweenTurns) {
        // A timer of the window acts once two turns have run: its tick comes between turns.
        Acting = slices;
        ASSERT_NE(CreateTimer(wnd, 10, true, ActBetweenTurns), nullptr);
      }
      const DWORD start = GetTickCount();
      while (!IsFreedBlock(slices) && GetTickCount() - start < 5000) {
        (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        PumpMessages();
      }
      // The turn message or tick still on its way reaches nothing.
      for (int i = 0; i < 5; ++i) {
        Sleep(12);
        PumpMessages();
      }
      EXPECT_TRUE(IsFreedBlock(slices)) << "the object is freed in the end";
      EXPECT_EQ(StepsAfter, 0) << "no step after the action";
      EXPECT_EQ(Seen.Done, Where == InOnDone ? 1 : 0) << "OnDone only for work that ended";
      if (IsWindow(wnd)) DestroyWindow(wnd);
      PumpMessages();
    }
}

}  // namespace
