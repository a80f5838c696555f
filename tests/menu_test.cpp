// Menus and shortcut keys with hooks (TMenuBar, TranslateMenuKeys) on real windows: the menu as
// the platform reads it back, items chosen with the real keyboard, commands as a menu sends them,
// keys through the loop's filters (the program's own beside them) with an edit, a list box and a
// button focused, a second window whose keys fire nothing, and the bar's lifetime (freed with its
// window, also from inside its own hook).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIObjects.h"
#include "Commands/Menu.h"
#include "tests/menu_example.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Hook calls: the command and the code (0 menu, 1 key) of each, in order.
struct TCall {
  int Command;
  int Code;
};
std::vector<TCall> Calls;
TMenuBar* SenderSeen = nullptr;
void Record(TMsgRecord& msg) {
  SenderSeen = SenderOf<TMenuBar>(msg);
  Calls.push_back({LowWord(msg.WParam), HighWord(msg.WParam)});
}
// A hook that destroys the bar's window from inside.
void DestroyItsWindow(TMsgRecord& msg) {
  Record(msg);
  (void)DestroyWindow(SenderOf<TMenuBar>(msg)->Parent);
}

std::wstring ItemText(HMENU menu, UINT pos) {
  wchar_t text[64] = L"";
  (void)GetMenuStringW(menu, pos, text, 64, MF_BYPOSITION);
  return text;
}

