// The program's main window, menu, About box and colour dialogs, driven in-process through the
// program's own routines and the platform's dialog-message handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIControl/Control.h"
#include "UtilFunc/WindowUtil.h"
#include "app/MainMenu.h"
#include "tests/MainWindowFixture.h"

namespace {

std::string TextOf(HWND wnd) {
  // Longer text is cut at 255 characters; a window without text gives an empty string.
  char text[256] = {};
  GetWindowTextA(wnd, text, sizeof(text));
  return text;
}

std::string ClassOf(HWND wnd) {
  char name[64] = {};
  GetClassNameA(wnd, name, sizeof(name));
  return name;
}

// A key pressed in the window that has the focus.
void PressKey(WPARAM key) {
  // The keys are posted, not sent, so that they pass through the message loop, where the dialog
  // keys (Tab, Esc) are handled. The window must have the focus before the call. The last argument
  // is the key's state: 1 is a first press, and the two top bits of 0xC0000001 mark a key that was
  // down and is now released.
  HWND focus = GetFocus();
  PostMessageA(focus, WM_KEYDOWN, key, 1);
  PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
  PumpMessages(&DialogHandle);
}

// The colour dialogs owned by the main window, newest first (top of the z-order).
std::vector<HWND> ColorDialogs() {
  struct TCollect {
    static BOOL CALLBACK Each(HWND wnd, LPARAM lp) {
      // The class name alone would also match a dialog with another owner. MainWindow is read
      // here, so the main window's object must still exist.
      if (ClassOf(wnd) == "ModelessDLG" && GetWindow(wnd, GW_OWNER) == MainWindow->Handle)
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
      // TRUE keeps the enumeration going; FALSE would end it at the first window.
      return TRUE;
    }
  };
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), TCollect::Each, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND ChildWithText(HWND parent, const char* text) {
  // The whole text must match, the "&" of the access key included: "&Red" finds the button, "Red"
  // does not. Direct children only, the first in z-order; null without a match.
  for (HWND c : Children(parent))
    if (TextOf(c) == text) return c;
  return nullptr;
}

void Command(WORD id, WORD code = 0) {
  // Sent, so the command has run before the pump starts. The identifier is the low word and the
  // code the high word: 0 as from a menu, 1 as from an accelerator.
  SendMessageA(MainWindow->Handle, WM_COMMAND, MAKEWPARAM(id, code), 0);
  PumpMessages(&DialogHandle);
}

HWND OpenDialog() {
  // Counting before and after lets a test open a second dialog while the first is up. The check is
  // an EXPECT because ASSERT works only in functions that return void; callers test the handle
  // themselves.
  const size_t before = ColorDialogs().size();
  Command(MenuTest);
  const std::vector<HWND> dialogs = ColorDialogs();
  EXPECT_EQ(dialogs.size(), before + 1) << "Test! opens one dialog";
  return dialogs.empty() ? nullptr : dialogs.front();
}

// A sample of the main window's client area that no dialog covers.
COLORREF MainColor() { return ClientPixel(MainWindow->Handle, 100, 200); }

// In the order of ColorIndex: the position here is the value a click on that button leaves there.
const char* const ItemTexts[5] = {"&Red", "&Green", "&Blue", "&Aqua", "&Lime"};

// The main window, with the identifiers the next controls and radio buttons were to take.
class AppTest : public MainWindowTest {
protected:
  void SetUp() override {
    // Read before the base SetUp, because making the main window already uses identifiers: its
    // list box takes ControlsBefore, its button ControlsBefore + 1. The tests compare against
    // these starting values and not fixed numbers, since earlier tests in the same process may
    // have moved the counters on.
    ControlsBefore = NextControlID;
    RadiosBefore = NextRadioID;
    MainWindowTest::SetUp();
  }
  int ControlsBefore = 0;
  int RadiosBefore = 0;
};

TEST_F(AppTest, StartUpBuildsTheMainWindow) {
  EXPECT_EQ(TextOf(Main), "APIDemo");
  EXPECT_EQ(ClassOf(Main), "APIDemo");
  EXPECT_EQ(DialogHandle, Main);

  // Menu bar: "&File" (E&xit 200), "&Test!" (201), "&Help" (&About.. 202).
  HMENU bar = GetMenu(Main);
  ASSERT_TRUE(bar);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  char text[64];
  struct Item {
    HMENU Menu;
    int Pos;
    const char* Text;
    int Id;  // -1: a popup
  };
  HMENU file = GetSubMenu(bar, 0), help = GetSubMenu(bar, 2);
  const Item items[] = {{bar, 0, "&File", -1},
                        {file, 0, "E&xit", 200},
                        {bar, 1, "&Test!", 201},
                        {bar, 2, "&Help", -1},
                        {help, 0, "&About..", 202}};
  for (const Item& it : items) {
    // By position, because a popup such as "&File" has no identifier to look it up by. For the
    // same reason GetMenuItemID answers 0xFFFFFFFF for it, which the cast below turns into the
    // table's -1.
    GetMenuStringA(it.Menu, it.Pos, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, it.Text);
    EXPECT_EQ(static_cast<int>(GetMenuItemID(it.Menu, it.Pos)), it.Id) << it.Text;
  }
  EXPECT_EQ(GetMenuItemCount(file), 1);
  EXPECT_EQ(GetMenuItemCount(help), 1);

  // The two controls, with the next two control identifiers.
  HWND list = MainListBox->Handle, button = TestFocusButton->Handle;
  EXPECT_EQ(ClassOf(list), "ListBox");
  EXPECT_EQ(PlaceOf(list), "10,10 150x100");
  EXPECT_EQ(GetDlgCtrlID(list), ControlsBefore);
  EXPECT_TRUE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0) << "the list box stays empty";
  EXPECT_EQ(TextOf(button), "TestFocus");
  EXPECT_EQ(PlaceOf(button), "10,120 150x30");
  EXPECT_EQ(GetDlgCtrlID(button), ControlsBefore + 1);

