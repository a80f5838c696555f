#include "Background/Job.h"

#include "Diagnostics/Misuse.h"
#include "UtilClass/Memory.h"

const TClassTag TBackgroundJob::ClassTag(&TTimer::ClassTag, "TBackgroundJob");

namespace {
// How often the window's thread looks at what the work left: about 30 times a second.
constexpr UINT DeliveryInterval = 33;

// The message the work's thread posts to the window when the work has returned, so that OnDone
// does not wait for the next tick. Registered once per process.
UINT WakeMessage() {
  static UINT message = 0;
  if (!message) message = RegisterWindowMessageA("APIObjects.BackgroundJob");
  return message;
}
}  // namespace

struct TBackgroundJob::TResult {
  TResult* Next;
  void* Block;
};

// The work's thread: runs the work, keeps its answer, wakes the window.
DWORD WINAPI JobThread(void* param) {
  auto* job = static_cast<TBackgroundJob*>(param);
  job->Answer = job->Work(job->Context);
  (void)InterlockedExchange(&job->Finished, 1);
  // The job lives until this thread has ended (its destruction waits for it); a window gone
  // meanwhile makes the post fail harmlessly.
  (void)PostMessageA(job->Parent, WakeMessage(), 0, 0);
  return 0;
}

bool TJobContext::Cancelled() const { return Job.StopAsked != 0; }

void TJobContext::Progress(long long done, long long total) {
  EnterCriticalSection(&Job.Lock);
  Job.ReportedDone = done;
  Job.ReportedTotal = total;
  Job.Reported = true;
  LeaveCriticalSection(&Job.Lock);
}

bool TJobContext::Deliver(void* block) {
  if (!block) return false;
  typedef TBackgroundJob::TResult TResult;
  auto* result = Cancelled() ? nullptr : static_cast<TResult*>(LayerAlloc(sizeof(TResult)));
  if (!result) {
    LayerFree(block);
    return false;
  }
  *result = {nullptr, block};
  EnterCriticalSection(&Job.Lock);
  (Job.Last ? Job.Last->Next : Job.First) = result;
  Job.Last = result;
  LeaveCriticalSection(&Job.Lock);
  return true;
}

TBackgroundJob::TBackgroundJob() : Context(*this) { InitializeCriticalSection(&Lock); }

TBackgroundJob::~TBackgroundJob() {
  if (Thread) {
    (void)InterlockedExchange(&StopAsked, 1);
    (void)WaitForSingleObject(Thread, INFINITE);
    (void)CloseHandle(Thread);
  }
  FreeResults(First);
  DeleteCriticalSection(&Lock);
  // TTimer's destruction stops the ticks.
}

bool TBackgroundJob::Start(TJobWork work, void* input) {
  Work = work;
  Context.Input = input;
  if (!TTimer::Start(DeliveryInterval, true)) return false;
  Thread = CreateThread(nullptr, 0, JobThread, this, 0, nullptr);
  return Thread != nullptr;
}

void TBackgroundJob::Cancel() {
  CheckLive(this, "TBackgroundJob", "Cancel");
  (void)InterlockedExchange(&StopAsked, 1);
}

void TBackgroundJob::ShowProgressIn(const TAPIProgressBar& bar) {
  CheckLive(this, "TBackgroundJob", "ShowProgressIn");
  Bar = bar.Handle;
  if (Bar) (void)SendMessageA(Bar, PBM_SETRANGE32, 0, 100);
}

bool TBackgroundJob::IsRunning() const { return Thread && !Finished; }

bool TBackgroundJob::WasCancelled() const { return StopAsked != 0; }

int TBackgroundJob::Percent() const {
  if (ShownTotal <= 0) return 0;
  const long long done = ShownDone < 0 ? 0 : (ShownDone > ShownTotal ? ShownTotal : ShownDone);
  return static_cast<int>(done * 100 / ShownTotal);
}

void TBackgroundJob::FreeResults(TResult* first) {
  while (first) {
    TResult* next = first->Next;
    LayerFree(first->Block);
    LayerFree(first);
    first = next;
  }
}

void TBackgroundJob::DefaultHandler(TMsgRecord& msg) {
  const bool tick = msg.Msg == WM_TIMER && Id && msg.WParam == Id && msg.LParam == 0;
  if (tick || (msg.Msg == WakeMessage() && Thread)) DeliverReports();
}

void TBackgroundJob::DeliverReports() {
  const bool finished = Finished != 0;  // read first: what the work left before is all there
  EnterCriticalSection(&Lock);
  TResult* results = First;
  First = Last = nullptr;
  const bool reported = Reported;
  Reported = false;
  const long long done = ReportedDone;
  const long long total = ReportedTotal;
  LeaveCriticalSection(&Lock);

  // Each hook may free the job: then the results not yet delivered are freed here.
  while (results) {
    TResult* r = results;
    results = r->Next;
    r->Next = nullptr;
    TMsgRecord rec = {0, 0, reinterpret_cast<LPARAM>(r->Block), 0};
    const bool live = CallObjectHook(OnResult, *this, rec);
    FreeResults(r);
    if (!live) return FreeResults(results);
  }
  if (reported && (done != ShownDone || total != ShownTotal)) {
    ShownDone = done;
    ShownTotal = total;
    if (Bar && IsWindow(Bar))
      (void)SendMessageA(Bar, PBM_SETPOS, static_cast<WPARAM>(Percent()), 0);
    TMsgRecord rec = {};
    if (!CallObjectHook(OnProgress, *this, rec)) return;
  }
  if (!finished || !Thread) return;
  (void)WaitForSingleObject(Thread, INFINITE);  // the work has returned: only its exit is left
  (void)CloseHandle(Thread);
  Thread = nullptr;
  Stop();
  TMsgRecord rec = {0, static_cast<WPARAM>(Answer), 0, 0};
  if (CallObjectHook(OnDone, *this, rec)) delete this;
}

TBackgroundJob* RunInBackground(HWND window, TJobWork work, void* input, THook onProgress,
                                THook onDone) {
  if (!work || !IsWindow(window)) return nullptr;
  auto* job = new TBackgroundJob;
  job->Create(window);
  MessageDispatcher->AddRoute(WakeMessage(), job);
  job->OnProgress = onProgress;
  job->OnDone = onDone;
  if (job->Start(work, input)) return job;
  delete job;
  return nullptr;
}
