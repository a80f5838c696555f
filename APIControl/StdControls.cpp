#include "APIControl/StdControls.h"

// The styles the controls have always had, as numbers, so that a change of the named flags shows.
static_assert(TAPIButton::Kind.Style == 0x54010000, "the button's style");
static_assert(TAPIGroupBox::Kind.Style == 0x54000107, "the group box's style");
static_assert(TAPIListBox::Kind.Style == 0x542101C1, "the list box's style");

const TClassTag TAPIButton::ClassTag(&TAPIControl::ClassTag, "TAPIButton", &TAPIButton::Kind);
const TClassTag TAPIGroupBox::ClassTag(&TAPIControl::ClassTag, "TAPIGroupBox", &TAPIGroupBox::Kind);
const TClassTag TAPIListBox::ClassTag(&TAPIControl::ClassTag, "TAPIListBox", &TAPIListBox::Kind);

// TAPIButton

void TAPIButton::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  if (!IsNotification(copy, BN_CLICKED)) return;
  (void)CallObjectHook(OnClick, *this, copy);  // nothing of the button is read afterwards
}

// TAPIListBoxBase

// Out of line: the derived list boxes' destructors call it rather than each delete the brush.
TAPIListBoxBase::~TAPIListBoxBase() = default;

void TAPIListBoxBase::AfterCreate() {
  TAPIControl::AfterCreate();
  BackColor = 0x00FFFFFF;
  TextColor = 0;
  MessageDispatcher->AddRoute(WM_CTLCOLORLISTBOX, this);
}

void TAPIListBoxBase::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  // Only what comes from this list box's own window; one without a window hears nothing.
  if (!Handle || reinterpret_cast<HWND>(copy.LParam) != Handle) return;
  if (copy.Msg == WM_COMMAND) {
    const WORD code = HighWord(copy.WParam);
    if (code == static_cast<WORD>(LBN_ERRSPACE)) {
      // Runs a modal loop in which anything may happen, the list box's end included; no hook
      // follows for this code, so nothing of the object is read afterwards.
      (void)MessageBoxA(Parent, "ListBox Error Space", "Warning", MB_OK);
      return;
    }
    const THook hook = code == LBN_SELCHANGE ? OnSelChange
                       : code == LBN_DBLCLK  ? OnDblClick
                                             : nullptr;
    (void)CallObjectHook(hook, *this, copy);  // nothing of the list box is read afterwards
  } else if (copy.Msg == WM_CTLCOLORLISTBOX) {
    const HDC dc = reinterpret_cast<HDC>(copy.WParam);
    (void)SetBkColor(dc, BackColor);
    (void)SetTextColor(dc, TextColor);
    msg.Result = reinterpret_cast<LRESULT>(Brush.Get(BackColor));
  }
}

// Creation routines

TAPIButton* CreateButton(HWND parent, int x, int y, int width, int height, const char* caption,
                         THook onClick) {
  auto* button = CreateControl(new TAPIButton, parent, x, y, width, height, caption);
  button->OnClick = onClick;
  return button;
}

TAPIGroupBox* CreateGroupBox(HWND parent, int x, int y, int width, int height,
                             const char* caption) {
  return CreateControl(new TAPIGroupBox, parent, x, y, width, height, caption);
}

TAPIListBox* CreateListBox(HWND parent, int x, int y, int width, int height, THook onSelChange) {
  auto* list = CreateControl(new TAPIListBox, parent, x, y, width, height);
  list->OnSelChange = onSelChange;
  return list;
}
