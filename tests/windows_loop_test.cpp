// The loop for several windows (DispatchWindowsMessage, as RunWindowsLoop runs it) with real
// input across a main window and two modeless dialogs, the focus each window keeps across
// activation, ShowModal and ShowMessage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// A real key press (with the key modifier held, VK_SHIFT or VK_MENU, when one is given), then
// the loop's dispatch.
void PressKey(WORD vk, WORD modifier = 0) {
  INPUT in[4] = {};
  int n = 0;
  auto key = [&](WORD k, DWORD flags) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = k;
    in[n].ki.dwFlags = flags;
    ++n;
  };
  if (modifier) key(modifier, 0);
  key(vk, 0);
  key(vk, KEYEVENTF_KEYUP);
  if (modifier) key(modifier, KEYEVENTF_KEYUP);
  (void)SendInput(static_cast<UINT>(n), in, sizeof(INPUT));
  PumpAsWindowsLoop();
}

// A click where a window has no control (client point x, y), then the loop's dispatch.
void ClickClient(HWND wnd, int x, int y) {
  const POINT o = ClientOrigin(wnd);
  ClickAt(o.x + x, o.y + y);
  PumpAsWindowsLoop();
}

struct TWindowSet {
  TSDIMainWindow* Main = nullptr;
  HWND Buttons[3][2] = {};  // main window, dialog A, dialog B: two buttons each
  HWND Tops[3] = {};
};
TWindowSet Set;

void AddButtons(int index, HWND parent) {
  Set.Buttons[index][0] = CreateButton(parent, 10, 10, 80, 24, "First", nullptr)->Handle;
  Set.Buttons[index][1] = CreateButton(parent, 100, 10, 80, 24, "Second", nullptr)->Handle;
  Set.Tops[index] = parent;
}

HWND OpenDialog(int index, int top) {
  auto* d = new TModelessDialog;
  d->Create(Set.Main->Handle, index == 1 ? "LoopDialogA" : "LoopDialogB");
  d->SetLeft(300);
  d->SetTop(top);
  d->SetClientWidth(200);
  d->SetClientHeight(100);
  d->OnCreate = [](TMsgRecord& msg) {
    TModelessDialog* self = SenderOf<TModelessDialog>(msg);
    AddButtons(self->WindowClassName.c_str()[10] == 'A' ? 1 : 2, self->Handle);
  };
  return d->Show();
}

class WindowsLoop : public testing::Test {
protected:
  void SetUp() override {
    Set = TWindowSet();
    Set.Main = new TSDIMainWindow;
    Set.Main->Create(nullptr, "LoopMain");
    Set.Main->OnCreate = [](TMsgRecord& msg) {
      AddButtons(0, SenderOf<TSDIMainWindow>(msg)->Handle);
    };
    ASSERT_TRUE(Set.Main->Show());
    (void)MoveWindow(Set.Main->Handle, 20, 20, 260, 200, TRUE);
    ASSERT_NE(OpenDialog(1, 0), nullptr);
    ASSERT_NE(OpenDialog(2, 200), nullptr);
    PumpAsWindowsLoop();
  }
  void TearDown() override {
    (void)DestroyWindow(Set.Tops[0]);
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the windows are gone";
  }
  // The button of window w (0 main, 1 dialog A, 2 dialog B) that has the focus: 0 or 1; -1 none.
  static int FocusIn(int w) {
    const HWND f = GetFocus();
    return f == Set.Buttons[w][0] ? 0 : f == Set.Buttons[w][1] ? 1 : -1;
  }
  TLeakCheck Leak;
};

