#include "Background/Slices.h"

#include "Diagnostics/Misuse.h"

const TClassTag TSlices::ClassTag(&TTimer::ClassTag, "TSlices");

namespace {
// The message that starts a turn, posted to the window; registered once per process.
UINT TurnMessage() {
  static UINT message = 0;
  if (!message) message = RegisterWindowMessageA("APIObjects.Slices");
  return message;
}

// A fresh WParam for each posted turn, program-wide and never 0, so that a turn message still
// queued for a freed or finished object (or another one's) starts nothing.
UINT_PTR NextSerial = 0;
UINT_PTR TakeSerial() {
  if (++NextSerial == 0) ++NextSerial;
  return NextSerial;
}

// Milliseconds since start, from the performance counter (GetTickCount moves in steps of about
// 16 ms on Windows, too coarse for a turn of 20).
LONGLONG MillisecondsSince(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
  LARGE_INTEGER now;
  (void)QueryPerformanceCounter(&now);
  return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
}
}  // namespace

void TSlices::Create(HWND wnd) {
  TTimer::Create(wnd);
  MessageDispatcher->AddRoute(TurnMessage(), this);
}

bool TSlices::Start() {
  CheckLive(this, "TSlices", "Start");
  CheckOwnThread(Parent, "TSlices", "Start");
  if (Running) return true;
  if (!IsWindow(Parent)) return false;
  Running = true;
  Cancelled = false;
  Turns = 0;
  Steps = 0;
  Continue();
  if (Serial || Id) return true;
  Running = false;
  return false;
}

void TSlices::Cancel() {
  CheckLive(this, "TSlices", "Cancel");
  CheckOwnThread(Parent, "TSlices", "Cancel");
  Cancelled = true;  // the turn on its way (or the one running) ends it
}

void TSlices::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg == TurnMessage() && Serial && msg.WParam == Serial) {
    Serial = 0;
    Turn();
  } else if (msg.Msg == WM_TIMER && Id && msg.WParam == Id && msg.LParam == 0) {
    Stop();
    Turn();
  }
}

void TSlices::Turn() {
  if (!Running) return;
  if (Cancelled) return Finish();
  ++Turns;
  LARGE_INTEGER frequency, start;
  (void)QueryPerformanceFrequency(&frequency);
  (void)QueryPerformanceCounter(&start);
  for (;;) {
    bool done = true;
    if (!CallStep(done)) return;  // the step deleted the object or destroyed its window
    if (done || Cancelled) return Finish();
    if (MillisecondsSince(start, frequency) >= static_cast<LONGLONG>(TurnLimit)) break;
  }
  Continue();
}

bool TSlices::CallStep(bool& done) {
  ++Steps;
  const TLiveGuard guard(*this);
  done = Step ? Step(*this) : true;
  return !guard.Freed();
}

void TSlices::Continue() {
  // A posted message comes before input, painting and timers: it is posted only when none of
  // them waits, else the next turn waits for a tick, which comes after them. Messages sent from
  // other threads or programs are taken in either case, before the next turn.
  const DWORD waiting = HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER | QS_HOTKEY));
  if (!waiting) {
    const UINT_PTR serial = TakeSerial();
    if (PostMessageA(Parent, TurnMessage(), serial, 0)) {
      Serial = serial;
      return;
    }
  }
  (void)TTimer::Start(USER_TIMER_MINIMUM, false);  // also when the queue refused the post
}

void TSlices::Finish() {
  Running = false;
  Serial = 0;
  Stop();
  TMsgRecord rec = {};
  if (CallObjectHook(OnDone, *this, rec)) delete this;
}

TSlices* RunInSlices(HWND window, TSliceStep step, void* input, THook onDone, UINT turnLimit) {
  if (!step || !IsWindow(window)) return nullptr;
  auto* slices = new TSlices;
  slices->Create(window);
  slices->Step = step;
  slices->Input = input;
  slices->OnDone = onDone;
  slices->TurnLimit = turnLimit;
  if (slices->Start()) return slices;
  delete slices;
  return nullptr;
}
