#include "APIControl/StdControls.h"

#include "UtilFunc/WindowUtil.h"

namespace {
void FillParams(TAPICreateParams& params, const char* caption, DWORD style, DWORD exStyle, int x,
                int y, int width, int height, const char* className) {
  params.Caption.Assign(caption);
  params.Style = style;
  params.ExStyle = exStyle;
  params.X = x;
  params.Y = y;
  params.Width = width;
  params.Height = height;
  params.SetClassName(className);
}

// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON
const DWORD ButtonStyle = 0x54010000;
// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_LEFT | BS_GROUPBOX
const DWORD GroupBoxStyle = 0x54000107;
// WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
// LBS_USETABSTOPS | LBS_HASSTRINGS | LBS_NOTIFY
const DWORD ListBoxStyle = 0x542101C1;
}  // namespace

// TAPIButton

void TAPIButton::FillCreateParams(TAPICreateParams& params) {
  FillParams(params, "APIButton", ButtonStyle, 0, 0, 0, 0, 0, "BUTTON");
}

void TAPIButton::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  // A button without a window has no notification: menu commands (lParam 0) are not its.
  if (copy.Msg != WM_COMMAND || !Handle || reinterpret_cast<HWND>(copy.LParam) != Handle ||
      HighWord(copy.WParam) != BN_CLICKED || !OnClick)
    return;
  copy.Msg = reinterpret_cast<UINT_PTR>(this);
  OnClick(copy);  // may free the button: nothing of it is read afterwards
}

// TAPIGroupBox

void TAPIGroupBox::FillCreateParams(TAPICreateParams& params) {
  FillParams(params, "APIGroupBox", GroupBoxStyle, 0, 50, 50, 150, 32, "BUTTON");
}

// TAPIListBoxBase

TAPIListBoxBase::~TAPIListBoxBase() {
  if (Brush) (void)DeleteObject(Brush);
}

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
    copy.Msg = reinterpret_cast<UINT_PTR>(this);
    if (hook) hook(copy);  // may free the list box: nothing of it is read afterwards
  } else if (copy.Msg == WM_CTLCOLORLISTBOX) {
    const HDC dc = reinterpret_cast<HDC>(copy.WParam);
    (void)SetBkColor(dc, BackColor);
    (void)SetTextColor(dc, TextColor);
    // One brush at a time, kept while BackColor stays: it must outlive this answer while the list
    // box paints. A new colour gets a new brush; the old one is deleted once it is replaced.
    if (!Brush || BrushColor != BackColor) {
      const HBRUSH old = Brush;
      Brush = CreateSolidBrush(BackColor);
      BrushColor = BackColor;
      if (old) (void)DeleteObject(old);
    }
    msg.Result = reinterpret_cast<LRESULT>(Brush);
  }
}

// TAPIListBox

void TAPIListBox::FillCreateParams(TAPICreateParams& params) {
  FillParams(params, "APIListBox", ListBoxStyle, WS_EX_CLIENTEDGE, 50, 50, 150, 32, "LISTBOX");
}

// Creation routines

TAPIButton* CreateButton(HWND parent, int x, int y, int width, int height, const char* caption,
                         THook onClick) {
  auto* button = new TAPIButton;
  button->Create(parent);
  button->SetBounds(MakeRect(x, y, width, height));
  button->SetText(caption);
  button->OnClick = onClick;
  return button;
}

TAPIGroupBox* CreateGroupBox(HWND parent, int x, int y, int width, int height,
                             const char* caption) {
  auto* box = new TAPIGroupBox;
  box->Create(parent);
  box->SetBounds(MakeRect(x, y, width, height));
  box->SetText(caption);
  return box;
}

TAPIListBox* CreateListBox(HWND parent, int x, int y, int width, int height, THook onSelChange) {
  auto* list = new TAPIListBox;
  list->Create(parent);
  list->SetBounds(MakeRect(x, y, width, height));
  list->OnSelChange = onSelChange;
  return list;
}