TEST_F(WindowsLoop, TabStaysInTheActiveWindowAndEachWindowGetsItsFocusBack) {
  ClickWindow(Set.Buttons[0][1]);
  ASSERT_EQ(FocusIn(0), 1) << "main window: Second clicked";
  ClickWindow(Set.Buttons[1][0]);
  ASSERT_EQ(GetActiveWindow(), Set.Tops[1]) << "dialog A active";
  ASSERT_EQ(FocusIn(1), 0);
  PressKey(VK_TAB);
  EXPECT_EQ(FocusIn(1), 1) << "Tab moves to A's second button";
  PressKey(VK_TAB);
  EXPECT_EQ(FocusIn(1), 0) << "and wraps within A";
  PressKey(VK_TAB, VK_SHIFT);
  EXPECT_EQ(FocusIn(1), 1) << "Shift+Tab goes back, wrapping";
  ClickWindow(Set.Buttons[2][0]);
  ASSERT_EQ(GetActiveWindow(), Set.Tops[2]) << "dialog B active";
  PressKey(VK_TAB);
  EXPECT_EQ(FocusIn(2), 1) << "Tab in B";

  struct TCase {
    const char* Name;
    int Window;
    int Focus;  // the button that had the focus when the window was left
  } cases[] = {{"dialog A", 1, 1}, {"main window", 0, 1}, {"dialog B", 2, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ClickClient(Set.Tops[c.Window], 150, 80);  // where the window has no control
    ASSERT_EQ(GetActiveWindow(), Set.Tops[c.Window]);
    EXPECT_EQ(FocusIn(c.Window), c.Focus) << "the focus came back to the control that had it";
    PressKey(VK_TAB);
    EXPECT_EQ(FocusIn(c.Window), 1 - c.Focus) << "Tab works there";
  }
}

TEST_F(WindowsLoop, TheRememberedFocusComesBackAtActivationOnlyAndYieldsToTheProgramsChoice) {
  const HWND main = Set.Tops[0];
  // Away to dialog A and back to the main window, clicking where neither has a control.
  auto leaveAndComeBack = [main] {
    ClickClient(Set.Tops[1], 150, 80);
    ASSERT_EQ(GetActiveWindow(), Set.Tops[1]);
    ClickClient(main, 150, 80);
    ASSERT_EQ(GetActiveWindow(), main);
  };
  ClickWindow(Set.Buttons[0][1]);
  leaveAndComeBack();
  ASSERT_EQ(FocusIn(0), 1) << "the activation gives the focus back to Second";
  (void)SetFocus(main);
  PumpAsWindowsLoop();
  EXPECT_EQ(GetFocus(), main) << "a SetFocus on the window itself, later, stands";

  Set.Main->AddHandler(WM_SETFOCUS, [](TMsgRecord&) { (void)SetFocus(Set.Buttons[0][0]); });
  (void)SetFocus(Set.Buttons[0][1]);
  leaveAndComeBack();
  EXPECT_EQ(FocusIn(0), 0) << "the window's own WM_SETFOCUS handler chose First: it stands";
}

// A label's Alt+letter: IsDialogMessage asks the window it was given (the top-level one) with
// WM_NEXTDLGCTL to move the focus to the label, then to the next control.
TEST_F(WindowsLoop, ALabelsAltLetterMovesTheFocusToTheControlAfterIt) {
  const HWND main = Set.Tops[0];
  (void)CreateLabel(main, 10, 40, 50, 20, "&Name");
  const HWND name = CreateEdit(main, 70, 40, 100, 22, nullptr, nullptr)->Handle;
  TAPIGroupBox* group = CreateGroupBox(main, 10, 70, 230, 60, "Address");
  group->SetControlParent(true);
  (void)CreateLabel(group->Handle, 10, 20, 50, 20, "&City");
  const HWND city = CreateEdit(group->Handle, 70, 20, 100, 22, nullptr, nullptr)->Handle;
  const HWND dialog = Set.Tops[1];
  (void)CreateLabel(dialog, 10, 40, 40, 20, "&Zip");
  const HWND zip = CreateEdit(dialog, 60, 40, 100, 22, nullptr, nullptr)->Handle;
  const struct {
    const char* Name;
    HWND Start;  // the control clicked first
    WORD Letter;
    HWND Next;  // the control the focus moves to
  } cases[] = {{"a label on the main window", Set.Buttons[0][0], 'N', name},
               {"a label inside a group box", Set.Buttons[0][1], 'C', city},
               {"a label on a modeless dialog", Set.Buttons[1][0], 'Z', zip}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClickWindow(c.Start);
    ASSERT_EQ(GetFocus(), c.Start);
    PressKey(c.Letter, VK_MENU);
    EXPECT_EQ(GetFocus(), c.Next) << "Alt+" << static_cast<char>(c.Letter)
                                  << " moves to the text box after the label";
  }
}

// Tab in a multi-line edit: the edit sends WM_NEXTDLGCTL to its parent, and the focus moves on
// once, whether that parent is a layer window or a group box on one.
TEST_F(WindowsLoop, TabInAMultiLineEditMovesOnOnceFromADialogOrAGroupBox) {
  TAPIGroupBox* group = CreateGroupBox(Set.Tops[0], 10, 40, 230, 120, "Notes");
  group->SetControlParent(true);
  const HWND inGroup =
      CreateMultiLineEdit(group->Handle, 10, 20, 150, 50, nullptr, nullptr)->Handle;
  const HWND inside = CreateButton(group->Handle, 10, 80, 80, 24, "Inside", nullptr)->Handle;
  const HWND onDialog = CreateMultiLineEdit(Set.Tops[1], 10, 40, 150, 50, nullptr, nullptr)->Handle;
  const struct {
    const char* Name;
    HWND Edit;
    HWND Next;
  } cases[] = {{"inside a group box", inGroup, inside},
               {"on a modeless dialog, the last tab stop", onDialog, Set.Buttons[1][0]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClickWindow(c.Edit);
    ASSERT_EQ(GetFocus(), c.Edit);
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), c.Next) << "one step on in the tab order";
  }
}

