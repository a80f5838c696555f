// Controls driven by real mouse and keyboard input (SendInput), and what the screen shows of
// them. Needs the desktop to itself: the parent is made topmost and the foreground window.
#include "APIControl/CheckBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"
#include "APIWindow/Dialog.h"
#include "APIWindow/ObjectWindowProc.h"
#include "tests/ControlFixtures.h"

namespace {

// Pumps messages until done() holds or about two seconds have passed.
template <class F>
bool PumpUntil(F done) {
  for (int i = 0; i < 200; ++i) {
    PumpMessages();
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

void SendMouse(DWORD flags, int x = 0, int y = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    in.mi.dx = (x * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN);
    in.mi.dy = (y * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN);
  }
  (void)SendInput(1, &in, sizeof(in));
}

// Clicks at a point of wnd's client area, count times in a row, once the pointer is there and
// wnd is the window under it; false when it could not get there.
bool ClickAt(HWND wnd, int x, int y, int count = 1) {
  POINT pt = {x, y};
  (void)ClientToScreen(wnd, &pt);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, pt.x, pt.y);
  const bool there = PumpUntil([pt] {
    POINT now;
    return GetCursorPos(&now) && now.x == pt.x && now.y == pt.y;
  });
  if (!there || WindowFromPoint(pt) != wnd) return false;
  // The presses carry the point too: a late pointer event from the display can still move the
  // cursor back to where an earlier click left it.
  const DWORD at = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  for (int i = 0; i < count; ++i) {
    SendMouse(at | MOUSEEVENTF_LEFTDOWN, pt.x, pt.y);
    SendMouse(at | MOUSEEVENTF_LEFTUP, pt.x, pt.y);
  }
  return true;
}

int Count(const char* name) {
  int n = 0;
  for (const std::string& e : Events()) n += e == name;
  return n;
}

void LogDeactivation(TMsgRecord& msg) {
  if (LowWord(msg.WParam) == WA_INACTIVE) Events().push_back("parent:deactivated");
}

// A parent in front of everything that logs "parent:deactivated" when it loses the activation.
HWND FrontParent(HWND p) {
  auto* w = static_cast<TSDIMainWindow*>(GetPropA(p, ObjectProperty));
  w->AddHandler(WM_ACTIVATE, LogDeactivation);
  (void)SetWindowPos(p, HWND_TOPMOST, 100, 100, 500, 300, SWP_SHOWWINDOW);
  return p;
}

// Other test programs share the desktop, and each new window they show takes the activation.
// So an input step is tried again (at most five times) until it has run with p active from
// start to end; the events and hook calls are those of that undisturbed run.
template <class Step>
bool Undisturbed(HWND p, Step step) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    (void)SetForegroundWindow(p);
    if (PumpUntil([p] { return GetForegroundWindow() == p; })) {
      Events().clear();
      HookCalls().clear();
      const bool done = step();
      PumpMessages();
      if (done && GetForegroundWindow() == p && Count("parent:deactivated") == 0) return true;
    }
    Sleep(300);
  }
  return false;
}

typedef ControlTest ControlInput;

TEST_F(ControlInput, MouseClickOnAButtonCallsItsHookOnce) {
  HWND p = FrontParent(Parent());
  TAPIButton* b =
      CreateButton(p, 10, 10, 100, 30, "Click", [](TMsgRecord& m) { LogHook("click", m); });
  CreateButton(p, 10, 50, 100, 30, "Other", [](TMsgRecord& m) { LogHook("other", m); });
  ASSERT_TRUE(Undisturbed(p, [b] {
    return ClickAt(b->Handle, 40, 15) && PumpUntil([] { return Count("click") > 0; });
  })) << "no click arrived";
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "click"}));
  ASSERT_EQ(HookCalls().size(), 1u);
  const TMsgRecord& r = HookCalls()[0].Rec;
  EXPECT_EQ(r.Msg, reinterpret_cast<UINT_PTR>(b));
  EXPECT_EQ(r.WParam, MAKEWPARAM(b->ID, BN_CLICKED));
  EXPECT_EQ(r.LParam, reinterpret_cast<LPARAM>(b->Handle));
  EXPECT_EQ(r.Result, 0);
}

