/*
 * Wraps the platform's report view: columns, rows, selection and sorting go out as messages, and
 * the parent's notifications come back to DefaultHandler, which turns them into hook calls.
 * Options is fixed before the window is made and decides its styles, and ListVirtual also decides
 * which methods refuse to work. A virtual list takes its texts from OnGetCell, through GiveCell
 * for painting and FindByPrefix for type-ahead, both bounded by the VirtualCount that
 * SetVirtualCount stores. Widths enter and leave in 96-DPI units and texts in UTF-8, converted at
 * the edge of each call. A hook or a comparison may free the list, so code running after one first
 * learns whether the list still lives, or touches nothing of it.
 */
#include "CommonControls/ListView.h"

#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "Unicode/Utf8.h"

const TClassTag TAPIListView::ClassTag(&TCommonControl::ClassTag, "TAPIListView",
                                       &TAPIListView::Kind);

namespace {

// The bytes of the buffer a cell's hook writes into: on the stack, nothing allocated per cell.
const int CellBytes = 1024;
// The most rows SetVirtualCount takes (the platform's own limit is near that).
const int MaxVirtualRows = 100000000;
const int AtTheEnd = 0x7FFFFFFF;  // an insertion index past any row: the list appends

// A W message whose wParam is an index (a row, a column, a count) and lParam a record.
LRESULT SendIndex(HWND wnd, UINT msg, int index, LPARAM lParam) {
  // An index of -1 becomes a WPARAM with every bit set, which the list view messages read as -1
  // again: "every row" or "before the first".
  return SendMessageW(wnd, msg, static_cast<WPARAM>(index), lParam);
}
// The record is const here only for the caller's convenience: the GET messages write their answer
// into it, so those callers pass a local that is not const.
LRESULT SendWide(HWND wnd, UINT msg, int index, const void* lParam) {
  return SendIndex(wnd, msg, index, reinterpret_cast<LPARAM>(lParam));
}

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

// Calls hook on a copy of msg whose WParam is about, the hook's answer handed back to msg.
bool CallAbout(THook hook, TCommonControl& list, TMsgRecord& msg, WPARAM about) {
  // The index goes into a copy, so msg keeps its own WParam for whoever handles it next; only the
  // answer is carried back.
  TMsgRecord rec = msg;
  rec.WParam = about;
  const bool live = CallAnsweringHook(hook, list, rec);
  msg.Result = rec.Result;
  msg.Answered = rec.Answered;
  return live;
}

}  // namespace

// What Sort hands the platform's comparison: the program's procedure, the list watched.
struct TListViewSort {
  TListCompare Compare;
  int Column;
  bool Ascending;
  // Lives on Sort's stack, as this record does; both outlast the comparisons because LVM_SORTITEMS
  // returns only when the sort is over.
  const TLiveGuard* Guard;

  // a and b are the two rows' lParam values, not their indexes. Descending order negates the
  // answer: 1 becomes -1, and equal rows stay at 0.
  static int CALLBACK Call(LPARAM a, LPARAM b, LPARAM context) {
    const auto* sort = reinterpret_cast<const TListViewSort*>(context);
    if (sort->Guard->Freed()) return 0;  // the list went during the sort: it is asked no more
    const int order = sort->Compare(a, b, sort->Column);
    return sort->Ascending ? order : -order;
  }
};

void TAPIListView::FillCreateParams(TAPICreateParams& params) {
  // The base fills Style from the description first; the options are then added to it with |.
  TCommonControl::FillCreateParams(params);
  // Owner data must be there at creation: the platform does not take it later.
  if (Options & ListVirtual) params.Style |= LVS_OWNERDATA;
  // The platform's default is multiple selection, so here the absence of the option adds a style.
  if (!(Options & ListMultiSelect)) params.Style |= LVS_SINGLESEL;
  if (Options & ListEditLabels) params.Style |= LVS_EDITLABELS;
}

void TAPIListView::AfterCreate() {
  TCommonControl::AfterCreate();
  if (!Handle) return;
  DWORD extended = 0;
  if (Options & ListFullRowSelect) extended |= LVS_EX_FULLROWSELECT;
  if (Options & ListGridLines) extended |= LVS_EX_GRIDLINES;
  // The flags are sent both as mask and as value, so extended styles outside the mask keep their
  // state.
  if (extended)
    (void)SendMessageW(Handle, LVM_SETEXTENDEDLISTVIEWSTYLE, extended,
                       static_cast<LPARAM>(extended));
}

