// Growth: the last button's routed click with more and more routes on one window, and spread
// over many windows; through DispatcherProc and as the registry's walk alone.
#pragma once
#include <vector>

class TJsonWriter;

struct TGrowthCase {
  int Controls;
  int Windows;
  double ClickNs;  // a routed click through DispatcherProc, sent to the parent
  double WalkNs;   // the registry's delivery alone, called in-process
  long Allocs;     // layer blocks allocated during the timed deliveries
};

struct TGrowth {
  std::vector<TGrowthCase> Cases;  // the first one: 1 control on 1 window
  double FitPerRouteNs = 0;        // least squares over the one-window clicks
  double FitFixedNs = 0;

  // The walk's cost per route between the first case and the one given: (walk(n) - walk(1)) /
  // (n - 1); 0 for the first case or when the case was not measured.
  double PerRouteNs(const TGrowthCase& c) const;
  const TGrowthCase* Find(int controls, int windows) const;
  long Allocs() const;
};

// 1, 10, 100 and 1000 buttons on one window, then 1000 over 100 windows; the cases after a
// failure stay unmeasured (zero). Fails when a click does not reach its hook exactly once or a
// layer block is left after the case's windows went.
TGrowth MeasureGrowth();
void PrintGrowth(const TGrowth& growth);
void WriteGrowth(TJsonWriter& json, const TGrowth& growth);
// The cases as columns for the chart (bench/growth.gp): controls, windows, click us, walk us.
void WriteGrowthData(const char* path, const TGrowth& growth);