TEST_F(ControlInput, ListBoxSelectionByMouseAndKeyboardAndDoubleClick) {
  HWND p = FrontParent(Parent());
  TAPIListBox* list =
      CreateListBox(p, 10, 10, 150, 100, [](TMsgRecord& m) { LogHook("select", m); });
  list->OnDblClick = [](TMsgRecord& m) { LogHook("double", m); };
  for (const char* item : {"zero", "one", "two", "three"})
    (void)SendMessageA(list->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  RECT item1;
  (void)SendMessageA(list->Handle, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item1));
  const int x = item1.left + 10;
  const int y = (item1.top + item1.bottom) / 2;
  const HWND h = list->Handle;
  const auto selected = [h] { return SendMessageA(h, LB_GETCURSEL, 0, 0); };

  // Mouse: a click on item 1 selects it.
  ASSERT_TRUE(Undisturbed(p, [=] {
    (void)SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Sleep(GetDoubleClickTime() + 50);  // not the second half of an earlier click
    return ClickAt(h, x, y) && PumpUntil([] { return Count("select") > 0; });
  })) << "no selection by mouse";
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(Count("select"), 1);
  EXPECT_EQ(Count("double"), 0);
  ASSERT_FALSE(HookCalls().empty());
  EXPECT_EQ(HookCalls()[0].Rec.Msg, reinterpret_cast<UINT_PTR>(list));
  EXPECT_EQ(HookCalls()[0].Rec.WParam, MAKEWPARAM(list->ID, LBN_SELCHANGE));
  EXPECT_EQ(HookCalls()[0].Rec.LParam, reinterpret_cast<LPARAM>(list->Handle));

  // Keyboard: Down moves the selection from item 1 to item 2.
  ASSERT_TRUE(Undisturbed(p, [=] {
    (void)SetFocus(h);
    (void)SendMessageA(h, LB_SETCURSEL, 1, 0);
    PumpMessages();
    if (GetFocus() != h) return false;
    Events().clear();
    HookCalls().clear();
    PressKeyInput(VK_DOWN);
    return PumpUntil([] { return Count("select") > 0; });
  })) << "no selection by keyboard";
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(Events(), TEvents({"parent:command:1", "select"}));

  // Double click on item 1: the selection hook for the first click, the double-click hook once.
  ASSERT_TRUE(Undisturbed(p, [=] {
    Sleep(GetDoubleClickTime() + 50);
    return ClickAt(h, x, y, 2) && PumpUntil([] { return Count("double") > 0; });
  })) << "no double click";
  EXPECT_EQ(Count("double"), 1);
  EXPECT_EQ(Count("select"), 1);
  EXPECT_EQ(selected(), 1);
}

