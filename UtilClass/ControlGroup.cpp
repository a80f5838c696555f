#include "UtilClass/ControlGroup.h"

#include "Layout/Dpi.h"
#include "Layout/Fonts.h"
#include "UtilFunc/WindowUtil.h"

int NextRadioID = 10000;
static bool RadioIDsWrapped = false;

namespace {
HWND AsWindow(TListItem item) { return reinterpret_cast<HWND>(item); }
}  // namespace

// TControlGroup

const TClassTag TRadioGroup::ClassTag(&TObject::ClassTag, "TRadioGroup");

void TControlGroup::Create(HWND parent) {
  TSubClass::Create(parent);
  MessageDispatcher->AddRoute(WM_COMMAND, this);
  Vertical = true;
  ItemCount = 0;
  Spacing = 2;
  ItemHandles.Create(0, 10);
}

TControlGroup::~TControlGroup() { TControlGroup::SetCount(0); }

void TControlGroup::SetCount(int n) {
  const int c = ItemCount;
  if (n < 0) n = 0;
  if (n == c) return;
  for (int i = c; i < n; ++i) ItemHandles.Add(reinterpret_cast<TListItem>(CreateItem()));
  // Surplus items: their windows first, in order, then their entries from the end.
  for (int i = n; i < c; ++i) (void)DestroyWindow(AsWindow(ItemHandles.Get(i)));
  for (int i = c - 1; i >= n; --i) ItemHandles.Delete(i);
  ItemCount = n;
  if (n > 0) Arrange();
}

HWND TControlGroup::CreateItem() { return nullptr; }

void TControlGroup::Arrange() {
  const int n = ItemCount;
  if (n == 0) return;
  // Bounds and Spacing are 96-DPI units: the layout is made in the parent's pixels.
  const UINT dpi = WindowDpi(Parent);
  RECT b = Bounds;  // left, top, width, height
  ScaleRect(b, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  const int s = ScaleToDpi(Spacing, dpi);
  // One rectangle for every item: it moves along the group's direction by the item's size and
  // the gap, and spans the group's other side. C++ division truncates toward zero, as the layout
  // requires; the size may come out 0 or negative when the gaps take more than the room.
  LONG& start = Vertical ? b.top : b.left;
  LONG& size = Vertical ? b.bottom : b.right;
  const int step = (size - (n - 1) * s) / n + s;
  size = step - s;
  for (int i = 0; i < n; ++i, start += step)
    (void)MoveWindow(AsWindow(ItemHandles.Get(i)), b.left, b.top, b.right, b.bottom, TRUE);
}

// TRadioGroup

HWND TRadioGroup::CreateItem() {
  const int id = TakeChildID(NextRadioID, 10000, RadioIDsWrapped, Parent);
  const HWND button = CreateWindowExA(
      0, "BUTTON", "GroupRadio", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, 0, 100, 30,
      Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
  const HFONT font = Font ? Font : ControlFontFor(Parent);
  if (font) (void)SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
  return button;
}

void TRadioGroup::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  if (copy.Msg != WM_COMMAND || HighWord(copy.WParam) != BN_CLICKED) return;
  // An item whose window could not be made holds 0, which is no notification's sender (menu
  // commands carry lParam 0).
  const int index = copy.LParam ? ItemHandles.IndexOf(static_cast<TListItem>(copy.LParam)) : -1;
  if (index == -1) return;
  SetItemIndex(index);
  copy.WParam = static_cast<WPARAM>(index);
  // The last step: the hook may destroy the parent window and with it this group.
  (void)CallObjectHook(OnClick, *this, copy);
}

void TRadioGroup::UncheckAll() {
  for (int i = 0; i < ItemCount; ++i)
    (void)SendMessageA(AsWindow(ItemHandles.Get(i)), BM_SETCHECK, BST_UNCHECKED, 0);
}

void TRadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= ItemCount) return;
  UncheckAll();
  (void)SendMessageA(AsWindow(ItemHandles.Get(index)), BM_SETCHECK, BST_CHECKED, 0);
  ItemIndex = index;
}

void TRadioGroup::SetItemCaption(int index, const char* text) {
  if (index < 0 || index >= ItemCount) return;
  (void)SetWindowTextA(AsWindow(ItemHandles.Get(index)), text);
}

TRadioGroup* CreateRadioGroup(HWND parent, bool vertical, int left, int top, int width, int height,
                              int count, THook onClick) {
  auto* group = new TRadioGroup;
  group->Create(parent);
  group->Vertical = vertical;
  group->Bounds = MakeRect(left, top, width, height);
  group->OnClick = onClick;
  group->SetCount(count);
  return group;
}