// ShowModal

struct TModalCase {
  const char* Name;
  void (*Act)();  // run inside the modal loop
  INT_PTR Answer;
  int Quit;  // the wParam of the quit message posted again; -1 for none
};

TModelessDialog* Modal = nullptr;
bool OwnerEnabledInside = true;
bool OwnerEnabledAtDestroy = false;

TEST_F(WindowsLoop, ShowModalDisablesTheOwnerUntilJustBeforeTheDialogGoes) {
  const TModalCase cases[] = {
      {"EndModal(7)", [] { Modal->EndModal(7); }, 7, -1},
      {"Esc", [] { PressKey(VK_ESCAPE); }, IDCANCEL, -1},
      {"close box (WM_CLOSE)", [] { (void)PostMessageA(Modal->Handle, WM_CLOSE, 0, 0); }, IDCANCEL,
       -1},
      {"WM_QUIT inside", [] { PostQuitMessage(5); }, IDCANCEL, 5},
  };
  static void (*act)() = nullptr;
  const HWND owner = Set.Main->Handle;
  static HWND ownerCell;
  ownerCell = owner;
  Set.Main->AddHandler(WM_APP, [](TMsgRecord&) {
    OwnerEnabledInside = IsWindowEnabled(ownerCell) != FALSE;
    act();
  });
  for (const TModalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    act = c.Act;
    Modal = new TModelessDialog;
    Modal->Create(owner, "LoopModal");
    Modal->OnDestroy = [](TMsgRecord&) {
      OwnerEnabledAtDestroy = IsWindowEnabled(ownerCell) != FALSE;
    };
    OwnerEnabledInside = true;
    OwnerEnabledAtDestroy = false;
    TLiveGuard guard(*Modal);
    (void)PostMessageA(owner, WM_APP, 0, 0);
    EXPECT_EQ(Modal->ShowModal(), c.Answer);
    EXPECT_TRUE(guard.Freed()) << "the dialog is freed with its window";
    EXPECT_FALSE(OwnerEnabledInside) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(OwnerEnabledAtDestroy) << "and enabled before the dialog's window goes";
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG quit = {};
    const bool posted = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(posted ? static_cast<int>(quit.wParam) : -1, c.Quit) << "the quit message";
  }
}

TEST_F(WindowsLoop, ShowModalWithoutAWindowLeavesTheOwnerEnabledAndTheObjectToItsCaller) {
  auto* d = new TModelessDialog;
  d->Create(Set.Main->Handle, "LoopModalFailing");
  d->Style |= WS_CHILD;  // a child pop-up: the platform refuses it
  d->Style &= ~static_cast<DWORD>(WS_POPUP);
  d->Parent = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0));  // no window
  EXPECT_EQ(d->ShowModal(), -1);
  EXPECT_EQ(d->Modal, nullptr) << "no running ShowModal is left recorded";
  delete d;
  EXPECT_TRUE(IsWindowEnabled(Set.Main->Handle));
}

// ShowModal in a program started with a show command of its own (a shortcut set to run
// minimised, a launcher that starts it hidden): the test program runs the disabled test below
// in a process of its own, given each command.

bool ChildModalVisible = false;
bool ChildModalIconic = true;

