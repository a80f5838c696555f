// The concrete controls: push button, group box and list box, and their creation routines.
#pragma once
#include "APIControl/Control.h"

// A push button ("BUTTON") that calls OnClick when it is clicked. Freed with its window or its
// parent window (see TSelfSubClass); the caller never frees it.
class TAPIButton : public TAPIControl {
public:
  // A visible push button and tab stop, captioned "APIButton", at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      "BUTTON", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON,
      0,        "APIButton",
      0,        0,
      0,        0};
  // BN_CLICKED from this button's window: OnClick on a copy of the record, the button in Msg.
  void DefaultHandler(TMsgRecord& msg) override;
  // Makes this button its parent window's default button (BS_DEFPUSHBUTTON; the window answers
  // DM_GETDEFID with its identifier, so Enter in a single-line text box presses it), in place of
  // any other; false takes that role away again. For a button that is a child of the window.
  // Answers false, doing nothing, for a button without a window.
  bool SetDefault(bool isDefault);
  // Makes this button its parent window's cancel button: Esc (IDCANCEL from the dialog keys of
  // the message loop) clicks it, in place of any other; false takes the role away. A dialog keeps
  // closing on Esc instead (after its OnCommand). For a button that is a child of the window.
  // Answers false, doing nothing, for a button without a window.
  bool SetCancel(bool isCancel);

  THook OnClick = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIButton TTagged;
};

// A captioned frame ("BUTTON", BS_GROUPBOX) around other controls; reacts to nothing. Freed
// with its window or its parent window.
class TAPIGroupBox : public TAPIControl {
public:
  // A visible group box captioned "APIGroupBox" at 50, 50, 150 by 32, not a tab stop.
  static constexpr TControlDescription Kind = {
      "BUTTON", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_LEFT | BS_GROUPBOX,
      0,        "APIGroupBox",
      50,       50,
      150,      32};
  // Marks the group box as holding controls (WS_EX_CONTROLPARENT), so that Tab and the arrow
  // keys reach the controls made on its window; false takes the mark away. Nothing else changes.
  void SetControlParent(bool holdsControls);

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIGroupBox TTagged;
};

// A list box that paints in BackColor behind TextColor (white and black) and calls OnSelChange
// and OnDblClick for its notifications. It keeps one brush of BackColor (TBrushCache) for the
// parent's answer to WM_CTLCOLORLISTBOX, deleted with the object. Freed with its window or its
// parent window.
class TAPIListBoxBase : public TAPIControl {
public:
  // Deletes the background brush, if one was made.
  ~TAPIListBoxBase() override;
  // Routes WM_COMMAND, sets the colours, then routes WM_CTLCOLORLISTBOX.
  void AfterCreate() override;
  // This list box's notifications (hooks, the out-of-space warning) and its colours.
  void DefaultHandler(TMsgRecord& msg) override;

  // The item calls (APIControl/Items.cpp), each over its LB_ message. The list box is an ANSI
  // window: its items are the bytes given, as the A messages carry them (UTF-8 reads back byte for
  // byte, and shows right under the UTF-8 code page). Without a window each answers failure.
  // Appends text (null: empty); the new index, or -1 on failure (a full list included).
  int AddItem(const char* text);
  // Inserts text at index (0 to GetItemCount()); the index, or -1 out of range or on failure.
  int InsertItem(int index, const char* text);
  // Deletes the item at index; false out of range.
  bool DeleteItem(int index);
  // Deletes every item.
  void ClearItems();
  // The number of items; 0 without a window.
  int GetItemCount();
  // The selected item's index; -1 when none is selected.
  int GetItemIndex();
  // Selects the item at index; -1 clears the selection, another index out of range changes nothing.
  void SetItemIndex(int index);
  // The item's length in bytes, -1 out of range; its text is copied, terminated, only when it fits
  // in size (otherwise buffer gets an empty text): nothing is written past size.
  int GetItemText(int index, char* buffer, int size);
  // Sets the item's pointer-wide value; false out of range.
  bool SetItemData(int index, LPARAM data);
  // The item's value; -1 out of range.
  LPARAM GetItemData(int index);

  COLORREF BackColor = 0;
  COLORREF TextColor = 0;
  THook OnDblClick = nullptr;
  THook OnSelChange = nullptr;

private:
  TBrushCache Brush;
};

// The list box the layer places: "LISTBOX" with a client edge, vertical scroll bar, tab stops
// and notifications, not cut to whole items.
class TAPIListBox : public TAPIListBoxBase {
public:
  // A visible list box with the text "APIListBox" at 50, 50, 150 by 32.
  static constexpr TControlDescription Kind = {"LISTBOX",
                                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                                                   WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                                                   LBS_USETABSTOPS | LBS_HASSTRINGS | LBS_NOTIFY,
                                               WS_EX_CLIENTEDGE,
                                               "APIListBox",
                                               50,
                                               50,
                                               150,
                                               32};

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIListBox TTagged;
};

// The creation routines take x, y, width and height in 96-DPI units of parent's client area.
// A push button on parent at x, y, width by height with caption and click hook (or none).
TAPIButton* CreateButton(HWND parent, int x, int y, int width, int height, const char* caption,
                         THook onClick);
// A group box on parent at x, y, width by height with caption.
TAPIGroupBox* CreateGroupBox(HWND parent, int x, int y, int width, int height, const char* caption);
// A list box on parent at x, y, width by height with a selection hook (or none).
TAPIListBox* CreateListBox(HWND parent, int x, int y, int width, int height, THook onSelChange);
