// Work off the window's thread: TBackgroundJob runs a procedure on a thread of its own, which
// reports progress and hands over partial results; the hooks run on the window's thread, at most
// about 30 times a second however often the work reports, and never on a freed object.
#pragma once
#include "Commands/Timer.h"
#include "CommonControls/ProgressBar.h"

class TBackgroundJob;

// What the work sees on its own thread. It may read Input, ask Cancelled, report and hand over
// results; it must not call the layer's window calls (the window belongs to its own thread).
class TJobContext {
public:
  // True once the window's thread asked the work to stop (Cancel, or the job or its window
  // going): the work should return soon.
  bool Cancelled() const;
  // Records how far the work has come (done of total, any unit); the window's thread shows the
  // latest at its next delivery. Cheap: no message per call.
  void Progress(long long done, long long total);
  // Hands over one block of the layer's heap (LayerAlloc) as a partial result: the window's
  // thread gets each in order in OnResult and frees it after the hook (LayerFree). A result the
  // window no longer lives for is freed, not delivered. False (and the block freed) once the job
  // is cancelled or when there is no memory to queue it; false for a null block.
  bool Deliver(void* block);

  void* Input = nullptr;  // the program's value given to RunInBackground

private:
  friend class TBackgroundJob;
  explicit TJobContext(TBackgroundJob& job) : Job(job) {}
  TBackgroundJob& Job;
};

// The work: runs on the job's thread; its answer reaches OnDone in msg.WParam.
typedef int (*TJobWork)(TJobContext& job);

// A piece of work on a thread of its own, owned by the window it reports to (a window of the
// layer, a dialog or a control window), made by RunInBackground. Its hooks get the job in
// msg.Msg (SenderOf<TBackgroundJob>):
// - OnProgress when the reported progress changed (Done, Total, Percent);
// - OnResult for each partial result, the block in msg.LParam (freed after the hook: a hook that
//   keeps what it holds copies it);
// - OnDone once, when the work has returned: msg.WParam its answer, WasCancelled() whether it
//   was asked to stop. The job is freed right after OnDone: a pointer kept to it is cleared there.
// Freed early by its owner's delete or with its window: the work is told to stop and the thread
// waited for, undelivered results are freed, and no hook runs. A hook may cancel or delete the
// job or destroy the window.
class TBackgroundJob : public TTimer {
public:
  TBackgroundJob();
  // Asks the work to stop and waits for its thread, then frees what was not delivered.
  ~TBackgroundJob() override;
  // Asks the work to stop (TJobContext::Cancelled); OnDone still runs when it has returned.
  void Cancel();
  // True until the work has returned.
  bool IsRunning() const;
  // The progress as last delivered (0 of 0 before the first).
  long long Done() const { return ShownDone; }
  long long Total() const { return ShownTotal; }
  // Done of Total in percent, 0 to 100 (0 while Total is 0).
  int Percent() const;
  // True when Cancel was called, or the work was otherwise asked to stop.
  bool WasCancelled() const;
  // The timer's ticks and the work's wake-up: the deliveries.
  void DefaultHandler(TMsgRecord& msg) override;
  // From now on each delivery of progress moves bar to Percent (its range set to 0 to 100), before
  // OnProgress; a bar freed meanwhile is left alone (only its window is kept).
  void ShowProgressIn(const TAPIProgressBar& bar);

  THook OnProgress = nullptr;
  THook OnResult = nullptr;
  THook OnDone = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TBackgroundJob TTagged;

private:
  friend class TJobContext;
  friend TBackgroundJob* RunInBackground(HWND, TJobWork, void*, THook, THook);
  friend DWORD WINAPI JobThread(void* param);
  struct TResult;

  bool Start(TJobWork work, void* input);
  // Takes what the work left since the last delivery and runs the hooks; the job may be freed by
  // them, or after OnDone.
  void DeliverReports();
  static void FreeResults(TResult* first);

  TJobWork Work = nullptr;
  TJobContext Context;
  HANDLE Thread = nullptr;
  CRITICAL_SECTION Lock = {};  // guards the fields below, shared with the work's thread
  TResult* First = nullptr;
  TResult* Last = nullptr;
  long long ReportedDone = 0;
  long long ReportedTotal = 0;
  bool Reported = false;  // a progress report not delivered yet
  volatile LONG StopAsked = 0;
  volatile LONG Finished = 0;
  int Answer = 0;  // the work's answer, once Finished
  long long ShownDone = 0;
  long long ShownTotal = 0;
  HWND Bar = nullptr;  // ShowProgressIn's progress bar window
};

// Starts work on a thread of its own for window, with input for it (TJobContext::Input) and the
// hooks onProgress and onDone (OnResult can be set afterwards: the first delivery comes from the
// window's message loop). Null when window is no window or the thread could not
// be made (then nothing is left).
TBackgroundJob* RunInBackground(HWND window, TJobWork work, void* input, THook onProgress,
                                THook onDone);
