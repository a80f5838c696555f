#include "APIControl/Items.h"

#include "APIControl/StdControls.h"
#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"

const TItemMessages ListBoxItems = {
    LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING,  LB_RESETCONTENT, LB_GETCOUNT,
    LB_GETCURSEL,   LB_SETCURSEL,    LB_GETTEXTLEN,    LB_GETTEXT,      LB_SETITEMDATA,
    LB_GETITEMDATA, false,           "TAPIListBoxBase"};
const TItemMessages ComboBoxItems = {
    CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,    CB_GETCURSEL,
    CB_SETCURSEL,  CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_SETITEMDATA,  CB_GETITEMDATA, true,
    "TAPIComboBox"};

// LB_ERR and CB_ERR are -1, LB_ERRSPACE and CB_ERRSPACE -2: both kinds of failure answer -1.

namespace {
// list's window, after the debug builds' check that list is alive (m.Class::call).
HWND LiveWindow(const TAPIControl& list, const TItemMessages& m, const char* call) {
  CheckLive(&list, m.Class, call);
  return list.Handle;
}

int Count(HWND wnd, const TItemMessages& m) {
  const LRESULT n = wnd ? SendMessageA(wnd, m.Count, 0, 0) : 0;
  return n < 0 ? 0 : static_cast<int>(n);
}

bool InRange(HWND wnd, const TItemMessages& m, int index, int extra) {
  return index >= 0 && index < Count(wnd, m) + extra;
}

// Sends an item text message: the UTF-8 bytes to an ANSI window, their UTF-16 form to a Unicode
// one (on the stack for ordinary items, the layer's heap for long ones). A failure answers -1.
int SendItemText(HWND wnd, const TItemMessages& m, UINT msg, int index, const char* text) {
  if (!wnd) return -1;
  const WPARAM w = static_cast<WPARAM>(static_cast<INT_PTR>(index));
  LRESULT r;
  if (m.Unicode) {
    const TWideText wide(text);
    r = SendMessageW(wnd, msg, w, reinterpret_cast<LPARAM>(wide.Data));
  } else {
    r = SendMessageA(wnd, msg, w, reinterpret_cast<LPARAM>(text ? text : ""));
  }
  return r < 0 ? -1 : static_cast<int>(r);
}
}  // namespace

int AddListItem(const TAPIControl& list, const TItemMessages& m, const char* text) {
  return SendItemText(LiveWindow(list, m, "AddItem"), m, m.Add, 0, text);
}

int InsertListItem(const TAPIControl& list, const TItemMessages& m, int index, const char* text) {
  const HWND wnd = LiveWindow(list, m, "InsertItem");
  // The platform's -1 ("at the end") is out of range here: the end is index GetItemCount().
  return InRange(wnd, m, index, 1) ? SendItemText(wnd, m, m.Insert, index, text) : -1;
}

bool DeleteListItem(const TAPIControl& list, const TItemMessages& m, int index) {
  const HWND wnd = LiveWindow(list, m, "DeleteItem");
  return InRange(wnd, m, index, 0) &&
         SendMessageA(wnd, m.Delete, static_cast<WPARAM>(index), 0) >= 0;
}

void ClearListItems(const TAPIControl& list, const TItemMessages& m) {
  (void)SendMessageA(LiveWindow(list, m, "ClearItems"), m.Reset, 0, 0);  // no answer
}

int ListItemCount(const TAPIControl& list, const TItemMessages& m) {
  return Count(LiveWindow(list, m, "GetItemCount"), m);
}

int ListItemIndex(const TAPIControl& list, const TItemMessages& m) {
  const HWND wnd = LiveWindow(list, m, "GetItemIndex");
  return wnd ? static_cast<int>(SendMessageA(wnd, m.GetSel, 0, 0)) : -1;  // -1: no selection
}