// Serves two sources: the list's own WM_GETDLGCODE, and the parent's WM_NOTIFY handed over by
// TNotifyRouter.
void TAPIListView::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg == WM_GETDLGCODE) {
    // A list that activates its rows keeps Enter from the dialog keys (which would press the
    // default button instead): the platform's list answers arrows and characters only.
    const auto* key = reinterpret_cast<const MSG*>(msg.LParam);
    // key is null when the question is not about one particular message; the list's usual answer
    // then stands, as it does without an OnItemActivate hook.
    if (OnItemActivate && key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
      msg.Answer(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS);
    return;
  }
  if (msg.Msg != WM_NOTIFY || !Handle || !msg.LParam) return;
  const auto* header = reinterpret_cast<const NMHDR*>(msg.LParam);
  // The list's header is a child window that notifies the list itself, with hwndFrom naming the
  // header; such a record must not be read as one of the list's.
  if (header->hwndFrom != Handle) return;
  // Each case calls at most one hook, as its last step: nothing of the list is read afterwards.
  switch (header->code) {
    case LVN_ITEMACTIVATE: {
      // The focused row: the one double-clicked or under Enter. Wine sends Enter's activation
      // with a bare NMHDR, so the record's iItem is not read.
      const LRESULT row = SendIndex(Handle, LVM_GETNEXTITEM, -1, MAKELPARAM(LVNI_FOCUSED, 0));
      (void)CallAbout(OnItemActivate, *this, msg, static_cast<WPARAM>(row));
      break;
    }
    case LVN_ITEMCHANGED: {
      // The exclusive or keeps only the state bits that changed. Focus arriving on a row that
      // stays selected changes LVIS_FOCUSED alone, so no hook runs; a row going from focused to
      // focused and selected leaves LVIS_SELECTED, and it does.
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
      if ((change->uChanged & LVIF_STATE) &&
          ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        (void)CallAbout(OnSelChange, *this, msg, static_cast<WPARAM>(change->iItem));
      break;
    }
    case LVN_ODSTATECHANGED: {
      // One notification covers a whole range of rows; the hook gets the first in WParam and finds
      // the last, iTo, in the record at LParam.
      const auto* change = reinterpret_cast<const NMLVODSTATECHANGE*>(header);
      if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED)
        (void)CallAbout(OnSelChange, *this, msg, static_cast<WPARAM>(change->iFrom));
      break;
    }
    case LVN_COLUMNCLICK: {
      // For a column click the column is in iSubItem; iItem names no row.
      const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
      (void)CallAbout(OnColumnClick, *this, msg, static_cast<WPARAM>(column));
      break;
    }
    case LVN_GETDISPINFOW:
      GiveCell(msg);
      break;
    case LVN_ODCACHEHINT:
      (void)CallAbout(OnCacheHint, *this, msg, 0);
      break;
    case LVN_ODFINDITEMW:
      // A program's hook takes over the whole search; the prefix search is only the fallback.
      if (OnFindItem)
        (void)CallAbout(OnFindItem, *this, msg, 0);
      else
        FindByPrefix(msg);
      break;
    case LVN_ENDLABELEDITW:
      // An edited label is kept (the platform's default answer would throw it away); an edit
      // cancelled brings no text.
      if (reinterpret_cast<const NMLVDISPINFOW*>(header)->item.pszText) msg.Answer(TRUE);
      break;
    default:
      break;
  }
}

