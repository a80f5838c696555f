#include "APIControl/ComboBox.h"

#include <string.h>

#include "APIControl/Items.h"
#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/WindowUtil.h"

namespace {
// The index of the first item whose text is exactly wide, case included; -1 when there is none.
// CB_FINDSTRINGEXACT ignores case: it proposes the candidates (searching on after start, and
// wrapping round to the top), each compared unit for unit.
int FindExactItem(HWND wnd, const wchar_t* wide, int units) {
  TScratch<wchar_t, 256> item(units + 1);
  for (int start = -1;;) {
    const auto found = static_cast<int>(SendMessageW(
        wnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(wide)));
    if (found < 0 || found <= start) return -1;  // none, or round to the top again
    if (SendMessageW(wnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(found), 0) == units &&
        SendMessageW(wnd, CB_GETLBTEXT, static_cast<WPARAM>(found),
                     reinterpret_cast<LPARAM>(item.Data)) == units &&
        memcmp(item.Data, wide, static_cast<size_t>(units) * sizeof(wchar_t)) == 0)
      return found;
    start = found;
  }
}

}  // namespace

const TClassTag TAPIComboBox::ClassTag(&TAPIControl::ClassTag, "TAPIComboBox", &TAPIComboBox::Kind);

void TAPIComboBox::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  if (!IsNotification(copy, CBN_SELCHANGE)) return;
  (void)CallObjectHook(OnSelChange, *this, copy);  // nothing of the combo box is read afterwards
}

// The platform's drop-down list has no text of its own to set: the text picks the item.
bool TAPIComboBox::WriteText(const char* text) {
  if (!Handle) return false;
  int index = -1;
  if (text && *text) {
    const TWideText wide(text);
    index = FindExactItem(Handle, wide.Data, wide.Units);
  }
  // No item of that text: nothing is selected.
  (void)SendMessageW(Handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return index >= 0 || !text || !*text;
}

bool TAPIComboBox::SetBounds(int x, int y, int width, int height) {
  CheckLive(this, "TAPIComboBox", "SetBounds");
  if (!Handle) return false;
  // The height of a list item (wParam 0), as the font gives it.
  const LRESULT item = SendMessageW(Handle, CB_GETITEMHEIGHT, 0, 0);
  const int room = DroppedItems * (item > 0 ? static_cast<int>(item) : 16) + 2;
  // The bounds are 96-DPI units, the list's room is pixels of the font.
  RECT r = MakeRect(x, y, width, height);
  ScaleRect(r, static_cast<int>(WindowDpi(Handle)), USER_DEFAULT_SCREEN_DPI);
  return MoveWindow(Handle, r.left, r.top, r.right, r.bottom + room, TRUE) != FALSE;
}

int TAPIComboBox::AddItem(const char* text) { return AddListItem(*this, ComboBoxItems, text); }
int TAPIComboBox::InsertItem(int index, const char* text) {
  return InsertListItem(*this, ComboBoxItems, index, text);
}
bool TAPIComboBox::DeleteItem(int index) { return DeleteListItem(*this, ComboBoxItems, index); }
void TAPIComboBox::ClearItems() { ClearListItems(*this, ComboBoxItems); }
int TAPIComboBox::GetItemCount() { return ListItemCount(*this, ComboBoxItems); }
int TAPIComboBox::GetItemIndex() { return ListItemIndex(*this, ComboBoxItems); }
void TAPIComboBox::SetItemIndex(int index) { SetListItemIndex(*this, ComboBoxItems, index); }
int TAPIComboBox::GetItemText(int index, char* buffer, int size) {
  return ListItemText(*this, ComboBoxItems, index, buffer, size);
}
bool TAPIComboBox::SetItemData(int index, LPARAM data) {
  return SetListItemData(*this, ComboBoxItems, index, data);
}
LPARAM TAPIComboBox::GetItemData(int index) { return ListItemData(*this, ComboBoxItems, index); }

TAPIComboBox* CreateComboBox(HWND parent, int x, int y, int width, int height, THook onSelChange) {
  auto* box = CreateControl(new TAPIComboBox, parent, x, y, width, height);
  box->OnSelChange = onSelChange;
  return box;
}
