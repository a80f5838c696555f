// List views: adding rows to a report list view through AddRow against the same LVM_INSERTITEMW
// messages sent to it, and a virtual list view of a million rows scrolled from top to bottom
// (per row painted) against a list whose procedures make the same platform calls; each also with
// the in-process binding, against raw C.
#pragma once

class TJsonWriter;

// One measurement: microseconds per row (median over the rounds) of the layer, its floor and
// raw C, and the medians of the per-round ratios.
struct TListViewCase {
  double LayerUs = 0;
  double FloorUs = 0;
  double RawUs = 0;
  double PerFloor = 0;
  double PerRaw = 0;
};

struct TListViewFigures {
  int Rows = 0;         // rows per fill
  int VirtualRows = 0;  // rows of the virtual list
  int Painted = 0;      // rows painted per pass from top to bottom (the last pass's)
  int Rounds = 0;
  TListViewCase Add;           // AddRow, per row
  TListViewCase Scroll;        // per row painted
  TListViewCase AddInProcess;  // the same with the in-process binding: its floor is raw C
  TListViewCase ScrollInProcess;
};

// rows per fill (100,000; fewer in a quick run), virtualRows (1,000,000), rounds of each variant.
TListViewFigures MeasureListViews(int rows, int virtualRows, int rounds);
void PrintListViews(const TListViewFigures& f);
void WriteListViews(TJsonWriter& json, const TListViewFigures& f);
