// TAPIListView, a list of rows in columns (the list view's report view), its virtual mode that
// holds no rows, and CreateListView.
#pragma once
#include "CommonControls/CommonControl.h"

// What CreateListView's options name; combine them with |.
enum TListViewOption : DWORD {
  ListFullRowSelect = 1,  // a click anywhere on a row selects it, shown across every column
  ListGridLines = 2,      // lines between the rows and the columns
  ListMultiSelect = 4,    // more than one row selected at once (Ctrl and Shift with the clicks)
  ListVirtual = 8,        // the program holds the rows: SetVirtualCount and OnGetCell
  ListEditLabels = 16,    // a slow click on a selected row edits its first cell
};

// How a column's texts sit in it.
enum TColumnAlign { AlignLeft, AlignRight, AlignCentre };

// The direction of a header's sort arrow.
enum TSortArrow { SortNone, SortUp, SortDown };

// What OnGetCell is asked for (msg.WParam points to it; msg.LParam is the NMLVDISPINFOW): the
// row and the column, and a buffer of Size bytes for the cell's UTF-8 text, empty at first.
// The layer converts what the hook writes into the control's own buffer, cut at a character.
struct TListCell {
  int Row;
  int Column;
  char* Text;
  int Size;
};

// A program's order for Sort, given the data of two rows (AddRow's, SetRowData's): below 0 when
// row a goes before row b in column, 0 when they are equal, above 0 when after. The list is not
// read or changed meanwhile: its rows are in no stable order during the sort (under Wine even the
// indexes LVM_SORTITEMSEX hands out do not name the rows compared), so the rows' data carry
// what the order needs, as a pointer to the program's record. A list freed meanwhile is asked
// no more.
typedef int (*TListCompare)(LPARAM a, LPARAM b, int column);