  // 360 by 260 below the menu bar, centred on the 1024x768 screen.
  RECT client, outer;
  GetClientRect(Main, &client);
  GetWindowRect(Main, &outer);
  // A client rectangle starts at 0,0, so right and bottom are its width and height. The centring
  // below is that of the whole window, frame and menu bar included, and holds only on a screen of
  // that size.
  EXPECT_EQ(client.right, 360);
  EXPECT_EQ(client.bottom, 260);
  EXPECT_EQ(outer.left, (1024 - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (768 - (outer.bottom - outer.top)) / 2);
  EXPECT_EQ(MainColor(), ButtonFaceColor());
}

TEST_F(AppTest, CommandsThatAreNotMenuCommandsDoNothing) {
  struct Case {
    WORD Id, Code;
  } cases[] = {{MenuExit, 1},
               {MenuTest, 1},
               {MenuAbout, 1},                              // accelerator code
               {static_cast<WORD>(ControlsBefore + 1), 0},  // the TestFocus button's click
               {IDCANCEL, 0},
               {199, 0},
               {203, 0}};
  // Exit would destroy the main window and Test! would add a dialog, so a live window and an empty
  // dialog list show that neither ran. 199 and 203 lie just outside the menu's identifiers, 200 to
  // 202.
  for (const Case& c : cases) {
    Command(c.Id, c.Code);
    EXPECT_TRUE(IsWindow(Main)) << "id " << c.Id << " code " << c.Code;
    EXPECT_TRUE(ColorDialogs().empty()) << "id " << c.Id << " code " << c.Code;
  }
  // Esc in the main window arrives as IDCANCEL through the dialog keys: nothing happens.
  SetFocus(MainListBox->Handle);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(Main));
}

TEST_F(AppTest, TabMovesTheFocusBetweenTheListBoxAndTheButton) {
  SetActiveWindow(Main);
  SetFocus(MainListBox->Handle);
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), TestFocusButton->Handle);
  // The second Tab wraps round to the list box, as the window has no third control to go to.
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), MainListBox->Handle);
}

