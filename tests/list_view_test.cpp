// The list view on real comctl32 windows: its calls live and without a window, UTF-8 cells cut
// at a character, row data, single and multiple selection, the hooks by keys and clicks with the
// row in the record, sorting by a program's order with the header's arrow, and the virtual mode
// (cells from OnGetCell, the cache hint, type-ahead) under good and bad notifications.
#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

// TEST_F takes its first argument both as the fixture class and as the suite name, so this alias
// runs every test here on ControlTest under the name ListView.
typedef ControlTest ListView;

// Not null, so a list asked to live on it is tested with a bad parent handle rather than with
// none. The first test expects such a list to exist as an object and to answer each call with its
// failure value.
HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

// Joins the byte count returned and the text, so one comparison checks both: "1:c" is one byte,
// "0:" an empty or refused cell. The '#' filling makes bytes the call left unwritten show up in
// the result. The text is read up to its terminator, so size must be at least 1.
std::string Cell(const TAPIListView& list, int row, int column, int size = 64) {
  std::vector<char> text(static_cast<size_t>(size) + 1, '#');
  const int n = list.GetCellText(row, column, text.data(), size);
  return std::to_string(n) + ":" + text.data();
}

// Gives the count and then the rows, as in "2 0 1" for rows 0 and 1. The loop stops at 8 as well
// as at n, so a count larger than the array does not read past it.
std::string Selected(const TAPIListView& list) {
  int rows[8] = {};
  const int n = list.GetSelectedRows(rows, 8);
  std::string s = std::to_string(n);
  for (int i = 0; i < n && i < 8; ++i) s += " " + std::to_string(rows[i]);
  return s;
}

// A list with two columns and the rows "b", "a", "c" (data 20, 10, 30).
TAPIListView* ThreeRows(HWND parent, DWORD options = 0) {
  TAPIListView* list = CreateListView(parent, 10, 10, 300, 200, options);
  (void)list->AddColumn("Name", 100);
  (void)list->AddColumn("Size", 80, AlignRight);
  const char* const names[] = {"b", "a", "c"};
  for (int i = 0; i < 3; ++i) {
    // The index that AddRow answers addresses the second cell, whose text is the index times 7:
    // "0", "7" and "14". The data 20, 10, 30 follow the names' alphabetical order, which the sort
    // tests build on.
    const int row = list->AddRow(names[i], (i == 0 ? 20 : i == 1 ? 10 : 30));
    (void)list->SetCellText(row, 1, std::to_string(row * 7).c_str());
  }
  return list;
}