TEST_F(ControlInput, ListBoxesShowWhiteBehindBlackTextOnTheScreen) {
  HWND p = FrontParent(Parent());
  TAPIListBox* first = CreateListBox(p, 10, 10, 150, 100, nullptr);
  TAPIListBox* second = CreateListBox(p, 170, 10, 150, 100, nullptr);
  // The parent's own background is the button face, so white can only come from the list box.
  ASSERT_NE(ClientPixel(p, 5, 5) & 0xFFFFFF, RGB(255, 255, 255));
  for (TAPIListBox* list : {first, second}) {
    SCOPED_TRACE(list == first ? "first" : "second");
    (void)SendMessageA(list->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWWWWWW"));
    (void)InvalidateRect(list->Handle, nullptr, TRUE);
    (void)UpdateWindow(list->Handle);
    RECT rc, item;
    (void)GetClientRect(list->Handle, &rc);
    (void)SendMessageA(list->Handle, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(ClientPixel(list->Handle, rc.right - 5, rc.bottom - 5), RGB(255, 255, 255));
    int black = 0;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x)
        black += ClientPixel(list->Handle, x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 10) << "black text in the first item";
  }
}

TSDIMainWindow* WindowOf(HWND wnd) {
  return static_cast<TSDIMainWindow*>(GetPropA(wnd, ObjectProperty));
}

// Presses vk with the dialog keys of p (the message loop's IsDialogMessageA) and pumps.
bool PressDialogKey(HWND p, WORD vk) {
  PressKeyInput(vk);
  for (int i = 0; i < 20; ++i) {
    PumpMessages(&p);
    Sleep(10);
  }
  return true;
}

TEST_F(ControlInput, CheckBoxTogglesByClickAndSpaceAndCallsOnClickAfterTheChange) {
  HWND p = FrontParent(Parent());
  static TAPICheckBox* box;
  static std::vector<bool> seen;  // the mark as each OnClick found it
  seen.clear();
  box = CreateCheckBox(p, 10, 10, 150, 24, "Done", [](TMsgRecord& m) {
    LogHook("click", m);
    seen.push_back(SenderOf<TAPICheckBox>(m)->GetChecked());
  });
  const HWND h = box->Handle;
  EXPECT_FALSE(box->GetChecked());
  ASSERT_TRUE(Undisturbed(p, [h] {
    return ClickAt(h, 8, 12) && PumpUntil([] { return Count("click") > 0; });
  })) << "no click arrived";
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "click"}));
  EXPECT_TRUE(box->GetChecked());
  ASSERT_EQ(HookCalls().size(), 1u);
  EXPECT_EQ(HookCalls()[0].Rec.Msg, reinterpret_cast<UINT_PTR>(box));
  EXPECT_EQ(HookCalls()[0].Rec.WParam, MAKEWPARAM(box->ID, BN_CLICKED));
  EXPECT_EQ(HookCalls()[0].Rec.LParam, reinterpret_cast<LPARAM>(h));
  ASSERT_TRUE(Undisturbed(p, [h] {
    (void)SetFocus(h);
    PumpMessages();
    if (GetFocus() != h) return false;
    PressKeyInput(VK_SPACE);
    return PumpUntil([] { return Count("click") > 0; });
  })) << "no click by Space";
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(seen, std::vector<bool>({true, false})) << "OnClick sees the mark already changed";

  // SetChecked changes the mark and calls no hook.
  Events().clear();
  box->SetChecked(true);
  PumpMessages();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), BST_CHECKED);
  box->SetChecked(false);
  PumpMessages();
  EXPECT_FALSE(box->GetChecked());
  EXPECT_TRUE(Events().empty()) << Events().size() << " events";
}

TEST_F(ControlInput, LabelAndCheckBoxHaveTheirClassesStylesAndTexts) {
  HWND p = Parent();
  TAPILabel* label = CreateLabel(p, 10, 10, 120, 20, "Name:");
  TAPILabel* empty = CreateLabel(p, 10, 40, 120, 20, nullptr);
  TAPICheckBox* box = CreateCheckBox(p, 10, 70, 120, 20, "Done", nullptr);
  const struct {
    const char* Name;
    HWND Wnd;
    const char* Class;
    DWORD Style;
    const char* Text;
    TBox Place;
  } cases[] = {
      {"label",
       label->Handle,
       "Static",
       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT,
       "Name:",
       {10, 10, 120, 20}},
      {"null text",
       empty->Handle,
       "Static",
       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT,
       "",
       {10, 40, 120, 20}},
      {"check box",
       box->Handle,
       "Button",
       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_AUTOCHECKBOX,
       "Done",
       {10, 70, 120, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    char cls[32] = {};
    (void)GetClassNameA(c.Wnd, cls, sizeof(cls));
    EXPECT_STRCASEEQ(cls, c.Class);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(c.Wnd, GWL_STYLE)), c.Style);
    EXPECT_EQ(GetWindowLongPtrA(c.Wnd, GWL_EXSTYLE), 0);
    EXPECT_EQ(WindowText(c.Wnd), c.Text);
    EXPECT_EQ(PlaceInParent(c.Wnd), c.Place);
  }
  EXPECT_GE(label->ID, 400);
  EXPECT_EQ(box->ID, label->ID + 2);
  // Tab passes over the labels: from the check box it comes back to the check box.
  EXPECT_EQ(GetNextDlgTabItem(p, box->Handle, FALSE), box->Handle);
}

// A window, the controls on it and its colour, for the colour answers.
struct TColourCase {
  const char* Name;
  bool Dialog;
};

