// The guide's example of timers (docs/guide.md), compiled into timer_test, which drives it.
#include "tests/timer_example.h"

void ClockTick(TMsgRecord& msg) {
  TTimer* timer = SenderOf<TTimer>(msg);
  TClock* clock = timer->UserDataAs<TClock>();
  char text[32];
  (void)wsprintfA(text, "%d ticks", ++clock->Ticks);
  (void)SetWindowTextA(timer->Parent, text);
}

void CloseNow(TMsgRecord& msg) { (void)DestroyWindow(SenderOf<TTimer>(msg)->Parent); }

// Counts the ticks in wnd's title every tick milliseconds and closes wnd after closeAfter.
void StartClock(HWND wnd, TClock* clock, UINT tick, UINT closeAfter) {
  TTimer* ticks = CreateTimer(wnd, tick, true, ClockTick);  // until the window goes
  if (ticks) ticks->UserData = clock;
  (void)CreateTimer(wnd, closeAfter, false, CloseNow);  // once
}