// Runs one script of calls on both lists and gathers every answer in a single string, compared at
// the end. A new call in the script therefore needs its answer added at the same place in both
// expected strings.
TEST_F(ListView, OperationsActOnALiveListAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIListView* lists[] = {CreateListView(p, 10, 10, 300, 200, ListMultiSelect),
                           CreateListView(NotAWindow(), 10, 10, 300, 200, ListMultiSelect)};
  // Read each string beside the calls below. For the live list "cols 0 1 2 100 80 0" is two
  // columns added at 0 and 1, a count of 2, the widths 100 and 80, and 0 for a column that does
  // not exist. Without a window, calls that answer an index give -1, and the others give 0.
  const char* const expected[] = {
      "cols 0 1 2 100 80 0 1 60 0 2 1 0 2 rows 0 1 0 3 1 2 0 -1 cells 1 1:c 1:b 0: 0 0 data 1 20 0 "
      "0 "
      "sel -1 1 1 1 2 0 1 1 1 0 0 0 0 0 clear 1 0 -1",
      "cols -1 -1 0 0 0 0 0 0 0 -1 0 0 0 rows -1 -1 -1 0 0 0 0 -1 cells 0 0: 0: 0: 0 0 data 0 0 0 "
      "0 "
      "sel -1 0 -1 0 0 0 0 0 0 0 0 clear 0 0 -1"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPIListView& l = *lists[i];
    // Each call in a statement of its own, so they run in order.
    std::string s = "cols";
    // Takes a long long so that indexes, widths, row data and booleans all go in as numbers; true
    // is written as 1 and false as 0.
    const auto n = [&s](long long v) { s += " " + std::to_string(v); };
    n(l.AddColumn("Name", 100));
    n(l.AddColumn("Size", 80, AlignRight));
    n(l.GetColumnCount());
    n(l.GetColumnWidth(0));
    n(l.GetColumnWidth(1));
    n(l.GetColumnWidth(2));
    n(l.SetColumnWidth(1, 60));
    n(l.GetColumnWidth(1));
    n(l.SetColumnWidth(5, 60));
    n(l.AddColumn("Extra", 40));
    n(l.DeleteColumn(2));
    n(l.DeleteColumn(5));
    n(l.GetColumnCount());
    s += " rows";
    n(l.AddRow("a", 10));
    n(l.AddRow("c", 30));
    n(l.InsertRow(0, "b", 20));  // before "a"
    n(l.GetRowCount());
    // The rows are now "b", "a", "c". With "a" gone, "c" moves up to index 1, so the later
    // DeleteRow(2) is one past the end and is refused.
    n(l.DeleteRow(1));  // "a"
    n(l.GetRowCount());
    n(l.DeleteRow(2));
    // A negative place is refused with -1; it does not mean the end of the list.
    n(l.InsertRow(-1, "x"));
    s += " cells";
    n(l.SetCellText(1, 1, "7"));
    s += " " + Cell(l, 1, 0);
    s += " " + Cell(l, 0, 0);
    s += " " + Cell(l, 0, 2);
    n(l.SetCellText(0, 2, "no such column"));
    n(l.SetCellText(5, 0, "no such row"));
    s += " data";
    n(l.SetRowData(0, 20));
    n(l.GetRowData(0));
    n(l.GetRowData(9));
    n(l.SetRowData(9, 1));
    s += " sel";
    n(l.GetSelectedRow());
    n(l.SetSelectedRow(1));
    n(l.GetSelectedRow());
    // With ListMultiSelect this adds row 0 to the selected row 1, hence "2 0 1" next; taking row 1
    // out again leaves "1 0".
    n(l.SelectRow(0, true));
    s += " " + Selected(l);
    n(l.SelectRow(1, false));
    s += " " + Selected(l);
    // Rows 7, -2 and 9 are outside the two rows left, so each of these three calls must answer 0.
    n(l.SetSelectedRow(7));
    n(l.SelectRow(-2, true));
    n(l.ShowRow(9));
    n(l.IsVirtual());
    s += " clear";
    n(l.ClearRows());
    n(l.GetRowCount());
    n(l.GetSelectedRow());
    EXPECT_EQ(s, expected[i]);
  }
  // This list has no window whose destruction could free it, so the test deletes it. The live one
  // goes with its parent, as the tests that destroy p rely on.
  delete lists[1];
}

