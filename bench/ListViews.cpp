#include "bench/ListViews.h"

#include <stdio.h>

#include <vector>

#include "CommonControls/ListView.h"
#include "Unicode/Utf8.h"
#include "bench/Figures.h"
#include "bench/Support.h"

namespace {

const char ObjectProp[] = "OBJECT";  // the names the layer reads
const char PrevProcProp[] = "WNDPROC";
const int Positions = 100;  // places from the top to the bottom of the virtual list, each painted
const int AtTheEnd = 0x7FFFFFFF;
const int CellBytes = 1024;  // the layer's buffer for a cell's text

enum { Layer, Floor, Raw, VariantCount };

// "Row 1234", one per row, made before the timing.
std::vector<std::vector<char>> RowTexts(int count) {
  std::vector<std::vector<char>> texts(static_cast<size_t>(count), std::vector<char>(24));
  for (int i = 0; i < count; ++i)
    (void)snprintf(texts[static_cast<size_t>(i)].data(), 24, "Row %d", i);
  return texts;
}

HWND MakeParent(const char* cls) {
  return CreateWindowExA(0, cls, cls, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 360, 480, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND MakePlainList(HWND parent, DWORD style, int width = 300, int height = 400) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_SINGLESEL | style,
                         10, 10, width, height, parent, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

void AddPlainColumn(HWND list, const char* heading = "Name", int width = 200, int index = 0) {
  const TWideText wide(heading);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.cx = width;
  column.pszText = wide.Data;
  (void)SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
}

// ---- Adding rows -----------------------------------------------------------------------------

// Fills one list with every text and answers the microseconds per row; emptied first and its
// drawing switched off, untimed, as a program does before it adds many rows.
double Fill(int variant, TAPIListView* layer, HWND raw,
            const std::vector<std::vector<char>>& texts) {
  const HWND wnd = variant == Raw ? raw : layer->Handle;
  (void)SendMessageW(wnd, LVM_DELETEALLITEMS, 0, 0);
  (void)SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  const LONGLONG start = Now();
  for (const std::vector<char>& t : texts) {
    if (variant == Layer) {
      (void)layer->AddRow(t.data());
    } else {
      // AddRow's platform call: its text converted, one LVM_INSERTITEMW.
      const TWideText wide(t.data());
      LVITEMW item = {};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = AtTheEnd;
      item.pszText = wide.Data;
      (void)SendMessageW(wnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  const double us = NsSince(start) / 1000 / static_cast<double>(texts.size());
  (void)SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
  if (SendMessageW(wnd, LVM_GETITEMCOUNT, 0, 0) != static_cast<LRESULT>(texts.size()))
    Fail("list views: a fill of %d rows did not end with that many",
         static_cast<int>(texts.size()));
  return us;
}

// ---- Scrolling a virtual list ----------------------------------------------------------------

int Painted = 0;              // rows whose first cell was given, in the pass being timed
TCellSource Cells = nullptr;  // the cells of the lists being scrolled

void LayerCell(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  if (cell->Column == 0) ++Painted;
  Cells(cell->Row, cell->Column, cell->Text, cell->Size);
}

// The cell of a floor or raw list: the same text, converted into the control's buffer.
void GiveCell(const NMLVDISPINFOW& info, bool raw) {
  LVITEMW& item = const_cast<LVITEMW&>(info.item);
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  if (item.iSubItem == 0) ++Painted;
  char text[CellBytes];
  Cells(item.iItem, item.iSubItem, text, static_cast<int>(sizeof text));
  if (raw)
    (void)MultiByteToWideChar(CP_UTF8, 0, text, -1, item.pszText, item.cchTextMax);
  else
    (void)Utf8ToWide(text, item.pszText, item.cchTextMax);
}

// The list views' own cells: "Line 1234".
void LineCell(int row, int, char* out, int size) {
  (void)snprintf(out, static_cast<size_t>(size), "Line %d", row + 1);
}

bool IsDispInfo(LPARAM lParam) {
  return reinterpret_cast<const NMHDR*>(lParam)->code == LVN_GETDISPINFOW;
}

// Floor: the parent reads the property of the window a WM_NOTIFY names, as the layer's router
// does, and answers the cell; the list's procedure reads its previous procedure and its object,
// as SelfSubClassProc does.
LRESULT CALLBACK FloorParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFYFORMAT) return NFR_UNICODE;
  if (msg == WM_NOTIFY && lParam) {
    (void)GetPropA(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom, ObjectProp);
    if (IsDispInfo(lParam)) GiveCell(*reinterpret_cast<const NMLVDISPINFOW*>(lParam), false);
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

LRESULT CALLBACK FloorListProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC prev = reinterpret_cast<WNDPROC>(GetPropA(wnd, PrevProcProp));
  const LRESULT r = CallWindowProcA(prev, wnd, msg, wParam, lParam);
  (void)GetPropA(wnd, ObjectProp);
  return r;
}

// Raw: what one writes by hand.
LRESULT CALLBACK RawParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFYFORMAT) return NFR_UNICODE;
  if (msg == WM_NOTIFY && lParam) {
    if (IsDispInfo(lParam)) GiveCell(*reinterpret_cast<const NMLVDISPINFOW*>(lParam), true);
    return 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

// One pass from the top to the bottom: Positions places, each scrolled into view and painted.
// Answers the microseconds per row painted; Painted holds the rows.
double ScrollPass(HWND list, int rows) {
  (void)SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  (void)UpdateWindow(list);
  Painted = 0;
  const LONGLONG start = Now();
  for (int i = 1; i <= Positions; ++i) {
    const int row = static_cast<int>(static_cast<long long>(rows - 1) * i / Positions);
    (void)SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    (void)UpdateWindow(list);
  }
  const double ns = NsSince(start);
  if (Painted == 0 || SendMessageW(list, LVM_GETTOPINDEX, 0, 0) == 0) {
    Fail("list views: the virtual list did not scroll or paint");
    return 0;
  }
  return ns / 1000 / Painted;
}

// The three virtual lists of a scroll on their parents: the layer's (OnGetCell), a plain list
// whose procedure makes the layer's platform calls (floor) and a plain one on a raw parent.
struct TVirtualLists {
  TAPIListView* Layer = nullptr;
  HWND FloorList = nullptr, RawList = nullptr;

  bool Make(const HWND (&parents)[VariantCount], const TVirtualList& shape) {
    static int dummy;  // what the floor's "OBJECT" property points at
    Cells = shape.Cells;
    Layer = CreateListView(parents[::Layer], 10, 10, shape.Width, shape.Height, ListVirtual);
    Layer->OnGetCell = LayerCell;
    FloorList = MakePlainList(parents[Floor], LVS_OWNERDATA, shape.Width, shape.Height);
    RawList = MakePlainList(parents[Raw], LVS_OWNERDATA, shape.Width, shape.Height);
    if (!Layer->HasWindow() || !FloorList || !RawList) return false;
    for (int c = 0; c < shape.Columns; ++c) {
      (void)Layer->AddColumn(shape.LayerHeadings[c], shape.Widths[c]);
      AddPlainColumn(FloorList, shape.Headings[c], shape.Widths[c], c);
      AddPlainColumn(RawList, shape.Headings[c], shape.Widths[c], c);
    }
    (void)SetPropA(FloorList, ObjectProp, &dummy);
    (void)SetPropA(FloorList, PrevProcProp,
                   reinterpret_cast<HANDLE>(SetWindowLongPtrA(
                       FloorList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FloorListProc))));
    (void)Layer->SetVirtualCount(shape.Rows);
    for (HWND w : {FloorList, RawList})
      (void)SendMessageW(w, LVM_SETITEMCOUNT, static_cast<WPARAM>(shape.Rows), 0);
    return true;
  }

  // The list a variant scrolls; with the in-process binding the floor is raw C.
  HWND List(int variant, bool inProcess) const {
    return variant == ::Layer               ? Layer->Handle
           : variant == Floor && !inProcess ? FloorList
                                            : RawList;
  }
};

// Medians and per-round ratios of three variants' samples (us per row).
TListViewCase Summary(const std::vector<double> (&us)[VariantCount],
                      const std::vector<double>& perFloor, const std::vector<double>& perRaw) {
  return {Median(us[Layer]), Median(us[Floor]), Median(us[Raw]), Median(perFloor), Median(perRaw)};
}

struct TMeasure {
  int Rows = 0, VirtualRows = 0, Rounds = 0;
  bool InProcess = false;  // the floor is raw C then: the layer reads its properties in-process
  TListViewCase Add, Scroll;
  int Painted = 0;
};

// The parents of a measurement's lists, one class a variant (another set with the in-process
// binding).
void MakeParents(const char* name, bool inProcess, HWND (&parents)[VariantCount]) {
  static const WNDPROC procs[VariantCount] = {DefWindowProcA, FloorParentProc, RawParentProc};
  static const char* const kinds[VariantCount] = {"Layer", "Floor", "Raw"};
  for (int v = 0; v < VariantCount; ++v) {
    char cls[64];
    (void)snprintf(cls, sizeof cls, "Bench%s%s%s", name, kinds[v], inProcess ? "IP" : "");
    RegisterPlainClass(cls, procs[v]);
    parents[v] = MakeParent(cls);
  }
}

bool AllMade(const HWND (&parents)[VariantCount]) {
  for (HWND w : parents)
    if (!w) return false;
  return true;
}

void DestroyParents(const HWND (&parents)[VariantCount]) {
  for (HWND w : parents)
    if (w) (void)DestroyWindow(w);
  PumpMessages();
}

const char* const LineHeadings[] = {"Name"};
const char* const LineLayerHeadings[] = {"Line"};
const int LineWidths[] = {200};

void MeasureOnThisThread(TMeasure& m) {
  HWND parents[VariantCount];
  MakeParents("List", m.InProcess, parents);
  // Adding rows: the layer's list, the same messages to it, a plain list on a plain parent.
  TAPIListView* rows = CreateListView(parents[Layer], 10, 10, 300, 400, 0);
  (void)rows->AddColumn("Name", 200);
  const HWND rawRows = MakePlainList(parents[Raw], 0);
  AddPlainColumn(rawRows);
  // The virtual lists: the layer's, a floor list and a raw one.
  const TVirtualList shape = {m.VirtualRows,     1,          LineHeadings,
                              LineLayerHeadings, LineWidths, LineCell};
  TVirtualLists lines;
  if (!AllMade(parents) || !rows->HasWindow() || !rawRows || !lines.Make(parents, shape)) {
    Fail("list views: the windows could not be made");
    DestroyParents(parents);
    return;
  }
  (void)ShowWindow(rows->Handle, SW_HIDE);  // the virtual lists are the ones painted
  (void)ShowWindow(rawRows, SW_HIDE);

  const std::vector<std::vector<char>> texts = RowTexts(m.Rows);
  std::vector<double> add[VariantCount], scroll[VariantCount];
  std::vector<double> addFloor, addRaw, scrollFloor, scrollRaw;
  for (int r = 0; r < m.Rounds; ++r) {
    double a[VariantCount] = {}, s[VariantCount] = {};
    for (int k = 0; k < VariantCount; ++k) {
      const int v = Orders[r % 6][k];
      // With the in-process binding the floor is raw C: the floor's fill goes to the raw list.
      a[v] = Fill(m.InProcess && v == Floor ? Raw : v, rows, rawRows, texts);
      s[v] = ScrollPass(lines.List(v, m.InProcess), m.VirtualRows);
      if (v == Layer) m.Painted = Painted;
      add[v].push_back(a[v]);
      scroll[v].push_back(s[v]);
    }
    addFloor.push_back(Ratio(a[Layer], a[Floor]));
    addRaw.push_back(Ratio(a[Layer], a[Raw]));
    scrollFloor.push_back(Ratio(s[Layer], s[Floor]));
    scrollRaw.push_back(Ratio(s[Layer], s[Raw]));
  }
  m.Add = Summary(add, addFloor, addRaw);
  m.Scroll = Summary(scroll, scrollFloor, scrollRaw);
  DestroyParents(parents);
}

void InProcessWork(void* measure) { MeasureOnThisThread(*static_cast<TMeasure*>(measure)); }

// A scroll alone, of a list of the caller's.
struct TScrollMeasure {
  const TVirtualList* Shape = nullptr;
  int Rounds = 0;
  bool InProcess = false;
  TListViewCase Scroll;
  int Painted = 0;
};

void ScrollOnThisThread(TScrollMeasure& m) {
  HWND parents[VariantCount];
  MakeParents("Scroll", m.InProcess, parents);
  for (HWND w : parents)
    if (w) (void)MoveWindow(w, 30, 30, m.Shape->Width + 60, m.Shape->Height + 80, TRUE);
  TVirtualLists lists;
  if (!AllMade(parents) || !lists.Make(parents, *m.Shape)) {
    Fail("virtual scroll: the windows could not be made");
    DestroyParents(parents);
    return;
  }
  std::vector<double> scroll[VariantCount], perFloor, perRaw;
  for (int r = 0; r < m.Rounds; ++r) {
    double s[VariantCount] = {};
    for (int k = 0; k < VariantCount; ++k) {
      const int v = Orders[r % 6][k];
      s[v] = ScrollPass(lists.List(v, m.InProcess), m.Shape->Rows);
      if (v == Layer) m.Painted = Painted;
      scroll[v].push_back(s[v]);
    }
    perFloor.push_back(Ratio(s[Layer], s[Floor]));
    perRaw.push_back(Ratio(s[Layer], s[Raw]));
  }
  m.Scroll = Summary(scroll, perFloor, perRaw);
  DestroyParents(parents);
}

void InProcessScroll(void* measure) { ScrollOnThisThread(*static_cast<TScrollMeasure*>(measure)); }

}  // namespace

TListViewFigures MeasureListViews(int rows, int virtualRows, int rounds) {
  TListViewFigures f;
  f.Rows = rows;
  f.VirtualRows = virtualRows;
  f.Rounds = rounds;
  TMeasure plain;
  plain.Rows = rows;
  plain.VirtualRows = virtualRows;
  plain.Rounds = rounds;
  MeasureOnThisThread(plain);
  f.Add = plain.Add;
  f.Scroll = plain.Scroll;
  f.Painted = plain.Painted;
  // On the thread with the in-process binding (one per process), as the dispatch paths'.
  TMeasure fast;
  fast.Rows = rows;
  fast.VirtualRows = virtualRows;
  fast.Rounds = rounds;
  fast.InProcess = true;
  if (!RunInProcess(InProcessWork, &fast)) {
    Fail("list views: the in-process binding could not be chosen");
    return f;
  }
  f.AddInProcess = fast.Add;
  f.ScrollInProcess = fast.Scroll;
  return f;
}

TScrollFigures MeasureVirtualScroll(const TVirtualList& shape, int rounds) {
  TScrollFigures f;
  TScrollMeasure plain;
  plain.Shape = &shape;
  plain.Rounds = rounds;
  ScrollOnThisThread(plain);
  f.Scroll = plain.Scroll;
  f.Painted = plain.Painted;
  TScrollMeasure fast = plain;
  fast.InProcess = true;
  if (!RunInProcess(InProcessScroll, &fast)) {
    Fail("virtual scroll: the in-process binding could not be chosen");
    return f;
  }
  f.ScrollInProcess = fast.Scroll;
  return f;
}

namespace {
TFigures Table(const TListViewFigures& f) {
  return {
      Int("rows", f.Rows),
      Int("virtual_rows", f.VirtualRows),
      Int("painted_per_pass", f.Painted),
      Int("rounds", f.Rounds),
      Num("add_layer_us", f.Add.LayerUs, 3).Line("AddRow on a layer list view", 2),
      Num("add_floor_us", f.Add.FloorUs, 3).Line("LVM_INSERTITEMW, same list view", 2),
      Num("add_raw_us", f.Add.RawUs, 3).Line("LVM_INSERTITEMW, plain list view", 2),
      Num("add_per_floor", f.Add.PerFloor, 3).Line("AddRow / floor", 3),
      Num("scroll_layer_us", f.Scroll.LayerUs, 3).Line("virtual, per row painted: layer", 2),
      Num("scroll_floor_us", f.Scroll.FloorUs, 3).Line("the same platform calls (floor)", 2),
      Num("scroll_raw_us", f.Scroll.RawUs, 3).Line("raw C", 2),
      Num("scroll_per_floor", f.Scroll.PerFloor, 3).Line("virtual scroll / floor", 3),
      Num("add_in_process_layer_us", f.AddInProcess.LayerUs, 3).Line("in process: AddRow", 2),
      Num("add_in_process_raw_us", f.AddInProcess.RawUs, 3).Line("in process: raw C", 2),
      Num("add_in_process_per_raw", f.AddInProcess.PerRaw, 3).Line("in process: AddRow / raw", 3),
      Num("scroll_in_process_layer_us", f.ScrollInProcess.LayerUs, 3)
          .Line("in process: virtual scroll", 2),
      Num("scroll_in_process_raw_us", f.ScrollInProcess.RawUs, 3).Line("in process: raw C", 2),
      Num("scroll_in_process_per_raw", f.ScrollInProcess.PerRaw, 3)
          .Line("in process: virtual scroll / raw", 3)};
}
}  // namespace

void PrintListViews(const TListViewFigures& f) {
  printf(
      "\nlist views: %d rows per fill, a virtual list of %d rows (%d painted per pass), %d "
      "rounds, us per row (median)\n",
      f.Rows, f.VirtualRows, f.Painted, f.Rounds);
  PrintFigures(Table(f));
}

void WriteListViews(TJsonWriter& json, const TListViewFigures& f) {
  WriteFigures(json, "list_views", Table(f));
}