// A main window with a text box, a list box and a button, and a bar:
//   &File: &New Ctrl+N, &Save Ctrl+S, separator, &Wrap (checked), &Close (disabled, Ctrl+W)
//   &Edit: &Delete Del, Cop&y Ctrl+C, &Top Home, Bac&k Backspace, Search (own text "F3 key", F3)
//   &Refresh F5, on the bar itself
// and a command reached by Ctrl+Shift+K only.
class Menus : public testing::Test {
protected:
  void SetUp() override {
    Calls.clear();
    SenderSeen = nullptr;
    Main = MakeWindow("MenuTestMain", 20);
    Edit = CreateEdit(Main, 10, 10, 150, 22, "abcdef", nullptr)->Handle;
    List = CreateListBox(Main, 10, 40, 150, 80, nullptr)->Handle;
    for (const char* item : {"one", "two", "three"})
      (void)SendMessageA(List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Button = CreateButton(Main, 170, 10, 80, 24, "Button", nullptr)->Handle;
    Bar = CreateMenuBar(Main);
    ASSERT_NE(Bar, nullptr);
    File = Bar->AddPopup(nullptr, "&File");
    New = Bar->AddItem(File, "&New", Record, KeyCtrl | 'N');
    Save = Bar->AddItem(File, "&Save", Record, KeyCtrl | 'S');
    EXPECT_TRUE(Bar->AddSeparator(File));
    Wrap = Bar->AddItem(File, "&Wrap", Record, 0, MenuChecked);
    Close = Bar->AddItem(File, "&Close", Record, KeyCtrl | 'W', MenuDisabled);
    EditMenu = Bar->AddPopup(nullptr, "&Edit");
    Delete = Bar->AddItem(EditMenu, "&Delete", Record, VK_DELETE);
    Copy = Bar->AddItem(EditMenu, "Cop&y", Record, KeyCtrl | 'C');
    Top = Bar->AddItem(EditMenu, "&Top", Record, VK_HOME);
    Back = Bar->AddItem(EditMenu, "Bac&k", Record, VK_BACK);
    Search = Bar->AddItem(EditMenu, "Searc&h\tF3 key", Record, VK_F3);
    Refresh = Bar->AddItem(nullptr, "&Refresh", Record, VK_F5);
    KeyOnly = Bar->AddCommand(Record, KeyCtrl | KeyShift | 'K');
    ASSERT_TRUE(Bar->Attach());
    PumpAsWindowsLoop();
  }
  void TearDown() override {
    for (HWND w : {Main, Other})
      if (IsWindow(w)) (void)DestroyWindow(w);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the windows are gone";
  }
  static HWND MakeWindow(const char* title, int y) {
    auto* w = new TSDIMainWindow;
    w->Create(nullptr, title);
    EXPECT_TRUE(w->Show());
    const HWND wnd = w->Handle;
    (void)MoveWindow(wnd, 20, y, 300, 220, TRUE);
    return wnd;
  }
  // The window in front, active, with the focus on focus.
  static void Front(HWND wnd, HWND focus) {
    (void)SetForegroundWindow(wnd);
    (void)SetActiveWindow(wnd);
    (void)SetFocus(focus);
    PumpAsWindowsLoop();
  }

  TLeakCheck Leak;
  HWND Main = nullptr, Other = nullptr, Edit = nullptr, List = nullptr, Button = nullptr;
  TMenuBar* Bar = nullptr;
  HMENU File = nullptr, EditMenu = nullptr;
  int New = 0, Save = 0, Wrap = 0, Close = 0, Delete = 0, Copy = 0, Top = 0, Back = 0, Search = 0,
      Refresh = 0, KeyOnly = 0;
};

TEST_F(Menus, ThePlatformReadsTheMenuAsBuilt) {
  const HMENU bar = GetMenu(Main);
  ASSERT_EQ(bar, Bar->Menu) << "attached as the window's menu";
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(ItemText(bar, 0), L"&File");
  EXPECT_EQ(ItemText(bar, 1), L"&Edit");
  EXPECT_EQ(ItemText(bar, 2), L"&Refresh\tF5");
  EXPECT_EQ(GetSubMenu(bar, 0), File);
  EXPECT_EQ(GetSubMenu(bar, 1), EditMenu);
  // Commands count up from CommandFirst in the order added, one range for the whole window.
  EXPECT_EQ(New, CommandFirst);
  EXPECT_EQ(KeyOnly, CommandFirst + 10);
  const struct {
    HMENU Menu;
    UINT Pos;
    const wchar_t* Text;
    int Command;
    UINT State;  // MF_CHECKED, MF_GRAYED, MF_SEPARATOR as GetMenuState answers
  } items[] = {
      {File, 0, L"&New\tCtrl+N", New, 0},
      {File, 1, L"&Save\tCtrl+S", Save, 0},
      {File, 2, L"", 0, MF_SEPARATOR},
      {File, 3, L"&Wrap", Wrap, MF_CHECKED},
      {File, 4, L"&Close\tCtrl+W", Close, MF_GRAYED},
      {EditMenu, 0, L"&Delete\tDel", Delete, 0},
      {EditMenu, 1, L"Cop&y\tCtrl+C", Copy, 0},
      {EditMenu, 2, L"&Top\tHome", Top, 0},
      {EditMenu, 3, L"Bac&k\tBackspace", Back, 0},
      {EditMenu, 4, L"Searc&h\tF3 key", Search, 0},
  };
  EXPECT_EQ(GetMenuItemCount(File), 5);
  EXPECT_EQ(GetMenuItemCount(EditMenu), 5);
  for (const auto& item : items) {
    SCOPED_TRACE(testing::Message() << "item at " << item.Pos << " text "
                                    << std::string(item.Text, item.Text + wcslen(item.Text)));
    EXPECT_EQ(ItemText(item.Menu, item.Pos), item.Text);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(item.Menu, item.Pos, TRUE, &info));
    EXPECT_EQ(static_cast<int>(info.wID), item.Command);
    EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, item.State == MF_SEPARATOR);
    // A separator's other bits are the platform's own (Wine reports it greyed as well).
    const UINT mask = item.State == MF_SEPARATOR ? MF_SEPARATOR : MF_CHECKED | MF_GRAYED;
    EXPECT_EQ(GetMenuState(item.Menu, item.Pos, MF_BYPOSITION) & mask, item.State);
  }
  // States changed later, by the command, read back from the menu.
  EXPECT_TRUE(Bar->IsChecked(Wrap));
  EXPECT_TRUE(Bar->SetChecked(Wrap, false));
  EXPECT_EQ(GetMenuState(File, Wrap, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_FALSE(Bar->IsChecked(Wrap));
  EXPECT_TRUE(Bar->SetChecked(Save, true));
  EXPECT_NE(GetMenuState(File, Save, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_FALSE(Bar->IsEnabled(Close));
  EXPECT_TRUE(Bar->SetEnabled(Close, true));
  EXPECT_EQ(GetMenuState(File, Close, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_TRUE(Bar->SetEnabled(Refresh, false));
  EXPECT_NE(GetMenuState(bar, Refresh, MF_BYCOMMAND) & MF_GRAYED, 0u) << "an item on the bar";
  EXPECT_FALSE(Bar->IsEnabled(Refresh));
  // The key-only command has no item: no check mark, but an enabled state of its own.
  EXPECT_FALSE(Bar->SetChecked(KeyOnly, true));
  EXPECT_TRUE(Bar->IsEnabled(KeyOnly));
  EXPECT_TRUE(Bar->SetEnabled(KeyOnly, false));
  EXPECT_FALSE(Bar->IsEnabled(KeyOnly));
  EXPECT_EQ(MenuBarOf(Main), Bar);
}

TEST_F(Menus, ItemsChosenWithTheKeyboardCallTheirHooks) {
  Front(Main, Button);
  // Alt+F opens File on its first item; Down, Enter choose the second.
  PressKeys({KeyAlt | 'F', VK_DOWN, VK_RETURN});
  ASSERT_EQ(Calls.size(), 1u) << "Alt+F, Down, Enter";
  EXPECT_EQ(Calls[0].Command, Save);
  EXPECT_EQ(Calls[0].Code, 0) << "from the menu";
  EXPECT_EQ(SenderSeen, Bar) << "the hook's sender is the bar";
  // The mnemonic of an item in the second pop-up.
  PressKeys({KeyAlt | 'E', 'Y'});
  ASSERT_EQ(Calls.size(), 2u) << "Alt+E, Y";
  EXPECT_EQ(Calls[1].Command, Copy);
  // A disabled item's mnemonic chooses nothing; enabled, it does.
  PressKeys({KeyAlt | 'F', 'C', VK_ESCAPE, VK_ESCAPE});
  EXPECT_EQ(Calls.size(), 2u) << "the greyed Close";
  EXPECT_TRUE(Bar->SetEnabled(Close, true));
  PressKeys({KeyAlt | 'F', 'C'});
  ASSERT_EQ(Calls.size(), 3u) << "Close once enabled";
  EXPECT_EQ(Calls[2].Command, Close);
  // The item on the bar itself.
  PressKeys({KeyAlt | 'R'});
  ASSERT_EQ(Calls.size(), 4u) << "Alt+R";
  EXPECT_EQ(Calls[3].Command, Refresh);
}

TEST_F(Menus, OnlyCommandsAsAMenuSendsThemReachTheHooks) {
  const struct {
    const char* Name;
    WPARAM WParam;
    LPARAM LParam;
    int Command;  // the hook's command, 0: no hook call
  } cases[] = {
      {"menu command", MAKEWPARAM(New, 0), 0, New},
      {"key command", MAKEWPARAM(Save, 1), 0, Save},
      {"key-only command", MAKEWPARAM(KeyOnly, 1), 0, KeyOnly},
      {"a control's notification with a command's number", MAKEWPARAM(New, BN_CLICKED),
       reinterpret_cast<LPARAM>(Button), 0},
      {"another notification code", MAKEWPARAM(New, 2), 0, 0},
      {"IDOK from the dialog keys", IDOK, 0, 0},
      {"IDCANCEL from the dialog keys", IDCANCEL, 0, 0},
      {"past the window's last command", MAKEWPARAM(KeyOnly + 1, 0), 0, 0},
      {"a disabled item", MAKEWPARAM(Close, 0), 0, 0},
  };
  for (const auto& c : cases) {
    Calls.clear();
    (void)PostMessageW(Main, WM_COMMAND, c.WParam, c.LParam);
    PumpAsWindowsLoop();
    if (c.Command) {
      ASSERT_EQ(Calls.size(), 1u) << c.Name;
      EXPECT_EQ(Calls[0].Command, c.Command) << c.Name;
      EXPECT_EQ(Calls[0].Code, HighWord(c.WParam)) << c.Name;
    } else {
      EXPECT_TRUE(Calls.empty()) << c.Name << ": no hook";
    }
  }
}

TEST_F(Menus, KeysFireUnlessTheFocusedControlUsesThem) {
  Other = MakeWindow("MenuTestOther", 260);
  const HWND otherButton = CreateButton(Other, 10, 10, 80, 24, "Other", nullptr)->Handle;
  const struct {
    TKey Key;
    int Command;
    bool InEdit, InList, OnButton;  // whether the command runs with that control focused
  } cases[] = {
      {KeyCtrl | 'N', New, true, true, true},
      {KeyCtrl | 'S', Save, true, true, true},
      {VK_F5, Refresh, true, true, true},
      {VK_F3, Search, true, true, true},
      {KeyCtrl | KeyShift | 'K', KeyOnly, true, true, true},
      {VK_DELETE, Delete, false, false, true},
      {KeyCtrl | 'C', Copy, false, true, true},
      {VK_HOME, Top, false, false, true},
      {VK_BACK, Back, false, true, true},
      {KeyCtrl | 'W', Close, false, false, false},  // disabled
  };
  const struct {
    const char* Name;
    HWND Focus;
  } focuses[] = {{"text box", Edit}, {"list box", List}, {"button", Button}};
  for (int f = 0; f < 3; ++f) {
    for (const auto& c : cases) {
      char name[32];
      (void)KeyText(c.Key, name, sizeof(name));
      SCOPED_TRACE(testing::Message() << name << " in the " << focuses[f].Name);
      Front(Main, focuses[f].Focus);
      ASSERT_EQ(GetFocus(), focuses[f].Focus);
      Calls.clear();
      PressKeys({c.Key});
      const bool fires = f == 0 ? c.InEdit : f == 1 ? c.InList : c.OnButton;
      if (fires) {
        ASSERT_EQ(Calls.size(), 1u) << "the command runs";
        EXPECT_EQ(Calls[0].Command, c.Command);
        EXPECT_EQ(Calls[0].Code, 1) << "from a key";
      } else {
        EXPECT_TRUE(Calls.empty()) << "the key stays with the control";
      }
      // The same key in the program's other window runs nothing.
      Front(Other, otherButton);
      Calls.clear();
      PressKeys({c.Key});
      EXPECT_TRUE(Calls.empty()) << "pressed in the other window";
    }
  }
}

// A program's loop filter: notes its context's name for each key pressed, then removes the pairs
// its context names (itself, another) from inside the call; answers false.
struct TFilterNote {
  const char* Name;
  TFilterNote* RemoveOnKey;  // removed at this filter's first key
};
std::vector<std::string> Noted;
bool NoteKey(MSG& msg, void* context) {
  if (msg.message != WM_KEYDOWN) return false;
  auto* note = static_cast<TFilterNote*>(context);
  Noted.push_back(note->Name);
  if (note->RemoveOnKey) {
    EXPECT_TRUE(RemoveLoopFilter(NoteKey, note->RemoveOnKey)) << note->Name;
    note->RemoveOnKey = nullptr;
  }
  return false;
}
TFilterNote First = {"first", nullptr}, Second = {"second", nullptr}, Third = {"third", nullptr};

TEST_F(Menus, TheProgramsLoopFiltersAreAskedInOrderWithTheirContextsBesideTheKeys) {
  First.RemoveOnKey = &First;   // removes itself
  Second.RemoveOnKey = &Third;  // removes the one after it, before it is asked
  for (TFilterNote* note : {&First, &Second, &Third}) ASSERT_TRUE(AddLoopFilter(NoteKey, note));
  ASSERT_TRUE(AddLoopFilter(NoteKey, &Second)) << "a pair there already";
  Front(Main, Button);
  const struct {
    const char* Name;
    TKey Key;
    std::vector<std::string> Noted;
    int Command;  // the menu command the key runs, 0 none
  } cases[] = {
      {"Q: first, then second, which removes third before its turn", 'Q', {"first", "second"}, 0},
      {"Q again: the removed ones no more", 'Q', {"second"}, 0},
      {"F5: the menu key runs, no one after it is asked", VK_F5, {}, Refresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Noted.clear();
    Calls.clear();
    PressKeys({c.Key});
    EXPECT_EQ(Noted, c.Noted);
    ASSERT_EQ(Calls.size(), c.Command ? 1u : 0u);
    if (c.Command) EXPECT_EQ(Calls[0].Command, c.Command);
  }
  EXPECT_FALSE(RemoveLoopFilter(NoteKey, &First)) << "removed already";
  EXPECT_TRUE(RemoveLoopFilter(NoteKey, &Second));
  Noted.clear();
  PressKeys({'Q'});
  EXPECT_TRUE(Noted.empty()) << "no program filter left";

  // Bounded: the keys' filter and MaxLoopFilters - 1 others; a null filter is refused.
  EXPECT_FALSE(AddLoopFilter(nullptr, &First));
  EXPECT_FALSE(RemoveLoopFilter(nullptr, nullptr));
  TFilterNote pads[MaxLoopFilters] = {};
  int added = 0;
  for (TFilterNote& pad : pads) added += AddLoopFilter(NoteKey, &pad) ? 1 : 0;
  EXPECT_EQ(added, MaxLoopFilters - 1) << "the list holds MaxLoopFilters, the keys' one of them";
  for (TFilterNote& pad : pads) (void)RemoveLoopFilter(NoteKey, &pad);
  Calls.clear();
  PressKeys({VK_F5});
  EXPECT_EQ(Calls.size(), 1u) << "the keys still work";
}

TEST_F(Menus, TheTextBoxAndTheListBoxStillGetTheirKeys) {
  // Home, Del, Backspace and Ctrl+C are bound, yet edit the text as always.
  Front(Main, Edit);
  (void)SendMessageW(Edit, EM_SETSEL, 3, 3);
  PressKeys({VK_DELETE, VK_BACK, VK_HOME, VK_DELETE});
  char text[16] = "";
  (void)GetWindowTextA(Edit, text, 16);
  EXPECT_STREQ(text, "bef") << "Del, Backspace, Home, Del in \"abc|def\"";
  EXPECT_TRUE(Calls.empty());
  // In the list box Home and the arrows move the selection.
  Front(Main, List);
  (void)SendMessageW(List, LB_SETCURSEL, 2, 0);
  PressKeys({VK_HOME});
  EXPECT_EQ(SendMessageW(List, LB_GETCURSEL, 0, 0), 0) << "Home in the list box";
  PressKeys({VK_DOWN});
  EXPECT_EQ(SendMessageW(List, LB_GETCURSEL, 0, 0), 1) << "Down in the list box";
  EXPECT_TRUE(Calls.empty());
}

TEST_F(Menus, ControlKeysByClassAndModifiers) {
  const HWND combo = CreateComboBox(Main, 170, 40, 100, 22, nullptr)->Handle;
  const HWND editCombo = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN,
                                         170, 70, 100, 80, Main, nullptr, nullptr, nullptr);
  const HWND comboEdit = GetWindow(editCombo, GW_CHILD);
  ASSERT_NE(comboEdit, nullptr) << "a drop-down combo box has a text box";
  const struct {
    TKey Key;
    bool Edit, List, Combo, ComboEdit, Button;
  } cases[] = {
      {'A', true, true, true, true, false},
      {KeyShift | 'A', true, true, true, true, false},
      {KeyCtrl | 'A', true, false, false, true, false},
      {KeyCtrl | 'O', false, false, false, false, false},
      {KeyCtrl | 'V', true, false, false, true, false},
      {KeyCtrl | VK_LEFT, true, true, true, true, false},
      {KeyShift | VK_END, true, true, true, true, false},
      {KeyShift | VK_DELETE, true, true, true, true, false},
      {VK_RETURN, true, false, false, true, false},
      {VK_SPACE, true, true, true, true, true},
      {VK_F4, false, false, true, true, false},
      {KeyAlt | VK_DOWN, false, false, true, true, false},
      {KeyAlt | VK_BACK, true, false, false, true, false},
      {KeyAlt | 'A', false, false, false, false, false},
      {VK_F2, false, false, false, false, false},
      {VK_ESCAPE, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    char name[32];
    (void)KeyText(c.Key, name, sizeof(name));
    EXPECT_EQ(IsControlKey(Edit, c.Key), c.Edit) << name << " in a text box";
    EXPECT_EQ(IsControlKey(List, c.Key), c.List) << name << " in a list box";
    EXPECT_EQ(IsControlKey(combo, c.Key), c.Combo) << name << " in a drop-down list";
    EXPECT_EQ(IsControlKey(comboEdit, c.Key), c.ComboEdit) << name << " in a combo box's text";
    EXPECT_EQ(IsControlKey(Button, c.Key), c.Button) << name << " on a button";
  }
}

TEST_F(Menus, KeyTexts) {
  const struct {
    TKey Key;
    const char* Text;
  } cases[] = {{KeyCtrl | 'S', "Ctrl+S"},
               {KeyCtrl | KeyShift | 'N', "Ctrl+Shift+N"},
               {KeyAlt | VK_F4, "Alt+F4"},
               {VK_F12, "F12"},
               {VK_DELETE, "Del"},
               {KeyShift | VK_INSERT, "Shift+Ins"},
               {KeyCtrl | '0', "Ctrl+0"},
               {0, ""},
               {KeyCtrl, ""},       // modifiers without a key
               {0x800 | 'A', ""}};  // an unknown flag
  for (const auto& c : cases) {
    char text[32] = "x";
    EXPECT_EQ(KeyText(c.Key, text, sizeof(text)), static_cast<int>(strlen(c.Text))) << c.Text;
    EXPECT_STREQ(text, c.Text);
  }
  char small[5];
  EXPECT_EQ(KeyText(KeyCtrl | 'S', small, sizeof(small)), 4);
  EXPECT_STREQ(small, "Ctrl") << "cut to the buffer";
}

TEST_F(Menus, BadInputGetsAFailureAnswerAndAddsNothing) {
  const HMENU foreign = CreatePopupMenu();
  EXPECT_EQ(Bar->AddPopup(foreign, "&X"), nullptr) << "a pop-up not of this bar";
  EXPECT_EQ(Bar->AddItem(foreign, "&X", Record), 0);
  EXPECT_FALSE(Bar->AddSeparator(foreign));
  EXPECT_EQ(GetMenuItemCount(foreign), 0);
  (void)DestroyMenu(foreign);
  EXPECT_EQ(Bar->AddItem(File, "&Again", Record, KeyCtrl | 'N'), 0) << "Ctrl+N is taken";
  EXPECT_EQ(Bar->AddItem(File, "&Odd", Record, KeyCtrl), 0) << "no key in it";
  EXPECT_EQ(Bar->AddCommand(Record, 0), 0) << "a key-only command without a key";
  EXPECT_FALSE(Bar->AddKey(New, KeyCtrl | 'S')) << "taken by Save";
  EXPECT_FALSE(Bar->AddKey(KeyOnly + 1, KeyCtrl | 'Q')) << "no such command";
  EXPECT_FALSE(Bar->AddKey(IDCANCEL, KeyCtrl | 'Q'));
  EXPECT_FALSE(Bar->SetChecked(IDOK, true));
  EXPECT_FALSE(Bar->SetEnabled(400, true)) << "a control identifier";
  EXPECT_EQ(GetMenuItemCount(File), 5) << "nothing added";
  EXPECT_EQ(Bar->AddItem(File, "&Again", Record), KeyOnly + 1) << "the range goes on";
  EXPECT_EQ(CreateMenuBar(Main), nullptr) << "a second bar";
  EXPECT_EQ(CreateMenuBar(Edit), nullptr) << "a child window";
  EXPECT_EQ(CreateMenuBar(nullptr), nullptr);
  // The range runs out at CommandLast: the next command gets 0.
  int last = 0;
  for (int i = KeyOnly + 2; i <= CommandLast; ++i) last = Bar->AddItem(EditMenu, "More", Record);
  EXPECT_EQ(last, CommandLast);
  const int count = GetMenuItemCount(EditMenu);
  EXPECT_EQ(Bar->AddItem(EditMenu, "One too many", Record), 0);
  EXPECT_EQ(Bar->AddCommand(Record, KeyCtrl | 'Q'), 0);
  EXPECT_EQ(GetMenuItemCount(EditMenu), count) << "nothing added";
  (void)PostMessageW(Main, WM_COMMAND, CommandLast, 0);
  PumpAsWindowsLoop();
  ASSERT_EQ(Calls.size(), 1u) << "the last command still works";
  EXPECT_EQ(Calls[0].Command, CommandLast);
}

TEST_F(Menus, TheBarGoesWithItsWindowAlsoFromInsideItsHook) {
  const HMENU bar = Bar->Menu;
  // The hook of a key destroys the window: the bar and its menu are freed, nothing is read after.
  const int quit = Bar->AddItem(File, "&Quit", DestroyItsWindow, KeyCtrl | 'Q');
  Front(Main, Edit);
  PressKeys({KeyCtrl | 'Q'});
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Command, quit);
  EXPECT_FALSE(IsWindow(Main));
  EXPECT_FALSE(IsMenu(bar)) << "the menu is destroyed with the window";
  EXPECT_FALSE(IsMenu(File)) << "and its pop-ups";
  EXPECT_EQ(MenuBarOf(Main), nullptr);
  EXPECT_EQ(Leak.Leaked(), 0);

  // From the menu itself, chosen with the keyboard.
  Main = MakeWindow("MenuTestMain", 20);
  TMenuBar* b = CreateMenuBar(Main);
  const HMENU file = b->AddPopup(nullptr, "&File");
  (void)b->AddItem(file, "E&xit", DestroyItsWindow);
  ASSERT_TRUE(b->Attach());
  Front(Main, Main);
  PressKeys({KeyAlt | 'F', 'X'});
  EXPECT_EQ(Calls.size(), 2u);
  EXPECT_FALSE(IsWindow(Main));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_EQ(Leak.Leaked(), 0);

  // Deleted by its owner while the window lives: the window has no menu then.
  Main = MakeWindow("MenuTestMain", 20);
  b = CreateMenuBar(Main);
  (void)b->AddItem(nullptr, "&Go", Record, VK_F6);
  ASSERT_TRUE(b->Attach());
  const HMENU gone = b->Menu;
  delete b;
  EXPECT_EQ(GetMenu(Main), nullptr);
  EXPECT_FALSE(IsMenu(gone));
  Front(Main, Main);
  Calls.clear();
  PressKeys({VK_F6});
  EXPECT_TRUE(Calls.empty()) << "its keys are gone with it";

  // Never attached, or replaced on the window by another menu: destroyed with the object.
  b = CreateMenuBar(Main);
  const HMENU never = b->Menu;
  const HMENU own = CreateMenu();
  (void)SetMenu(Main, own);
  (void)DestroyWindow(Main);
  EXPECT_FALSE(IsMenu(never));
  EXPECT_FALSE(IsMenu(own)) << "the window destroys its own menu";
}

// The guide's example, used as a user would: its keys, its check mark, Exit from its key.
TEST(MenuExample, WorksFromTheKeyboard) {
  TLeakCheck leak;
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "MenuExample");
  ASSERT_TRUE(w->Show());
  const HWND wnd = w->Handle;
  TNotes notes;
  TMenuBar* bar = AddMenus(wnd, &notes);
  ASSERT_NE(bar, nullptr);
  const HMENU file = GetSubMenu(GetMenu(wnd), 0);
  EXPECT_EQ(ItemText(file, 0), L"&New\tCtrl+N");
  EXPECT_EQ(ItemText(file, 3), L"E&xit\tCtrl+Q");
  (void)SetForegroundWindow(wnd);
  (void)SetFocus(wnd);
  PressKeys({KeyCtrl | 'N', KeyCtrl | 'N', VK_F5});
  EXPECT_EQ(notes.Created, 2);
  EXPECT_EQ(notes.Refreshed, 1);
  const int wrap = CommandFirst + 1;
  EXPECT_NE(GetMenuState(file, wrap, MF_BYCOMMAND) & MF_CHECKED, 0u);
  PressKeys({KeyAlt | 'F', 'W'});
  EXPECT_EQ(GetMenuState(file, wrap, MF_BYCOMMAND) & MF_CHECKED, 0u) << "Wrap lines unchecked";
  PressKeys({KeyCtrl | 'Q'});
  EXPECT_FALSE(IsWindow(wnd)) << "Ctrl+Q: Exit";
  EXPECT_EQ(leak.Leaked(), 0);
}

}  // namespace