TEST_F(ListView, TheOptionsAreTheStylesTheyName) {
  HWND p = Parent();
  const struct {
    const char* Case;
    DWORD Options;
    DWORD Styles;    // of LVS_SINGLESEL | LVS_OWNERDATA | LVS_EDITLABELS
    DWORD Extended;  // of LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES
  } cases[] = {
      {"none: one row at a time", 0, LVS_SINGLESEL, 0},
      {"full-row select and grid lines", ListFullRowSelect | ListGridLines, LVS_SINGLESEL,
       LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES},
      {"multiple selection", ListMultiSelect, 0, 0},
      {"virtual, set at creation", ListVirtual, LVS_SINGLESEL | LVS_OWNERDATA, 0},
      {"label editing", ListEditLabels | ListMultiSelect, LVS_EDITLABELS, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TAPIListView* l = CreateListView(p, 0, 0, 100, 100, c.Options);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(l->Handle, GWL_STYLE));
    // Only the bits the table speaks of are compared, so other styles the list is created with do
    // not matter here.
    EXPECT_EQ(style & (LVS_SINGLESEL | LVS_OWNERDATA | LVS_EDITLABELS), c.Styles);
    EXPECT_EQ(style & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    // The LVS_EX_ styles are kept by the control itself, apart from the window's extended style,
    // and are read by this message.
    const auto ex = static_cast<DWORD>(SendMessageW(l->Handle, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(ex & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), c.Extended);
    EXPECT_EQ(l->IsVirtual(), (c.Options & ListVirtual) != 0);
    // In Unicode format the control sends the W forms of its notifications, such as
    // LVN_GETDISPINFOW, which later tests send by hand.
    EXPECT_EQ(SendMessageW(l->Handle, CCM_GETUNICODEFORMAT, 0, 0), TRUE);
  }
}

TEST_F(ListView, CellsAreUtf8CutAtACharacter) {
  HWND p = Parent();
  TAPIListView* l = ThreeRows(p);
  // "é" is 2 bytes, "€" 3, "𝄞" 4 (a surrogate pair).
  ASSERT_TRUE(l->SetCellText(0, 0, "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"));
  wchar_t wide[16] = {};
  LVITEMW item = {};
  item.pszText = wide;
  item.cchTextMax = 16;
  (void)SendMessageW(l->Handle, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::wstring(wide), L"a\u00E9\u20AC\U0001D11E") << "the control holds UTF-16";
  // The whole text is 1 + 2 + 3 + 4 = 10 bytes and the terminator needs one more, so 11 is the
  // first size that holds it. With 10 there is room for 9 bytes: the last character does not fit
  // and is dropped whole, leaving 6. With 3 there is room for 2, and "é" would end at byte 3, so
  // only "a" stays.
  const struct {
    int Size;
    std::string Seen;
  } cuts[] = {
      {11, "10:a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      {10, "6:a\xC3\xA9\xE2\x82\xAC"},
      {6, "3:a\xC3\xA9"},
      {3, "1:a"},
      {2, "1:a"},
      {1, "0:"},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.Size);
    EXPECT_EQ(Cell(*l, 0, 0, c.Size), c.Seen);
  }
  // A text of a megabyte goes in and comes back cut to the buffer.
  std::string huge(1 << 20, 'x');
  EXPECT_TRUE(l->SetCellText(1, 1, huge.c_str()));
  EXPECT_EQ(Cell(*l, 1, 1, 8), "7:xxxxxxx");
  // A null text empties the cell and counts as success.
  EXPECT_TRUE(l->SetCellText(1, 1, nullptr));
  EXPECT_EQ(Cell(*l, 1, 1), "0:");
  char none[1] = {'#'};
  EXPECT_EQ(l->GetCellText(0, 0, none, 0), 0);
  EXPECT_EQ(none[0], '#') << "a buffer of no size is not written";
  EXPECT_EQ(l->GetCellText(0, 0, nullptr, 9), 0);
}

TEST_F(ListView, ColumnWidthsAreUnitsAndRowDataIsPointerWide) {
  HWND p = Parent();
  TAPIListView* l = ThreeRows(p);
  const UINT dpi = WindowDpi(l->Handle);
  // AddColumn was given 100 units, while the control answers in pixels, so the expected width is
  // scaled by the DPI of the list's own window.
  EXPECT_EQ(SendMessageW(l->Handle, LVM_GETCOLUMNWIDTH, 0, 0), ScaleToDpi(100, dpi));
  // All bits set, less 5: as a signed LPARAM this is -6. It shows that data filling the whole
  // pointer width, and reading as negative, comes back unchanged.
  const LPARAM wide = static_cast<LPARAM>(~static_cast<UINT_PTR>(0) - 5);
  EXPECT_TRUE(l->SetRowData(2, wide));
  EXPECT_EQ(l->GetRowData(2), wide);
  LVCOLUMNW column = {};
  column.mask = LVCF_FMT;
  (void)SendMessageW(l->Handle, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
}

// Hooks

void Activated(TMsgRecord& msg) {
  Events().push_back("activate " + std::to_string(static_cast<int>(msg.WParam)));
  EXPECT_NE(SenderOf<TAPIListView>(msg), nullptr);
}
// Records the row named in the message and also what the list answers at that moment, which shows
// whether the hook runs before or after the selection has changed.
void SelChanged(TMsgRecord& msg) {
  const int row = static_cast<int>(msg.WParam);
  Events().push_back("sel " + std::to_string(row) + " now " +
                     std::to_string(SenderOf<TAPIListView>(msg)->GetSelectedRow()));
}
void ColumnClicked(TMsgRecord& msg) {
  Events().push_back("column " + std::to_string(static_cast<int>(msg.WParam)));
}

TEST_F(ListView, HooksHearKeysAndClicksWithTheRowInTheRecord) {
  HWND p = Parent();
  TAPIListView* l = ThreeRows(p, ListFullRowSelect);
  l->OnItemActivate = Activated;
  l->OnSelChange = SelChanged;
  l->OnColumnClick = ColumnClicked;
  ASSERT_TRUE(l->SetSelectedRow(0));
  // A selection made by the program reaches OnSelChange just as one made by the user does.
  EXPECT_EQ(Events(), TEvents{"sel 0 now 0"});
  ASSERT_TRUE(l->Focus());
  Events().clear();
  PressKeyInput(VK_DOWN);
  PumpAsWindowsLoop();
  // Moving down gives two changes: row 0 loses the selection, and at that moment no row is
  // selected (-1); then row 1 gains it.
  EXPECT_EQ(Events(), (TEvents{"sel 0 now -1", "sel 1 now 1"})) << "Down moves the selection";
  Events().clear();
  PressKeyInput(VK_RETURN);
  PumpAsWindowsLoop();
  EXPECT_EQ(Events(), TEvents{"activate 1"}) << "Enter activates the selected row";
  // A double click on the third row, and a click on the second column's header.
  RECT r = {LVIR_BOUNDS, 0, 0, 0};
  // The message reads the wanted part, LVIR_BOUNDS, from r.left and then overwrites the rectangle,
  // so r must be set up again before any second use.
  ASSERT_TRUE(SendMessageW(l->Handle, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
  Events().clear();
  (void)SendMessageW(l->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 20, r.top + 3));
  (void)SendMessageW(l->Handle, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 20, r.top + 3));
  (void)SendMessageW(l->Handle, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 20, r.top + 3));
  (void)SendMessageW(l->Handle, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 20, r.top + 3));
  PumpMessages();
  ASSERT_FALSE(Events().empty());
  // Only the last event is compared, because the clicks also move the selection from row 1 to row
  // 2 and record that first.
  EXPECT_EQ(Events().back(), "activate 2");
  EXPECT_EQ(l->GetSelectedRow(), 2);
  // The header is a child window of its own and its item rectangles are in its client coordinates,
  // so the middle of column 1 is converted to the screen for ClickAt.
  HWND header = reinterpret_cast<HWND>(SendMessageW(l->Handle, LVM_GETHEADER, 0, 0));
  RECT h = {};
  ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&h)));
  POINT at = {(h.left + h.right) / 2, (h.top + h.bottom) / 2};
  (void)ClientToScreen(header, &at);
  Events().clear();
  ClickAt(at.x, at.y);
  EXPECT_EQ(Events(), TEvents{"column 1"});
}