class ControlColours : public ControlTest, public testing::WithParamInterface<TColourCase> {
protected:
  // A layer window painted in colour: a main window or a modeless dialog.
  HWND ColouredWindow(COLORREF colour) {
    if (!GetParam().Dialog) {
      HWND p = Parent();
      WindowOf(p)->SetColor(colour);
      (void)SetWindowPos(p, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW);
      return p;
    }
    auto* d = new TModelessDialog;
    d->Create(Parent(), "ColourTestDLG");
    d->Color = colour;
    d->ClientWidth = 400;
    d->ClientHeight = 300;
    const HWND wnd = d->Show();
    Windows.push_back(wnd);
    (void)SetWindowPos(wnd, HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    return wnd;
  }
};

HBRUSH AskColour(HWND parent, HWND control, HDC dc, UINT msg = WM_CTLCOLORSTATIC) {
  return reinterpret_cast<HBRUSH>(
      SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH lb = {};
  return GetObjectA(brush, sizeof(lb), &lb) == sizeof(lb) ? lb.lbColor : CLR_INVALID;
}

TEST_P(ControlColours, LabelsAndCheckBoxesPaintInTheWindowsColourOrTheirOwn) {
  const COLORREF blue = RGB(0, 0, 255);
  HWND p = ColouredWindow(blue);
  TAPILabel* label = CreateLabel(p, 10, 10, 150, 20, "IIIIIIIIIIIIII");
  TAPICheckBox* box = CreateCheckBox(p, 10, 40, 150, 20, "IIIIIIIIIIIII", nullptr);
  TAPILabel* own = CreateLabel(p, 10, 70, 150, 20, "IIIIIIIIIIIIII");
  own->SetColors(RGB(255, 255, 0), RGB(255, 0, 0));
  const HDC dc = GetDC(label->Handle);
  const struct {
    const char* Name;
    HWND Wnd;
    COLORREF Back;
    COLORREF Text;  // CLR_INVALID: the platform's
  } cases[] = {
      {"label", label->Handle, blue, CLR_INVALID},
      {"check box", box->Handle, blue, CLR_INVALID},
      {"label with its own colours", own->Handle, RGB(255, 255, 0), RGB(255, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    (void)SetTextColor(dc, RGB(1, 2, 3));
    const HBRUSH first = AskColour(p, c.Wnd, dc);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BrushColour(first), c.Back);
    EXPECT_EQ(GetBkColor(dc), c.Back);
    EXPECT_EQ(GetTextColor(dc), c.Text == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : c.Text);
    EXPECT_EQ(AskColour(p, c.Wnd, dc), first) << "the same brush while the colour stays";
    // The screen: the control's background in that colour, left of its text's end.
    (void)InvalidateRect(c.Wnd, nullptr, TRUE);
    (void)UpdateWindow(c.Wnd);
    RECT rc;
    (void)GetClientRect(c.Wnd, &rc);
    EXPECT_EQ(ClientPixel(c.Wnd, rc.right - 3, rc.bottom / 2), c.Back);
  }
  // A message of another control, or from no control, is not the label's: the window's default.
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_EQ(BrushColour(AskColour(p, nullptr, dc)), BrushColour(face));
  (void)ReleaseDC(label->Handle, dc);
}

// A read-only edit asks with WM_CTLCOLORSTATIC and takes the window's colour; an editable one asks
// with WM_CTLCOLOREDIT and keeps the platform's colours unless it has its own.
TEST_P(ControlColours, EditsTakeTheWindowsColourWhenReadOnlyAndTheirOwnOnRequest) {
  const COLORREF blue = RGB(0, 0, 255);
  HWND p = ColouredWindow(blue);
  TAPIEdit* readOnly = CreateEdit(p, 10, 10, 150, 22, "read only", nullptr);
  ASSERT_TRUE(readOnly->SetReadOnly(true));
  TAPIEdit* editable = CreateEdit(p, 10, 40, 150, 22, "editable", nullptr);
  const HDC dc = GetDC(p);
  EXPECT_EQ(BrushColour(AskColour(p, readOnly->Handle, dc)), blue);
  EXPECT_EQ(GetBkColor(dc), blue);
  const HBRUSH platform = AskColour(p, editable->Handle, dc, WM_CTLCOLOREDIT);
  EXPECT_EQ(BrushColour(platform), GetSysColor(COLOR_WINDOW)) << "the platform's white";
  editable->SetColors(RGB(255, 255, 0), RGB(255, 0, 0));
  EXPECT_EQ(BrushColour(AskColour(p, editable->Handle, dc, WM_CTLCOLOREDIT)), RGB(255, 255, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
  editable->ClearColors();
  EXPECT_EQ(BrushColour(AskColour(p, editable->Handle, dc, WM_CTLCOLOREDIT)),
            GetSysColor(COLOR_WINDOW));
  (void)ReleaseDC(p, dc);
}

TEST_P(ControlColours, TheBrushFollowsTheColourAndGoesWithTheControl) {
  HWND p = ColouredWindow(RGB(0, 128, 0));
  PumpMessages();
  const long headroom = GdiHeadroom();
  TAPILabel* label = CreateLabel(p, 10, 10, 150, 20, "text");
  const HDC dc = GetDC(p);
  const HBRUSH green = AskColour(p, label->Handle, dc);
  EXPECT_EQ(BrushColour(green), RGB(0, 128, 0));
  label->SetColors(RGB(10, 20, 30), RGB(0, 0, 0));
  const HBRUSH own = AskColour(p, label->Handle, dc);
  EXPECT_EQ(BrushColour(own), RGB(10, 20, 30));
  EXPECT_EQ(BrushColour(green), CLR_INVALID) << "the old brush is deleted once replaced";
  label->ClearColors();
  EXPECT_EQ(BrushColour(AskColour(p, label->Handle, dc)), RGB(0, 128, 0));
  (void)ReleaseDC(p, dc);
  (void)DestroyWindow(label->Handle);
  PumpMessages();
  EXPECT_EQ(GdiHeadroom(), headroom) << "the label's brush went with it";
}

const TColourCase ColourCases[] = {{"MainWindow", false}, {"Dialog", true}};
INSTANTIATE_TEST_SUITE_P(Windows, ControlColours, testing::ValuesIn(ColourCases),
                         [](const testing::TestParamInfo<TColourCase>& i) {
                           return std::string(i.param.Name);
                         });

// A plain single-line edit (a text box of the platform's own) for the keys below.
HWND PlainEdit(HWND parent, int x, int y) {
  return CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y,
                         120, 22, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(90)),
                         GetModuleHandleA(nullptr), nullptr);
}

TEST_F(ControlInput, EnterInATextBoxPressesTheDefaultButtonAndEscTheCancelButton) {
  HWND p = FrontParent(Parent());
  const HWND edit = PlainEdit(p, 10, 10);
  TAPIButton* other =
      CreateButton(p, 10, 40, 80, 26, "Other", [](TMsgRecord& m) { LogHook("other", m); });
  TAPIButton* ok = CreateButton(p, 100, 40, 80, 26, "OK", [](TMsgRecord& m) { LogHook("ok", m); });
  TAPIButton* cancel =
      CreateButton(p, 190, 40, 80, 26, "Cancel", [](TMsgRecord& m) { LogHook("cancel", m); });
  const auto kind = [](TAPIButton* b) {
    return static_cast<DWORD>(GetWindowLongPtrA(b->Handle, GWL_STYLE)) & BS_TYPEMASK;
  };
  other->SetDefault(true);
  ok->SetDefault(true);  // takes the role from the other
  cancel->SetCancel(true);
  EXPECT_EQ(kind(ok), static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(kind(other), static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(SendMessageA(p, DM_GETDEFID, 0, 0), MAKELRESULT(ok->ID, DC_HASDEFID));
  const auto key = [p, edit](WORD vk, const char* hook) {
    return [=] {
      (void)SetFocus(edit);
      PumpMessages();
      if (GetFocus() != edit) return false;
      Events().clear();
      HookCalls().clear();
      return PressDialogKey(p, vk) && PumpUntil([hook] { return Count(hook) > 0; });
    };
  };
  ASSERT_TRUE(Undisturbed(p, key(VK_RETURN, "ok"))) << "Enter pressed no default button";
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "ok"}));
  ASSERT_EQ(HookCalls().size(), 1u);
  EXPECT_EQ(HookCalls()[0].Rec.LParam, reinterpret_cast<LPARAM>(ok->Handle));
  // Esc: the window's OnCommand sees IDCANCEL, then the cancel button's click follows.
  ASSERT_TRUE(Undisturbed(p, key(VK_ESCAPE, "cancel"))) << "Esc pressed no cancel button";
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "parent:command:0", "cancel"}));
  EXPECT_TRUE(IsWindow(p)) << "Esc never closes a main window";
  // Without the roles Enter and Esc press nothing.
  ok->SetDefault(false);
  cancel->SetCancel(false);
  EXPECT_EQ(kind(ok), static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(SendMessageA(p, DM_GETDEFID, 0, 0), 0);
  ASSERT_TRUE(Undisturbed(p, [=] { return key(VK_ESCAPE, "none")() || true; }));
  EXPECT_EQ(Count("cancel") + Count("ok"), 0);
}

