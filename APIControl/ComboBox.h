// The drop-down list: TAPIComboBox and CreateComboBox.
#pragma once
#include "APIControl/UnicodeControl.h"

// A drop-down list ("COMBOBOX", CBS_DROPDOWNLIST, a Unicode window) that calls OnSelChange when
// the user selects another item (CBN_SELCHANGE; SetItemIndex does not call it). Its items are
// UTF-8 at the layer's interface. Its text is the selected item's: SetText selects the first
// item of exactly that text, case included (when there is none it answers false and nothing is
// selected; an empty text clears the selection). Freed with its window or its parent window (see
// TSelfSubClass).
class TAPIComboBox : public TUnicodeControl {
public:
  // A visible drop-down list and tab stop with a vertical scroll bar, "APIComboBox" its window
  // text at creation, at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      "COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
      0,          "APIComboBox",
      0,          0,
      0,          0,
      true};
  // The list's room below the closed field, in items.
  static constexpr int DroppedItems = 8;

  // CBN_SELCHANGE from this combo box's own window: OnSelChange, the combo box in Msg.
  void DefaultHandler(TMsgRecord& msg) override;
  // Moves the closed field to x, y and width; height is the closed height, as in CreateComboBox:
  // the window is made height plus room for DroppedItems items high, and the platform keeps the
  // closed field as high as its font needs (GetWindowRect then shows the closed field). Hides
  // TAPIControl::SetBounds, which takes the platform's height (field and list). False without a
  // window.
  bool SetBounds(int x, int y, int width, int height);

  // The item calls, as TAPIListBoxBase's, each over its CB_ message (UTF-8 converted to the
  // window's UTF-16 and back: an item reads back byte for byte).
  int AddItem(const char* text);
  int InsertItem(int index, const char* text);
  bool DeleteItem(int index);
  void ClearItems();
  int GetItemCount();
  int GetItemIndex();
  void SetItemIndex(int index);
  int GetItemText(int index, char* buffer, int size);
  bool SetItemData(int index, LPARAM data);
  LPARAM GetItemData(int index);

  THook OnSelChange = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIComboBox TTagged;

protected:
  // SetText's work: selects the first item of exactly that text (see above).
  bool WriteText(const char* text) override;
};

// A drop-down list on parent at x, y, width wide, height the closed height (see SetBounds), with
// a selection hook (or none).
TAPIComboBox* CreateComboBox(HWND parent, int x, int y, int width, int height, THook onSelChange);