TEST_F(AppTest, ActivationSetsTheDialogCellAndDeactivationLeavesIt) {
  // Start-up left the main window in the cell, so it is emptied before each message: otherwise a
  // handler that stores nothing would pass the activation checks, and one that stores on every
  // WM_ACTIVATE would pass the deactivation check.
  DialogHandle = nullptr;
  SendMessageA(Main, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(DialogHandle, nullptr);
  for (WPARAM how : {WA_ACTIVE, WA_CLICKACTIVE}) {
    DialogHandle = nullptr;
    SendMessageA(Main, WM_ACTIVATE, how, 0);
    EXPECT_EQ(DialogHandle, Main) << "activated with " << how;
  }
}

TEST_F(AppTest, TestOpensTheColourDialog) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(TextOf(dialog), "SelectBkColor");
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), Main);
  EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 130);
  EXPECT_EQ(client.bottom, 230);
  const POINT mainOrigin = ClientOrigin(Main);
  RECT outer;
  GetWindowRect(dialog, &outer);
  // With its left edge at 200, the dialog leaves the point that MainColor samples, 100,200,
  // uncovered.
  EXPECT_EQ(outer.left, mainOrigin.x + 200) << "the window's corner, not its client's";
  EXPECT_EQ(outer.top, mainOrigin.y + 5);

  // Group box, five radio buttons in a column, the Close button; identifiers in creation order.
  HWND group = ChildWithText(dialog, "SelectColor");
  ASSERT_TRUE(group);
  EXPECT_EQ(PlaceOf(group), "10,10 100x170");
  EXPECT_EQ(GetDlgCtrlID(group), ControlsBefore + 2);
  // The buttons are children of the dialog, not of the group box, so their places count from the
  // dialog's client corner. Each is 26 high in steps of 28: the first starts at 30, the last at
  // 142 and ends at 168, inside the group box, which ends at 180.
  for (int i = 0; i < 5; ++i) {
    HWND item = ChildWithText(dialog, ItemTexts[i]);
    ASSERT_TRUE(item) << ItemTexts[i];
    EXPECT_EQ(PlaceOf(item), "25," + std::to_string(30 + 28 * i) + " 80x26") << ItemTexts[i];
    EXPECT_EQ(GetDlgCtrlID(item), RadiosBefore + i);
    EXPECT_EQ(SendMessageA(item, BM_GETCHECK, 0, 0), i == 0 ? BST_CHECKED : BST_UNCHECKED)
        << ItemTexts[i];
  }
  HWND close = ChildWithText(dialog, "&Close");
  ASSERT_TRUE(close);
  EXPECT_EQ(PlaceOf(close), "10,190 100x30");
  // The five radio buttons made in between count on NextRadioID, so the Close button directly
  // follows the group box.
  EXPECT_EQ(GetDlgCtrlID(close), ControlsBefore + 3);
  EXPECT_EQ(MainColor(), ButtonFaceColor()) << "red is checked, but nothing is painted yet";
}

TEST_F(AppTest, EachRadioButtonPaintsTheMainWindow) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  // A COLORREF holds blue, green, red from the high byte down: 0x0000FF is red and 0xFF0000 blue.
  const COLORREF expect[5] = {0x0000FF, 0x008000, 0xFF0000, 0xFFFF00, 0x00FF00};
  // Red is checked when the dialog opens, so it comes last: each click is then a real change, and
  // the repeated click after the loop finds red already shown.
  for (int i : {1, 2, 3, 4, 0}) {
    SendMessageA(ChildWithText(dialog, ItemTexts[i]), BM_CLICK, 0, 0);
    PumpMessages(&DialogHandle);
    EXPECT_EQ(MainColor(), expect[i]) << ItemTexts[i];
    EXPECT_EQ(ColorIndex, i);
    for (int j = 0; j < 5; ++j)
      EXPECT_EQ(SendMessageA(ChildWithText(dialog, ItemTexts[j]), BM_GETCHECK, 0, 0),
                j == i ? BST_CHECKED : BST_UNCHECKED);
  }
  // The colour already shown: nothing to repaint.
  UpdateWindow(Main);
  // UpdateWindow has just emptied the update region, so anything in it now would come from this
  // click. No pump follows, since painting would empty the region before it is read.
  SendMessageA(ChildWithText(dialog, ItemTexts[0]), BM_CLICK, 0, 0);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(Main, &update, FALSE));
}

