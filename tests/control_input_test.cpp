// Controls driven by real mouse and keyboard input (SendInput), and what the screen shows of
// them. Needs the desktop to itself: the parent is made topmost and the foreground window.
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
  for (int i = 0; i < count; ++i) {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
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

}  // namespace
