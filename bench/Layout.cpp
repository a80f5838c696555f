#include "bench/Layout.h"

#include <stdio.h>

#include <vector>

#include "APIControl/StdControls.h"
#include "APIWindow/Layout.h"
#include "bench/CountingAllocator.h"
#include "bench/Json.h"
#include "bench/Support.h"

namespace {

// The two client sizes a window is resized between.
const int SmallW = 600, SmallH = 400;
const int LargeW = 640, LargeH = 440;

// A layer main window of its own class, client area SmallW x SmallH, with controls buttons in a
// grid; anchored, each takes one of three anchors in turn (stretching, moving, centred).
TSDIMainWindow* MakeWindow(const char* title, int controls, bool anchored) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, title);
  if (!w->Show()) return nullptr;
  const UINT anchors[] = {AnchorAll, AnchorRight | AnchorTop, AnchorNone};
  for (int i = 0; i < controls; ++i) {
    TAPIButton* b = CreateButton(w->Handle, 5 + (i % 10) * 55, 5 + (i / 10) * 35, 50, 30, "b",
                                 nullptr);
    if (anchored && !Anchor(b, anchors[i % 3])) Fail("layout: a button could not be anchored");
  }
  return w;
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
  TSDIMainWindow* windows[2] = {MakeWindow("BenchLayoutAnchored", controls, true),
                                MakeWindow("BenchLayoutPlain", controls, false)};
  if (!windows[0] || !windows[1]) {
    Fail("layout: the windows could not be made");
    for (TSDIMainWindow* w : windows)
      if (w) (void)DestroyWindow(w->Handle);
    PumpMessages();
    return f;
  }
  const HWND wnds[2] = {windows[0]->Handle, windows[1]->Handle};
  for (HWND wnd : wnds) (void)TimedResize(wnd, SmallW, SmallH);
  PumpMessages();
  std::vector<double> us[2];
  const long before = AllocCounters().Allocs;
  for (int r = 0; r < rounds; ++r) {
    const bool large = r % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const int v = (r / 2) % 2 ? 1 - k : k;  // each window first in every other pair of rounds
      us[v].push_back(TimedResize(wnds[v], large ? LargeW : SmallW, large ? LargeH : SmallH));
    }
    if (r % 16 == 15) PumpMessages();  // the paints the resizes asked for, untimed
  }
  f.Allocs = AllocCounters().Allocs - before;
  f.AnchoredUs = Median(us[0]);
  f.UnanchoredUs = Median(us[1]);
  f.PerControlUs = controls > 0 ? (f.AnchoredUs - f.UnanchoredUs) / controls : 0;
  const TLayout* layout = LayoutOf(wnds[0]);
  f.Deferred = layout && layout->LastPass.Deferred && layout->LastPass.Moved == controls;
  if (!f.Deferred) Fail("layout: a resize did not move every anchored button in one batch");
  if (f.Allocs != 0) Fail("layout: the resizes allocated %ld layer blocks", f.Allocs);
  for (HWND wnd : wnds) (void)DestroyWindow(wnd);
  PumpMessages();
  return f;
}

void PrintLayout(const TLayoutFigures& f) {
  printf("\nlayout: a resize with %d buttons, %d resizes each, us (median)\n", f.Controls,
         f.Rounds);
  printf("  every button anchored            %8.1f\n", f.AnchoredUs);
  printf("  no button anchored               %8.1f\n", f.UnanchoredUs);
  printf("  per anchored button              %8.2f\n", f.PerControlUs);
  printf("  one DeferWindowPos batch         %8s\n", f.Deferred ? "yes" : "NO");
  printf("  layer blocks by the resizes      %8ld\n", f.Allocs);
}

void WriteLayout(TJsonWriter& json, const TLayoutFigures& f) {
  json.Object("layout", true);
  json.Integer("controls", f.Controls);
  json.Integer("rounds", f.Rounds);
  json.Number("anchored_us", f.AnchoredUs, 1);
  json.Number("unanchored_us", f.UnanchoredUs, 1);
  json.Number("per_control_us", f.PerControlUs, 2);
  json.Bool("deferred", f.Deferred);
  json.Integer("allocs", f.Allocs);
  json.End();
}