TEST(StartupShowCommand, DISABLED_InAChildProcess) {
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  GetStartupInfoA(&si);
  ASSERT_TRUE(si.dwFlags & STARTF_USESHOWWINDOW) << "started without a show command";
  const WORD command = si.wShowWindow;
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "StartupMain");
  ASSERT_TRUE(main->Show());
  auto* modeless = new TModelessDialog;
  modeless->Create(main->Handle, "StartupModeless");
  const HWND tool = modeless->Show();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(IsWindowVisible(tool) != FALSE, command != SW_HIDE)
      << "a modeless dialog takes the start-up command";
  EXPECT_EQ(IsIconic(tool) != FALSE, command == SW_SHOWMINNOACTIVE);

  static TModelessDialog* modal;
  modal = new TModelessDialog;
  modal->Create(main->Handle, "StartupModal");
  main->AddHandler(WM_APP, [](TMsgRecord&) {
    ChildModalVisible = IsWindowVisible(modal->Handle) != FALSE;
    ChildModalIconic = IsIconic(modal->Handle) != FALSE;
    modal->EndModal(1);
  });
  (void)PostMessageA(main->Handle, WM_APP, 0, 0);
  EXPECT_EQ(modal->ShowModal(), 1);
  EXPECT_TRUE(ChildModalVisible) << "the modal dialog is shown";
  EXPECT_FALSE(ChildModalIconic) << "and not minimised";
  (void)DestroyWindow(main->Handle);
}

TEST(StartupShowCommand, ShowModalShowsItsDialogWhateverTheProgramWasStartedWith) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string self(path, n);
  const std::string exe = self.substr(self.find_last_of('\\') + 1);
  (void)SetEnvironmentVariableA("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
  const struct {
    const char* Name;
    int Command;
  } cases[] = {{"SW_HIDE", SW_HIDE},
               {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE},
               {"SW_SHOWNORMAL", SW_SHOWNORMAL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string output;
    EXPECT_EQ(
        RunChildProcess(exe.c_str(), "--gtest_filter=StartupShowCommand.DISABLED_InAChildProcess",
                        output, c.Command),
        0u)
        << output;
  }
  (void)SetEnvironmentVariableA("GTEST_ALSO_RUN_DISABLED_TESTS", nullptr);
}

}  // namespace

// ShowMessage: the box is modal, so a timer running inside its loop reads it and clicks a button.

struct TBoxSeen {
  bool Found = false;
  HWND Owner = nullptr;
  bool MainEnabled = true;  // the fixture's main window, while the box is open
  std::wstring Caption;
  std::vector<std::wstring> Texts;  // the non-empty texts of its static controls
  bool Clicked = false;             // the button to press was there
};
TBoxSeen BoxSeen;
int BoxButton = 0;  // the identifier of the button the timer clicks

std::wstring WideText(HWND wnd) {
  wchar_t text[256] = {};
  (void)GetWindowTextW(wnd, text, 256);
  return text;
}

