// APIBench: what the layer costs per message, per control and per executable, measured against
// raw Win32 in one run (scripts/bench builds the release and runs it under Wine).
//
//   APIBench.exe [--quick] [--rounds N] [--json FILE] [--growth-data FILE]
//                [--footprint ARCH DEMO.exe RAW.exe]...
//                [--startup DEMO.exe RAW.exe [CONTENTS.exe]] [--startup-runs N]
//
// Per message, every path is timed against two references in the same rounds, in all orders:
// raw, a plain procedure that calls DefWindowProcA or the control's class procedure, and floor, a
// plain procedure that makes exactly the platform calls the layer's path must make (its property
// reads, CallWindowProcA, DefWindowProcA) and nothing else. Figures are medians over the rounds,
// in nanoseconds per message (QueryPerformanceCounter).
//
// Exits 0 when every measurement ran and its checks held: all variants of a path gave the same
// answer, every click reached its hook exactly once, no layer block leaked, and no layer block was
// allocated while messages were delivered. Timing targets are reported, not enforced: they
// depend on the machine.
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "APIControl/StdControls.h"
#include "APIWindow/Dialog.h"
#include "UtilClass/SubClass.h"
#include "UtilFunc/ProgramUtil.h"
#include "UtilFunc/WindowUtil.h"
#include "app/ColorDialog.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/CountingAllocator.h"
#include "bench/PeFile.h"

namespace {

// ---- Run state and checks ------------------------------------------------------------------

bool Failed = false;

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
  for (int i = 0; i < 20000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) continue;  // the program's main window posts it when it goes
    (void)TranslateMessage(&msg);
    (void)DispatchMessageA(&msg);
  }
}

// ---- Timer and probes ----------------------------------------------------------------------

double TicksPerNs = 0;

LONGLONG Now() {
  LARGE_INTEGER t;
  (void)QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One thing to time: a message sent to a window, or (Walk) the registry's in-process delivery
// of a routed message, without the window procedures and their platform calls around it.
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

LRESULT Deliver(const TProbe& p) {
  if (!p.Walk) return SendMessageA(p.Wnd, p.Msg, p.WParam, p.LParam);
  TMsgRecord rec = {p.Msg, p.WParam, p.LParam, reinterpret_cast<LRESULT>(p.Wnd)};
  MessageDispatcher->HandleMessage(rec);
  return rec.Result;
}

double TimeBatch(TProbe& p, int batch) {
  const LONGLONG start = Now();
  for (int i = 0; i < batch; ++i) (void)Deliver(p);
  return (Now() - start) / TicksPerNs / batch;
}

// Picks the batch size so that one batch lasts at least minNs (the timer ticks every 100 ns
// under Wine), up to 65536 messages.
void Calibrate(TProbe& p, double minNs) {
  int batch = 1;
  while (batch < 65536 && TimeBatch(p, batch) * batch < minNs) batch *= 2;
  p.Batch = batch;
}

// One untimed delivery first, so that no batch pays for what the batch before it left behind
// (a wineserver gone idle after a batch without server calls, caches holding other windows).
void Sample(TProbe& p) {
  (void)Deliver(p);
  p.Samples.push_back(TimeBatch(p, p.Batch));
  p.Sent += p.Batch + 1;
}

// The order of the variants in a round: all six orders in turn, so that each variant comes
// after each other one equally often.
const int Orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};

struct TSettings {
  int Rounds = 1000;
  double MinBatchNs = 100000;
  int StartupRuns = 10;
};
TSettings Settings;

// ---- References: floor and raw procedures --------------------------------------------------

const char ObjectProp[] = "OBJECT";  // the names the layer reads
const char PrevProcProp[] = "WNDPROC";
const UINT Unrouted = WM_APP + 1;  // a message nobody handles and no route is added for

long LayerClicks = 0;
long FloorClicks = 0;
long RawClicks = 0;

void LayerClick(TMsgRecord&) { ++LayerClicks; }

// Floor: an outer procedure in front of the class procedure, as DispatcherProc is in front of
// ObjectWindowProc, and the class procedure's one property read before DefWindowProcA.
HWND FloorMain = nullptr;
HWND FloorButton = nullptr;
HWND FloorDialog = nullptr;
WNDPROC FloorMainPrev = nullptr;
WNDPROC FloorDialogPrev = nullptr;

LRESULT CALLBACK FloorClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)GetPropA(wnd, ObjectProp);
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK FloorOuterProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT r =
      CallWindowProcA(wnd == FloorMain ? FloorMainPrev : FloorDialogPrev, wnd, msg, wParam, lParam);
  if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == FloorButton &&
      HIWORD(wParam) == BN_CLICKED)
    ++FloorClicks;
  return r;
}

// A control's floor: the previous procedure from its property, called, then the object's read.
LRESULT CALLBACK FloorButtonProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC prev = reinterpret_cast<WNDPROC>(GetPropA(wnd, PrevProcProp));
  const LRESULT r = CallWindowProcA(prev, wnd, msg, wParam, lParam);
  (void)GetPropA(wnd, ObjectProp);
  return r;
}

