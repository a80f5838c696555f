/*
 * Times how a routed button click slows as routes are added. MeasureGrowth runs Measure for one
 * shape after another until a failure; a run builds its windows and buttons, samples the last
 * button's click through two probes, checks the hook count and takes the windows down again.
 * FitClicks then draws a line through the one-window cases, and Row, PerRoute and ClickFit turn
 * the results into figures that the printed table and the JSON share.
 */
#include "bench/Growth.h"

#include <stdio.h>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "bench/CountingAllocator.h"
#include "bench/Figures.h"
#include "bench/Json.h"
#include "bench/Support.h"

namespace {

// Counts the hook's calls in the case under way, for Measure to hold against what its probes sent.
long GrowthClicks = 0;
void GrowthClick(TMsgRecord&) { ++GrowthClicks; }

void Measure(TGrowthCase& c) {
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
  if (!last) {
    Fail("%d controls on %d windows: a button could not be created", c.Controls, c.Windows);
    return;
  }

  // The last control's click: the walk passes every route before it reaches its target.
  TProbe probes[2];
  probes[0] = ClickProbe(windows.back(), last->Handle);
  probes[1] = probes[0];
  probes[1].Walk = true;
  for (TProbe& p : probes) {
    (void)Deliver(p);
    Calibrate(p);
  }
  // Drops the clicks made before the rounds, which would otherwise upset the comparison with Sent.
  GrowthClicks = 0;
  for (int round = 0; round < Settings.Rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      const long before = AllocCounters().Allocs;
      // Even rounds sample the click first and odd rounds the walk, so neither probe gains from a
      // fixed place.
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
  // Read only after the windows are destroyed and the queue is pumped. The test is for any
  // difference, so freeing more than the case allocated fails too.
  const long leaked = AllocCounters().LiveBlocks - blocks;
  if (leaked != 0)
    Fail("%d controls on %d windows: %ld layer blocks left after their windows went", c.Controls,
         c.Windows, leaked);
}

// Least-squares slope and intercept of the clicks over the one-window cases.
void FitClicks(TGrowth& g) {
  // Example: 101 ns at 1 control and 110 ns at 10 give sx 11, sy 211, sxx 101 and sxy 1201. Then d
  // is 2 * 101 - 121 = 81, the slope (2402 - 2321) / 81 = 1 ns and the intercept (211 - 11) / 2 =
  // 100 ns.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const TGrowthCase& c : g.Cases) {
    if (c.Windows != 1) continue;
    n += 1;
    sx += c.Controls;
    sy += c.ClickNs;
    sxx += static_cast<double>(c.Controls) * c.Controls;
    sxy += c.Controls * c.ClickNs;
  }
  const double d = n * sxx - sx * sx;
  // With fewer than two different control counts d is 0; the slope is then 0 and the intercept the
  // plain mean.
  g.FitPerRouteNs = d != 0 ? (n * sxy - sx * sy) / d : 0;
  g.FitFixedNs = n > 0 ? (sy - g.FitPerRouteNs * sx) / n : 0;
}

}  // namespace

double TGrowth::PerRouteNs(const TGrowthCase& c) const {
  const TGrowthCase& first = Cases.front();
  // Cases must not be empty. The second test keeps the divisor from being 0. Walks of 50 ns at 1
  // control and 1040 ns at 100 give 990 / 99 = 10 ns.
  if (&c == &first || c.Controls == first.Controls) return 0;
  return (c.WalkNs - first.WalkNs) / (c.Controls - first.Controls);
}

const TGrowthCase* TGrowth::Find(int controls, int windows) const {
  for (const TGrowthCase& c : Cases)
    if (c.Controls == controls && c.Windows == windows) return &c;
  return nullptr;
}

long TGrowth::Allocs() const {
  long n = 0;
  for (const TGrowthCase& c : Cases) n += c.Allocs;
  return n;
}