void SetListItemIndex(const TAPIControl& list, const TItemMessages& m, int index) {
  const HWND wnd = LiveWindow(list, m, "SetItemIndex");
  // The platform clears the selection on an index out of range; here that changes nothing.
  if (index == -1 || InRange(wnd, m, index, 0))
    (void)SendMessageA(wnd, m.SetSel, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
}

int ListItemText(const TAPIControl& list, const TItemMessages& m, int index, char* buffer,
                 int size) {
  const HWND wnd = LiveWindow(list, m, "GetItemText");
  if (!InRange(wnd, m, index, 0)) return -1;
  const WPARAM w = static_cast<WPARAM>(index);
  if (buffer && size > 0) buffer[0] = 0;
  // Read in UTF-16 from the class's own procedure: under Wine the classes of Common Controls 6
  // are Unicode only and convert an ANSI read through a fixed buffer of 512 units, which a longer
  // item overruns; and an ANSI procedure of the layer's in the chain would convert it again.
  // Windows has no such limit; the W read is right there too.
  const auto proc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(wnd, GCLP_WNDPROC));
  const LRESULT units = CallWindowProcW(proc, wnd, m.TextLength, w, 0);
  if (units < 0) return -1;
  TScratch<wchar_t, 256> wide(static_cast<int>(units) + 1);
  const LRESULT got = CallWindowProcW(proc, wnd, m.Text, w, reinterpret_cast<LPARAM>(wide.Data));
  if (got < 0 || got > units) return -1;
  // The messages take no buffer size: the text is copied only when it fits whole. An ANSI
  // list's items went in through the code page (UTF-8 under the program's manifest) and come
  // back through it, byte for byte.
  const UINT codePage = m.Unicode ? CP_UTF8 : CP_ACP;
  const int n = static_cast<int>(got);
  const int bytes =
      n > 0 ? WideCharToMultiByte(codePage, 0, wide.Data, n, nullptr, 0, nullptr, nullptr) : 0;
  if (buffer && bytes < size) {
    if (bytes > 0)
      (void)WideCharToMultiByte(codePage, 0, wide.Data, n, buffer, size, nullptr, nullptr);
    buffer[bytes] = 0;
  }
  return bytes;
}

bool SetListItemData(const TAPIControl& list, const TItemMessages& m, int index, LPARAM data) {
  const HWND wnd = LiveWindow(list, m, "SetItemData");
  return InRange(wnd, m, index, 0) &&
         SendMessageA(wnd, m.SetData, static_cast<WPARAM>(index), data) >= 0;
}

LPARAM ListItemData(const TAPIControl& list, const TItemMessages& m, int index) {
  const HWND wnd = LiveWindow(list, m, "GetItemData");
  return InRange(wnd, m, index, 0) ? SendMessageA(wnd, m.GetData, static_cast<WPARAM>(index), 0)
                                   : -1;
}

// The list box's item calls

int TAPIListBoxBase::AddItem(const char* text) { return AddListItem(*this, ListBoxItems, text); }
int TAPIListBoxBase::InsertItem(int index, const char* text) {
  return InsertListItem(*this, ListBoxItems, index, text);
}
bool TAPIListBoxBase::DeleteItem(int index) { return DeleteListItem(*this, ListBoxItems, index); }
void TAPIListBoxBase::ClearItems() { ClearListItems(*this, ListBoxItems); }
int TAPIListBoxBase::GetItemCount() { return ListItemCount(*this, ListBoxItems); }
int TAPIListBoxBase::GetItemIndex() { return ListItemIndex(*this, ListBoxItems); }
void TAPIListBoxBase::SetItemIndex(int index) { SetListItemIndex(*this, ListBoxItems, index); }
int TAPIListBoxBase::GetItemText(int index, char* buffer, int size) {
  return ListItemText(*this, ListBoxItems, index, buffer, size);
}
bool TAPIListBoxBase::SetItemData(int index, LPARAM data) {
  return SetListItemData(*this, ListBoxItems, index, data);
}
LPARAM TAPIListBoxBase::GetItemData(int index) { return ListItemData(*this, ListBoxItems, index); }