// A report view ("SysListView32", LVS_REPORT): columns with titles, rows of UTF-8 cells, a
// pointer-wide value per row, one or many selected rows. Rows and columns count from 0. Each call
// is one platform call or a few; without a window a call answers failure (false, -1, 0, an empty
// text). In virtual mode (ListVirtual) the control holds no rows: SetVirtualCount says how many
// there are and OnGetCell gives each visible cell's text; rows cannot be added, given data or
// sorted by the control (the program sorts its own index and shows it with SetSortArrow).
// Freed with its window or its parent window (see TSelfSubClass); the caller never frees it.
//
// Hooks receive the list in msg.Msg (SenderOf<TAPIListView>) and the notification's header in
// msg.LParam; msg.WParam is the row (or column) they are about:
// - OnItemActivate: a row activated by a double click or Enter (WParam: the row).
// - OnSelChange: a row's selection changed (WParam: the row, -1 for every row at once; for a
//   virtual list's range, LVN_ODSTATECHANGED, the range's first row).
// - OnColumnClick: a column's header clicked (WParam: the column).
// - OnGetCell: virtual mode, a cell's text (WParam: the TListCell).
// - OnCacheHint: virtual mode, the rows about to be asked for (LParam: the NMLVCACHEHINT, its
//   iFrom and iTo), so the program may read them at once.
//   It comes while the list paints itself, as do most OnGetCell calls: those two must not
//   destroy the list or its parent window, since the platform's list goes on painting after
//   them (Wine's reads freed memory then); post a message to do it after. Every other hook may.
// - OnFindItem: virtual mode, type-ahead (LParam: the NMLVFINDITEMW); the hook answers the row
//   found or -1 with msg.Answer. Without it, the layer asks OnGetCell for column 0 from the row
//   after the focused one, wrapping, and finds the first whose text starts with what was typed,
//   ignoring case.
class TAPIListView : public TCommonControl {
public:
  TAPIListView() : TCommonControl(ICC_LISTVIEW_CLASSES) {}
  // A visible report view with a border, always showing its selection, at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      WC_LISTVIEWA,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SHOWSELALWAYS,
      WS_EX_CLIENTEDGE,
      "",
      0,
      0,
      0,
      0};
  // The option flags (ListVirtual and ListMultiSelect are styles, the others extended styles).
  void FillCreateParams(TAPICreateParams& params) override;
  void AfterCreate() override;
  void DefaultHandler(TMsgRecord& msg) override;

  // Appends a column titled title (UTF-8), width 96-DPI units wide; answers its index, -1 on
  // failure.
  int AddColumn(const char* title, int width, TColumnAlign align = AlignLeft);
  // The number of columns; 0 without a window.
  int GetColumnCount() const;
  // A column's width in 96-DPI units; 0 for no such column.
  int GetColumnWidth(int column) const;
  // Sets a column's width in 96-DPI units; false for no such column.
  bool SetColumnWidth(int column, int width);
  // Removes a column, the later ones moving down (a virtual list's cells are then asked for by
  // their new numbers); false for no such column.
  bool DeleteColumn(int column);

  // Appends a row whose first cell is text; answers its index, -1 on failure (always in virtual
  // mode).
  int AddRow(const char* text, LPARAM data = 0);
  // Inserts a row before row (past the end: at the end); answers its index, -1 on failure.
  int InsertRow(int row, const char* text, LPARAM data = 0);
  // Removes a row; false for no such row.
  bool DeleteRow(int row);
  // Removes every row (in virtual mode the count goes to 0); false without a window.
  bool ClearRows();
  // The number of rows (in virtual mode the count set); 0 without a window.
  int GetRowCount() const;
  // Sets a cell's text (UTF-8, null: empty); false for no such row or column, or in virtual mode.
  bool SetCellText(int row, int column, const char* text);
  // Copies a cell's text as UTF-8 into buffer, cut at a character to size - 1 bytes and
  // terminated; answers the bytes copied (0, and an empty text, for no such cell).
  int GetCellText(int row, int column, char* buffer, int size) const;
  // Sets a row's pointer-wide value; false for no such row, or in virtual mode.
  bool SetRowData(int row, LPARAM data);
  // A row's value; 0 for no such row.
  LPARAM GetRowData(int row) const;

  // The first selected row, -1 when none.
  int GetSelectedRow() const;
  // Selects row alone, focuses it and scrolls it into view (-1: clears the selection); false for
  // no such row.
  bool SetSelectedRow(int row);
  // The number of selected rows, whose indexes in order are copied into rows (at most size).
  int GetSelectedRows(int* rows, int size) const;
  // Selects or deselects one row, leaving the others as they are; false for no such row.
  bool SelectRow(int row, bool selected);
  // Deselects every row; false without a window.
  bool ClearSelection();
  // Scrolls row into view; false for no such row.
  bool ShowRow(int row);
  // The row with the keyboard focus (the one Enter activates), -1 when none.
  int GetFocusedRow() const;
  // The first row shown at the top; 0 without a window.
  int GetTopRow() const;
  // How many whole rows the list shows at once; 0 without a window.
  int GetRowsPerPage() const;

  // Orders the rows by compare for column, ascending or descending (LVM_SORTITEMS), and shows the
  // header's arrow on column alone; false in virtual mode, without a window or without compare.
  bool Sort(TListCompare compare, int column, bool ascending);
  // Shows arrow on column's header and clears it from every other column (SortNone, or a
  // column of -1, clears them all); false for no such column.
  bool SetSortArrow(int column, TSortArrow arrow);
  // The arrow column's header shows; SortNone for no such column.
  TSortArrow GetSortArrow(int column) const;

  // Virtual mode: the number of rows the program holds (0 to 100,000,000); false outside
  // virtual mode or for a count out of that range.
  bool SetVirtualCount(int count);
  // True when the list was made in virtual mode.
  bool IsVirtual() const;

  THook OnItemActivate = nullptr;
  THook OnSelChange = nullptr;
  THook OnColumnClick = nullptr;
  THook OnGetCell = nullptr;
  THook OnCacheHint = nullptr;
  THook OnFindItem = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIListView TTagged;

private:
  friend struct TListViewSort;
  DWORD Options = 0;     // the TListViewOption flags, read at creation
  int VirtualCount = 0;  // virtual mode: the rows SetVirtualCount gave
  // LVN_GETDISPINFOW: the cell from OnGetCell into the control's buffer.
  void GiveCell(TMsgRecord& msg);
  // LVN_ODFINDITEMW without OnFindItem: the prefix search through OnGetCell.
  void FindByPrefix(TMsgRecord& msg);
  bool HasRow(int row) const;

  friend TAPIListView* CreateListView(HWND parent, int x, int y, int width, int height,
                                      DWORD options);
};

// A report view on parent at x, y, width by height (96-DPI units) with options (TListViewOption
// flags, combined), no columns and no rows.
TAPIListView* CreateListView(HWND parent, int x, int y, int width, int height, DWORD options = 0);