TEST_F(ControlInput, EscStillClosesADialogAfterItsOnCommand) {
  HWND owner = FrontParent(Parent());
  auto* d = new TModelessDialog;
  d->Create(owner, "KeysTestDLG");
  d->ClientWidth = 300;
  d->ClientHeight = 100;
  d->OnCommand = [](TMsgRecord& m) {
    Events().push_back("dialog:command:" + std::to_string(LowWord(m.WParam)));
  };
  const HWND wnd = d->Show();
  ASSERT_NE(wnd, nullptr);
  Windows.push_back(wnd);
  const HWND edit = PlainEdit(wnd, 10, 10);
  CreateButton(wnd, 10, 40, 80, 26, "Cancel", [](TMsgRecord& m) {
    LogHook("cancel", m);
  })->SetCancel(true);
  CreateButton(wnd, 100, 40, 80, 26, "OK", [](TMsgRecord& m) {
    LogHook("ok", m);
  })->SetDefault(true);
  ASSERT_TRUE(Undisturbed(wnd, [=] {
    (void)SetFocus(edit);
    PumpMessages();
    if (GetFocus() != edit) return false;
    Events().clear();
    return PressDialogKey(wnd, VK_RETURN) && PumpUntil([] { return Count("ok") > 0; });
  })) << "Enter pressed no default button on the dialog";
  // Esc once, with the focus still in the text box (a retry cannot follow a closed dialog).
  ASSERT_EQ(GetFocus(), edit);
  Events().clear();
  HookCalls().clear();
  (void)PressDialogKey(wnd, VK_ESCAPE);
  (void)PumpUntil([wnd] { return !IsWindow(wnd); });
  EXPECT_FALSE(IsWindow(wnd)) << "Esc closes the dialog";
  // OnCommand saw IDCANCEL once, and the dialog closed before any button's click (the text box's
  // own notifications of losing the focus may follow).
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0], "dialog:command:2");
  EXPECT_EQ(Count("dialog:command:2"), 1);
  EXPECT_EQ(Count("cancel") + Count("ok"), 0);
}

