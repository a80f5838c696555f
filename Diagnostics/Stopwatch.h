// Elapsed time by the performance counter, for a program's own measurements (how long an open
// took, in a log of its timings).
#pragma once
#include <windows.h>

class TStopwatch {
public:
  TStopwatch() { Restart(); }
  // Starts counting again from now.
  void Restart();
  // The microseconds since the start (or the last Restart).
  long long ElapsedMicroseconds() const;

private:
  LARGE_INTEGER Started = {};
};