void TAPIListView::GiveCell(TMsgRecord& msg) {
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(msg.LParam)->item;
  // The control may ask for other parts of an item than its text; there is then no buffer to fill.
  if (!(Options & ListVirtual) || !(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
    return;
  wchar_t* const out = item.pszText;  // the control's buffer, kept: the hook may free the list
  const int room = item.cchTextMax;
  // Emptied before anything can return, so a row out of range or a hook that writes nothing shows
  // a blank cell.
  out[0] = 0;
  // With a VirtualCount of 3 only rows 0 to 2 reach the hook, so the program need not check the
  // row itself.
  if (item.iItem < 0 || item.iItem >= VirtualCount || item.iSubItem < 0) return;
  char text[CellBytes];
  text[0] = 0;
  // The cell and its text live on this stack frame: the hook must fill them before it returns and
  // keep no pointer to them.
  TListCell cell = {item.iItem, item.iSubItem, text, CellBytes};
  // Once the list is gone its buffer may be gone too, so out is not written after that.
  if (!CallAbout(OnGetCell, *this, msg, reinterpret_cast<WPARAM>(&cell))) return;
  text[CellBytes - 1] = 0;  // whatever the hook wrote, the text ends inside the buffer
  (void)Utf8ToWide(text, out, room);
}

void TAPIListView::FindByPrefix(TMsgRecord& msg) {
  const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(msg.LParam);
  // "Not found" is answered first, so each early return below gives it; an answer of 0 would name
  // the first row.
  msg.Answer(-1);
  const wchar_t* key = find->lvfi.psz;
  if (!(find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !key || !key[0] || !OnGetCell) return;
  const int keyUnits = lstrlenW(key);
  // Read once, so a hook that changes the count cannot alter the divisor or the length of the
  // loop. With 0 rows the loop does not run, and nothing is divided by 0.
  const int count = VirtualCount;
  // A start past the last row wraps to the top: with 5 rows, an iStart of 5 becomes 0.
  const int start = find->iStart >= 0 && find->iStart < count ? find->iStart : 0;
  for (int i = 0; i < count; ++i) {
    // With 5 rows and a start of 3 the order is 3, 4, 0, 1, 2: each row is asked for once.
    const int row = (start + i) % count;
    char text[CellBytes];
    text[0] = 0;
    TListCell cell = {row, 0, text, CellBytes};
    // The hook works on a copy, so whatever it answers does not replace the -1 held in msg.
    TMsgRecord rec = msg;
    rec.WParam = reinterpret_cast<WPARAM>(&cell);
    if (!CallObjectHook(OnGetCell, *this, rec)) return;  // the list is gone: no more rows
    text[CellBytes - 1] = 0;
    wchar_t wide[CellBytes];
    const int units = Utf8ToWide(text, wide, CellBytes);
    // Only the first keyUnits units are compared: "ab" finds "Abel" through its "Ab". The length
    // test comes first, so a shorter text such as "a" is passed over and not read beyond its end.
    if (units >= keyUnits && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wide, keyUnits,
                                            key, keyUnits) == CSTR_EQUAL) {
      msg.Answer(row);
      return;
    }
  }
}

// Columns

int TAPIListView::AddColumn(const char* title, int width, TColumnAlign align) {
  CheckLive(this, "TAPIListView", "AddColumn");
  if (!Handle) return -1;
  // Must outlive the insertion below, as column.pszText points into it.
  const TWideText wide(title);
  LVCOLUMNW column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  // The platform shows the first column left-aligned whatever it is told.
  column.fmt = align == AlignRight    ? LVCFMT_RIGHT
               : align == AlignCentre ? LVCFMT_CENTER
                                      : LVCFMT_LEFT;
  // 100 units become 150 pixels in a window at 144 DPI.
  column.cx = ScaleToDpi(width, WindowDpi(Handle));
  column.pszText = wide.Data;
  // Inserting at the present count appends: with columns 0 and 1 there, the new one gets index 2.
  return static_cast<int>(SendWide(Handle, LVM_INSERTCOLUMNW, GetColumnCount(), &column));
}

int TAPIListView::GetColumnCount() const {
  CheckLive(this, "TAPIListView", "GetColumnCount");
  if (!Handle) return 0;
  // The list view has no message for its number of columns, so the header's items are counted.
  const HWND header = HeaderOf(Handle);
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int TAPIListView::GetColumnWidth(int column) const {
  CheckLive(this, "TAPIListView", "GetColumnWidth");
  // The count is 0 without a window, so this test refuses every column then too and Handle needs
  // no test of its own; the other column methods rely on the same.
  if (column < 0 || column >= GetColumnCount()) return 0;
  const int pixels = static_cast<int>(SendIndex(Handle, LVM_GETCOLUMNWIDTH, column, 0));
  return UnitsFromDpi(pixels, WindowDpi(Handle));
}

bool TAPIListView::SetColumnWidth(int column, int width) {
  CheckLive(this, "TAPIListView", "SetColumnWidth");
  // A negative width is refused because the platform gives some of them a meaning of their own,
  // such as LVSCW_AUTOSIZE.
  if (column < 0 || column >= GetColumnCount() || width < 0) return false;
  const int pixels = ScaleToDpi(width, WindowDpi(Handle));
  return SendIndex(Handle, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(pixels, 0)) != 0;
}

bool TAPIListView::DeleteColumn(int column) {
  CheckLive(this, "TAPIListView", "DeleteColumn");
  if (column < 0 || column >= GetColumnCount()) return false;
  return SendIndex(Handle, LVM_DELETECOLUMN, column, 0) != 0;
}

// Rows and cells

bool TAPIListView::HasRow(int row) const { return row >= 0 && row < GetRowCount(); }

int TAPIListView::AddRow(const char* text, LPARAM data) { return InsertRow(AtTheEnd, text, data); }

int TAPIListView::InsertRow(int row, const char* text, LPARAM data) {
  CheckLive(this, "TAPIListView", "InsertRow");
  // Only a negative row is refused: one past the end is a valid request to append, which AddRow
  // uses.
  if (!Handle || row < 0 || (Options & ListVirtual)) return -1;
  const TWideText wide(text);
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = row;
  item.pszText = wide.Data;
  item.lParam = data;
  // LVM_INSERTITEMW takes the row from item.iItem and wants a wParam of 0.
  return static_cast<int>(SendWide(Handle, LVM_INSERTITEMW, 0, &item));
}

bool TAPIListView::DeleteRow(int row) {
  CheckLive(this, "TAPIListView", "DeleteRow");
  // GetRowCount is 0 without a window, so HasRow fails for every row then and stands in for a test
  // of Handle.
  if (!HasRow(row)) return false;
  if (Options & ListVirtual) return false;
  return SendIndex(Handle, LVM_DELETEITEM, row, 0) != 0;
}

bool TAPIListView::ClearRows() {
  CheckLive(this, "TAPIListView", "ClearRows");
  if (!Handle) return false;
  // Through SetVirtualCount, so that VirtualCount falls to 0 together with the control's own
  // count.
  if (Options & ListVirtual) return SetVirtualCount(0);
  return SendMessageW(Handle, LVM_DELETEALLITEMS, 0, 0) != 0;
}

int TAPIListView::GetRowCount() const {
  CheckLive(this, "TAPIListView", "GetRowCount");
  return Handle ? static_cast<int>(SendMessageW(Handle, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

bool TAPIListView::SetCellText(int row, int column, const char* text) {
  CheckLive(this, "TAPIListView", "SetCellText");
  if ((Options & ListVirtual) || !HasRow(row) || column < 0 || column >= GetColumnCount())
    return false;
  const TWideText wide(text);
  // This message takes the row from wParam, so iItem stays unset; the column still goes in
  // iSubItem.
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = wide.Data;
  return SendWide(Handle, LVM_SETITEMTEXTW, row, &item) != 0;
}

int TAPIListView::GetCellText(int row, int column, char* buffer, int size) const {
  CheckLive(this, "TAPIListView", "GetCellText");
  if (!buffer || size < 1) return 0;
  // Emptied ahead of the checks on row and column, so the caller finds a terminated text even when
  // the cell does not exist.
  buffer[0] = 0;
  if (!HasRow(row) || column < 0 || column >= GetColumnCount()) return 0;
  // size - 1 bytes hold at most size - 1 units: a longer text is cut here, then at a character.
  TScratch<wchar_t, 256> wide(size);
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = wide.Data;
  // Counts the terminator: a size of 4 lets at most 3 units through.
  item.cchTextMax = size;
  // Leaves a valid empty text should the message write nothing.
  wide.Data[0] = 0;
  int units = static_cast<int>(SendWide(Handle, LVM_GETITEMTEXTW, row, &item));
  // A count that cannot fit the buffer is taken as no text, which keeps the index below in range.
  if (units < 0 || units >= size) units = 0;
  // A pair cut in half by the platform's limit loses its first half too.
  if (units > 0 && units == size - 1 && wide.Data[units - 1] >= 0xD800 &&
      wide.Data[units - 1] < 0xDC00)
    --units;
  // The second cut is in bytes: three "é" are 3 units but 6 bytes, so with a size of 4 only the
  // first, 2 bytes long, is copied.
  return WideToUtf8(wide.Data, units, buffer, size);
}

bool TAPIListView::SetRowData(int row, LPARAM data) {
  CheckLive(this, "TAPIListView", "SetRowData");
  if ((Options & ListVirtual) || !HasRow(row)) return false;
  LVITEMW item = {};
  // With this mask alone the row's text and state are left as they are.
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = data;
  return SendWide(Handle, LVM_SETITEMW, 0, &item) != 0;
}

LPARAM TAPIListView::GetRowData(int row) const {
  CheckLive(this, "TAPIListView", "GetRowData");
  if ((Options & ListVirtual) || !HasRow(row)) return 0;
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  // A failed read and a stored value of 0 look the same to the caller.
  return SendWide(Handle, LVM_GETITEMW, 0, &item) ? item.lParam : 0;
}

// Selection

int TAPIListView::GetSelectedRow() const {
  CheckLive(this, "TAPIListView", "GetSelectedRow");
  if (!Handle) return -1;
  // The search starts after the index given, so -1 includes row 0; the answer is -1 when no row is
  // selected.
  return static_cast<int>(SendIndex(Handle, LVM_GETNEXTITEM, -1, MAKELPARAM(LVNI_SELECTED, 0)));
}

bool TAPIListView::SetSelectedRow(int row) {
  CheckLive(this, "TAPIListView", "SetSelectedRow");
  // Tested ahead of HasRow, which refuses every negative row.
  if (row == -1) return ClearSelection();
  // Checked before the selection is cleared, so a wrong row leaves the old selection in place.
  if (!HasRow(row)) return false;
  (void)ClearSelection();
  // Deselecting and selecting are separate changes, each of which may bring its own notification,
  // so OnSelChange may run more than once for one call.
  LVITEMW state = {};
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  (void)SendWide(Handle, LVM_SETITEMSTATE, row, &state);
  (void)SendMessageW(Handle, LVM_SETSELECTIONMARK, 0,
                     static_cast<LPARAM>(row));  // Shift+click extends from here
  (void)SendIndex(Handle, LVM_ENSUREVISIBLE, row, FALSE);
  return true;
}

int TAPIListView::GetSelectedRows(int* rows, int size) const {
  CheckLive(this, "TAPIListView", "GetSelectedRows");
  if (!Handle) return 0;
  // The full count is answered whatever fits: with 5 rows selected and a size of 3, three indexes
  // are copied and 5 is returned. Null rows just asks for the count.
  const int count = static_cast<int>(SendMessageW(Handle, LVM_GETSELECTEDCOUNT, 0, 0));
  int row = -1;
  for (int i = 0; rows && i < size && i < count; ++i) {
    // Each search goes on after the row found last: with rows 2 and 5 selected, -1 leads to 2, and
    // 2 to 5.
    row = static_cast<int>(SendIndex(Handle, LVM_GETNEXTITEM, row, MAKELPARAM(LVNI_SELECTED, 0)));
    if (row < 0) break;
    rows[i] = row;
  }
  return count;
}

bool TAPIListView::SelectRow(int row, bool selected) {
  CheckLive(this, "TAPIListView", "SelectRow");
  if (!HasRow(row)) return false;
  LVITEMW state = {};
  // stateMask says which bits change and state their new value, so 0 here deselects and the focus
  // is not touched.
  state.state = selected ? LVIS_SELECTED : 0;
  state.stateMask = LVIS_SELECTED;
  return SendWide(Handle, LVM_SETITEMSTATE, row, &state) != 0;
}

bool TAPIListView::ClearSelection() {
  CheckLive(this, "TAPIListView", "ClearSelection");
  if (!Handle) return false;
  LVITEMW state = {};
  // state stays 0, so the masked bit is cleared; the index -1 below applies that to every row.
  state.stateMask = LVIS_SELECTED;
  (void)SendWide(Handle, LVM_SETITEMSTATE, -1, &state);
  return true;
}

bool TAPIListView::ShowRow(int row) {
  CheckLive(this, "TAPIListView", "ShowRow");
  if (!HasRow(row)) return false;
  // FALSE means that a row only partly in view does not count as visible and is scrolled in fully.
  return SendIndex(Handle, LVM_ENSUREVISIBLE, row, FALSE) != 0;
}

int TAPIListView::GetFocusedRow() const {
  CheckLive(this, "TAPIListView", "GetFocusedRow");
  if (!Handle) return -1;
  return static_cast<int>(SendIndex(Handle, LVM_GETNEXTITEM, -1, MAKELPARAM(LVNI_FOCUSED, 0)));
}

int TAPIListView::GetTopRow() const {
  CheckLive(this, "TAPIListView", "GetTopRow");
  return Handle ? static_cast<int>(SendMessageW(Handle, LVM_GETTOPINDEX, 0, 0)) : 0;
}

int TAPIListView::GetRowsPerPage() const {
  CheckLive(this, "TAPIListView", "GetRowsPerPage");
  return Handle ? static_cast<int>(SendMessageW(Handle, LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
}

// Sorting

bool TAPIListView::Sort(TListCompare compare, int column, bool ascending) {
  CheckLive(this, "TAPIListView", "Sort");
  if (!Handle || !compare || (Options & ListVirtual) || column < 0 || column >= GetColumnCount())
    return false;
  // The program's comparison may free the list while the platform sorts; the guard outside the
  // object is what can still tell afterwards.
  const TLiveGuard guard(*this);
  const TListViewSort sort = {compare, column, ascending, &guard};
  (void)SendMessageW(Handle, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&sort),
                     reinterpret_cast<LPARAM>(&TListViewSort::Call));
  // Without this return, SetSortArrow would run on a freed object.
  if (guard.Freed()) return false;
  return SetSortArrow(column, ascending ? SortUp : SortDown);
}

bool TAPIListView::SetSortArrow(int column, TSortArrow arrow) {
  CheckLive(this, "TAPIListView", "SetSortArrow");
  const int count = GetColumnCount();
  // A column of -1 stands for "no column" and so goes only with SortNone. A count of 0 also covers
  // a list without a window, before its header is asked for.
  if (column < -1 || column >= count || (column == -1 && arrow != SortNone) || count == 0)
    return false;
  const HWND header = HeaderOf(Handle);
  for (int i = 0; i < count; ++i) {
    HDITEMW item = {};
    item.mask = HDI_FORMAT;
    (void)SendWide(header, HDM_GETITEMW, i, &item);
    // Both directions are removed first, so a column that turns from ascending to descending does
    // not carry the two flags at once.
    int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    if (i == column && arrow != SortNone) format |= arrow == SortUp ? HDF_SORTUP : HDF_SORTDOWN;
    // Only headers that change are written: moving the arrow from column 0 to column 2 of three
    // leaves column 1 alone.
    if (format == item.fmt) continue;
    item.fmt = format;
    (void)SendWide(header, HDM_SETITEMW, i, &item);
  }
  return true;
}

TSortArrow TAPIListView::GetSortArrow(int column) const {
  CheckLive(this, "TAPIListView", "GetSortArrow");
  if (column < 0 || column >= GetColumnCount()) return SortNone;
  // Zeroed, so a read that fills nothing gives SortNone.
  HDITEMW item = {};
  item.mask = HDI_FORMAT;
  (void)SendWide(HeaderOf(Handle), HDM_GETITEMW, column, &item);
  return (item.fmt & HDF_SORTUP) ? SortUp : (item.fmt & HDF_SORTDOWN) ? SortDown : SortNone;
}

// Virtual mode

bool TAPIListView::SetVirtualCount(int count) {
  CheckLive(this, "TAPIListView", "SetVirtualCount");
  if (!Handle || !(Options & ListVirtual) || count < 0 || count > MaxVirtualRows) return false;
  // Stored before the control is told, since GiveCell checks rows against it and the control may
  // ask for cells as soon as it knows the new count.
  VirtualCount = count;
  (void)SendIndex(Handle, LVM_SETITEMCOUNT, count, 0);
  return true;
}

bool TAPIListView::IsVirtual() const {
  CheckLive(this, "TAPIListView", "IsVirtual");
  return Handle && (Options & ListVirtual);
}

TAPIListView* CreateListView(HWND parent, int x, int y, int width, int height, DWORD options) {
  auto* list = new TAPIListView;
  // Must come before CreateControl: FillCreateParams and AfterCreate read the options while the
  // window is being made.
  list->Options = options;
  return CreateControl(list, parent, x, y, width, height);
}