// Raw: what one writes by hand.
HWND RawMain = nullptr;
HWND RawButton = nullptr;
HWND RawDialog = nullptr;
WNDPROC RawButtonPrev = nullptr;

LRESULT CALLBACK RawMainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == RawButton &&
      HIWORD(wParam) == BN_CLICKED) {
    ++RawClicks;
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK RawButtonProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(RawButtonPrev, wnd, msg, wParam, lParam);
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

// Windows shaped like the layer's: an overlapped main window with a push button, and an owned
// tool window as the dialog.
HWND MakeMain(const char* cls) {
  return CreateWindowExA(0, cls, cls, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 360, 260, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND MakeButton(HWND parent) {
  return CreateWindowExA(0, "BUTTON", "TestFocus",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON, 10,
                         120, 150, 30, parent, reinterpret_cast<HMENU>(900),
                         GetModuleHandleA(nullptr), nullptr);
}

HWND MakeDialog(const char* cls, HWND owner) {
  return CreateWindowExA(WS_EX_TOOLWINDOW, cls, cls, WS_POPUPWINDOW | WS_DLGFRAME | WS_VISIBLE, 420,
                         40, 136, 250, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
}

WNDPROC Subclass(HWND wnd, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

void CreateReferences() {
  static int dummy;  // what the floor's "OBJECT" properties point at
  RegisterPlainClass("BenchFloorMain", FloorClassProc);
  RegisterPlainClass("BenchFloorDialog", FloorClassProc);
  RegisterPlainClass("BenchRawMain", RawMainProc);
  RegisterPlainClass("BenchRawDialog", DefWindowProcA);

  FloorMain = MakeMain("BenchFloorMain");
  (void)SetPropA(FloorMain, ObjectProp, &dummy);
  FloorMainPrev = Subclass(FloorMain, FloorOuterProc);
  FloorButton = MakeButton(FloorMain);
  (void)SetPropA(FloorButton, ObjectProp, &dummy);
  (void)SetPropA(FloorButton, PrevProcProp,
                 reinterpret_cast<HANDLE>(Subclass(FloorButton, FloorButtonProc)));
  FloorDialog = MakeDialog("BenchFloorDialog", FloorMain);
  (void)SetPropA(FloorDialog, ObjectProp, &dummy);
  FloorDialogPrev = Subclass(FloorDialog, FloorOuterProc);

  RawMain = MakeMain("BenchRawMain");
  RawButton = MakeButton(RawMain);
  RawButtonPrev = Subclass(RawButton, RawButtonProc);
  RawDialog = MakeDialog("BenchRawDialog", RawMain);
}

// ---- Per-message paths ---------------------------------------------------------------------

enum { Layer, Floor, Raw, VariantCount };
const char* const VariantNames[VariantCount] = {"layer", "floor", "raw"};

struct TPath {
  const char* Name;
  const char* Key;
  TProbe Variants[VariantCount];
  long LayerAllocs = 0;
  double Ns[VariantCount] = {0, 0, 0};  // medians per message
  // The layer against each reference, taken within each round (the three batches of a round lie
  // side by side in time, so that a slow spell of the machine weighs on all three alike), and
  // the median of those per-round ratios.
  std::vector<double> RoundRatios[VariantCount];
  double PerFloor = 0;
  double PerRaw = 0;
};

TProbe SendProbe(HWND wnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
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

std::vector<TPath> MeasurePaths() {
  // The program's own main window (menu, list box, "TestFocus" button, handler table) and its
  // colour dialog (group box, radio group, Close button), made by its own routines.
  if (!CreateMainWindow("BenchMain")) {
    Fail("the program's main window could not be created");
    return {};
  }
  const HWND main = MainWindow->Handle;
  OpenColorDialog(main);
  TestFocusButton->OnClick = LayerClick;
  CreateReferences();
  PumpMessages();

  std::vector<TPath> paths(4);
  paths[0].Name = "main window, unrouted message";
  paths[0].Key = "main_unrouted";
  paths[0].Variants[Layer] = SendProbe(main, Unrouted);
  paths[0].Variants[Floor] = SendProbe(FloorMain, Unrouted);
  paths[0].Variants[Raw] = SendProbe(RawMain, Unrouted);

  paths[1].Name = "control's own window";
  paths[1].Key = "control_own";
  paths[1].Variants[Layer] = SendProbe(TestFocusButton->Handle, WM_GETDLGCODE);
  paths[1].Variants[Floor] = SendProbe(FloorButton, WM_GETDLGCODE);
  paths[1].Variants[Raw] = SendProbe(RawButton, WM_GETDLGCODE);

  paths[2].Name = "routed WM_COMMAND click";
  paths[2].Key = "routed_click";
  paths[2].Variants[Layer] = ClickProbe(main, TestFocusButton->Handle);
  paths[2].Variants[Floor] = ClickProbe(FloorMain, FloorButton);
  paths[2].Variants[Raw] = ClickProbe(RawMain, RawButton);

  paths[3].Name = "modeless dialog";
  paths[3].Key = "modeless_dialog";
  paths[3].Variants[Layer] = SendProbe(ColorDialog->Handle, Unrouted);
  paths[3].Variants[Floor] = SendProbe(FloorDialog, Unrouted);
  paths[3].Variants[Raw] = SendProbe(RawDialog, Unrouted);

  // Each path's variants must answer alike; the first delivery also refreshes the routes.
  for (TPath& path : paths) {
    const LRESULT expected = Deliver(path.Variants[Raw]);
    for (int v = Layer; v < Raw; ++v) {
      const LRESULT got = Deliver(path.Variants[v]);
      if (got != expected)
        Fail("%s: %s answered %ld, raw %ld", path.Name, VariantNames[v], static_cast<long>(got),
             static_cast<long>(expected));
    }
    for (TProbe& p : path.Variants) Calibrate(p, Settings.MinBatchNs);
  }

  LayerClicks = FloorClicks = RawClicks = 0;
  for (int round = 0; round < Settings.Rounds; ++round) {
    for (TPath& path : paths) {
      for (int k = 0; k < VariantCount; ++k) {
        const int v = Orders[round % 6][k];
        const long before = AllocCounters().Allocs;
        Sample(path.Variants[v]);
        if (v == Layer) path.LayerAllocs += AllocCounters().Allocs - before;
      }
      const double layer = path.Variants[Layer].Samples.back();
      path.RoundRatios[Floor].push_back(layer / path.Variants[Floor].Samples.back());
      path.RoundRatios[Raw].push_back(layer / path.Variants[Raw].Samples.back());
    }
  }
  for (TPath& path : paths) {
    for (int v = 0; v < VariantCount; ++v) path.Ns[v] = Median(path.Variants[v].Samples);
    path.PerFloor = Median(path.RoundRatios[Floor]);
    path.PerRaw = Median(path.RoundRatios[Raw]);
  }

  const TProbe* clicks = paths[2].Variants;
  if (LayerClicks != clicks[Layer].Sent || FloorClicks != clicks[Floor].Sent ||
      RawClicks != clicks[Raw].Sent)
    Fail("clicks reached their hooks %ld/%ld/%ld times, sent %ld/%ld/%ld (layer/floor/raw)",
         LayerClicks, FloorClicks, RawClicks, clicks[Layer].Sent, clicks[Floor].Sent,
         clicks[Raw].Sent);

  // The program's window takes its dialog and controls along; the references go likewise.
  (void)DestroyWindow(main);
  (void)DestroyWindow(FloorMain);
  (void)DestroyWindow(RawMain);
  PumpMessages();
  return paths;
}

// ---- Start-up in-process: where the time to the first paint goes --------------------------

// The program's main window as the layer makes it, against the same window made raw, with the
// same contents made by the same platform calls in its WM_CREATE, and against a bare window.
struct TStartupSteps {
  double BareMs = 0;     // a raw window: create, show, paint
  double ContentMs = 0;  // raw, with APIDemo's menu, list box, button, client size and place
  double LayerMs = 0;    // the program's CreateMainWindow
};

LRESULT CALLBACK ContentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND)
    return FillClient(wnd, ButtonFaceColor(), reinterpret_cast<HDC>(wParam));
  if (msg != WM_CREATE) return DefWindowProcA(wnd, msg, wParam, lParam);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  CreateMainMenu(wnd);
  const HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "APIListBox", 0x542101C1, 50, 50,
                                    150, 32, wnd, reinterpret_cast<HMENU>(400), instance, nullptr);
  (void)MoveWindow(list, 10, 10, 150, 100, TRUE);
  const HWND button = CreateWindowExA(0, "BUTTON", "APIButton", 0x54010000, 0, 0, 0, 0, wnd,
                                      reinterpret_cast<HMENU>(401), instance, nullptr);
  (void)MoveWindow(button, 10, 120, 150, 30, TRUE);
  (void)SetWindowTextA(button, "TestFocus");
  RECT outer, client;
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  (void)ResizeWindow(wnd, 360 + outer.right - outer.left - client.right, outer.bottom - outer.top);
  (void)GetWindowRect(wnd, &outer);
  (void)GetClientRect(wnd, &client);
  (void)ResizeWindow(wnd, outer.right - outer.left, 260 + outer.bottom - outer.top - client.bottom);
  CenterWindow(wnd);
  return 0;
}

HWND ShowRaw(const char* cls, int width, int height) {
  const HWND wnd =
      CreateWindowExA(0, cls, cls, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0, width,
                      height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  (void)ShowWindow(wnd, StartupShowCommand());
  (void)UpdateWindow(wnd);
  return wnd;
}

HWND ShowBare() { return ShowRaw("BenchStartBare", 368, 287); }
HWND ShowContent() { return ShowRaw("BenchStartContent", static_cast<int>(CW_USEDEFAULT), 0); }
HWND ShowLayer() { return CreateMainWindow("BenchStart") ? MainWindow->Handle : nullptr; }

TStartupSteps MeasureStartupSteps() {
  RegisterPlainClass("BenchStartBare", DefWindowProcA);
  RegisterPlainClass("BenchStartContent", ContentProc);
  HWND (*const steps[3])() = {ShowBare, ShowContent, ShowLayer};
  std::vector<double> ms[3];
  const int runs = std::max(2, Settings.Rounds / 25);
  for (int round = 0; round < runs && !Failed; ++round) {
    for (int k = 0; k < 3; ++k) {
      const int step = (round + k) % 3;
      const LONGLONG start = Now();
      const HWND wnd = steps[step]();
      ms[step].push_back((Now() - start) / TicksPerNs / 1e6);
      if (!wnd) Fail("start-up in-process: a window could not be created");
      PumpMessages();
      (void)DestroyWindow(wnd);
      PumpMessages();
    }
  }
  TStartupSteps s;
  s.BareMs = Median(ms[0]);
  s.ContentMs = Median(ms[1]);
  s.LayerMs = Median(ms[2]);
  return s;
}

// ---- Growth: a routed click with more and more routes --------------------------------------

struct TGrowthCase {
  int Controls;
  int Windows;
  double ClickNs = 0;  // a routed click through DispatcherProc, sent to the parent
  double WalkNs = 0;   // the registry's delivery alone, called in-process
  long Allocs = 0;     // layer blocks allocated during the timed deliveries
};

long GrowthClicks = 0;
void GrowthClick(TMsgRecord&) { ++GrowthClicks; }

void MeasureGrowth(TGrowthCase& c) {
  const long blocks = AllocCounters().LiveBlocks;
  std::vector<HWND> windows;
  TAPIButton* last = nullptr;
  const int perWindow = c.Controls / c.Windows;
  for (int w = 0; w < c.Windows; ++w) {
    auto* window = new TSDIMainWindow;
    window->Create(nullptr, "BenchGrowth");
    window->Show();
    windows.push_back(window->Handle);
    for (int i = 0; i < perWindow; ++i)
      last = CreateButton(window->Handle, (i % 20) * 18, (i / 20) * 14, 16, 12, "", GrowthClick);
  }
  PumpMessages();

  // The last control's click: the walk passes every route before it reaches its target.
  TProbe probes[2];
  probes[0] = ClickProbe(windows.back(), last->Handle);
  probes[1] = probes[0];
  probes[1].Walk = true;
  for (TProbe& p : probes) {
    (void)Deliver(p);
    Calibrate(p, Settings.MinBatchNs);
  }
  GrowthClicks = 0;
  for (int round = 0; round < Settings.Rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      const long before = AllocCounters().Allocs;
      Sample(probes[(round + k) % 2]);
      c.Allocs += AllocCounters().Allocs - before;
    }
  }
  c.ClickNs = Median(probes[0].Samples);
  c.WalkNs = Median(probes[1].Samples);
  if (GrowthClicks != probes[0].Sent + probes[1].Sent)
    Fail("%d controls on %d windows: the click hook ran %ld times for %ld clicks", c.Controls,
         c.Windows, GrowthClicks, probes[0].Sent + probes[1].Sent);

  for (HWND wnd : windows) (void)DestroyWindow(wnd);
  PumpMessages();
  const long leaked = AllocCounters().LiveBlocks - blocks;
  if (leaked != 0)
    Fail("%d controls on %d windows: %ld layer blocks left after their windows went", c.Controls,
         c.Windows, leaked);
}

// ---- Heap bytes per object -----------------------------------------------------------------

struct THeapFacts {
  long WindowBytes = 0;    // a TSDIMainWindow, created and shown: object, title, handler lists
  long DialogBytes = 0;    // a TModelessDialog, created and shown: object, class name, caption
  double ButtonBytes = 0;  // a TAPIButton with its share of the registry's lists (of 100)
  int WindowObject = sizeof(TSDIMainWindow);
  int DialogObject = sizeof(TModelessDialog);
  int ButtonObject = sizeof(TAPIButton);
};

THeapFacts MeasureHeap() {
  THeapFacts h;
  const TAllocCounters start = AllocCounters();
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "BenchHeap");
  window->Show();
  const HWND wnd = window->Handle;
  h.WindowBytes = AllocCounters().LiveBytes - start.LiveBytes;

  long before = AllocCounters().LiveBytes;
  auto* dialog = new TModelessDialog;
  dialog->Create(wnd, "BenchHeapDialog");
  (void)dialog->Show();
  h.DialogBytes = AllocCounters().LiveBytes - before;

  before = AllocCounters().LiveBytes;
  const int n = 100;
  TAPIButton* last = nullptr;
  for (int i = 0; i < n; ++i) last = CreateButton(wnd, 0, 0, 16, 12, "", nullptr);
  TProbe click = ClickProbe(wnd, last->Handle);
  (void)Deliver(click);  // sizes the registry's copies of the routes
  h.ButtonBytes = static_cast<double>(AllocCounters().LiveBytes - before) / n;

  (void)DestroyWindow(wnd);  // the dialog is owned by it and goes too
  PumpMessages();
  if (AllocCounters().LiveBlocks != start.LiveBlocks)
    Fail("heap objects: %ld layer blocks left after their windows went",
         AllocCounters().LiveBlocks - start.LiveBlocks);
  return h;
}

// ---- Footprint -----------------------------------------------------------------------------

struct TFootprint {
  std::string Arch;
  std::string DemoPath;
  std::string RawPath;
  TPeFacts Demo;
  TPeFacts Raw;
};

bool AllSystemDlls(const TPeFacts& f) {
  for (const std::string& dll : f.Imports)
    if (!IsSystemDll(dll)) return false;
  return true;
}

// ---- Start-up ------------------------------------------------------------------------------

// APIDemo.exe against RawBaseline.exe and, when given, RawContents.exe (APIDemo's window
// without the layer), each run of the one next to a run of the others.
struct TStartup {
  std::string Paths[3];  // APIDemo, RawBaseline, RawContents ("" for none)
  std::vector<double> Ms[3];
  std::vector<double> Ratios;  // APIDemo / RawBaseline within each set of runs
  std::vector<double> DemoPerContents;
  std::vector<double> ContentsPerRaw;
};

// The top-level window of class cls that belongs to process pid, if there is one yet.
HWND FindProcessWindow(const char* cls, DWORD pid) {
  HWND wnd = nullptr;
  for (int i = 0; i < 64; ++i) {
    wnd = FindWindowExA(nullptr, wnd, cls, nullptr);
    if (!wnd) return nullptr;
    DWORD owner = 0;
    (void)GetWindowThreadProcessId(wnd, &owner);
    if (owner == pid) return wnd;
  }
  return nullptr;
}

// Starts exe and returns the milliseconds until its main window (class: the file name up to its
// first ".") is visible and has been painted once: its update region is empty, which the first
// WM_PAINT's BeginPaint makes it. Then closes the program as a user would; -1 on any failure.
double TimeStartup(const std::string& exe) {
  std::string path = exe;
  std::replace(path.begin(), path.end(), '/', '\\');
  const TString cls = ExeTitleFromPath(path.c_str());
  std::string command = "\"" + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  const LONGLONG start = Now();
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Fail("cannot start %s (error %lu)", exe.c_str(), GetLastError());
    return -1;
  }
  double ms = -1;
  HWND wnd = nullptr;
  const DWORD deadline = GetTickCount() + 15000;
  while (GetTickCount() < deadline) {
    wnd = FindProcessWindow(cls.c_str(), pi.dwProcessId);
    if (wnd && IsWindowVisible(wnd) && !GetUpdateRect(wnd, nullptr, FALSE)) {
      ms = (Now() - start) / TicksPerNs / 1e6;
      break;
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  if (ms < 0) Fail("%s: no painted window '%s' within 15 s", exe.c_str(), cls.c_str());
  if (wnd) (void)PostMessageA(wnd, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
    Fail("%s did not end within 10 s of WM_CLOSE", exe.c_str());
    (void)TerminateProcess(pi.hProcess, 1);
    (void)WaitForSingleObject(pi.hProcess, 5000);
  } else {
    DWORD code = 0;
    (void)GetExitCodeProcess(pi.hProcess, &code);
    if (code != 0) Fail("%s ended with exit code %lu", exe.c_str(), code);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return ms;
}

void MeasureStartup(TStartup& s) {
  const int programs = s.Paths[2].empty() ? 2 : 3;
  // One run of each first, so that none pays alone for a cold file cache.
  for (int p = 0; p < programs; ++p) (void)TimeStartup(s.Paths[p]);
  for (int i = 0; i < Settings.StartupRuns && !Failed; ++i) {
    double ms[3] = {-1, -1, -1};
    for (int k = 0; k < programs; ++k) {
      // Two programs alternate; three take all six orders in turn.
      const int p = programs == 3 ? Orders[i % 6][k] : (k + i) % 2;
      ms[p] = TimeStartup(s.Paths[p]);
    }
    bool ok = true;
    for (int p = 0; p < programs; ++p) ok = ok && ms[p] > 0;
    if (!ok) continue;
    for (int p = 0; p < programs; ++p) s.Ms[p].push_back(ms[p]);
    s.Ratios.push_back(ms[0] / ms[1]);
    if (programs == 3) {
      s.DemoPerContents.push_back(ms[0] / ms[2]);
      s.ContentsPerRaw.push_back(ms[2] / ms[1]);
    }
  }
}

// ---- Report --------------------------------------------------------------------------------

struct TTarget {
  const char* Name;
  double Value;
  double Limit;
  bool Met;
};

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + JsonString(items[i]);
  return out + "]";
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Cost per route between two growth cases of one window each.
double PerRoute(const TGrowthCase& a, const TGrowthCase& b, bool walk) {
  const double t = walk ? b.WalkNs - a.WalkNs : b.ClickNs - a.ClickNs;
  return t / (b.Controls - a.Controls);
}

// Least-squares slope and intercept of the clicks over the one-window cases.
void FitClicks(const std::vector<TGrowthCase>& cases, double& slope, double& intercept) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const TGrowthCase& c : cases) {
    if (c.Windows != 1) continue;
    n += 1;
    sx += c.Controls;
    sy += c.ClickNs;
    sxx += static_cast<double>(c.Controls) * c.Controls;
    sxy += c.Controls * c.ClickNs;
  }
  const double d = n * sxx - sx * sx;
  slope = d != 0 ? (n * sxy - sx * sy) / d : 0;
  intercept = n > 0 ? (sy - slope * sx) / n : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* jsonPath = "bench-results.json";
  const char* growthPath = nullptr;
  std::vector<TFootprint> footprints;
  TStartup startup;
  bool haveStartup = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const int left = argc - i - 1;
    if (a == "--quick") {
      Settings.Rounds = 5;
      Settings.MinBatchNs = 20000;
      Settings.StartupRuns = 1;
    } else if (a == "--rounds" && left >= 1) {
      Settings.Rounds = std::max(1, atoi(argv[++i]));
    } else if (a == "--startup-runs" && left >= 1) {
      Settings.StartupRuns = std::max(1, atoi(argv[++i]));
    } else if (a == "--json" && left >= 1) {
      jsonPath = argv[++i];
    } else if (a == "--growth-data" && left >= 1) {
      growthPath = argv[++i];
    } else if (a == "--footprint" && left >= 3) {
      TFootprint f;
      f.Arch = argv[i + 1];
      f.DemoPath = argv[i + 2];
      f.RawPath = argv[i + 3];
      i += 3;
      footprints.push_back(f);
    } else if (a == "--startup" && left >= 2) {
      startup.Paths[0] = argv[i + 1];
      startup.Paths[1] = argv[i + 2];
      i += 2;
      if (left >= 3 && strncmp(argv[i + 1], "--", 2) != 0) startup.Paths[2] = argv[++i];
      haveStartup = true;
    } else {
      fprintf(stderr,
              "usage: APIBench [--quick] [--rounds N] [--json FILE] [--growth-data FILE]\n"
              "         [--footprint ARCH DEMO.exe RAW.exe]... [--startup DEMO.exe RAW.exe "
              "[CONTENTS.exe]]\n"
              "         [--startup-runs N]\n");
      return 2;
    }
  }
  LARGE_INTEGER frequency;
  (void)QueryPerformanceFrequency(&frequency);
  TicksPerNs = frequency.QuadPart / 1e9;
  const char* arch = sizeof(void*) == 4 ? "i686" : "x86_64";

  std::vector<TPath> paths = MeasurePaths();
  const TStartupSteps steps = MeasureStartupSteps();
  // Before the growth cases, which leave the registry's lists at their largest.
  const THeapFacts heap = MeasureHeap();
  std::vector<TGrowthCase> growth = {{1, 1}, {10, 1}, {100, 1}, {1000, 1}, {1000, 100}};
  for (TGrowthCase& c : growth)
    if (!Failed) MeasureGrowth(c);
  for (TFootprint& f : footprints) {
    f.Demo = ReadPeFacts(f.DemoPath.c_str());
    f.Raw = ReadPeFacts(f.RawPath.c_str());
    if (!f.Demo.Ok) Fail("cannot read the import table of %s", f.DemoPath.c_str());
    if (!f.Raw.Ok) Fail("cannot read the import table of %s", f.RawPath.c_str());
  }
  if (haveStartup) MeasureStartup(startup);

  // Derived figures.
  long allocs = 0, messages = 0;
  double worstFloorRatio = 0;
  for (const TPath& p : paths) {
    allocs += p.LayerAllocs;
    messages += p.Variants[Layer].Sent;
    worstFloorRatio = std::max(worstFloorRatio, p.PerFloor);
  }
  long growthAllocs = 0;
  for (const TGrowthCase& c : growth) growthAllocs += c.Allocs;
  const TGrowthCase& g1 = growth[0];
  const TGrowthCase& g10 = growth[1];
  const TGrowthCase& g100 = growth[2];
  const TGrowthCase& g1000 = growth[3];
  const TGrowthCase& spread = growth[4];
  const double route10 = PerRoute(g1, g10, true);
  const double route100 = PerRoute(g1, g100, true);
  const double route1000 = PerRoute(g1, g1000, true);
  const double routeSpread = PerRoute(g1, spread, true);
  double slope = 0, intercept = 0;
  FitClicks(growth, slope, intercept);
  const double demoStartMs = Median(startup.Ms[0]);
  const double rawStartMs = Median(startup.Ms[1]);
  const double contentsStartMs = Median(startup.Ms[2]);
  const double startRatio = Median(startup.Ratios);
  const double demoPerContents = Median(startup.DemoPerContents);
  const double contentsPerRaw = Median(startup.ContentsPerRaw);

  std::vector<TTarget> targets;
  targets.push_back({"layer/floor on every path <=", worstFloorRatio, 1.10,
                     !paths.empty() && worstFloorRatio <= 1.10});
  const double perMessage = messages ? static_cast<double>(allocs) / messages : 0;
  targets.push_back({"heap allocations per delivered message <=", perMessage, 0,
                     allocs == 0 && growthAllocs == 0});
  // Linear growth makes both the same slope; two estimates of it differ by their noise, hence
  // the 5 % allowance.
  targets.push_back({"per-route cost at 1000 / at 10 controls <=", Ratio(route1000, route10), 1.05,
                     route10 > 0 && route1000 <= 1.05 * route10});
  targets.push_back({"routed click at 1000 controls (us) <", g1000.ClickNs / 1000, 100,
                     g1000.ClickNs > 0 && g1000.ClickNs < 100000});
  for (const TFootprint& f : footprints) {
    if (f.Arch != "i686") continue;
    targets.push_back({"APIDemo.exe i686 release (KiB) <=", f.Demo.Bytes / 1024.0, 32,
                       f.Demo.Bytes <= 32 * 1024});
    targets.push_back({"APIDemo.exe i686 / raw baseline <=", Ratio(f.Demo.Bytes, f.Raw.Bytes), 2.5,
                       f.Demo.Bytes <= 2.5 * f.Raw.Bytes});
    targets.push_back({"APIDemo.exe i686 non-Windows DLL imports <=",
                       AllSystemDlls(f.Demo) ? 0.0 : 1.0, 0, AllSystemDlls(f.Demo)});
  }
  if (haveStartup)
    targets.push_back({"start-up APIDemo / raw baseline <=", startRatio, 1.10,
                       !startup.Ratios.empty() && startRatio <= 1.10});

  // The table.
  printf(
      "APIObjects benchmark (%s): medians over %d rounds, ns per message; ratios are medians of\n"
      "the per-round ratios\n\n",
      arch, Settings.Rounds);
  printf("%-32s %10s %10s %10s %12s %10s %11s\n", "per message", "layer", "floor", "raw",
         "layer/floor", "layer/raw", "allocs/msg");
  for (const TPath& p : paths)
    printf(
        "%-32s %10.0f %10.0f %10.0f %12.3f %10.2f %11.3f\n", p.Name, p.Ns[Layer], p.Ns[Floor],
        p.Ns[Raw], p.PerFloor, p.PerRaw,
        p.Variants[Layer].Sent ? static_cast<double>(p.LayerAllocs) / p.Variants[Layer].Sent : 0.0);
  printf("\n%-32s %8s %8s %12s %12s %14s\n", "growth: routed WM_COMMAND click", "controls",
         "windows", "click ns", "walk ns", "per route ns");
  for (const TGrowthCase& c : growth) {
    char perRoute[32] = "-";
    if (&c != &g1) snprintf(perRoute, sizeof(perRoute), "%.1f", PerRoute(g1, c, true));
    printf("%-32s %8d %8d %12.0f %12.0f %14s\n", "", c.Controls, c.Windows, c.ClickNs, c.WalkNs,
           perRoute);
  }
  printf("%-32s clicks on one window: %.1f ns per route (least squares), %.0f ns fixed\n", "",
         slope, intercept);
  printf(
      "%-32s walk = the registry's delivery alone, in-process; per route = (walk(n) - "
      "walk(1)) / (n - 1)\n",
      "");

  printf("\n%-32s %10s %10s %8s   %s\n", "footprint (release, stripped)", "APIDemo", "raw", "ratio",
         "imports (APIDemo | raw)");
  for (const TFootprint& f : footprints)
    printf("%-32s %10ld %10ld %8.2f   %s | %s\n", (f.Arch + " bytes").c_str(), f.Demo.Bytes,
           f.Raw.Bytes, Ratio(f.Demo.Bytes, f.Raw.Bytes), Joined(f.Demo.Imports).c_str(),
           Joined(f.Raw.Imports).c_str());
  printf(
      "%-32s main window %ld B (object %d), modeless dialog %ld B (object %d), button %.1f B "
      "(object %d)\n",
      "heap bytes per object", heap.WindowBytes, heap.WindowObject, heap.DialogBytes,
      heap.DialogObject, heap.ButtonBytes, heap.ButtonObject);
  printf("\n");
  if (haveStartup) {
    printf(
        "%-32s APIDemo %.1f ms, raw %.1f ms, ratio %.3f (medians of %d sets of runs side by\n"
        "%-32s side; ratios are the medians of the sets' ratios)\n",
        "start-up to first WM_PAINT", demoStartMs, rawStartMs, startRatio,
        static_cast<int>(startup.Ratios.size()), "");
    if (!startup.ContentsPerRaw.empty())
      printf(
          "%-32s APIDemo's window without the layer %.1f ms: contents/raw %.3f, "
          "APIDemo/contents %.3f\n",
          "", contentsStartMs, contentsPerRaw, demoPerContents);
  }
  printf(
      "%-32s bare raw window %.2f ms; raw with APIDemo's contents %.2f ms; the program's\n"
      "%-32s CreateMainWindow %.2f ms: contents %+.2f ms, layer %+.2f ms\n",
      "  in-process, create to paint", steps.BareMs, steps.ContentMs, "", steps.LayerMs,
      steps.ContentMs - steps.BareMs, steps.LayerMs - steps.ContentMs);

  printf("\ntargets\n");
  for (const TTarget& t : targets)
    printf("  %-48s %10.3f  (limit %g)  %s\n", t.Name, t.Value, t.Limit, t.Met ? "met" : "MISSED");

  // The same figures as JSON.
  FILE* json = fopen(jsonPath, "w");
  if (!json) {
    Fail("cannot write %s", jsonPath);
    return 1;
  }
  fprintf(json, "{\n  \"arch\": \"%s\",\n", arch);
  fprintf(json,
          "  \"timer\": {\"source\": \"QueryPerformanceCounter\", \"ticks_per_s\": %lld, "
          "\"rounds\": %d, \"min_batch_ns\": %.0f},\n",
          static_cast<long long>(frequency.QuadPart), Settings.Rounds, Settings.MinBatchNs);
  fprintf(json, "  \"messages\": [\n");
  for (size_t i = 0; i < paths.size(); ++i) {
    const TPath& p = paths[i];
    fprintf(json,
            "    {\"path\": %s, \"name\": %s, \"layer_ns\": %.1f, \"floor_ns\": %.1f, "
            "\"raw_ns\": %.1f, \"layer_per_floor\": %.4f, \"layer_per_raw\": %.3f, "
            "\"layer_messages\": %ld, \"layer_allocs\": %ld}%s\n",
            JsonString(p.Key).c_str(), JsonString(p.Name).c_str(), p.Ns[Layer], p.Ns[Floor],
            p.Ns[Raw], p.PerFloor, p.PerRaw, p.Variants[Layer].Sent, p.LayerAllocs,
            i + 1 < paths.size() ? "," : "");
  }
  fprintf(json, "  ],\n  \"growth\": {\n    \"cases\": [\n");
  for (size_t i = 0; i < growth.size(); ++i) {
    const TGrowthCase& c = growth[i];
    fprintf(json,
            "      {\"controls\": %d, \"windows\": %d, \"click_ns\": %.1f, \"walk_ns\": %.1f, "
            "\"allocs\": %ld}%s\n",
            c.Controls, c.Windows, c.ClickNs, c.WalkNs, c.Allocs, i + 1 < growth.size() ? "," : "");
  }
  fprintf(json,
          "    ],\n    \"per_route_ns\": {\"at_10\": %.2f, \"at_100\": %.2f, \"at_1000\": %.2f, "
          "\"at_1000_over_100_windows\": %.2f},\n"
          "    \"click_fit\": {\"per_route_ns\": %.2f, \"fixed_ns\": %.1f}\n  },\n",
          route10, route100, route1000, routeSpread, slope, intercept);
  fprintf(json,
          "  \"heap\": {\"allocs_per_message\": %.4f, \"messages\": %ld, \"allocs\": %ld, "
          "\"growth_allocs\": %ld, \"window_object_bytes\": %ld, \"window_object_size\": %d, "
          "\"dialog_object_bytes\": %ld, \"dialog_object_size\": %d, "
          "\"button_object_bytes\": %.1f, \"button_object_size\": %d},\n",
          perMessage, messages, allocs, growthAllocs, heap.WindowBytes, heap.WindowObject,
          heap.DialogBytes, heap.DialogObject, heap.ButtonBytes, heap.ButtonObject);
  fprintf(json, "  \"footprint\": [\n");
  for (size_t i = 0; i < footprints.size(); ++i) {
    const TFootprint& f = footprints[i];
    fprintf(json,
            "    {\"arch\": %s, \"demo_bytes\": %ld, \"raw_bytes\": %ld, \"ratio\": %.3f, "
            "\"demo_imports\": %s, \"raw_imports\": %s}%s\n",
            JsonString(f.Arch).c_str(), f.Demo.Bytes, f.Raw.Bytes, Ratio(f.Demo.Bytes, f.Raw.Bytes),
            JsonList(f.Demo.Imports).c_str(), JsonList(f.Raw.Imports).c_str(),
            i + 1 < footprints.size() ? "," : "");
  }
  fprintf(json, "  ],\n");
  if (haveStartup)
    fprintf(json,
            "  \"startup\": {\"runs\": %d, \"demo_ms\": %.2f, \"raw_ms\": %.2f, \"ratio\": %.4f, "
            "\"contents_ms\": %.2f, \"contents_per_raw\": %.4f, \"demo_per_contents\": %.4f},\n",
            static_cast<int>(startup.Ratios.size()), demoStartMs, rawStartMs, startRatio,
            contentsStartMs, contentsPerRaw, demoPerContents);
  fprintf(json,
          "  \"startup_in_process\": {\"bare_raw_ms\": %.3f, \"raw_with_contents_ms\": %.3f, "
          "\"layer_ms\": %.3f},\n",
          steps.BareMs, steps.ContentMs, steps.LayerMs);
  fprintf(json, "  \"targets\": [\n");
  for (size_t i = 0; i < targets.size(); ++i) {
    const TTarget& t = targets[i];
    fprintf(json, "    {\"name\": %s, \"value\": %.4f, \"limit\": %g, \"met\": %s}%s\n",
            JsonString(t.Name).c_str(), t.Value, t.Limit, t.Met ? "true" : "false",
            i + 1 < targets.size() ? "," : "");
  }
  fprintf(json, "  ],\n  \"checks_passed\": %s\n}\n", Failed ? "false" : "true");
  fclose(json);

  if (growthPath) {
    FILE* data = fopen(growthPath, "w");
    if (!data) {
      Fail("cannot write %s", growthPath);
    } else {
      fprintf(data, "# controls windows click_us walk_us\n");
      for (const TGrowthCase& c : growth)
        fprintf(data, "%d %d %.3f %.3f\n", c.Controls, c.Windows, c.ClickNs / 1000,
                c.WalkNs / 1000);
      fclose(data);
    }
  }
  if (allocs != 0 || growthAllocs != 0)
    Fail("%ld layer blocks were allocated while messages were delivered", allocs + growthAllocs);
  return Failed ? 1 : 0;
}