TEST_F(AppTest, ADialogOpenedLaterStartsWithTheCurrentColour) {
  HWND first = OpenDialog();
  SendMessageA(ChildWithText(first, "&Blue"), BM_CLICK, 0, 0);
  SendMessageA(ChildWithText(first, "&Close"), BM_CLICK, 0, 0);
  PumpMessages(&DialogHandle);
  EXPECT_FALSE(IsWindow(first)) << "Close closes the dialog";
  EXPECT_EQ(MainColor(), 0xFF0000u);

  HWND second = OpenDialog();
  ASSERT_TRUE(second);
  EXPECT_EQ(SendMessageA(ChildWithText(second, "&Blue"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(ChildWithText(second, "&Red"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Identifiers are not reused after a dialog closes: the first one took RadiosBefore to
  // RadiosBefore + 4, and ControlsBefore + 2 and + 3 for its group box and Close button.
  EXPECT_EQ(GetDlgCtrlID(ChildWithText(second, "&Red")), RadiosBefore + 5) << "next identifiers";
  EXPECT_EQ(GetDlgCtrlID(ChildWithText(second, "SelectColor")), ControlsBefore + 4);
}

TEST_F(AppTest, EscClosesTheActiveDialog) {
  HWND dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  SendMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);  // what activation tells the dialog
  EXPECT_EQ(DialogHandle, dialog);
  // PressKey posts to the focus window, so the focus must be inside the dialog for Esc to reach it
  // and not the main window.
  SetFocus(ChildWithText(dialog, "&Close"));
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindow(Main));
}

// Two dialogs at once: each acts on itself alone, whichever is closed first.
TEST_F(AppTest, TwoDialogsEachActOnThemselves) {
  for (bool olderFirst : {true, false}) {
    SCOPED_TRACE(olderFirst ? "older closed first" : "newer closed first");
    HWND older = OpenDialog();
    HWND newer = OpenDialog();
    ASSERT_TRUE(older && newer && older != newer);
    RECT a, b;
    GetWindowRect(older, &a);
    GetWindowRect(newer, &b);
    EXPECT_TRUE(EqualRect(&a, &b)) << "the second opens over the first";

    SendMessageA(ChildWithText(older, "&Aqua"), BM_CLICK, 0, 0);
    EXPECT_EQ(MainColor(), 0xFFFF00u);
    EXPECT_EQ(SendMessageA(ChildWithText(newer, "&Aqua"), BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "the newer dialog keeps its own check mark";

    HWND first = olderFirst ? older : newer, second = olderFirst ? newer : older;
    SendMessageA(ChildWithText(first, "&Close"), BM_CLICK, 0, 0);
    PumpMessages(&DialogHandle);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindow(second));
    // The dialog left over must still reach the main window after the other has gone. Both passes
    // end on lime, so the aqua click that starts the second pass is a change again.
    SendMessageA(ChildWithText(second, "&Lime"), BM_CLICK, 0, 0);
    EXPECT_EQ(MainColor(), 0x00FF00u);
    SendMessageA(ChildWithText(second, "&Close"), BM_CLICK, 0, 0);
    PumpMessages(&DialogHandle);
    EXPECT_FALSE(IsWindow(second));
  }
}

// The About box is modal: a timer running inside its loop inspects it and closes it.
struct TAboutSeen {
  // Stays false when the timer never met the box; the test checks it before the other fields.
  bool Found;
  HWND Owner;
  std::string Caption;
  std::string Text;
} AboutSeen;

void CALLBACK InspectAbout(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = FindWindowA("#32770", "About ...");
  // The box may not be up at the first tick; the timer keeps running and looks again at the next.
  if (!box) return;
  // Stopped before the box is read, so that no later tick inspects it a second time.
  KillTimer(nullptr, id);
  AboutSeen.Found = true;
  AboutSeen.Owner = GetWindow(box, GW_OWNER);
  AboutSeen.Caption = TextOf(box);
  char text[256] = {};
  // 0xFFFF is the identifier of a message box's text control.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
  AboutSeen.Text = text;
  // Posted, so this callback returns to the box's own loop before OK closes it.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(AppTest, AboutShowsTheAboutBoxOwnedByTheMainWindow) {
  AboutSeen = {};
  // Without a window the system picks the timer's identifier, which the callback gets back and
  // uses to stop it. It must be set before the command, which does not return until the box is
  // closed.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, InspectAbout);
  const UINT_PTR guard = SetTimer(Main, 77, 5000, nullptr);  // the box must not stay for ever
  Command(MenuAbout);
  KillTimer(nullptr, timer);
  KillTimer(Main, guard);
  ASSERT_TRUE(AboutSeen.Found);
  EXPECT_EQ(AboutSeen.Owner, Main);
  EXPECT_EQ(AboutSeen.Caption, "About ...");
  EXPECT_EQ(std::string(AboutText).size(), 92u);
  // The 28 characters are 26 of text, the trailing blank included, and two carriage returns.
  EXPECT_EQ(std::string(AboutText).substr(0, 28), "OBJECT TRAVEN API PROGRAM \r\r");
  // The box shows the text as given (the static control keeps the carriage returns).
  EXPECT_EQ(AboutSeen.Text, AboutText);
}

TEST_F(AppTest, ExitDestroysTheMainWindowAndItsDialogs) {
  HWND dialog = OpenDialog();
  SendMessageA(Main, WM_COMMAND, MenuExit, 0);  // not pumped: the quit message stays queued
  // The message was sent, so the window is gone by the time the call returns; the platform
  // destroys the dialog with it, as its owner.
  EXPECT_FALSE(IsWindow(Main));
  EXPECT_FALSE(IsWindow(dialog));
  MSG quit;
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop would end";
  // The exit code the message loop would hand back.
  EXPECT_EQ(quit.wParam, 0u);
}

}  // namespace