// Serves two hooks: as OnItemActivate the 9 is the answer to the notification, as OnFindItem it is
// the row found. No search in this file would find row 9 by itself, so a 9 must come from here.
void AnswerNine(TMsgRecord& msg) { msg.Answer(9); }

TEST_F(ListView, BadNotificationsAnswerNothingAndCrashNothing) {
  HWND p = Parent();
  TAPIListView* l = CreateListView(p, 0, 0, 200, 100, ListVirtual);
  l->OnGetCell = [](TMsgRecord& msg) {
    auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
    Events().push_back("cell " + std::to_string(cell->Row));
    // A hook that fills the whole buffer, unterminated.
    for (int i = 0; i < cell->Size; ++i) cell->Text[i] = 'y';
  };
  (void)l->AddColumn("Name", 100);
  ASSERT_TRUE(l->SetVirtualCount(10));
  // Sends the parent the notification that the control would send when it needs a cell, with the
  // row, buffer, room and mask chosen by the test.
  const auto dispinfo = [&](int row, wchar_t* buffer, int room, UINT mask) {
    NMLVDISPINFOW info = {};
    info.hdr = {l->Handle, static_cast<UINT_PTR>(l->ID), LVN_GETDISPINFOW};
    info.item.mask = mask;
    info.item.iItem = row;
    info.item.pszText = buffer;
    info.item.cchTextMax = room;
    return SendMessageW(p, WM_NOTIFY, l->ID, reinterpret_cast<LPARAM>(&info));
  };
  wchar_t text[8] = {L'#', L'#', 0};
  const struct {
    const char* Case;
    int Row;
    wchar_t* Buffer;
    int Room;
    UINT Mask;
    std::wstring Seen;
    TEvents Hooks;
  } cases[] = {
      {"a good row, cut to the room", 3, text, 4, LVIF_TEXT, L"yyy", {"cell 3"}},
      {"a row past the count", 10, text, 8, LVIF_TEXT, L"", {}},
      {"a negative row", -5, text, 8, LVIF_TEXT, L"", {}},
      {"no text asked for", 2, text, 8, LVIF_IMAGE, L"##", {}},
      {"no buffer", 2, nullptr, 8, LVIF_TEXT, L"##", {}},
      {"a buffer of no room", 2, text, 0, LVIF_TEXT, L"##", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Events().clear();
    // Reset for each case, since all share the buffer. "##" afterwards means it was not touched,
    // "" that it was emptied. In the first case the room of 4 leaves three characters and the
    // terminator, though the hook filled its own buffer to the end.
    text[0] = L'#';
    text[1] = L'#';
    text[2] = 0;
    EXPECT_EQ(dispinfo(c.Row, c.Buffer, c.Room, c.Mask), 0);
    EXPECT_EQ(std::wstring(text), c.Seen);
    EXPECT_EQ(Events(), c.Hooks);
  }
  // A notification naming the list but with a code it does not know, and a WM_NOTIFY whose
  // header names no window, pass untouched.
  l->OnItemActivate = AnswerNine;
  NMHDR header = {l->Handle, 1, 0xFFFFFF00u};
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header)), 0);
  NMITEMACTIVATE activate = {};
  activate.hdr = {l->Handle, 1, LVN_ITEMACTIVATE};
  activate.iItem = 123456;  // not read: the focused row is the one activated
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&activate)), 9)
      << "the hook's answer reaches the control";
}

