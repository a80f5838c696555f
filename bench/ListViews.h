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

// A virtual list's cells: the text of row's column as UTF-8 into out (size bytes, terminated).
// The layer's list, its floor and raw C all ask the same function.
typedef void (*TCellSource)(int row, int column, char* out, int size);

// A virtual list to scroll: its rows, columns (headings, the plain lists' and the layer's list's,
// and widths), cells and size.
struct TVirtualList {
  int Rows = 0;
  int Columns = 0;
  const char* const* Headings = nullptr;
  const char* const* LayerHeadings = nullptr;
  const int* Widths = nullptr;
  TCellSource Cells = nullptr;
  int Width = 300, Height = 400;
};

struct TScrollFigures {
  int Painted = 0;  // rows painted per pass (the layer's last)
  TListViewCase Scroll;
  TListViewCase ScrollInProcess;  // its floor is raw C
};

// The list scrolled from top to bottom rounds times by the layer's list (OnGetCell), the floor and
// raw C, in turn, and again with the in-process binding: per row painted.
TScrollFigures MeasureVirtualScroll(const TVirtualList& shape, int rounds);

// rows per fill (100,000; fewer in a quick run), virtualRows (1,000,000), rounds of each variant.
TListViewFigures MeasureListViews(int rows, int virtualRows, int rounds);
void PrintListViews(const TListViewFigures& f);
void WriteListViews(TJsonWriter& json, const TListViewFigures& f);