BOOL CALLBACK FindBox(HWND wnd, LPARAM found) {
  wchar_t cls[32] = {};
  (void)GetClassNameW(wnd, cls, 32);
  if (wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(wnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = wnd;
  return FALSE;
}

BOOL CALLBACK CollectStatic(HWND wnd, LPARAM) {
  wchar_t cls[32] = {};
  (void)GetClassNameW(wnd, cls, 32);
  if (_wcsicmp(cls, L"Static") == 0 && !WideText(wnd).empty())
    BoxSeen.Texts.push_back(WideText(wnd));
  return TRUE;
}

void CALLBACK ReadAndClickBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  (void)EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  (void)KillTimer(nullptr, timer);
  BoxSeen.Found = true;
  BoxSeen.Owner = GetWindow(box, GW_OWNER);
  BoxSeen.MainEnabled = IsWindowEnabled(Set.Tops[0]) != FALSE;
  BoxSeen.Caption = WideText(box);
  (void)EnumChildWindows(box, CollectStatic, 0);
  const HWND button = GetDlgItem(box, BoxButton);
  BoxSeen.Clicked = button != nullptr;
  if (button)
    (void)SendMessageW(button, BM_CLICK, 0, 0);
  else
    (void)EndDialog(box, 0);  // the test fails on Clicked; the box must not stay
}

// UTF-8 bytes and the UTF-16 text they stand for.
#define GROESSE_PRICE_UTF8 \
  "Gr\xC3\xB6\xC3\x9F"     \
  "e \xE4\xBE\xA1\xE6\xA0\xBC"
#define GROESSE_PRICE_WIDE L"Gr\u00F6\u00DFe \u4FA1\u683C"

TEST_F(WindowsLoop, ShowMessageShowsUtf8TextsOwnedByItsOwnerAndAnswersTheButtonPressed) {
  struct TCase {
    const char* Name;
    bool Owned;  // owned by the main window, else no owner
    const char* Text;
    const char* Caption;
    UINT Flags;
    int Button;  // pressed, and so the answer
    std::vector<std::wstring> Texts;
    const wchar_t* ShownCaption;
  } cases[] = {
      {"OK",
       true,
       GROESSE_PRICE_UTF8,
       "Pr\xC3\xBC"
       "fung",
       MB_OK | MB_ICONINFORMATION,
       IDOK,
       {GROESSE_PRICE_WIDE},
       L"Pr\u00FCfung"},
      {"Yes/No, No pressed, two lines",
       true,
       GROESSE_PRICE_UTF8 "\nZeile 2",
       GROESSE_PRICE_UTF8,
       MB_YESNO | MB_ICONQUESTION,
       IDNO,
       {GROESSE_PRICE_WIDE L"\nZeile 2"},
       GROESSE_PRICE_WIDE},
      {"Retry/Cancel, Retry pressed",
       true,
       "ASCII",
       "Caption",
       MB_RETRYCANCEL,
       IDRETRY,
       {L"ASCII"},
       L"Caption"},
      {"no owner",
       false,
       GROESSE_PRICE_UTF8,
       "Ohne Besitzer",
       MB_OKCANCEL,
       IDCANCEL,
       {GROESSE_PRICE_WIDE},
       L"Ohne Besitzer"},
      {"no caption: the platform's", true, "Text", nullptr, MB_OK, IDOK, {L"Text"}, L"Error"},
  };
  const HWND main = Set.Main->Handle;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BoxSeen = TBoxSeen();
    BoxButton = c.Button;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, ReadAndClickBox);
    const int answer = ShowMessage(c.Owned ? main : nullptr, c.Text, c.Caption, c.Flags);
    (void)KillTimer(nullptr, timer);
    ASSERT_TRUE(BoxSeen.Found) << "no message box appeared";
    EXPECT_TRUE(BoxSeen.Clicked) << "the box has no button " << c.Button;
    EXPECT_EQ(answer, c.Button);
    EXPECT_EQ(BoxSeen.Owner, c.Owned ? main : nullptr);
    EXPECT_EQ(BoxSeen.MainEnabled, !c.Owned) << "the owner, and only it, is disabled meanwhile";
    EXPECT_TRUE(IsWindowEnabled(main)) << "and enabled again afterwards";
    EXPECT_EQ(BoxSeen.Texts, c.Texts);
    EXPECT_EQ(BoxSeen.Caption, c.ShownCaption);
  }
}

TEST_F(WindowsLoop, ShowMessageShowsBytesThatAreNoUtf8AsReplacementCharacters) {
  // A Yes/No/Cancel question must still be asked, and answered with the button pressed.
  const struct {
    const char* Name;
    const char* Text;
    const char* Caption;
    const wchar_t* ShownText;
    const wchar_t* ShownCaption;
  } cases[] = {
      {"a sequence cut short in the text", "Gr\xC3", "Caption", L"Gr\uFFFD", L"Caption"},
      {"a byte that is never UTF-8 in the caption", "Text", "\xFF", L"Text", L"\uFFFD"},
      {"a stray continuation byte in both", "a\x80z", "\x80", L"a\uFFFDz", L"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BoxSeen = TBoxSeen();
    BoxButton = IDNO;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, ReadAndClickBox);
    const int answer = ShowMessage(Set.Main->Handle, c.Text, c.Caption, MB_YESNOCANCEL);
    (void)KillTimer(nullptr, timer);
    ASSERT_TRUE(BoxSeen.Found) << "no message box appeared";
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(BoxSeen.Texts, std::vector<std::wstring>{c.ShownText});
    EXPECT_EQ(BoxSeen.Caption, c.ShownCaption);
  }
}