// Sorting

// By the rows' data: up in column 0, down in the others.
int ByData(LPARAM a, LPARAM b, int column) {
  // Compares instead of subtracting: a difference of two pointer-wide values could overflow or
  // lose its sign when cut to int.
  const int order = a < b ? -1 : a > b ? 1 : 0;
  return column == 0 ? order : -order;
}

std::string Column0(const TAPIListView& l) {
  std::string s;
  // Cell gives "1:a" and substr(2) drops the count and the colon. This holds only for texts under
  // 10 bytes, whose count is one digit.
  for (int row = 0; row < l.GetRowCount(); ++row) s += Cell(l, row, 0).substr(2);
  return s;
}

TEST_F(ListView, SortOrdersByTheProgramsProcedureAndShowsTheArrowOnOneColumn) {
  HWND p = Parent();
  TAPIListView* l = ThreeRows(p);
  (void)l->AddColumn("Third", 50);
  const auto arrows = [&] {
    std::string s;
    // The arrow's value is the index into "-^v", so this relies on SortNone, SortUp and SortDown
    // being 0, 1 and 2.
    for (int c = 0; c < 3; ++c) s += "-^v"[l->GetSortArrow(c)];
    return s;
  };
  EXPECT_EQ(arrows(), "---");
  ASSERT_TRUE(l->Sort(ByData, 0, true));
  EXPECT_EQ(Column0(*l), "abc");
  EXPECT_EQ(arrows(), "^--");
  EXPECT_EQ(l->GetRowData(0), 10) << "the data moves with its row";
  ASSERT_TRUE(l->Sort(ByData, 0, false));
  EXPECT_EQ(Column0(*l), "cba");
  EXPECT_EQ(arrows(), "v--");
  // Ascending, yet ByData turns its order round for any column but 0, so the data run 30, 20, 10.
  // The sizes were set before the sort and travel with their rows.
  ASSERT_TRUE(l->Sort(ByData, 1, true));  // c, b, a: their sizes "14", "0", "7"
  EXPECT_EQ(Cell(*l, 0, 1) + Cell(*l, 1, 1) + Cell(*l, 2, 1), "2:141:01:7");
  EXPECT_EQ(arrows(), "-^-") << "the arrow leaves the other columns";
  EXPECT_TRUE(l->SetSortArrow(2, SortDown));
  EXPECT_EQ(arrows(), "--v");
  // Column -1 stands for all columns and is accepted with SortNone only; the last refused case
  // below tries it with SortUp.
  EXPECT_TRUE(l->SetSortArrow(-1, SortNone));
  EXPECT_EQ(arrows(), "---");
  // The calls run while the table is built, in the order written. Column 3 is one past the last of
  // the three columns.
  const struct {
    const char* Case;
    bool Seen;
  } refused[] = {
      {"no procedure", l->Sort(nullptr, 0, true)},
      {"no such column", l->Sort(ByData, 3, true)},
      {"an arrow on no such column", l->SetSortArrow(3, SortUp)},
      {"an arrow on every column", l->SetSortArrow(-1, SortUp)},
  };
  for (const auto& c : refused) EXPECT_FALSE(c.Seen) << c.Case;
}

