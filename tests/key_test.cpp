// OnKeyDown by real input (SendInput) through the loop for several windows: keys with their
// modifiers, swallowed or left to the control and to the dialog keys (Tab, Enter, Esc), hooks that
// destroy the control or its window during the key, key repeat, and the core's loop, which has no
// OnKeyDown.
#include <gtest/gtest.h>

#include <vector>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// What a hook does besides recording the key.
enum TDeed { Nothing, DestroyControl, DestroyTop, DeleteControl };

struct TSeen {
  const void* Control;
  TKey Key;
  bool Repeat;
};

struct TKeyScene {
  TSDIMainWindow* Main = nullptr;
  HWND Top = nullptr;
  TAPIEdit* Edit = nullptr;
  TAPIListBox* List = nullptr;
  TAPIButton* Button = nullptr;
  std::vector<TSeen> Seen;
  TKey Swallow = 0;  // the key the hooks swallow; 0: none
  TDeed Deed = Nothing;
  int Clicks = 0;   // the default button's OnClick
  int Cancels = 0;  // the window's OnCommand with IDCANCEL (Esc)
} S;

// The controls' hook. The modifiers pressed before a key reach it as keys of their own
// (VK_CONTROL with KeyCtrl held, ...): left out of the record, as a program would filter them.
void KeyDown(TMsgRecord& msg) {
  TAPIControl* control = SenderOf<TAPIControl>(msg);
  const auto vk = static_cast<UINT>(msg.WParam & 0xFF);
  if (vk == VK_CONTROL || vk == VK_SHIFT || vk == VK_MENU) return;
  S.Seen.push_back({control, static_cast<TKey>(msg.WParam), IsKeyRepeat(msg)});
  if (static_cast<TKey>(msg.WParam) == S.Swallow) msg.Answer(0);
  const TDeed deed = S.Deed;
  S.Deed = Nothing;  // once
  switch (deed) {
    case DestroyControl:
      (void)DestroyWindow(control->Handle);
      break;
    case DestroyTop:
      (void)DestroyWindow(S.Top);
      break;
    case DeleteControl:
      delete control;
      break;
    case Nothing:
      break;
  }
}

class KeyDownTest : public testing::Test {
protected:
  void SetUp() override {
    S = TKeyScene();
    S.Main = new TSDIMainWindow;
    S.Main->Create(nullptr, "KeyDownMain");
    S.Main->OnCreate = [](TMsgRecord& msg) {
      const HWND w = SenderOf<TSDIMainWindow>(msg)->Handle;
      S.Edit = CreateEdit(w, 10, 10, 120, 24, "", nullptr);
      S.List = CreateListBox(w, 10, 40, 120, 80, nullptr);
      for (const char* item : {"one", "two", "three"}) (void)S.List->AddItem(item);
      S.Button = CreateButton(w, 140, 10, 80, 24, "Button", [](TMsgRecord&) { ++S.Clicks; });
      (void)S.Button->SetDefault(true);  // Enter in the text box clicks it
      for (TAPIControl* c : {static_cast<TAPIControl*>(S.Edit), static_cast<TAPIControl*>(S.List),
                             static_cast<TAPIControl*>(S.Button)})
        c->OnKeyDown = KeyDown;
    };
    S.Main->OnCommand = [](TMsgRecord& msg) {
      if (LowWord(msg.WParam) == IDCANCEL && msg.LParam == 0) ++S.Cancels;
    };
    ASSERT_TRUE(S.Main->Show());
    S.Top = S.Main->Handle;
    (void)MoveWindow(S.Top, 20, 20, 300, 200, TRUE);
    PumpAsWindowsLoop();
    ASSERT_EQ(GetActiveWindow(), S.Top);
  }
  void TearDown() override {
    if (IsWindow(S.Top)) (void)DestroyWindow(S.Top);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the window is gone";
  }
  static std::string EditText() {
    char text[64] = "";
    (void)GetWindowTextA(S.Edit->Handle, text, sizeof(text));
    return text;
  }
  TLeakCheck Leak;
};