TGrowth MeasureGrowth() {
  TGrowth g;
  // The 1-on-1 shape must stay first, since PerRouteNs measures from it. The counts divide evenly
  // by their windows, so Measure's integer division drops no button: 1000 / 100 is 10 per window.
  const int shapes[][2] = {{1, 1}, {10, 1}, {100, 1}, {1000, 1}, {1000, 100}};
  for (const auto& shape : shapes) {
    g.Cases.push_back({shape[0], shape[1], 0, 0, 0});
    if (!Failed) Measure(g.Cases.back());
  }
  FitClicks(g);
  return g;
}

namespace {
// A case's row, with its figure of the per-route costs (none for the first case).
TFigures Row(const TGrowthCase& c, const TFigure* route) {
  return {Str("", "").Column("growth: routed WM_COMMAND click", -32, 0, ""),
          Int("controls", c.Controls).Column("controls", 8),
          Int("windows", c.Windows).Column("windows", 8),
          Num("click_ns", c.ClickNs, 1).Column("click ns", 12),
          Num("walk_ns", c.WalkNs, 1).Column("walk ns", 12),
          Int("allocs", c.Allocs),
          route ? Num("", route->Value, 2).Column("per route ns", 14, 1)
                : Str("", "-").Column("per route ns", 14)};
}

// Keyed by case: at_10, ..., at_1000_over_100_windows.
TFigures PerRoute(const TGrowth& g) {
  TFigures figures;
  for (const TGrowthCase& c : g.Cases) {
    if (&c == &g.Cases.front()) continue;
    char key[64];
    if (c.Windows == 1)
      snprintf(key, sizeof(key), "at_%d", c.Controls);
    else
      snprintf(key, sizeof(key), "at_%d_over_%d_windows", c.Controls, c.Windows);
    figures.push_back(Num(key, g.PerRouteNs(c), 2));
  }
  return figures;
}

TFigures ClickFit(const TGrowth& g) {
  return {
      Num("per_route_ns", g.FitPerRouteNs, 2)
          .Show(FirstColumn() + "clicks on one window: ", 0, 1, " ns per route (least squares), "),
      Num("fixed_ns", g.FitFixedNs, 1).Show("", 0, 0, " ns fixed")};
}
}  // namespace

void PrintGrowth(const TGrowth& g) {
  const TFigures routes = PerRoute(g);
  printf("\n");
  PrintHeadings(Row(TGrowthCase{}, nullptr));
  // PerRoute leaves out the first case, so case i has its figure at i - 1 and the first row shows
  // a dash.
  for (size_t i = 0; i < g.Cases.size(); ++i)
    PrintRow(Row(g.Cases[i], i ? &routes[i - 1] : nullptr));
  PrintRow(ClickFit(g));
  printf(
      "%swalk = the registry's delivery alone, in-process; per route = (walk(n) - walk(1)) / "
      "(n - 1)\n",
      FirstColumn().c_str());
}

void WriteGrowth(TJsonWriter& json, const TGrowth& g) {
  json.Object("growth");
  json.Array("cases");
  for (const TGrowthCase& c : g.Cases) WriteFigures(json, nullptr, Row(c, nullptr));
  json.End();
  WriteFigures(json, "per_route_ns", PerRoute(g));
  WriteFigures(json, "click_fit", ClickFit(g));
  json.End();
}

void WriteGrowthData(const char* path, const TGrowth& g) {
  FILE* data = fopen(path, "w");
  if (!data) {
    Fail("cannot write %s", path);
    return;
  }
  fprintf(data, "# controls windows click_us walk_us\n");
  // The chart takes microseconds: 2500 ns is written as 2.500.
  for (const TGrowthCase& c : g.Cases)
    fprintf(data, "%d %d %.3f %.3f\n", c.Controls, c.Windows, c.ClickNs / 1000, c.WalkNs / 1000);
  fclose(data);
}
