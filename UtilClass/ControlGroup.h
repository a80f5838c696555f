// Control groups: TControlGroup (a row or column of same-kind child windows laid out evenly in
// a rectangle), TRadioGroup (radio buttons, one checked, clicks reported to OnClick) and
// CreateRadioGroup.
#pragma once
#include "UtilClass/SubClass.h"

// Holds the item windows of one parent window, creates and destroys them as the count changes
// and lays them out in Bounds. The group is registered under Parent: the registry deletes it
// when Parent receives WM_DESTROY, unless its owner deleted it before. Its destruction destroys
// the item windows. What an item is, a descendant decides (CreateItem).
class TControlGroup : public TSubClass {
public:
  // Destroys the item windows, then unregisters.
  ~TControlGroup() override;
  // Registers under parent with a WM_COMMAND route; then vertical, no items, spacing 2.
  void Create(HWND parent) override;
  // Makes the group hold n items: new ones are appended, surplus ones from the end destroyed;
  // the items are laid out again whenever some remain and the count changed. n <= 0 empties it.
  virtual void SetCount(int n);
  // Creates one item window; the base creates none and answers 0.
  virtual HWND CreateItem();
  // Lays the items out in Bounds, evenly with Spacing between them, in the parent's pixels: both
  // are scaled to its DPI first; the remainder of the division stays empty at the bottom (right)
  // edge.
  virtual void Arrange();

  bool Vertical = false;       // true: top to bottom; false: left to right
  RECT Bounds = {0, 0, 0, 0};  // left, top, WIDTH, HEIGHT in the parent's client area, 96-DPI units
  int ItemCount = 0;           // the number of items held
  TIntegerList ItemHandles;    // the item windows, in layout order
  int Spacing = 0;             // 96-DPI units between neighbouring items
  HFONT Font = nullptr;  // sent to each radio button created afterwards; 0: DefaultControlFont
};

// A group of plain radio buttons (BS_RADIOBUTTON, which never checks itself): a click on an
// item checks it alone, records it in ItemIndex and calls OnClick. Owned like TControlGroup.
class TRadioGroup : public TControlGroup {
public:
  // Creates a radio button "GroupRadio" with the identifier NextRadioID, which then goes up.
  HWND CreateItem() override;
  // On BN_CLICKED from one of its items: SetItemIndex, then OnClick with a copy of the record
  // whose Msg is this group and WParam the index. Never answers, so later routes still hear it.
  void DefaultHandler(TMsgRecord& msg) override;
  // Unchecks every item.
  void UncheckAll();
  // Checks the item at index alone and makes it ItemIndex; out of range changes nothing.
  void SetItemIndex(int index);
  // Sets the text of the item at index; out of range is ignored.
  void SetItemCaption(int index, const char* text);

  int ItemIndex = 0;        // the item last checked; 0 before any
  THook OnClick = nullptr;  // after a click on an item; its changes to the record go nowhere
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TRadioGroup TTagged;
};

// Identifier of the next radio button created; starts at 10000, program-wide, and stays within
// 16 bits (past 0xFFFF it wraps to 10000, skipping identifiers that live siblings use).
extern int NextRadioID;

// A ready radio group on parent: Vertical, Bounds (left, top, width, height), OnClick, then
// count items created and laid out. Owned by the parent window's registration.
TRadioGroup* CreateRadioGroup(HWND parent, bool vertical, int left, int top, int width, int height,
                              int count, THook onClick);
