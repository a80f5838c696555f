// Controls driven by real mouse and keyboard input (SendInput), and what the screen shows of
// them. Needs the desktop to itself: the parent is made topmost and the foreground window.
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

// Clicks at a point of wnd's client area, count times in a row.
void ClickAt(HWND wnd, int x, int y, int count = 1) {
  POINT pt = {x, y};
  (void)ClientToScreen(wnd, &pt);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, pt.x, pt.y);
  PumpMessages();
  for (int i = 0; i < count; ++i) {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
  }
}

void PressKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  (void)SendInput(2, in, sizeof(INPUT));
}

// A parent in front of everything, active, with focus on it.
HWND FrontParent(HWND p) {
  (void)SetWindowPos(p, HWND_TOPMOST, 100, 100, 500, 300, SWP_SHOWWINDOW);
  (void)SetForegroundWindow(p);
  (void)SetActiveWindow(p);
  PumpUntil([p] { return GetForegroundWindow() == p; });
  return p;
}

int Count(const char* name) {
  int n = 0;
  for (const std::string& e : Events()) n += e == name;
  return n;
}

typedef ControlTest ControlInput;

TEST_F(ControlInput, MouseClickOnAButtonCallsItsHookOnce) {
  HWND p = FrontParent(Parent());
  TAPIButton* b = CreateButton(p, 10, 10, 100, 30, "Click", [](TMsgRecord& m) { LogHook("click", m); });
  CreateButton(p, 10, 50, 100, 30, "Other", [](TMsgRecord& m) { LogHook("other", m); });
  ASSERT_EQ(GetForegroundWindow(), p);
  ClickAt(p, 50, 25);
  ASSERT_TRUE(PumpUntil([] { return Count("click") > 0; })) << "no click arrived";
  PumpMessages();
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
  TAPIListBox* list = CreateListBox(p, 10, 10, 150, 100, [](TMsgRecord& m) { LogHook("select", m); });
  list->OnDblClick = [](TMsgRecord& m) { LogHook("double", m); };
  for (const char* item : {"zero", "one", "two", "three"})
    (void)SendMessageA(list->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  ASSERT_EQ(GetForegroundWindow(), p);
  RECT item1;
  (void)SendMessageA(list->Handle, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item1));
  const auto selected = [list] { return SendMessageA(list->Handle, LB_GETCURSEL, 0, 0); };

  // Mouse: a click on item 1 selects it.
  ClickAt(list->Handle, item1.left + 10, (item1.top + item1.bottom) / 2);
  ASSERT_TRUE(PumpUntil([] { return Count("select") > 0; })) << "no selection by mouse";
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(Count("select"), 1);
  EXPECT_EQ(Count("double"), 0);
  ASSERT_FALSE(HookCalls().empty());
  EXPECT_EQ(HookCalls()[0].Rec.Msg, reinterpret_cast<UINT_PTR>(list));
  EXPECT_EQ(HookCalls()[0].Rec.WParam, MAKEWPARAM(list->ID, LBN_SELCHANGE));
  EXPECT_EQ(HookCalls()[0].Rec.LParam, reinterpret_cast<LPARAM>(list->Handle));

  // Keyboard: Down moves the selection to item 2.
  Events().clear();
  EXPECT_EQ(GetFocus(), list->Handle) << "the click gave the list box the focus";
  PressKey(VK_DOWN);
  ASSERT_TRUE(PumpUntil([] { return Count("select") > 0; })) << "no selection by keyboard";
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(Events(), TEvents({"parent:command:1", "select"}));

  // Double click on item 1: the hook for double clicks, once.
  Sleep(GetDoubleClickTime() + 50);
  PumpMessages();
  Events().clear();
  ClickAt(list->Handle, item1.left + 10, (item1.top + item1.bottom) / 2, 2);
  ASSERT_TRUE(PumpUntil([] { return Count("double") > 0; })) << "no double click";
  PumpMessages();
  EXPECT_EQ(Count("double"), 1);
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
