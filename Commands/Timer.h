// Timers with hooks: TTimer, a one-shot or repeating timer on a window whose hook runs at each of
// its WM_TIMER messages. In a file pair of its own: a program without such timers links none of it.
#pragma once
#include "UtilClass/SubClass.h"

// A timer on a window of the program (a window of the layer, a dialog, a control). Allocate with
// new and Create, or use CreateTimer. Owned by the window: when the window goes the timer stops
// and the object is freed; its owner may delete it before, also from inside its own hook (the
// delete stops it). Stop keeps the object, and Start runs it again. Each Start takes a fresh
// platform identifier (program-wide, from 0x10000 up, outside the small numbers a program gives
// its own timers), so a WM_TIMER still queued from an earlier run or a stopped one calls nothing.
// The hook gets the timer in msg.Msg (SenderOf<TTimer>); it may stop, restart or delete its timer,
// start others or destroy the window.
class TTimer : public TSubClass {
public:
  // Stops the timer.
  ~TTimer() override;
  // Registers under wnd and hears its WM_TIMER; starts nothing.
  void Create(HWND wnd) override;
  // Starts the timer, or starts it anew when it runs: the hook runs after interval milliseconds,
  // once when repeat is false (the timer is stopped before its hook runs), otherwise every
  // interval until Stop. False (and stopped) when the platform refuses, e.g. the window is gone.
  bool Start(UINT interval, bool repeat);
  // Stops the timer; a stopped timer's hook is not called again until Start.
  void Stop();
  // Whether the timer runs.
  bool IsRunning() const { return Id != 0; }
  // The timer's WM_TIMER: counts it in Fired and calls OnTimer.
  void DefaultHandler(TMsgRecord& msg) override;

  THook OnTimer = nullptr;  // the hook
  UINT Interval = 0;        // milliseconds, as last started
  bool Repeat = false;      // repeating, as last started
  UINT_PTR Id = 0;          // the platform's timer identifier while it runs; 0 when stopped
  int Fired = 0;            // hook calls since the last Start

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TTimer TTagged;
};

// A timer on wnd calling onTimer after interval milliseconds, once or (repeat) every interval;
// started. Null when wnd is no window or the platform refuses the timer (nothing is left then).
TTimer* CreateTimer(HWND wnd, UINT interval, bool repeat, THook onTimer);