// The compare procedure receives only the two data values and the column, so it finds the window
// to destroy here. It must be set before Sort is called.
HWND SortParent = nullptr;
int DestroyWhileSorting(LPARAM a, LPARAM b, int) {
  Events().push_back("compare");
  DestroyWindow(SortParent);
  return a < b ? -1 : 1;
}

TEST_F(ListView, AListFreedDuringItsSortIsAskedNoMore) {
  HWND p = Parent();
  TAPIListView* l = ThreeRows(p);
  SortParent = p;
  // The first comparison destroys the parent and the list with it. Ordering three rows takes at
  // least two comparisons, so a single "compare" shows that the procedure was not called again.
  // From here on l is dangling and must not be used.
  EXPECT_FALSE(l->Sort(DestroyWhileSorting, 0, true));
  EXPECT_FALSE(IsWindow(p));
  EXPECT_EQ(Events(), TEvents{"compare"});
}

// Virtual mode

// The virtual list's cells: "row <n>" in column 0, "<n * 2>" in column 1.
void VirtualCell(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  const std::string text =
      cell->Column == 0 ? "row " + std::to_string(cell->Row) : std::to_string(cell->Row * 2);
  // lstrcpynA copies at most Size - 1 characters and adds the terminator, so a long text is cut
  // and stays inside the cell's buffer.
  lstrcpynA(cell->Text, text.c_str(), cell->Size);
}
// "r<n>": typed keys reach it (the platform's type-ahead takes no spaces).
void ShortCell(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  lstrcpynA(cell->Text, ("r" + std::to_string(cell->Row)).c_str(), cell->Size);
}
void CacheHinted(TMsgRecord& msg) {
  // LParam carries the control's own notification structure, from which the first and last row
  // hinted are read.
  const auto* hint = reinterpret_cast<const NMLVCACHEHINT*>(msg.LParam);
  Events().push_back("hint " + std::to_string(hint->iFrom) + "-" + std::to_string(hint->iTo));
}

