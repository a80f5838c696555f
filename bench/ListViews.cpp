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

HWND MakePlainList(HWND parent, DWORD style) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_SINGLESEL | style,
                         10, 10, 300, 400, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void AddPlainColumn(HWND list) {
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.cx = 200;
  column.pszText = const_cast<wchar_t*>(L"Name");
  (void)SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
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

int Painted = 0;  // rows whose first cell was given, in the pass being timed

void LayerCell(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  if (cell->Column == 0) ++Painted;
  (void)snprintf(cell->Text, static_cast<size_t>(cell->Size), "Line %d", cell->Row + 1);
}

// The cell of a floor or raw list: the same text, converted into the control's buffer.
void GiveCell(const NMLVDISPINFOW& info, bool raw) {
  LVITEMW& item = const_cast<LVITEMW&>(info.item);
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  if (item.iSubItem == 0) ++Painted;
  char text[64];
  (void)snprintf(text, sizeof text, "Line %d", item.iItem + 1);
  if (raw)
    (void)MultiByteToWideChar(CP_UTF8, 0, text, -1, item.pszText, item.cchTextMax);
  else
    (void)Utf8ToWide(text, item.pszText, item.cchTextMax);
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

void MeasureOnThisThread(TMeasure& m) {
  static int dummy;  // what the floor's "OBJECT" properties point at
  const char* layerClass = m.InProcess ? "BenchListLayerIP" : "BenchListLayer";
  RegisterPlainClass(layerClass, DefWindowProcA);
  RegisterPlainClass(m.InProcess ? "BenchListFloorIP" : "BenchListFloor", FloorParentProc);
  RegisterPlainClass(m.InProcess ? "BenchListRawIP" : "BenchListRaw", RawParentProc);
  const HWND layerParent = MakeParent(layerClass);
  const HWND floorParent = MakeParent(m.InProcess ? "BenchListFloorIP" : "BenchListFloor");
  const HWND rawParent = MakeParent(m.InProcess ? "BenchListRawIP" : "BenchListRaw");

  // Adding rows: the layer's list, the same messages to it, a plain list on a plain parent.
  TAPIListView* rows = CreateListView(layerParent, 10, 10, 300, 400, 0);
  (void)rows->AddColumn("Name", 200);
  const HWND rawRows = MakePlainList(rawParent, 0);
  AddPlainColumn(rawRows);
  // The virtual lists: the layer's, a floor list and a raw one.
  TAPIListView* lines = CreateListView(layerParent, 10, 10, 300, 400, ListVirtual);
  lines->OnGetCell = LayerCell;
  (void)lines->AddColumn("Line", 200);
  const HWND floorLines = MakePlainList(floorParent, LVS_OWNERDATA);
  AddPlainColumn(floorLines);
  (void)SetPropA(floorLines, ObjectProp, &dummy);
  (void)SetPropA(floorLines, PrevProcProp,
                 reinterpret_cast<HANDLE>(SetWindowLongPtrA(
                     floorLines, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FloorListProc))));
  const HWND rawLines = MakePlainList(rawParent, LVS_OWNERDATA);
  AddPlainColumn(rawLines);
  if (!layerParent || !floorParent || !rawParent || !rows->HasWindow() || !rawRows ||
      !lines->HasWindow() || !floorLines || !rawLines) {
    Fail("list views: the windows could not be made");
    for (HWND w : {layerParent, floorParent, rawParent})
      if (w) (void)DestroyWindow(w);
    return;
  }
  (void)ShowWindow(rows->Handle, SW_HIDE);  // the virtual lists are the ones painted
  (void)ShowWindow(rawRows, SW_HIDE);
  (void)lines->SetVirtualCount(m.VirtualRows);
  for (HWND w : {floorLines, rawLines})
    (void)SendMessageW(w, LVM_SETITEMCOUNT, static_cast<WPARAM>(m.VirtualRows), 0);

  const std::vector<std::vector<char>> texts = RowTexts(m.Rows);
  std::vector<double> add[VariantCount], scroll[VariantCount];
  std::vector<double> addFloor, addRaw, scrollFloor, scrollRaw;
  const HWND scrollLists[VariantCount] = {lines->Handle, m.InProcess ? rawLines : floorLines,
                                          rawLines};
  for (int r = 0; r < m.Rounds; ++r) {
    double a[VariantCount] = {}, s[VariantCount] = {};
    for (int k = 0; k < VariantCount; ++k) {
      const int v = Orders[r % 6][k];
      // With the in-process binding the floor is raw C: the floor's fill goes to the raw list.
      a[v] = Fill(m.InProcess && v == Floor ? Raw : v, rows, rawRows, texts);
      s[v] = ScrollPass(scrollLists[v], m.VirtualRows);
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
  for (HWND w : {layerParent, floorParent, rawParent}) (void)DestroyWindow(w);
  PumpMessages();
}

void InProcessWork(void* measure) { MeasureOnThisThread(*static_cast<TMeasure*>(measure)); }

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
