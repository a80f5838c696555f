/*
 * Delivers probe messages in batches, times them with the performance counter, and keeps one mean
 * per batch for a median to be taken later. StartTimer has to run before any duration is read,
 * since the tick conversion depends on it. A probe is then calibrated once and sampled repeatedly,
 * both through the same delivery routine. Work for the in-process binding goes to one lasting
 * thread, handed over through a pair of events while the caller waits.
 */
#include "bench/Support.h"

#include <stdarg.h>
#include <stdio.h>

#include <algorithm>

#include "Binding/InProcess.h"
#include "UtilClass/SubClass.h"

TSettings Settings;
bool Failed = false;

// Only records the failure and returns, so the caller decides whether to go on; nothing here sets
// Failed back to false.
void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fprintf(stderr, "APIBench: ");
  vfprintf(stderr, format, args);
  fprintf(stderr, "\n");
  va_end(args);
  Failed = true;
}

void PumpMessages() {
  MSG msg;
  // The bound ends the loop even when handlers keep posting, or a window that never validates its
  // area keeps getting WM_PAINT.
  for (int i = 0; i < 20000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) continue;
    (void)TranslateMessage(&msg);
    (void)DispatchMessageA(&msg);
  }
}

std::string WindowsPath(const char* path) {
  std::string s = path;
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// ---- Timer and medians ----------------------------------------------------------------------

namespace {
LONGLONG Frequency = 1;
double TicksPerNs = 1e-9;
}  // namespace

void StartTimer() {
  LARGE_INTEGER f;
  (void)QueryPerformanceFrequency(&f);
  Frequency = f.QuadPart;
  // At 10,000,000 ticks per second this is 0.01, so a difference of 5 ticks reads as 500 ns.
  TicksPerNs = static_cast<double>(Frequency) / 1e9;
}

long long TicksPerSecond() { return Frequency; }

LONGLONG Now() {
  LARGE_INTEGER t;
  (void)QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double NsSince(LONGLONG start) { return static_cast<double>(Now() - start) / TicksPerNs; }
double MsSince(LONGLONG start) { return NsSince(start) / 1e6; }

// Sorts its own copy, so the caller's samples stay in the order taken; 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

const int Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};

// ---- Probes ---------------------------------------------------------------------------------

TProbe SendProbe(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TProbe p;
  p.Wnd = wnd;
  p.Msg = msg;
  p.WParam = wParam;
  p.LParam = lParam;
  return p;
}

TProbe ClickProbe(HWND parent, HWND button) {
  return SendProbe(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

LRESULT Deliver(const TProbe& p) {
  if (!p.Walk) return SendMessageA(p.Wnd, p.Msg, p.WParam, p.LParam);
  // The window handle goes in through the result field, which carries the answer after
  // HandleMessage.
  TMsgRecord rec = {p.Msg, p.WParam, p.LParam, reinterpret_cast<LRESULT>(p.Wnd)};
  MessageDispatcher->HandleMessage(rec);
  return rec.Result;
}

namespace {
double TimeBatch(const TProbe& p, int batch) {
  const LONGLONG start = Now();
  for (int i = 0; i < batch; ++i) (void)Deliver(p);
  return NsSince(start) / batch;
}
}  // namespace

// TimeBatch answers a mean per message, so it is multiplied back to the batch's whole time. At a
// steady 300 ns and a 100000 ns minimum, 256 messages take 76800 ns and 512 are chosen. These
// deliveries are not counted in Sent.
void Calibrate(TProbe& p) {
  int batch = 1;
  while (batch < 65536 && TimeBatch(p, batch) * batch < Settings.MinBatchNs) batch *= 2;
  p.Batch = batch;
}

// The untimed delivery first, so that no batch pays for what the batch before it left behind
// (a wineserver gone idle after a batch without server calls, caches holding other windows).
void Sample(TProbe& p) {
  (void)Deliver(p);
  p.Samples.push_back(TimeBatch(p, p.Batch));
  p.Sent += p.Batch + 1;
}

void RegisterPlainClass(const char* name, WNDPROC proc) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  (void)RegisterClassA(&wc);
}

namespace {
struct TInProcessThread {
  HANDLE Thread = nullptr;
  HANDLE Go = nullptr;    // set by RunInProcess: Work is waiting
  HANDLE Done = nullptr;  // set by the thread: Work ran, or the binding was refused (Ready false)
  bool Ready = false;
  void (*Work)(void*) = nullptr;
  void* Arg = nullptr;
} InProcess;

DWORD WINAPI InProcessLoop(void*) {
  InProcess.Ready = UseInProcessBinding();
  (void)SetEvent(InProcess.Done);
  while (InProcess.Ready && WaitForSingleObject(InProcess.Go, INFINITE) == WAIT_OBJECT_0) {
    InProcess.Work(InProcess.Arg);
    (void)SetEvent(InProcess.Done);
  }
  return 0;
}
}  // namespace

bool RunInProcess(void (*work)(void*), void* arg) {
  if (!InProcess.Thread) {
    // Both events reset themselves, so each signal releases one wait and the start-up answer on
    // Done can't pass for finished work.
    InProcess.Go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    InProcess.Done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!InProcess.Go || !InProcess.Done) return false;
    InProcess.Thread = CreateThread(nullptr, 0, InProcessLoop, nullptr, 0, nullptr);
    if (!InProcess.Thread) return false;
    (void)WaitForSingleObject(InProcess.Done, INFINITE);  // the thread answers at once
  }
  // A refused binding is remembered: the thread has ended, and later calls return here without
  // another try.
  if (!InProcess.Ready) return false;
  // Stored before Go is set, because the thread reads both as soon as it wakes. Nothing else
  // guards them, so calls must not overlap.
  InProcess.Work = work;
  InProcess.Arg = arg;
  (void)SetEvent(InProcess.Go);
  (void)WaitForSingleObject(InProcess.Done, INFINITE);  // each measurement bounds itself
  return true;
}
