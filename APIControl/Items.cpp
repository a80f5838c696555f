#include "APIControl/Items.h"

#include "APIControl/StdControls.h"
#include "APIWindow/Misuse.h"
#include "UtilClass/Utf8.h"

const TItemMessages ListBoxItems = {
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_GETCOUNT,    LB_GETCURSEL, LB_SETCURSEL,
    LB_GETTEXTLEN, LB_GETTEXT,      LB_SETITEMDATA,  LB_GETITEMDATA, false};
const TItemMessages ComboBoxItems = {
    CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING, CB_GETCOUNT,    CB_GETCURSEL, CB_SETCURSEL,
    CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_SETITEMDATA,  CB_GETITEMDATA, true};

// LB_ERR and CB_ERR are -1, LB_ERRSPACE and CB_ERRSPACE -2: both kinds of failure answer -1.

namespace {
bool InRange(HWND wnd, const TItemMessages& m, int index, int extra) {
  return index >= 0 && index < ListItemCount(wnd, m) + extra;
}

// Sends an item text message: the UTF-8 bytes to an ANSI window, their UTF-16 form to a Unicode
// one (on the stack for ordinary items, the layer's heap for long ones). A failure answers -1.
int SendItemText(HWND wnd, const TItemMessages& m, UINT msg, int index, const char* text) {
  if (!wnd) return -1;
  const WPARAM w = static_cast<WPARAM>(static_cast<INT_PTR>(index));
  LRESULT r;
  if (m.Unicode) {
    const int units = WideLength(text) + 1;
    TScratch<wchar_t, 256> wide(units);
    (void)Utf8ToWide(text, wide.Data, units);
    r = SendMessageW(wnd, msg, w, reinterpret_cast<LPARAM>(wide.Data));
  } else {
    r = SendMessageA(wnd, msg, w, reinterpret_cast<LPARAM>(text ? text : ""));
  }
  return r < 0 ? -1 : static_cast<int>(r);
}
}  // namespace

int AddListItem(HWND wnd, const TItemMessages& m, const char* text) {
  return SendItemText(wnd, m, m.Add, 0, text);
}

int InsertListItem(HWND wnd, const TItemMessages& m, int index, const char* text) {
  // The platform's -1 ("at the end") is out of range here: the end is index GetItemCount().
  return InRange(wnd, m, index, 1) ? SendItemText(wnd, m, m.Insert, index, text) : -1;
}

bool DeleteListItem(HWND wnd, const TItemMessages& m, int index) {
  return InRange(wnd, m, index, 0) &&
         SendMessageA(wnd, m.Delete, static_cast<WPARAM>(index), 0) >= 0;
}

int ListItemCount(HWND wnd, const TItemMessages& m) {
  const LRESULT n = wnd ? SendMessageA(wnd, m.Count, 0, 0) : 0;
  return n < 0 ? 0 : static_cast<int>(n);
}

int ListItemIndex(HWND wnd, const TItemMessages& m) {
  return wnd ? static_cast<int>(SendMessageA(wnd, m.GetSel, 0, 0)) : -1;  // -1: no selection
}

void SetListItemIndex(HWND wnd, const TItemMessages& m, int index) {
  // The platform clears the selection on an index out of range; here that changes nothing.
  if (index == -1 || InRange(wnd, m, index, 0))
    (void)SendMessageA(wnd, m.SetSel, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
}

int ListItemText(HWND wnd, const TItemMessages& m, int index, char* buffer, int size) {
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

bool SetListItemData(HWND wnd, const TItemMessages& m, int index, LPARAM data) {
  return InRange(wnd, m, index, 0) &&
         SendMessageA(wnd, m.SetData, static_cast<WPARAM>(index), data) >= 0;
}

LPARAM ListItemData(HWND wnd, const TItemMessages& m, int index) {
  return InRange(wnd, m, index, 0) ? SendMessageA(wnd, m.GetData, static_cast<WPARAM>(index), 0)
                                   : -1;
}

// The list box's item calls

int TAPIListBoxBase::AddItem(const char* text) {
  CheckLive(this, "TAPIListBoxBase", "AddItem");
  return AddListItem(Handle, ListBoxItems, text);
}
int TAPIListBoxBase::InsertItem(int index, const char* text) {
  CheckLive(this, "TAPIListBoxBase", "InsertItem");
  return InsertListItem(Handle, ListBoxItems, index, text);
}
bool TAPIListBoxBase::DeleteItem(int index) {
  CheckLive(this, "TAPIListBoxBase", "DeleteItem");
  return DeleteListItem(Handle, ListBoxItems, index);
}
void TAPIListBoxBase::ClearItems() {
  CheckLive(this, "TAPIListBoxBase", "ClearItems");
  (void)SendMessageA(Handle, LB_RESETCONTENT, 0, 0);
}
int TAPIListBoxBase::GetItemCount() {
  CheckLive(this, "TAPIListBoxBase", "GetItemCount");
  return ListItemCount(Handle, ListBoxItems);
}
int TAPIListBoxBase::GetItemIndex() {
  CheckLive(this, "TAPIListBoxBase", "GetItemIndex");
  return ListItemIndex(Handle, ListBoxItems);
}
void TAPIListBoxBase::SetItemIndex(int index) {
  CheckLive(this, "TAPIListBoxBase", "SetItemIndex");
  SetListItemIndex(Handle, ListBoxItems, index);
}
int TAPIListBoxBase::GetItemText(int index, char* buffer, int size) {
  CheckLive(this, "TAPIListBoxBase", "GetItemText");
  return ListItemText(Handle, ListBoxItems, index, buffer, size);
}
bool TAPIListBoxBase::SetItemData(int index, LPARAM data) {
  CheckLive(this, "TAPIListBoxBase", "SetItemData");
  return SetListItemData(Handle, ListBoxItems, index, data);
}
LPARAM TAPIListBoxBase::GetItemData(int index) {
  CheckLive(this, "TAPIListBoxBase", "GetItemData");
  return ListItemData(Handle, ListBoxItems, index);
}
