#include "Commands/Timer.h"

#include "Diagnostics/Misuse.h"

const TClassTag TTimer::ClassTag(&TObject::ClassTag, "TTimer");

namespace {
// The next platform identifier: counts up from 0x10000 for the whole program, never 0.
UINT_PTR NextTimerID = 0x10000;

UINT_PTR TakeTimerID() {
  if (NextTimerID < 0x10000) NextTimerID = 0x10000;  // wrapped past the top
  return NextTimerID++;
}
}  // namespace

void TTimer::Create(HWND wnd) {
  TSubClass::Create(wnd);
  MessageDispatcher->AddRoute(WM_TIMER, this);
}

TTimer::~TTimer() { Stop(); }

bool TTimer::Start(UINT interval, bool repeat) {
  CheckLive(this, "TTimer", "Start");
  Stop();
  Interval = interval;
  Repeat = repeat;
  Fired = 0;
  const UINT_PTR id = TakeTimerID();
  if (!IsWindow(Parent) || !SetTimer(Parent, id, interval, nullptr)) return false;
  Id = id;
  return true;
}

void TTimer::Stop() {
  CheckLive(this, "TTimer", "Stop");
  if (!Id) return;
  (void)KillTimer(Parent, Id);  // fails harmlessly when the window is gone
  Id = 0;
}

void TTimer::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  // Only this run's own identifier: one from an earlier run or of another timer is not ours.
  if (copy.Msg != WM_TIMER || !Id || copy.WParam != Id || copy.LParam != 0) return;
  if (!Repeat) Stop();
  ++Fired;
  // Nothing of the timer is read afterwards: the hook may have freed it.
  (void)CallObjectHook(OnTimer, *this, copy);
}

TTimer* CreateTimer(HWND wnd, UINT interval, bool repeat, THook onTimer) {
  if (!IsWindow(wnd)) return nullptr;
  auto* timer = new TTimer;
  timer->Create(wnd);
  timer->OnTimer = onTimer;
  if (timer->Start(interval, repeat)) return timer;
  delete timer;
  return nullptr;
}
