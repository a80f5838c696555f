#include "Diagnostics/Stopwatch.h"

void TStopwatch::Restart() { (void)QueryPerformanceCounter(&Started); }

long long TStopwatch::ElapsedMicroseconds() const {
  LARGE_INTEGER now = {};
  LARGE_INTEGER frequency = {};
  (void)QueryPerformanceCounter(&now);
  (void)QueryPerformanceFrequency(&frequency);  // fixed at boot: the same on every processor
  if (frequency.QuadPart <= 0) return 0;
  const long long ticks = now.QuadPart - Started.QuadPart;
  // Whole seconds and the rest apart, so that a long count times a million does not overflow.
  return ticks / frequency.QuadPart * 1000000 +
         ticks % frequency.QuadPart * 1000000 / frequency.QuadPart;
}
