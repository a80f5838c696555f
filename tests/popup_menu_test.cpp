// Context menus: TPopupMenu's items and states, ShowAt driven by real input queued for the
// menu's own loop (SendInput before the call) and by a timer that acts while the menu tracks,
// hooks and timers that free the menu or its window, and ContextMenuPoint for the mouse and the
// keyboard (Shift+F10 by real input).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

void RightClickAt(int x, int y) { QueueClick(x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

// What the timer does while the menu tracks.
enum TWhile { ReadAndClose, DestroyMain, DeleteMenu };

struct TMenuScene {
  TSDIMainWindow* Main = nullptr;
  HWND Top = nullptr;
  TAPIListBox* List = nullptr;
  TPopupMenu* Menu = nullptr;
  HMENU More = nullptr;
  int One = 0, Two = 0, Three = 0, Four = 0;
  std::vector<int> Chosen;  // the commands whose hooks ran
  bool DestroyInHook = false;
  bool DeleteInHook = false;
  TWhile While = ReadAndClose;
  RECT MenuRect = {};        // the menu window's place, read while it tracked
  std::vector<POINT> Asked;  // ContextMenuPoint of each OnContextMenu of the list
  HWND Button = nullptr;     // a control without an OnContextMenu of its own
  std::vector<std::pair<HWND, POINT>> WindowAsked;  // the window's: WParam and the point
  bool ShowFromWindow = false;  // the window's hook shows the menu (ShowAt of the record)
  int Shown = 0;                // what that ShowAt answered
} S;

void Chosen(TMsgRecord& msg) {
  TPopupMenu* menu = SenderOf<TPopupMenu>(msg);
  S.Chosen.push_back(LowWord(msg.WParam));
  if (S.DestroyInHook) (void)DestroyWindow(menu->Parent);
  if (S.DeleteInHook) delete menu;
}

void ListContextMenu(TMsgRecord& msg) { S.Asked.push_back(ContextMenuPoint(msg)); }
void WindowContextMenu(TMsgRecord& msg) {
  S.WindowAsked.push_back({reinterpret_cast<HWND>(msg.WParam), ContextMenuPoint(msg)});
  if (S.ShowFromWindow) S.Shown = S.Menu->ShowAt(msg);
}

// A thread timer: runs inside the menu's loop.
void CALLBACK WhileTracking(HWND, UINT, UINT_PTR id, DWORD) {
  (void)KillTimer(nullptr, id);
  const HWND menu = FindWindowA("#32768", nullptr);
  if (menu) (void)GetWindowRect(menu, &S.MenuRect);
  switch (S.While) {
    case ReadAndClose:
      (void)EndMenu();
      break;
    case DestroyMain:
      (void)DestroyWindow(S.Top);
      break;
    case DeleteMenu:
      delete S.Menu;
      break;
  }
}

class PopupMenuTest : public testing::Test {
protected:
  void SetUp() override {
    S = TMenuScene();
    S.Main = new TSDIMainWindow;
    S.Main->Create(nullptr, "PopupMenuMain");
    S.Main->OnCreate = [](TMsgRecord& msg) {
      const HWND w = SenderOf<TSDIMainWindow>(msg)->Handle;
      S.List = CreateListBox(w, 10, 10, 150, 100, nullptr);
      for (const char* item : {"one", "two", "three", "four"}) (void)S.List->AddItem(item);
      S.List->OnContextMenu = ListContextMenu;
      S.Button = CreateButton(w, 170, 10, 80, 24, "Button", nullptr)->Handle;
    };
    S.Main->OnContextMenu = WindowContextMenu;
    ASSERT_TRUE(S.Main->Show());
    S.Top = S.Main->Handle;
    (void)MoveWindow(S.Top, 40, 40, 300, 200, TRUE);
    S.Menu = CreateContextMenu(S.Top);
    ASSERT_NE(S.Menu, nullptr);
    S.One = S.Menu->AddItem(nullptr, "&One", Chosen);
    ASSERT_TRUE(S.Menu->AddSeparator(nullptr));
    S.Two = S.Menu->AddItem(nullptr, "&Two\tCtrl+T", Chosen, MenuChecked);
    S.More = S.Menu->AddPopup(nullptr, "&More");
    S.Four = S.Menu->AddItem(S.More, "&Four", Chosen);
    S.Three = S.Menu->AddItem(nullptr, "T&hree", Chosen, MenuDisabled);
    PumpAsWindowsLoop();
  }
  void TearDown() override {
    if (IsWindow(S.Top)) (void)DestroyWindow(S.Top);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the window is gone";
  }
  static std::wstring ItemText(HMENU menu, int position) {
    wchar_t text[64] = L"";
    (void)GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
  }
  TLeakCheck Leak;
};

TEST_F(PopupMenuTest, ItemsChecksSeparatorsAndPopupsAreTheMenusOwn) {
  const HMENU m = S.Menu->Menu;
  ASSERT_EQ(GetMenuItemCount(m), 5);
  EXPECT_EQ(ItemText(m, 0), L"&One");
  EXPECT_TRUE(GetMenuState(m, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(ItemText(m, 2), L"&Two\tCtrl+T") << "a text after a tab kept";
  EXPECT_EQ(GetSubMenu(m, 3), S.More);
  EXPECT_EQ(ItemText(S.More, 0), L"&Four");
  EXPECT_EQ(S.One, CommandFirst) << "commands numbered from CommandFirst, in the order added";
  EXPECT_EQ(S.Three, S.One + 3);

  EXPECT_FALSE(S.Menu->IsChecked(S.One));
  EXPECT_TRUE(S.Menu->IsChecked(S.Two));
  EXPECT_TRUE(S.Menu->SetChecked(S.One, true));
  EXPECT_TRUE(S.Menu->SetChecked(S.Two, false));
  EXPECT_TRUE(GetMenuState(m, static_cast<UINT>(S.One), MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(S.Menu->IsChecked(S.Two));
  EXPECT_FALSE(S.Menu->IsEnabled(S.Three));
  EXPECT_TRUE(S.Menu->SetEnabled(S.Three, true));
  EXPECT_TRUE(S.Menu->IsEnabled(S.Three));
  EXPECT_TRUE(S.Menu->IsEnabled(S.Four)) << "an item of a pop-up";

  // What is not this menu's.
  const HMENU foreign = CreatePopupMenu();
  EXPECT_EQ(S.Menu->AddItem(foreign, "x", Chosen), 0);
  EXPECT_FALSE(S.Menu->AddSeparator(foreign));
  EXPECT_EQ(S.Menu->AddPopup(foreign, "x"), nullptr);
  (void)DestroyMenu(foreign);
  EXPECT_FALSE(S.Menu->SetChecked(999, true));
  EXPECT_FALSE(S.Menu->IsEnabled(999));
  EXPECT_EQ(CreateContextMenu(nullptr), nullptr);
}

TEST_F(PopupMenuTest, ShowAtRunsTheHookOfTheItemChosenByRealKeys) {
  const struct {
    const char* Name;
    std::initializer_list<UINT> Keys;
    int (*Command)();
  } cases[] = {
      {"Down, Enter: the first item", {VK_DOWN, VK_RETURN}, [] { return S.One; }},
      {"past the separator", {VK_DOWN, VK_DOWN, VK_RETURN}, [] { return S.Two; }},
      {"into the pop-up", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, [] { return S.Four; }},
      {"a mnemonic", {'T'}, [] { return S.Two; }},
      {"Esc: nothing chosen", {VK_ESCAPE}, [] { return 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    S.Chosen.clear();
    ASSERT_TRUE(SetForegroundWindow(S.Top));
    QueueKeys(c.Keys);
    const int command = S.Menu->ShowAt(S.Top, 100, 100);
    EXPECT_EQ(command, c.Command());
    if (c.Command())
      EXPECT_EQ(S.Chosen, std::vector<int>{c.Command()}) << "the item's hook ran once";
    else
      EXPECT_TRUE(S.Chosen.empty());
    PumpAsWindowsLoop();
  }
}

TEST_F(PopupMenuTest, ShowAtPlacesTheMenusCornerAtThePoint) {
  for (const POINT at : {POINT{100, 120}, POINT{300, 50}}) {
    S.MenuRect = RECT();
    (void)SetTimer(nullptr, 0, 50, WhileTracking);
    EXPECT_EQ(S.Menu->ShowAt(nullptr, at.x, at.y), 0) << "closed by EndMenu: nothing chosen";
    EXPECT_EQ(S.MenuRect.left, at.x);
    EXPECT_EQ(S.MenuRect.top, at.y);
    EXPECT_GT(S.MenuRect.bottom - S.MenuRect.top, 0) << "the menu window was found";
  }
}

TEST_F(PopupMenuTest, AHookOrATimerMayFreeTheMenuOrItsWindow) {
  const struct {
    const char* Name;
    bool Destroy, Delete;  // in the item's hook
    bool Timer;            // the timer acts while the menu tracks (no key then)
    TWhile While;
    int Expected;  // ShowAt's answer: the command or 0
  } cases[] = {
      {"the hook destroys the window", true, false, false, ReadAndClose, CommandFirst},
      {"the hook deletes the menu", false, true, false, ReadAndClose, CommandFirst},
      {"the window destroyed while the menu is open", false, false, true, DestroyMain, 0},
      {"the menu deleted while it is open", false, false, true, DeleteMenu, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    S.DestroyInHook = c.Destroy;
    S.DeleteInHook = c.Delete;
    S.While = c.While;
    ASSERT_TRUE(SetForegroundWindow(S.Top));
    if (c.Timer)
      (void)SetTimer(nullptr, 0, 50, WhileTracking);
    else
      QueueKeys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(S.Menu->ShowAt(S.Top, 100, 100), c.Expected);
    EXPECT_EQ(S.Chosen.size(), c.Timer ? 0u : 1u);
    PumpAsWindowsLoop();
    EXPECT_EQ(IsWindow(S.Top) != FALSE, !c.Destroy && c.While != DestroyMain);
    if (IsWindow(S.Top)) {
      EXPECT_EQ(FindSubClass(S.Top, TPopupMenu::ClassTag), nullptr) << "the menu object is gone";
    }
  }
}

TEST_F(PopupMenuTest, TheKeyboardsPointIsTheSelectedItemOrTheFocusedControl) {
  const HWND list = S.List->Handle;
  RECT item = {};
  (void)SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  POINT under = {item.left, item.bottom};
  (void)ClientToScreen(list, &under);
  RECT bounds = {};
  (void)GetWindowRect(list, &bounds);
  const auto keyboard = MAKELPARAM(-1, -1);
  const struct {
    const char* Name;
    int Selected;  // -1: none
    HWND Wnd;      // WParam: the window asked for
    LPARAM At;
    POINT Expected;
  } cases[] = {
      {"the mouse's point", 2, list, MAKELPARAM(120, 130), {120, 130}},
      {"left of the screen: read signed", 2, list, MAKELPARAM(-5, 130), {-5, 130}},
      {"the keyboard: under the selected item", 2, list, keyboard, under},
      {"the keyboard on the window: its focused list's item", 2, S.Top, keyboard, under},
      {"the keyboard, nothing selected: the list's corner",
       -1,
       list,
       keyboard,
       {bounds.left, bounds.top}},
  };
  ASSERT_TRUE(S.List->Focus());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    S.List->SetItemIndex(c.Selected);
    TMsgRecord rec = {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.Wnd), c.At, 0};
    const POINT at = ContextMenuPoint(rec);
    EXPECT_EQ(at.x, c.Expected.x);
    EXPECT_EQ(at.y, c.Expected.y);
  }
}

// The platform's WM_CONTEXTMENU by real input reaches the list's OnContextMenu: Shift+F10 and the
// menu key with (-1, -1), a right click with its point.
TEST_F(PopupMenuTest, ShiftF10TheMenuKeyAndARightClickAskWithTheirPoints) {
  ASSERT_TRUE(SetForegroundWindow(S.Top));
  ASSERT_TRUE(S.List->Focus());
  S.List->SetItemIndex(1);
  RECT item = {};
  (void)SendMessageA(S.List->Handle, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  POINT under = {item.left, item.bottom};
  (void)ClientToScreen(S.List->Handle, &under);

  // Shift down, F10 pressed and released, Shift up; then Esc. Wine's default handling asks for
  // the context menu at F10's press and then, unlike Windows, also enters the window's menu mode
  // at its release (the system menu's loop, waiting for a key): Esc ends that. On Windows the Esc
  // goes to the list, where it does nothing here.
  INPUT in[6] = {};
  const WORD keys[] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT, VK_ESCAPE, VK_ESCAPE};
  for (int i = 0; i < 6; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i == 0 || i == 1 || i == 4 ? 0 : KEYEVENTF_KEYUP;
  }
  (void)SendInput(6, in, sizeof(INPUT));
  PumpAsWindowsLoop();
  ASSERT_EQ(S.Asked.size(), 1u) << "Shift+F10 asked once";
  EXPECT_EQ(S.Asked[0].x, under.x);
  EXPECT_EQ(S.Asked[0].y, under.y);

  S.Asked.clear();
  INPUT apps[2] = {};
  apps[0].type = apps[1].type = INPUT_KEYBOARD;
  apps[0].ki.wVk = apps[1].ki.wVk = VK_APPS;
  apps[1].ki.dwFlags = KEYEVENTF_KEYUP;
  (void)SendInput(2, apps, sizeof(INPUT));
  PumpAsWindowsLoop();
  ASSERT_EQ(S.Asked.size(), 1u) << "the menu key asked once";
  EXPECT_EQ(S.Asked[0].x, under.x);

  S.Asked.clear();
  const POINT o = ClientOrigin(S.List->Handle);
  RightClickAt(o.x + 20, o.y + 5);
  PumpAsWindowsLoop();
  ASSERT_EQ(S.Asked.size(), 1u) << "the right click asked once";
  EXPECT_EQ(S.Asked[0].x, o.x + 20);
  EXPECT_EQ(S.Asked[0].y, o.y + 5);
}

}  // namespace

namespace {

// A window's OnContextMenu: a right click where it has no control, and on a control without a
// hook of its own (whose default handling hands the message to its parent), by real input; its
// hook shows the menu at the record's point.
TEST_F(PopupMenuTest, AWindowsOnContextMenuHearsItsOwnClicksAndThoseOfControlsWithoutAHook) {
  ASSERT_TRUE(SetForegroundWindow(S.Top));
  const POINT o = ClientOrigin(S.Top);
  RECT b = {};
  (void)GetWindowRect(S.Button, &b);
  const struct {
    const char* Name;
    POINT At;
    HWND Wnd;  // the record's WParam
  } cases[] = {
      {"the window's client area", {o.x + 200, o.y + 120}, S.Top},
      {"a button without a hook", {b.left + 10, b.top + 10}, S.Button},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    S.WindowAsked.clear();
    RightClickAt(c.At.x, c.At.y);
    PumpAsWindowsLoop();
    ASSERT_EQ(S.WindowAsked.size(), 1u);
    EXPECT_EQ(S.WindowAsked[0].first, c.Wnd);
    EXPECT_EQ(S.WindowAsked[0].second.x, c.At.x);
    EXPECT_EQ(S.WindowAsked[0].second.y, c.At.y);
  }

  // The hook shows the menu where the click was; the keys go once the menu is open (queued
  // together with the click, Wine could hand them over before the click's own messages).
  S.ShowFromWindow = true;
  S.Chosen.clear();
  S.MenuRect = RECT();
  RightClickAt(o.x + 200, o.y + 120);
  struct TChoose {
    static void CALLBACK WhenOpen(HWND, UINT, UINT_PTR id, DWORD) {
      if (!FindWindowA("#32768", nullptr)) return;  // not open yet: the next tick
      (void)KillTimer(nullptr, id);
      QueueKeys({VK_DOWN, VK_RETURN});
    }
  };
  const UINT_PTR choose = SetTimer(nullptr, 0, 30, TChoose::WhenOpen);
  for (const DWORD start = GetTickCount(); !S.Shown && GetTickCount() - start < 3000;) {
    PumpAsWindowsLoop();
    Sleep(10);
  }
  (void)KillTimer(nullptr, choose);
  EXPECT_EQ(S.Shown, S.One);
  EXPECT_EQ(S.Chosen, std::vector<int>{S.One});
}

}  // namespace
