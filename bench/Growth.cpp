#include "bench/Growth.h"

#include <stdio.h>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "bench/CountingAllocator.h"
#include "bench/Json.h"
#include "bench/Support.h"

namespace {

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

// Least-squares slope and intercept of the clicks over the one-window cases.
void FitClicks(TGrowth& g) {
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
  g.FitPerRouteNs = d != 0 ? (n * sxy - sx * sy) / d : 0;
  g.FitFixedNs = n > 0 ? (sy - g.FitPerRouteNs * sx) / n : 0;
}

}  // namespace

double TGrowth::PerRouteNs(const TGrowthCase& c) const {
  const TGrowthCase& first = Cases.front();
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
  const int shapes[][2] = {{1, 1}, {10, 1}, {100, 1}, {1000, 1}, {1000, 100}};
  for (const auto& shape : shapes) {
    g.Cases.push_back({shape[0], shape[1], 0, 0, 0});
    if (!Failed) Measure(g.Cases.back());
  }
  FitClicks(g);
  return g;
}

void PrintGrowth(const TGrowth& g) {
  printf("\n%-32s %8s %8s %12s %12s %14s\n", "growth: routed WM_COMMAND click", "controls",
         "windows", "click ns", "walk ns", "per route ns");
  for (const TGrowthCase& c : g.Cases) {
    char perRoute[32] = "-";
    if (&c != &g.Cases.front()) snprintf(perRoute, sizeof(perRoute), "%.1f", g.PerRouteNs(c));
    printf("%-32s %8d %8d %12.0f %12.0f %14s\n", "", c.Controls, c.Windows, c.ClickNs, c.WalkNs,
           perRoute);
  }
  printf("%-32s clicks on one window: %.1f ns per route (least squares), %.0f ns fixed\n", "",
         g.FitPerRouteNs, g.FitFixedNs);
  printf(
      "%-32s walk = the registry's delivery alone, in-process; per route = (walk(n) - "
      "walk(1)) / (n - 1)\n",
      "");
}

void WriteGrowth(TJsonWriter& json, const TGrowth& g) {
  json.Object("growth");
  json.Array("cases");
  for (const TGrowthCase& c : g.Cases) {
    json.Object(nullptr, true);
    json.Integer("controls", c.Controls);
    json.Integer("windows", c.Windows);
    json.Number("click_ns", c.ClickNs, 1);
    json.Number("walk_ns", c.WalkNs, 1);
    json.Integer("allocs", c.Allocs);
    json.End();
  }
  json.End();
  // Keyed by case: at_10, ..., at_1000_over_100_windows.
  json.Object("per_route_ns", true);
  for (const TGrowthCase& c : g.Cases) {
    if (&c == &g.Cases.front()) continue;
    char key[64];
    if (c.Windows == 1)
      snprintf(key, sizeof(key), "at_%d", c.Controls);
    else
      snprintf(key, sizeof(key), "at_%d_over_%d_windows", c.Controls, c.Windows);
    json.Number(key, g.PerRouteNs(c), 2);
  }
  json.End();
  json.Object("click_fit", true);
  json.Number("per_route_ns", g.FitPerRouteNs, 2);
  json.Number("fixed_ns", g.FitFixedNs, 1);
  json.End();
  json.End();
}

void WriteGrowthData(const char* path, const TGrowth& g) {
  FILE* data = fopen(path, "w");
  if (!data) {
    Fail("cannot write %s", path);
    return;
  }
  fprintf(data, "# controls windows click_us walk_us\n");
  for (const TGrowthCase& c : g.Cases)
    fprintf(data, "%d %d %.3f %.3f\n", c.Controls, c.Windows, c.ClickNs / 1000, c.WalkNs / 1000);
  fclose(data);
}
