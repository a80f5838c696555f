#include "bench/Layout.h"

#include <stdio.h>

#include <vector>

#include "APIControl/StdControls.h"
#include "Layout/Anchors.h"
#include "bench/CountingAllocator.h"
#include "bench/Figures.h"
#include "bench/Support.h"

namespace {

enum { Anchored, ByHand, Unanchored, Raw, VariantCount };

// The two client sizes a window is resized between.
const int SmallW = 600, SmallH = 400;
const int LargeW = 640, LargeH = 440;

// Sets wnd up as a layout sets up its window, so that the variants differ only in who moves the
// buttons: clipping its children, its class without the full redraw.
void SetUpAsLayout(HWND wnd) {
  const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
  (void)SetWindowLongPtrA(wnd, GWL_STYLE, style | WS_CLIPCHILDREN);
  const ULONG_PTR redraw = CS_HREDRAW | CS_VREDRAW;
  (void)SetClassLongPtrA(wnd, GCL_STYLE,
                         static_cast<LONG_PTR>(GetClassLongPtrA(wnd, GCL_STYLE) & ~redraw));
}

// Button i of the grid, at SmallW x SmallH: x, y, width, height.
RECT GridBox(int i) {
  RECT r = {5 + (i % 10) * 55, 5 + (i / 10) * 35, 50, 30};
  return r;
}

// The references move buttons to the same places in one DeferWindowPos batch of their own, by
// code written for exactly this grid: plain BUTTON windows on a plain window (raw), and the
// layer's buttons from a WM_SIZE handler of a layer window (by hand).
std::vector<HWND> RawButtons, HandButtons;

void MoveGrid(const std::vector<HWND>& buttons, int w, int h) {
  HDWP batch = BeginDeferWindowPos(static_cast<int>(buttons.size()));
  for (size_t i = 0; batch && i < buttons.size(); ++i) {
    RECT b = GridBox(static_cast<int>(i));
    if (i % 3 == 0) {  // stretched
      b.right += w - SmallW;
      b.bottom += h - SmallH;
    } else if (i % 3 == 1) {  // with the right edge
      b.left += w - SmallW;
    } else {  // centred
      b.left = MulDiv(b.left + b.right / 2, w, SmallW) - b.right / 2;
      b.top = MulDiv(b.top + b.bottom / 2, h, SmallH) - b.bottom / 2;
    }
    batch = DeferWindowPos(batch, buttons[i], nullptr, b.left, b.top, b.right, b.bottom,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  if (batch) (void)EndDeferWindowPos(batch);
}

LRESULT CALLBACK RawGridProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE && wParam != SIZE_MINIMIZED && !RawButtons.empty()) {
    MoveGrid(RawButtons, LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

void HandSize(TMsgRecord& msg) {
  if (msg.WParam == SIZE_MINIMIZED || HandButtons.empty()) return;
  const UINT_PTR size = static_cast<UINT_PTR>(msg.LParam);
  MoveGrid(HandButtons, LowWord(size), HighWord(size));
}

// A layer main window of its own class, client area SmallW x SmallH, with controls buttons in a
// grid; anchored, each takes one of three anchors in turn (stretching, moving, centred).
TSDIMainWindow* MakeWindow(const char* title, int controls, int variant) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, title);
  if (!w->Show()) return nullptr;
  const UINT anchors[] = {AnchorAll, AnchorRight | AnchorTop, AnchorNone};
  for (int i = 0; i < controls; ++i) {
    const RECT box = GridBox(i);
    TAPIButton* b = CreateButton(w->Handle, box.left, box.top, box.right, box.bottom, "b", nullptr);
    if (variant == Anchored && !Anchor(b, anchors[i % 3]))
      Fail("layout: a button could not be anchored");
    if (variant == ByHand) HandButtons.push_back(b->Handle);
  }
  if (variant == ByHand) {
    w->AddHandler(WM_SIZE, HandSize);
    SetUpAsLayout(w->Handle);
  }
  return w;
}

HWND MakeRawWindow(int controls) {
  RegisterPlainClass("BenchLayoutRaw", RawGridProc);
  const HWND wnd =
      CreateWindowExA(0, "BenchLayoutRaw", "Raw", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (wnd) SetUpAsLayout(wnd);
  RawButtons.clear();
  for (int i = 0; wnd && i < controls; ++i) {
    const RECT b = GridBox(i);
    RawButtons.push_back(CreateWindowExA(
        0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, b.left, b.top,
        b.right, b.bottom, wnd, nullptr, GetModuleHandleA(nullptr), nullptr));
  }
  return wnd;
}

// Resizes wnd so that its client area is width x height and answers the microseconds it took.
double TimedResize(HWND wnd, int width, int height) {
  RECT r = {0, 0, width, height};
  (void)AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(wnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrA(wnd, GWL_EXSTYLE)));
  const LONGLONG start = Now();
  (void)SetWindowPos(wnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return NsSince(start) / 1000;
}

}  // namespace

TLayoutFigures MeasureLayout(int controls, int rounds) {
  TLayoutFigures f;
  f.Controls = controls;
  f.Rounds = rounds;
  HandButtons.clear();
  TSDIMainWindow* anchored = MakeWindow("BenchLayoutAnchored", controls, Anchored);
  TSDIMainWindow* hand = MakeWindow("BenchLayoutByHand", controls, ByHand);
  TSDIMainWindow* plain = MakeWindow("BenchLayoutPlain", controls, Unanchored);
  const HWND raw = MakeRawWindow(controls);
  const HWND wnds[VariantCount] = {anchored ? anchored->Handle : nullptr,
                                   hand ? hand->Handle : nullptr, plain ? plain->Handle : nullptr,
                                   raw};
  if (!wnds[Anchored] || !wnds[ByHand] || !wnds[Unanchored] || !raw) {
    Fail("layout: the windows could not be made");
    for (HWND wnd : wnds)
      if (wnd) (void)DestroyWindow(wnd);
    PumpMessages();
    return f;
  }
  for (HWND wnd : wnds) (void)TimedResize(wnd, SmallW, SmallH);
  PumpMessages();
  std::vector<double> us[VariantCount];
  long allocs = 0;
  for (int r = 0; r < rounds; ++r) {
    const bool large = r % 2 == 0;
    for (int k = 0; k < VariantCount; ++k) {
      const int v = (k + r / 2) % VariantCount;  // each variant in each place in turn
      const long before = AllocCounters().Allocs;
      us[v].push_back(TimedResize(wnds[v], large ? LargeW : SmallW, large ? LargeH : SmallH));
      if (v == Anchored) allocs += AllocCounters().Allocs - before;
    }
    if (r % 16 == 15) PumpMessages();  // the paints the resizes asked for, untimed
  }
  f.Allocs = allocs;
  f.AnchoredUs = Median(us[Anchored]);
  f.UnanchoredUs = Median(us[Unanchored]);
  f.RawUs = Median(us[Raw]);
  f.ByHandUs = Median(us[ByHand]);
  f.LayoutPerControlUs = controls > 0 ? (f.AnchoredUs - f.ByHandUs) / controls : 0;
  f.PerControlUs = controls > 0 ? (f.AnchoredUs - f.UnanchoredUs) / controls : 0;
  f.RawPerControlUs = controls > 0 ? (f.RawUs - f.UnanchoredUs) / controls : 0;
  const TLayout* layout = LayoutOf(wnds[0]);
  f.Deferred = layout && layout->LastPass.Deferred && layout->LastPass.Moved == controls;
  if (!f.Deferred) Fail("layout: a resize did not move every anchored button in one batch");
  if (f.Allocs != 0) Fail("layout: the resizes allocated %ld layer blocks", f.Allocs);
  for (HWND wnd : wnds) (void)DestroyWindow(wnd);
  PumpMessages();
  return f;
}

namespace {
TFigures Table(const TLayoutFigures& f) {
  return {
      Int("controls", f.Controls),
      Int("rounds", f.Rounds),
      Num("anchored_us", f.AnchoredUs, 1).Line("every button anchored", 1),
      Num("unanchored_us", f.UnanchoredUs, 1).Line("no button anchored", 1),
      Num("by_hand_us", f.ByHandUs, 1).Line("moved by hand, own batch", 1),
      Num("raw_us", f.RawUs, 1).Line("raw: plain buttons, own batch", 1),
      Num("per_control_us", f.PerControlUs, 2).Line("per anchored button", 2),
      Num("layout_per_control_us", f.LayoutPerControlUs, 2).Line("per button, the layout's own", 2),
      Num("raw_per_control_us", f.RawPerControlUs, 2).Line("per button, raw", 2),
      Bool("deferred", f.Deferred, "yes", "NO").Line("one DeferWindowPos batch", 0),
      Int("allocs", f.Allocs).Line("layer blocks by the resizes", 0)};
}
}  // namespace

void PrintLayout(const TLayoutFigures& f) {
  printf("\nlayout: a resize with %d buttons, %d resizes each, us (median)\n", f.Controls,
         f.Rounds);
  PrintFigures(Table(f));
}

void WriteLayout(TJsonWriter& json, const TLayoutFigures& f) {
  WriteFigures(json, "layout", Table(f));
}
