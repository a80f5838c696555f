// The guide's example of timers (tests/timer_example.cpp).
#pragma once
#include "APIObjects.h"

// The program's state, the ticking timer's user value.
struct TClock {
  int Ticks = 0;
};

// Counts the ticks in wnd's title every tick milliseconds and closes wnd after closeAfter.
void StartClock(HWND wnd, TClock* clock, UINT tick, UINT closeAfter);