TEST_F(KeyDownTest, TheHookSeesTheKeyWithItsModifiersAndWhatItSwallowsGoesNoFurther) {
  const struct {
    const char* Name;
    TKey Key;
    bool Swallowed;
    const char* Text;  // the text box afterwards
  } cases[] = {
      {"a letter left to the text box", 'A', false, "a"},
      {"a letter swallowed: no character typed", 'A', true, ""},
      {"Shift+letter", KeyShift | 'B', false, "B"},
      {"Ctrl+letter", KeyCtrl | 'D', true, ""},
      {"Ctrl+Shift+letter", KeyCtrl | KeyShift | 'E', true, ""},
      {"Alt+letter (WM_SYSKEYDOWN)", KeyAlt | 'Q', true, ""},
      {"Del", VK_DELETE, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    (void)SetWindowTextA(S.Edit->Handle, "");
    ASSERT_TRUE(S.Edit->Focus());
    S.Seen.clear();
    S.Swallow = c.Swallowed ? c.Key : 0;
    PressKeys({c.Key});
    ASSERT_EQ(S.Seen.size(), 1u) << "the hook ran once for the key";
    EXPECT_EQ(S.Seen[0].Control, S.Edit) << "the text box's hook, the text box in msg.Msg";
    EXPECT_EQ(S.Seen[0].Key, c.Key) << "the virtual key with the modifiers held";
    EXPECT_FALSE(S.Seen[0].Repeat) << "a first press is no repeat";
    EXPECT_EQ(EditText(), c.Text);
  }
}

TEST_F(KeyDownTest, ListKeysAndTheDialogKeysGoOnUnlessSwallowed) {
  ASSERT_TRUE(S.List->Focus());
  S.List->SetItemIndex(0);
  const struct {
    const char* Name;
    TKey Key;
    bool Swallowed;
    HWND (*Focus)();  // where the focus is afterwards
    int Selected;     // the list's selection afterwards
  } cases[] = {
      {"Down moves the selection", VK_DOWN, false, [] { return S.List->Handle; }, 1},
      {"Down swallowed: the selection stays", VK_DOWN, true, [] { return S.List->Handle; }, 1},
      {"Tab swallowed: the focus stays", VK_TAB, true, [] { return S.List->Handle; }, 1},
      {"Tab moves the focus on", VK_TAB, false, [] { return S.Button->Handle; }, 1},
      {"Shift+Tab moves it back", KeyShift | VK_TAB, false, [] { return S.List->Handle; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    S.Seen.clear();
    S.Swallow = c.Swallowed ? c.Key : 0;
    const HWND focus = GetFocus();
    PressKeys({c.Key});
    ASSERT_EQ(S.Seen.size(), 1u);
    EXPECT_EQ(static_cast<const TAPIControl*>(S.Seen[0].Control)->Handle, focus)
        << "the hook of the control with the focus";
    EXPECT_EQ(S.Seen[0].Key, c.Key);
    EXPECT_EQ(GetFocus(), c.Focus());
    EXPECT_EQ(S.List->GetItemIndex(), c.Selected);
  }
}

TEST_F(KeyDownTest, EnterAndEscReachTheDialogKeysUnlessSwallowed) {
  const struct {
    const char* Name;
    TKey Key;
    bool Swallowed;
    int Clicks, Cancels;
  } cases[] = {
      {"Enter clicks the default button", VK_RETURN, false, 1, 0},
      {"Enter swallowed", VK_RETURN, true, 0, 0},
      {"Esc sends IDCANCEL to the window", VK_ESCAPE, false, 0, 1},
      {"Esc swallowed", VK_ESCAPE, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(S.Edit->Focus());
    S.Seen.clear();
    S.Clicks = S.Cancels = 0;
    S.Swallow = c.Swallowed ? c.Key : 0;
    PressKeys({c.Key});
    ASSERT_EQ(S.Seen.size(), 1u);
    EXPECT_EQ(S.Seen[0].Key, c.Key);
    EXPECT_EQ(S.Clicks, c.Clicks);
    EXPECT_EQ(S.Cancels, c.Cancels);
  }
}

TEST_F(KeyDownTest, AHookMayDestroyTheControlItsWindowOrDeleteTheObject) {
  const struct {
    const char* Name;
    TDeed Deed;
    bool ControlLeft;  // the text box's window is still there
    bool TopLeft;      // the main window is still there
    const char* Text;  // what the text box holds afterwards, if it is there
  } cases[] = {
      {"the hook destroys the text box", DestroyControl, false, true, ""},
      {"the hook destroys the main window", DestroyTop, false, false, ""},
      {"the hook deletes the text box's object: the plain control takes the key", DeleteControl,
       true, true, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (&c != cases) {  // a fresh scene for each case: the last one freed some of it
      TearDown();
      SetUp();
    }
    const HWND edit = S.Edit->Handle;
    ASSERT_TRUE(S.Edit->Focus());
    S.Seen.clear();
    S.Swallow = 0;
    S.Deed = c.Deed;
    PressKeys({'X'});
    EXPECT_EQ(S.Seen.size(), 1u) << "the hook ran";
    EXPECT_EQ(IsWindow(edit) != FALSE, c.ControlLeft);
    EXPECT_EQ(IsWindow(S.Top) != FALSE, c.TopLeft);
    if (c.ControlLeft) {
      char text[16] = "";
      (void)GetWindowTextA(edit, text, sizeof(text));
      EXPECT_STREQ(text, c.Text);
      EXPECT_EQ(GetPropA(edit, "OBJECT"), nullptr) << "the window no longer bound to the object";
    }
    if (IsWindow(S.Top) && c.Deed != DeleteControl) {
      // The window that is left still works: the list's hook hears its keys.
      ASSERT_TRUE(S.List->Focus());
      S.Seen.clear();
      PressKeys({VK_DOWN});
      EXPECT_EQ(S.Seen.size(), 1u) << "the list's hook runs afterwards";
    }
  }
}

// Auto-repeat comes as further WM_KEYDOWN with bit 30 of lParam set: posted here as the keyboard
// driver queues them, the loop taking them as RunWindowsLoop does.
TEST_F(KeyDownTest, ARepeatedKeyIsMarkedAsARepeat) {
  ASSERT_TRUE(S.Edit->Focus());
  S.Seen.clear();
  (void)PostMessageA(S.Edit->Handle, WM_KEYDOWN, 'R', 1);
  (void)PostMessageA(S.Edit->Handle, WM_KEYDOWN, 'R', 1 | 0x40000000);
  PumpAsWindowsLoop();
  ASSERT_EQ(S.Seen.size(), 2u);
  EXPECT_FALSE(S.Seen[0].Repeat) << "the first press";
  EXPECT_TRUE(S.Seen[1].Repeat) << "the repeat";
}

// The core's one-cell loop (RunMessageLoop, PumpWaitingMessages) has no OnKeyDown step: the key
// goes straight to the control.
TEST_F(KeyDownTest, TheCoresLoopDoesNotCallTheHook) {
  ASSERT_TRUE(S.Edit->Focus());
  S.Seen.clear();
  S.Swallow = 'Z';
  (void)PostMessageA(S.Edit->Handle, WM_KEYDOWN, 'Z', 1);
  PumpMessages(&S.Top);
  EXPECT_TRUE(S.Seen.empty());
}

}  // namespace
