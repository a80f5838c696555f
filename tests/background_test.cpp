// Background jobs on real threads: progress and results reach the hooks on the window's thread,
// no more than about 30 times a second, in order and freed after; Cancel reaches the work; a job
// or window freed while the work runs stops and waits for it, frees what was not delivered and
// runs no hook. Each hook crossed with the destructive actions is a row of the re-entrancy table
// (reentrancy_test).
#include <gtest/gtest.h>

#include <vector>

#include "APIObjects.h"
#include "tests/support/LayerWindowTest.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

struct TSeen {
  int Progress = 0;
  std::vector<int> Results;
  int Done = -1;
  bool DoneCancelled = false;
  bool OtherThread = false;  // a hook ran on a thread other than the window's
  DWORD WindowThread = 0;
  long long LastDone = 0, LastTotal = 0;
};
TSeen Seen;
volatile LONG WorkExited = 0;  // set by the work just before it returns

void NoteThread() {
  if (GetCurrentThreadId() != Seen.WindowThread) Seen.OtherThread = true;
}

void* IntBlock(int value) {
  auto* block = static_cast<int*>(LayerAlloc(sizeof(int)));
  if (block) *block = value;
  return block;
}

// Reports as fast as it can for about 400 ms, with a result every 80 ms; answers 42.
int BusyWork(TJobContext& job) {
  const DWORD start = GetTickCount();
  long long n = 0;
  int next = 0;
  for (DWORD now = start; now - start < 400; now = GetTickCount()) {
    job.Progress(++n, 1000000000);
    if (static_cast<int>((now - start) / 80) >= next) (void)job.Deliver(IntBlock(next++));
  }
  job.Progress(1000000000, 1000000000);
  (void)InterlockedExchange(&WorkExited, 1);
  return 42;
}

// Delivers results until asked to stop (at most 5 s); answers 7.
int UntilCancelled(TJobContext& job) {
  const DWORD start = GetTickCount();
  int i = 0;
  while (!job.Cancelled() && GetTickCount() - start < 5000) {
    (void)job.Deliver(IntBlock(i));
    job.Progress(++i, 0);
    Sleep(1);
  }
  (void)InterlockedExchange(&WorkExited, 1);
  return 7;
}

void OnProgress(TMsgRecord& msg) {
  NoteThread();
  ++Seen.Progress;
  auto* job = SenderOf<TBackgroundJob>(msg);
  Seen.LastDone = job->Done();
  Seen.LastTotal = job->Total();
}
void OnResult(TMsgRecord& msg) {
  NoteThread();
  Seen.Results.push_back(*reinterpret_cast<int*>(msg.LParam));
}
void OnDone(TMsgRecord& msg) {
  NoteThread();
  Seen.Done = static_cast<int>(msg.WParam);
  Seen.DoneCancelled = SenderOf<TBackgroundJob>(msg)->WasCancelled();
}

bool DoneSeen() { return Seen.Done != -1; }
void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpMessages();
  }
}

class Background : public LayerWindowTest {
protected:
  Background() : LayerWindowTest("BackgroundTest") {}
  void SetUp() override {
    Seen = TSeen();
    Seen.WindowThread = GetCurrentThreadId();
    WorkExited = 0;
    LayerWindowTest::SetUp();
  }
};

TEST_F(Background, ProgressAndResultsReachTheWindowsThreadInOrderAtMostAbout30TimesASecond) {
  const DWORD start = GetTickCount();
  TBackgroundJob* job = RunInBackground(Wnd, BusyWork, nullptr, OnProgress, OnDone);
  ASSERT_NE(job, nullptr);
  job->OnResult = OnResult;
  TAPIProgressBar* bar = CreateProgressBar(Wnd, 10, 10, 200, 20);
  job->ShowProgressIn(*bar);
  PumpUntil(DoneSeen);
  EXPECT_EQ(bar->GetPosition(), 100) << "the bar followed the progress to its end";
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_EQ(Seen.Done, 42);
  EXPECT_FALSE(Seen.DoneCancelled);
  EXPECT_FALSE(Seen.OtherThread);
  EXPECT_EQ(Seen.Results, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Seen.LastDone, 1000000000) << "the last progress comes before OnDone";
  EXPECT_EQ(Seen.LastTotal, 1000000000);
  // Millions of reports, a delivery at most every 33 ms (and one at the end).
  EXPECT_GE(Seen.Progress, 2);
  EXPECT_LE(Seen.Progress, static_cast<int>(elapsed / 33) + 2) << "in " << elapsed << " ms";
  EXPECT_TRUE(IsFreedBlock(job)) << "the job is freed after OnDone";
}

TEST_F(Background, CancelReachesTheWorkAndOnDoneStillRuns) {
  TBackgroundJob* job = RunInBackground(Wnd, UntilCancelled, nullptr, nullptr, OnDone);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->IsRunning());
  PumpFor(100);
  job->Cancel();
  PumpUntil(DoneSeen);
  EXPECT_EQ(Seen.Done, 7);
  EXPECT_TRUE(Seen.DoneCancelled);
  EXPECT_EQ(WorkExited, 1);
}

TEST_F(Background, AJobFreedWithItsWindowStopsTheWorkWaitsAndFreesWhatWasNotDelivered) {
  for (const bool byDelete : {true, false}) {  // the window goes last
    SCOPED_TRACE(byDelete ? "the owner's delete" : "the window destroyed");
    Seen = TSeen();
    Seen.WindowThread = GetCurrentThreadId();
    WorkExited = 0;
    TBackgroundJob* job = RunInBackground(Wnd, UntilCancelled, nullptr, OnProgress, OnDone);
    ASSERT_NE(job, nullptr);
    job->OnResult = OnResult;
    Sleep(100);  // results pile up, undelivered: the window's thread does not pump
    if (byDelete)
      delete job;
    else
      DestroyWindow(Wnd);
    EXPECT_EQ(WorkExited, 1) << "the thread was waited for";
    PumpMessages();  // the work's wake-up, if it came, reaches nothing
    EXPECT_EQ(Seen.Progress + static_cast<int>(Seen.Results.size()), 0);
    EXPECT_EQ(Seen.Done, -1) << "no OnDone for a job freed early";
  }
}

}  // namespace
