#include "bench/Dispatch.h"

#include <stdio.h>

#include "APIControl/StdControls.h"
#include "APIWindow/Dialog.h"
#include "app/ColorDialog.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/CountingAllocator.h"
#include "bench/Figures.h"
#include "bench/Json.h"
#include "bench/Support.h"

namespace {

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
  const char* Name = nullptr;
  const char* Key = nullptr;
  TProbe Variants[VariantCount];
  long LayerAllocs = 0;
  // The layer against each reference, taken within each round (the three batches of a round lie
  // side by side in time, so that a slow spell of the machine weighs on all three alike).
  std::vector<double> RoundRatios[VariantCount];
};

TPath MakePath(const char* name, const char* key, const TProbe& layer, const TProbe& floor,
               const TProbe& raw) {
  TPath p;
  p.Name = name;
  p.Key = key;
  p.Variants[Layer] = layer;
  p.Variants[Floor] = floor;
  p.Variants[Raw] = raw;
  return p;
}

// Each path's variants must answer alike (the first delivery also refreshes the routes); then
// each variant's batch size is set.
void CheckAndCalibrate(TPath& path) {
  const LRESULT expected = Deliver(path.Variants[Raw]);
  for (int v = Layer; v < Raw; ++v) {
    const LRESULT got = Deliver(path.Variants[v]);
    if (got != expected)
      Fail("%s: %s answered %ld, raw %ld", path.Name, VariantNames[v], static_cast<long>(got),
           static_cast<long>(expected));
  }
  for (TProbe& p : path.Variants) Calibrate(p);
}

void TimeRounds(std::vector<TPath>& paths) {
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
}

TPathFigures Figures(const TPath& path) {
  return {path.Name,
          path.Key,
          Median(path.Variants[Layer].Samples),
          Median(path.Variants[Floor].Samples),
          Median(path.Variants[Raw].Samples),
          Median(path.RoundRatios[Floor]),
          Median(path.RoundRatios[Raw]),
          path.Variants[Layer].Sent,
          path.LayerAllocs};
}

}  // namespace

namespace {
std::vector<TPathFigures> MeasureOnThisThread(bool inProcess) {
  // The program's own main window (menu, list box, "TestFocus" button, handler table) and its
  // colour dialog (group box, radio group, Close button), made by its own routines.
  if (!CreateMainWindow("BenchMain")) {
    Fail("the program's main window could not be created");
    return {};
  }
  const HWND main = MainWindow->Handle;
  OpenColorDialog(main);
  TestFocusButton->OnClick = LayerClick;
  const HWND button = TestFocusButton->Handle;
  CreateReferences();
  PumpMessages();

  std::vector<TPath> paths;
  // With the in-process binding the layer reads no property, so its floor is raw C itself.
  const HWND floorMain = inProcess ? RawMain : FloorMain;
  const HWND floorButton = inProcess ? RawButton : FloorButton;
  const HWND floorDialog = inProcess ? RawDialog : FloorDialog;
  paths.push_back(MakePath("main window, unrouted message", "main_unrouted",
                           SendProbe(main, Unrouted), SendProbe(floorMain, Unrouted),
                           SendProbe(RawMain, Unrouted)));
  paths.push_back(MakePath("control's own window", "control_own", SendProbe(button, WM_GETDLGCODE),
                           SendProbe(floorButton, WM_GETDLGCODE),
                           SendProbe(RawButton, WM_GETDLGCODE)));
  paths.push_back(MakePath("routed WM_COMMAND click", "routed_click", ClickProbe(main, button),
                           ClickProbe(floorMain, floorButton), ClickProbe(RawMain, RawButton)));
  paths.push_back(MakePath("modeless dialog", "modeless_dialog",
                           SendProbe(ColorDialog->Handle, Unrouted),
                           SendProbe(floorDialog, Unrouted), SendProbe(RawDialog, Unrouted)));
  const TProbe* clicks = paths[2].Variants;

  for (TPath& path : paths) CheckAndCalibrate(path);
  LayerClicks = FloorClicks = RawClicks = 0;
  TimeRounds(paths);
  // In process the floor is raw C: its clicks reach RawClicks too.
  const long floorSent = clicks[Floor].Sent;
  if (LayerClicks != clicks[Layer].Sent || FloorClicks != (inProcess ? 0 : floorSent) ||
      RawClicks != clicks[Raw].Sent + (inProcess ? floorSent : 0))
    Fail("clicks reached their hooks %ld/%ld/%ld times, sent %ld/%ld/%ld (layer/floor/raw)",
         LayerClicks, FloorClicks, RawClicks, clicks[Layer].Sent, clicks[Floor].Sent,
         clicks[Raw].Sent);

  // The program's window takes its dialog and controls along; the references go likewise.
  (void)DestroyWindow(main);
  (void)DestroyWindow(FloorMain);
  (void)DestroyWindow(RawMain);
  PumpMessages();

  std::vector<TPathFigures> figures;
  figures.reserve(paths.size());
  for (const TPath& path : paths) figures.push_back(Figures(path));
  return figures;
}

void InProcessWork(void* figures) {
  *static_cast<std::vector<TPathFigures>*>(figures) = MeasureOnThisThread(true);
}
}  // namespace

std::vector<TPathFigures> MeasureDispatch() { return MeasureOnThisThread(false); }

std::vector<TPathFigures> MeasureDispatchInProcess() {
  // The benchmark's in-process thread (RunInProcess), which opted in before its first window:
  // the binding is chosen per thread, and this thread's windows keep reading their properties.
  std::vector<TPathFigures> figures;
  if (!RunInProcess(InProcessWork, &figures)) Fail("the in-process binding could not be chosen");
  return figures;
}

namespace {
TFigures Row(const TPathFigures& p) {
  return {Str("path", p.Key),
          Str("name", p.Name).Column("per message", -32, 0, ""),
          Num("layer_ns", p.LayerNs, 1).Column("layer", 10),
          Num("floor_ns", p.FloorNs, 1).Column("floor", 10),
          Num("raw_ns", p.RawNs, 1).Column("raw", 10),
          Num("layer_per_floor", p.PerFloor, 4).Column("layer/floor", 12, 3),
          Num("layer_per_raw", p.PerRaw, 3).Column("layer/raw", 10, 2),
          Int("layer_messages", p.Messages),
          Int("layer_allocs", p.Allocs),
          Num("", Ratio(p.Allocs, p.Messages), 3).Column("allocs/msg", 11, 3)};
}
}  // namespace

void PrintDispatch(const std::vector<TPathFigures>& paths, const char* title) {
  if (title) printf("\n%s\n", title);
  PrintHeadings(Row({"", "", 0, 0, 0, 0, 0, 0, 0}));
  for (const TPathFigures& p : paths) PrintRow(Row(p));
}

void WriteDispatch(TJsonWriter& json, const char* key, const std::vector<TPathFigures>& paths) {
  json.Array(key);
  for (const TPathFigures& p : paths) WriteFigures(json, nullptr, Row(p));
  json.End();
}