TEST_F(ControlInput, TabReachesTheControlsOfAGroupBoxThatHoldsThem) {
  HWND p = FrontParent(Parent());
  TAPIButton* before = CreateButton(p, 10, 10, 80, 26, "Before", nullptr);
  TAPIGroupBox* group = CreateGroupBox(p, 10, 45, 200, 100, "Group");
  const DWORD groupStyle = static_cast<DWORD>(GetWindowLongPtrA(group->Handle, GWL_STYLE));
  TAPICheckBox* first = CreateCheckBox(group->Handle, 10, 20, 150, 24, "First", nullptr);
  TAPIButton* second = CreateButton(group->Handle, 10, 55, 80, 26, "Second", nullptr);
  TAPIButton* after = CreateButton(p, 10, 155, 80, 26, "After", nullptr);
  group->SetControlParent(true);
  EXPECT_EQ(GetWindowLongPtrA(group->Handle, GWL_EXSTYLE), WS_EX_CONTROLPARENT);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(group->Handle, GWL_STYLE)), groupStyle);
  std::vector<HWND> order;
  ASSERT_TRUE(Undisturbed(p, [&] {
    order.clear();
    (void)SetFocus(before->Handle);
    PumpMessages();
    if (GetFocus() != before->Handle) return false;
    for (int i = 0; i < 4; ++i) {
      (void)PressDialogKey(p, VK_TAB);
      order.push_back(GetFocus());
    }
    return true;
  }));
  EXPECT_EQ(order,
            std::vector<HWND>({first->Handle, second->Handle, after->Handle, before->Handle}));
  group->SetControlParent(false);
  EXPECT_EQ(GetWindowLongPtrA(group->Handle, GWL_EXSTYLE), 0);
}

}  // namespace
