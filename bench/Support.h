// What the benchmark's sections share: the run's settings and verdict, the message pump, the
// timer and medians, the timed probes, and the targets reported with the figures.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#if defined(__MINGW_PRINTF_FORMAT)
#define BENCH_PRINTF(f, a) __attribute__((format(__MINGW_PRINTF_FORMAT, f, a)))
#elif defined(__GNUC__)
#define BENCH_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define BENCH_PRINTF(f, a)
#endif

struct TSettings {
  int Rounds = 1000;           // timed rounds of every per-message path and growth case
  double MinBatchNs = 100000;  // shortest timed batch (the timer ticks every 100 ns under Wine)
  int StartupRuns = 10;        // runs of each program in the start-up comparison
};
extern TSettings Settings;

// The run's verdict: Fail prints why and makes the benchmark exit 1.
extern bool Failed;
void Fail(const char* format, ...) BENCH_PRINTF(1, 2);

// Dispatches the messages waiting for this thread, a bounded number of them, and drops WM_QUIT
// (the program's main window posts it when it goes). The one pump of the benchmark.
void PumpMessages();

// A program path from the command line with Windows separators; every section takes it so.
std::string WindowsPath(const char* path);

// ---- Timer and medians ----------------------------------------------------------------------

void StartTimer();  // reads the counter's frequency; before any timing
long long TicksPerSecond();
LONGLONG Now();
double NsSince(LONGLONG start);
double MsSince(LONGLONG start);

double Median(std::vector<double> values);  // 0 for none
double Ratio(double a, double b);           // 0 when b is not positive

// The order of three variants in a round: all six orders in turn, so that each variant comes
// after each other one equally often.
extern const int Orders[6][3];

// ---- Probes: one thing to time ------------------------------------------------------------

// A message sent to a window, or (Walk) the registry's in-process delivery of a routed message,
// without the window procedures and their platform calls around it.
struct TProbe {
  HWND Wnd = nullptr;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  bool Walk = false;
  int Batch = 1;                // messages per timed batch, set by Calibrate
  long Sent = 0;                // messages delivered by Sample, its untimed first one included
  std::vector<double> Samples;  // ns per message, one per batch
};

TProbe SendProbe(HWND wnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// A button's BN_CLICKED notification, sent to its parent.
TProbe ClickProbe(HWND parent, HWND button);
LRESULT Deliver(const TProbe& p);
// Picks the batch size so that one batch lasts at least Settings.MinBatchNs, up to 65536
// messages.
void Calibrate(TProbe& p);
// One untimed delivery, then one timed batch.
void Sample(TProbe& p);

// A top-level window class in the button-face colour.
void RegisterPlainClass(const char* name, WNDPROC proc);

// Runs work(arg) on the benchmark's one thread with the in-process binding (UseInProcessBinding
// admits one thread per process), made at the first call, and waits until it is done. False,
// work not run, when the binding or the thread could not be had.
bool RunInProcess(void (*work)(void*), void* arg);

// A goal reported beside the figures; missing it is printed, not failed.
struct TTarget {
  const char* Name;
  double Value;
  double Limit;
  bool Met;
};