TEST_F(ListView, AVirtualListAsksTheProgramForEachCellOfAMillionRows) {
  HWND p = Parent();
  TAPIListView* l = CreateListView(p, 10, 10, 300, 200, ListVirtual | ListMultiSelect);
  l->OnGetCell = VirtualCell;
  l->OnCacheHint = CacheHinted;
  l->OnSelChange = SelChanged;
  (void)l->AddColumn("Name", 120);
  (void)l->AddColumn("Twice", 80, AlignRight);
  ASSERT_TRUE(l->SetVirtualCount(1000000));
  EXPECT_EQ(l->GetRowCount(), 1000000);
  EXPECT_EQ(Cell(*l, 999999, 0), "10:row 999999");
  // The cell is 999999 * 2 = 1999998; a buffer of 4 holds its first three digits and the
  // terminator.
  EXPECT_EQ(Cell(*l, 999999, 1, 4), "3:199");
  EXPECT_EQ(Cell(*l, 1000000, 0), "0:");
  // What the control holds not, it cannot change.
  EXPECT_EQ(l->AddRow("x"), -1);
  EXPECT_FALSE(l->SetCellText(0, 0, "x"));
  EXPECT_FALSE(l->SetRowData(0, 1));
  EXPECT_FALSE(l->Sort(ByData, 0, true));
  EXPECT_TRUE(l->SetSortArrow(1, SortUp)) << "the program sorts its index; the arrow shows it";
  EXPECT_EQ(l->GetSortArrow(1), SortUp);
  EXPECT_FALSE(l->SetVirtualCount(-1));
  // One more than the 100,000,000 items that a list view can be given.
  EXPECT_FALSE(l->SetVirtualCount(100000001));
  // The cache hint comes before a paint.
  Events().clear();
  (void)InvalidateRect(l->Handle, nullptr, TRUE);
  (void)UpdateWindow(l->Handle);
  ASSERT_FALSE(Events().empty());
  // The last row of the hint depends on how many rows fit in the window, so only the start is
  // compared.
  EXPECT_EQ(Events()[0].substr(0, 7), "hint 0-");
  // Selection in a virtual list.
  l->OnCacheHint = nullptr;
  // The cache hook was taken off first, because scrolling to the new row would mix hints with the
  // selection events compared next.
  Events().clear();
  EXPECT_TRUE(l->SetSelectedRow(999998));
  EXPECT_EQ(Events(), TEvents{"sel 999998 now 999998"});
  EXPECT_EQ(l->GetFocusedRow(), 999998);
  const int page = l->GetRowsPerPage();
  EXPECT_GT(page, 1);
  EXPECT_LE(l->GetTopRow(), 999998);
  // Together with the check above, the top row lies within one page before row 999998, which puts
  // that row in view.
  EXPECT_GT(l->GetTopRow(), 999998 - page) << "scrolled to it";
  EXPECT_TRUE(l->SelectRow(5, true));
  EXPECT_EQ(Selected(*l), "2 5 999998");
  // A range selected at once (LVN_ODSTATECHANGED) reaches OnSelChange with its first row.
  Events().clear();
  // The notification is sent by hand and selects nothing in the control. The hook therefore
  // reports row 7 from the message, while the list still answers 5, its first selected row.
  NMLVODSTATECHANGE range = {};
  range.hdr = {l->Handle, static_cast<UINT_PTR>(l->ID), LVN_ODSTATECHANGED};
  range.iFrom = 7;
  range.iTo = 9;
  range.uNewState = LVIS_SELECTED;
  (void)SendMessageW(p, WM_NOTIFY, l->ID, reinterpret_cast<LPARAM>(&range));
  range.uNewState = range.uOldState = LVIS_FOCUSED;  // no change of the selection: no hook
  (void)SendMessageW(p, WM_NOTIFY, l->ID, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(Events(), TEvents{"sel 7 now 5"});
  EXPECT_TRUE(l->ClearRows());
  EXPECT_EQ(l->GetRowCount(), 0);
  EXPECT_EQ(Cell(*l, 0, 0), "0:");
}

// LVM_FINDITEMW begins after the start row, and -1 means from the top. A virtual list holds no
// texts to search, so the control passes the question to its parent as LVN_ODFINDITEMW.
int FindRow(TAPIListView& l, const wchar_t* text, int start = -1) {
  LVFINDINFOW find = {};
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = text;
  return static_cast<int>(SendMessageW(l.Handle, LVM_FINDITEMW, static_cast<WPARAM>(start),
                                       reinterpret_cast<LPARAM>(&find)));
}

TEST_F(ListView, TypeAheadInAVirtualListFindsByPrefixOrAsksTheProgram) {
  HWND p = Parent();
  TAPIListView* l = CreateListView(p, 10, 10, 300, 200, ListVirtual);
  l->OnGetCell = VirtualCell;
  (void)l->AddColumn("Name", 120);
  ASSERT_TRUE(l->SetVirtualCount(2000));
  // Start is the first row looked at. From 20 the next text beginning with "row 19" is row 190;
  // from 1999, the last row, the search goes on at row 0 and meets row 5.
  const struct {
    const wchar_t* Key;
    int Start;
    int Found;
  } cases[] = {
      {L"ROW 19", 0, 19},    // ignoring case, the first from the start
      {L"row 19", 20, 190},  // from the start given
      {L"row 5", 1999, 5},   // wrapping round to the top
      {L"row 1", -3, 1},     // a start out of range: from the top
      {L"row 5000", 0, -1},  // none
      {L"", 0, -1},          // nothing to find
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start);
    NMLVFINDITEMW find = {};
    find.hdr = {l->Handle, 1, LVN_ODFINDITEMW};
    find.iStart = c.Start;
    find.lvfi.flags = LVFI_STRING | LVFI_PARTIAL;
    find.lvfi.psz = c.Key;
    EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&find)), c.Found);
  }
  EXPECT_EQ(FindRow(*l, L"row 1999"), 1999) << "the control's own search asks the same";
  // Typed into the focused list, by real keys.
  ASSERT_TRUE(l->Focus());
  l->OnGetCell = ShortCell;
  // The control gathers the keys into one prefix, and row 17 is the first whose text begins with
  // "r17".
  TypeUnicode(L"r17");
  PumpAsWindowsLoop();
  EXPECT_EQ(l->GetSelectedRow(), 17);
  // A program's own search answers instead.
  l->OnFindItem = AnswerNine;
  // Without the hook no text would match, as ShortCell is still in place; the 9 is the hook's
  // answer.
  EXPECT_EQ(FindRow(*l, L"row 1"), 9);
  // A search whose OnGetCell frees the list ends there.
  l->OnFindItem = nullptr;
  l->OnGetCell = [](TMsgRecord& msg) {
    Events().push_back("cell");
    DestroyWindow(SenderOf<TAPIListView>(msg)->Parent);
  };
  // The notification is sent straight to the parent, and the hook destroys that parent on the
  // first cell. Of 2000 rows only one is asked for, and the answer is -1, not found. The earlier
  // hooks of this test record nothing, so Events holds just that one entry.
  NMLVFINDITEMW find = {};
  find.hdr = {l->Handle, 1, LVN_ODFINDITEMW};
  find.iStart = 0;
  find.lvfi.flags = LVFI_STRING;
  find.lvfi.psz = L"row";
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&find)), -1);
  EXPECT_EQ(Events(), TEvents{"cell"});
  EXPECT_FALSE(IsWindow(p));
}

}  // namespace
