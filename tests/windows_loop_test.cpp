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

// A real key press (with Shift held when shift), then the loop's dispatch.
void PressKey(WORD vk, bool shift = false) {
  INPUT in[4] = {};
  int n = 0;
  auto key = [&](WORD k, DWORD flags) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = k;
    in[n].ki.dwFlags = flags;
    ++n;
  };
  if (shift) key(VK_SHIFT, 0);
  key(vk, 0);
  key(vk, KEYEVENTF_KEYUP);
  if (shift) key(VK_SHIFT, KEYEVENTF_KEYUP);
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
  PressKey(VK_TAB, true);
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
