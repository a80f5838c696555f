// Modeless dialogs on real windows: geometry, placement over the owner, activation cell,
// closing (IDCANCEL, Esc through the message loop, owner going away), erasing, hooks, the shared
// window class and its icon, and the object's lifetime.
#include <gtest/gtest.h>

#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "UtilFunc/ProgramUtil.h"
#include "UtilFunc/WindowUtil.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Class name the dialogs get unless a test passes its own. The first test expects FindWindowA to
// find no window of this class, so a test must not leave such a dialog open.
const char DialogClass[] = "DialogTestDLG";

// What the hooks saw; reset by each test that uses them.
struct THookLog {
  int Creates = 0;
  int Commands = 0;
  int Destroys = 0;
  bool AliveAtCommand = false;  // the window still existed while OnCommand ran
  // The hooks ignore their message record and reach the dialog through this pointer. NewDialog
  // sets it to the latest object, so after a close it holds a freed address and must not be
  // followed.
  TModelessDialog* Dialog = nullptr;
  // Measured inside OnCreate.
  char TextAtCreate[64] = {};
  RECT ClientAtCreate = {};
  RECT WindowAtCreate = {};
} Hooks;

void CountDestroy(TMsgRecord&) { ++Hooks.Destroys; }
void CountCommand(TMsgRecord&) {
  ++Hooks.Commands;
  // Reads Handle through the object, so this hook needs a dialog that is still allocated when
  // OnCommand runs. Closing has to come after the hook, not before it.
  Hooks.AliveAtCommand = IsWindow(Hooks.Dialog->Handle) != FALSE;
}
// Counts first and closes last: Close frees the object while its own message is still being
// handled, so nothing after the call may use the dialog.
void CloseInCommand(TMsgRecord&) {
  ++Hooks.Commands;
  Hooks.Dialog->Close();
}
// Runs while Show is still creating the window, so the object is already gone when control returns
// to Show.
void CloseInCreate(TMsgRecord&) {
  ++Hooks.Creates;
  Hooks.Dialog->Close();
}
void AnswerInCreate(TMsgRecord& msg) { msg.Result = -1; }  // would refuse creation if it counted
// A nonzero value, so that it would show up if the handler passed the hook's Result on as the
// message's answer.
void AnswerInCommand(TMsgRecord& msg) { msg.Result = 0x1234; }
// Needs Handle to be set already while creation is in progress, because Show has not yet returned
// the handle to the test. The measurements are stored here and compared after Show.
void MeasureInCreate(TMsgRecord&) {
  const HWND wnd = Hooks.Dialog->Handle;
  (void)GetWindowTextA(wnd, Hooks.TextAtCreate, sizeof(Hooks.TextAtCreate));
  (void)GetClientRect(wnd, &Hooks.ClientAtCreate);
  (void)GetWindowRect(wnd, &Hooks.WindowAtCreate);
}

// Gives screen coordinates, so a width is right minus left. The window must be live, since r gets
// its values from the call alone.
RECT WindowRect(HWND wnd) {
  RECT r;
  (void)GetWindowRect(wnd, &r);
  return r;
}

// A client rectangle starts at 0,0, so callers read right and bottom directly as width and height.
RECT ClientRect(HWND wnd) {
  RECT r;
  (void)GetClientRect(wnd, &r);
  return r;
}

// Runs the program's own message loop (with dialog-message handling for *cell) for ms
// milliseconds: a timer posts the quit message.
void CALLBACK QuitTimer(HWND, UINT, UINT_PTR id, DWORD) {
  (void)KillTimer(nullptr, id);
  // Makes the running loop end. The timer was killed just before, so it cannot post a second quit
  // message into a later loop.
  PostQuitMessage(0);
}
// The timer has no window, so the system picks its identifier and hands it to QuitTimer, which
// needs it to kill the timer. The callback is run by the loop's own dispatching, so the loop must
// be pumping for the time to end it.
void RunLoopFor(UINT ms, const HWND* cell) {
  (void)SetTimer(nullptr, 0, ms, QuitTimer);
  (void)RunMessageLoop(cell);
}

// Every test has an owner: the layer's main window, bound through ObjectWindowProc as in the
// program. The windows must be gone and the layer's blocks back to the baseline at the end.
class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Clears the counters and the dialog pointer left by the previous test, since Hooks is shared
    // by the whole file.
    Hooks = THookLog();
    auto* main = new TSDIMainWindow;
    main->Create(nullptr, "DialogTestOwner");
    main->Show();
    Owner = main->Handle;
    // Stops the test if there is no owner, because placement and ownership checks depend on it.
    // The fixture keeps the handle and not the object, so TearDown can still ask IsWindow after a
    // test has destroyed the owner.
    ASSERT_TRUE(IsWindow(Owner));
    (void)SetWindowPos(Owner, nullptr, 120, 90, 500, 400, SWP_NOZORDER);
    PumpMessages();
  }
  void TearDown() override {
    // The owner may already be gone, as in the owner-destroyed case. Otherwise destroying it also
    // destroys the dialogs it owns, including one left open by an assertion that ended the test
    // early.
    if (IsWindow(Owner)) (void)DestroyWindow(Owner);
    // Has to follow the destruction of the owner, since objects are freed when their windows go
    // and would count as leaks before that.
    EXPECT_EQ(0, Leaks.Leaked()) << "layer blocks still live after all windows are gone";
  }
  // Makes the object but no window, so fields can still be set before Show. Until it is shown the
  // creator must delete it; afterwards the window frees it. Reset Hooks before calling this, not
  // after, or the pointer stored here is lost.
  TModelessDialog* NewDialog(const char* className = DialogClass) {
    auto* d = new TModelessDialog;
    d->Create(Owner, className);
    Hooks.Dialog = d;
    return d;
  }
  // Shows d and checks that it is up and bound to d.
  HWND ShowDialog(TModelessDialog* d) {
    const HWND wnd = d->Show();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(IsWindow(wnd));
    EXPECT_EQ(wnd, d->Handle);
    // The window finds its object through this property, so it must hold exactly the address of d.
    EXPECT_EQ(static_cast<HANDLE>(d), GetPropA(wnd, "OBJECT"));
    // Lets queued activation and paint messages run before the caller measures or clicks.
    PumpMessages();
    return wnd;
  }

  TLeakCheck Leaks;  // first member: the baseline is taken before any window exists
  HWND Owner = nullptr;
};

TEST_F(DialogTest, CreationSetsDefaultsAndSettersOnlyStoreWithoutAWindow) {
  TModelessDialog* d = NewDialog();
  EXPECT_EQ(nullptr, d->Handle);
  EXPECT_EQ(Owner, d->Parent);
  EXPECT_EQ(0x90C80000u, d->Style);
  EXPECT_EQ(static_cast<DWORD>(WS_EX_TOOLWINDOW), d->ExStyle);
  EXPECT_STREQ("APIModolessDialog", d->Caption.c_str());
  EXPECT_STREQ(DialogClass, d->WindowClassName.c_str());
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), d->Color);
  EXPECT_EQ(nullptr, d->ActiveHandleCell);

  // Each number below differs from the others, so a setter that stored into the wrong field would
  // be noticed by the checks that follow.
  d->SetCaption("Stored");
  d->SetLeft(11);
  d->SetTop(12);
  d->SetWidth(210);
  d->SetHeight(220);
  d->SetClientWidth(130);
  d->SetClientHeight(140);
  d->SetIcon(LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_STREQ("Stored", d->Caption.c_str());
  EXPECT_EQ(11, d->Left);
  EXPECT_EQ(12, d->Top);
  // With no window to measure, the getters answer from the stored fields; once shown, they report
  // the window instead.
  EXPECT_EQ(210, d->GetWidth());
  EXPECT_EQ(220, d->GetHeight());
  EXPECT_EQ(130, d->GetClientWidth());
  EXPECT_EQ(140, d->GetClientHeight());
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), d->Icon);
  // The null title matches any caption, so this looks for any top-level window of the class.
  EXPECT_EQ(nullptr, FindWindowA(DialogClass, nullptr)) << "no window before Show";
  delete d;  // never shown: the creator frees it
}

TEST_F(DialogTest, SizeFieldsSetBeforeShowGiveTheWindowItsSize) {
  struct TCase {
    const char* Name;
    int Width, Height, ClientWidth, ClientHeight;
    // Expected; -1: not checked.
    int OuterW, OuterH, InnerW, InnerH;
  };
  // A size of 0 means not set, and an unset axis comes out as 100 outside. In the second row
  // ClientWidth 130 wins over Width 300, so the inner width is 130; the outer one is left
  // unchecked because it depends on the system's frame size. The last row mixes both kinds: 130
  // inside across, 250 outside down.
  const TCase cases[] = {
      {"no sizes set", 0, 0, 0, 0, 100, 100, -1, -1},
      {"client sizes beat outer ones", 300, 310, 130, 230, -1, -1, 130, 230},
      {"width 300 alone", 300, 0, 0, 0, 300, 100, -1, -1},
      {"height 250 alone", 0, 250, 0, 0, 100, 250, -1, -1},
      {"each axis by itself: client width, outer height", 300, 250, 130, 0, -1, 250, 130, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModelessDialog* d = NewDialog();
    d->Width = c.Width;
    d->Height = c.Height;
    d->ClientWidth = c.ClientWidth;
    d->ClientHeight = c.ClientHeight;
    const HWND wnd = ShowDialog(d);
    const RECT w = WindowRect(wnd);
    const RECT cl = ClientRect(wnd);
    if (c.OuterW >= 0) {
      EXPECT_EQ(c.OuterW, w.right - w.left) << "outer width";
    }
    if (c.OuterH >= 0) {
      EXPECT_EQ(c.OuterH, w.bottom - w.top) << "outer height";
    }
    if (c.InnerW >= 0) {
      EXPECT_EQ(c.InnerW, cl.right) << "client width";
    }
    if (c.InnerH >= 0) {
      EXPECT_EQ(c.InnerH, cl.bottom) << "client height";
    }
    // The getters report the live window exactly.
    EXPECT_EQ(w.right - w.left, d->GetWidth());
    EXPECT_EQ(w.bottom - w.top, d->GetHeight());
    EXPECT_EQ(cl.right, d->GetClientWidth());
    EXPECT_EQ(cl.bottom, d->GetClientHeight());
    // Closes before the next row, so each row measures a freshly created window.
    d->Close();
    EXPECT_FALSE(IsWindow(wnd));
  }
}

TEST_F(DialogTest, LiveSizeSettersResizeTheWindowButLeaveTheFields) {
  struct TCase {
    const char* Name;
    // Member pointers let one loop body run the four setters with their matching getter and field.
    // They are typed on TAPIDialog and applied to a TModelessDialog.
    void (TAPIDialog::*Set)(int);
    int (TAPIDialog::*Get)() const;
    int TAPIDialog::*Field;
    int Value;
    bool Client;  // measured on the client rectangle
    bool Horizontal;
  };
  const TCase cases[] = {
      {"SetWidth", &TAPIDialog::SetWidth, &TAPIDialog::GetWidth, &TAPIDialog::Width, 250, false,
       true},
      {"SetHeight", &TAPIDialog::SetHeight, &TAPIDialog::GetHeight, &TAPIDialog::Height, 180, false,
       false},
      {"SetClientWidth", &TAPIDialog::SetClientWidth, &TAPIDialog::GetClientWidth,
       &TAPIDialog::ClientWidth, 200, true, true},
      {"SetClientHeight", &TAPIDialog::SetClientHeight, &TAPIDialog::GetClientHeight,
       &TAPIDialog::ClientHeight, 150, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TModelessDialog* d = NewDialog();
    // A known starting size that differs from the values set later, so a setter that did nothing
    // would fail.
    d->ClientWidth = 130;
    d->ClientHeight = 120;
    const HWND wnd = ShowDialog(d);
    const RECT before = WindowRect(wnd);
    // Taken after Show, so it is the field's value just before the setter runs.
    const int fieldBefore = d->*c.Field;
    (d->*c.Set)(c.Value);
    const RECT w = WindowRect(wnd);
    const RECT cl = ClientRect(wnd);
    // Client setters are judged by the inside of the window, the others by the outside. The
    // unchanged axis is compared on the outer rectangle in both cases.
    const RECT& measured = c.Client ? cl : w;
    if (c.Horizontal) {
      EXPECT_EQ(c.Value, measured.right - measured.left);
      EXPECT_EQ(before.bottom - before.top, w.bottom - w.top) << "the other axis stays";
    } else {
      EXPECT_EQ(c.Value, measured.bottom - measured.top);
      EXPECT_EQ(before.right - before.left, w.right - w.left) << "the other axis stays";
    }
    EXPECT_EQ(before.left, w.left) << "resizing does not move";
    EXPECT_EQ(before.top, w.top) << "resizing does not move";
    EXPECT_EQ(c.Value, (d->*c.Get)()) << "the getter reports the live window";
    // Once the window lives, field and size part ways: SetClientWidth(200) makes the getter answer
    // 200 while ClientWidth stays 130.
    EXPECT_EQ(fieldBefore, d->*c.Field) << "the field keeps its value";
    d->Close();
  }
}

TEST_F(DialogTest, PositionIsTakenFromTheOwnersClientOriginAndDoesNotFollowTheOwner) {
  TModelessDialog* d = NewDialog();
  d->Left = 30;
  d->Top = 20;
  const HWND wnd = ShowDialog(d);
  // Screen position of the owner's client area. It is kept from before the owner moves, since the
  // later checks compare against it.
  POINT origin = ClientOrigin(Owner);
  RECT r = WindowRect(wnd);
  EXPECT_EQ(origin.x + 30, r.left) << "Left applied at creation";
  EXPECT_EQ(origin.y + 20, r.top) << "Top applied at creation";

  const RECT sizeBefore = r;
  // On a live dialog the position setters move the window and also update the field, unlike the
  // size setters. Left 200 puts the window at origin.x + 200.
  d->SetLeft(200);
  d->SetTop(5);
  r = WindowRect(wnd);
  EXPECT_EQ(origin.x + 200, r.left);
  EXPECT_EQ(origin.y + 5, r.top);
  EXPECT_EQ(sizeBefore.right - sizeBefore.left, r.right - r.left) << "moving keeps the size";
  EXPECT_EQ(200, d->Left);
  EXPECT_EQ(5, d->Top);

  (void)MoveWindowTo(Owner, 300, 250);
  PumpMessages();
  // Without a real move of the owner, the two checks below would pass without proving anything.
  ASSERT_NE(origin.x, ClientOrigin(Owner).x) << "the owner has moved";
  const RECT after = WindowRect(wnd);
  EXPECT_EQ(r.left, after.left) << "the dialog stays where it was put";
  EXPECT_EQ(r.top, after.top);
  d->Close();
}

// Without an owner there is no client area to refer to: Left and Top are screen coordinates.
TEST_F(DialogTest, DialogWithoutOwnerTakesLeftAndTopAsScreenCoordinates) {
  // Built by hand because NewDialog passes Owner. Hooks.Dialog therefore stays null, and hooks
  // that go through it cannot be used here.
  auto* d = new TModelessDialog;
  d->Create(nullptr, DialogClass);
  d->Left = 150;
  d->Top = 120;
  const HWND wnd = ShowDialog(d);
  EXPECT_EQ(nullptr, GetWindow(wnd, GW_OWNER));
  RECT r = WindowRect(wnd);
  EXPECT_EQ(150, r.left);
  EXPECT_EQ(120, r.top);
  d->SetLeft(60);
  d->SetTop(45);
  r = WindowRect(wnd);
  EXPECT_EQ(60, r.left);
  EXPECT_EQ(45, r.top);
  d->Close();
  EXPECT_FALSE(IsWindow(wnd));
  // After Close the pointer serves as an address to look up and must not be dereferenced.
  EXPECT_TRUE(IsFreedBlock(d));
}

TEST_F(DialogTest, OnCreateRunsOnTheLiveWindowAfterSizePlaceAndCaption) {
  TModelessDialog* d = NewDialog();
  d->ClientWidth = 140;
  d->ClientHeight = 90;
  d->Left = 40;
  d->Top = 30;
  d->SetCaption("Tool window");
  // Must be set before Show, because the hook runs inside it.
  d->OnCreate = MeasureInCreate;
  const HWND wnd = ShowDialog(d);
  EXPECT_STREQ("Tool window", Hooks.TextAtCreate);
  EXPECT_EQ(140, Hooks.ClientAtCreate.right);
  EXPECT_EQ(90, Hooks.ClientAtCreate.bottom);
  // Can be read after Show because the owner has not moved since the hook took its measurements.
  const POINT origin = ClientOrigin(Owner);
  EXPECT_EQ(origin.x + 40, Hooks.WindowAtCreate.left);
  EXPECT_EQ(origin.y + 30, Hooks.WindowAtCreate.top);
  char text[64] = {};
  d->SetCaption("Renamed");
  (void)GetWindowTextA(wnd, text, sizeof(text));
  EXPECT_STREQ("Renamed", text) << "SetCaption on a live dialog sets the window's text";
  d->Close();
}

TEST_F(DialogTest, ActivationWritesTheHandleIntoTheCell) {
  // Neither null nor the dialog's handle, so an untouched cell can be told from one that was
  // cleared or written.
  const HWND sentinel = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x5A5A));
  struct TCase {
    const char* Name;
    WORD State;
    bool WithCell;
    bool Written;
  };
  const TCase cases[] = {
      {"WA_INACTIVE leaves the cell", WA_INACTIVE, true, false},
      {"WA_ACTIVE writes the handle", WA_ACTIVE, true, true},
      {"WA_CLICKACTIVE writes the handle", WA_CLICKACTIVE, true, true},
      {"without a cell nothing is written", WA_ACTIVE, false, false},
  };
  TModelessDialog* d = NewDialog();
  HWND cell = sentinel;
  // Shown while no cell is set, so the real activation during Show does not write to it; the rows
  // below then send WM_ACTIVATE themselves.
  const HWND wnd = ShowDialog(d);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    cell = sentinel;
    d->ActiveHandleCell = c.WithCell ? &cell : nullptr;
    (void)SendMessageA(wnd, WM_ACTIVATE, MAKEWPARAM(c.State, 0), 0);
    EXPECT_EQ(c.Written ? wnd : sentinel, cell);
  }
  d->Close();
}

// The platform's own activation: on showing, when another window is activated, and on a click.
TEST_F(DialogTest, CellFollowsRealActivation) {
  HWND cell = nullptr;
  TModelessDialog* d = NewDialog();
  // Set before showing, because the activation to be seen happens during Show.
  d->ActiveHandleCell = &cell;
  d->ClientWidth = 150;
  d->ClientHeight = 100;
  d->Left = 50;
  d->Top = 50;
  const HWND wnd = ShowDialog(d);
  EXPECT_EQ(wnd, cell) << "showing activates the dialog";

  const HWND other = CreatePlainWindow(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  (void)MoveWindowTo(other, 650, 450);  // clear of the dialog, which the click must hit
  (void)SetActiveWindow(other);
  PumpMessages();
  // The dialog must really be inactive, or the click further down would not activate it.
  ASSERT_NE(wnd, GetActiveWindow());
  cell = nullptr;
  PumpMessages();
  EXPECT_EQ(nullptr, cell) << "deactivation writes nothing";

  {
    // The inner block limits the log to the click, leaving out the activation messages from
    // showing the dialog.
    TMessageLog log;
    ClickWindow(wnd);
    bool clickActivated = false;
    // The activation state is in the low word of WParam; the high word tells whether the window is
    // minimized and must not take part in the comparison.
    for (const TLoggedMessage& m : log.Entries())
      if (m.Wnd == wnd && m.Msg == WM_ACTIVATE && !m.Returned && LOWORD(m.WParam) == WA_CLICKACTIVE)
        clickActivated = true;
    EXPECT_TRUE(clickActivated) << "the click activated the dialog with WA_CLICKACTIVE";
  }
  // The cell was set to null before the click, so the handle found here was written by the click's
  // activation.
  EXPECT_EQ(wnd, cell);
  (void)DestroyWindow(other);
  d->Close();
}

TEST_F(DialogTest, CommandWithIdentifier2ClosesAfterOnCommandOthersDoNot) {
  struct TCase {
    const char* Name;
    WPARAM WParam;
    bool Closes;
  };
  // 258 is 0x102, whose low byte is 2, so comparing a single byte would close by mistake.
  // MAKEWPARAM(IDCANCEL, 1) is 0x00010002: its low word is 2, so it closes whatever the
  // notification code.
  const TCase cases[] = {
      {"IDOK", IDOK, false},
      {"identifier 3", 3, false},
      {"a radio identifier", 10000, false},
      {"identifier 258: the whole low word is compared", 258, false},
      {"IDCANCEL", IDCANCEL, true},
      {"IDCANCEL with notification code 1", MAKEWPARAM(IDCANCEL, 1), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row needs its own counts. The reset comes before NewDialog, which then sets the dialog
    // pointer again.
    Hooks = THookLog();
    TModelessDialog* d = NewDialog();
    d->OnCommand = CountCommand;
    d->OnDestroy = CountDestroy;
    const HWND wnd = ShowDialog(d);
    (void)SendMessageA(wnd, WM_COMMAND, c.WParam, 0);
    EXPECT_EQ(1, Hooks.Commands);
    EXPECT_TRUE(Hooks.AliveAtCommand) << "OnCommand runs before closing";
    EXPECT_EQ(c.Closes, !IsWindow(wnd));
    EXPECT_EQ(c.Closes ? 1 : 0, Hooks.Destroys);
    if (c.Closes) {
      EXPECT_TRUE(IsFreedBlock(d));
    } else {
      // The dialog survived the command, so the row closes it itself before the next one starts.
      d->Close();
    }
  }
}

// The lost fault: a command hook that closes the dialog and identifier 2 in the same message.
// Without the guard the handler would go on to Close on the freed object, which the test
// allocator reports (exit code 99).
TEST_F(DialogTest, OnCommandClosingTheDialogOnIdCancelDoesNotTouchTheFreedObject) {
  TModelessDialog* d = NewDialog();
  d->OnCommand = CloseInCommand;
  d->OnDestroy = CountDestroy;
  const HWND wnd = ShowDialog(d);
  (void)SendMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(1, Hooks.Commands);
  // The hook's Close is the one that destroys the window; a count of 2 would mean the teardown ran
  // twice.
  EXPECT_EQ(1, Hooks.Destroys);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_TRUE(IsFreedBlock(d));
}

// An OnCreate that closes the dialog frees it inside CreateWindowExA; Show must not store the
// handle into the freed object afterwards.
TEST_F(DialogTest, OnCreateClosingTheDialogMakesShowAnswer0) {
  TModelessDialog* d = NewDialog();
  d->OnCreate = CloseInCreate;
  d->OnDestroy = CountDestroy;
  // Calls Show directly because ShowDialog expects a live window and reads d->Handle, which is
  // freed memory by then.
  EXPECT_EQ(nullptr, d->Show());
  EXPECT_EQ(1, Hooks.Creates);
  // OnDestroy runs even though the window went away before its creation had finished.
  EXPECT_EQ(1, Hooks.Destroys);
  EXPECT_TRUE(IsFreedBlock(d));
}

TEST_F(DialogTest, EscThroughTheMessageLoopsDialogHandlingCloses) {
  struct TCase {
    const char* Name;
    bool Typed;  // a real key press; otherwise a posted WM_KEYDOWN
  };
  const TCase cases[] = {{"posted WM_KEYDOWN VK_ESCAPE", false}, {"typed Esc", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Hooks = THookLog();
    HWND cell = nullptr;  // the program's DialogHandle
    TModelessDialog* d = NewDialog();
    d->ActiveHandleCell = &cell;
    d->OnDestroy = CountDestroy;
    const HWND wnd = ShowDialog(d);
    // The loop gives dialog handling to the window in the cell, so the cell must hold this dialog
    // before the key arrives. That handling turns Esc into WM_COMMAND with IDCANCEL, which closes
    // the dialog.
    ASSERT_EQ(wnd, cell);
    if (c.Typed) {
      ASSERT_EQ(wnd, GetFocus()) << "the key goes to the focused dialog";
      // Press and release go in together, so Esc does not stay down for later tests.
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
      in[1].ki.dwFlags = KEYEVENTF_KEYUP;
      (void)SendInput(2, in, sizeof(INPUT));
    } else {
      (void)PostMessageA(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    // Closing the dialog does not end the loop; the timer does. The 300 ms leave time for the key
    // to arrive and be handled.
    RunLoopFor(300, &cell);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(1, Hooks.Destroys);
  }
}

TEST_F(DialogTest, EraseFillsWithColorAndAnswers1) {
  TModelessDialog* d = NewDialog();
  EXPECT_EQ(ButtonFaceColor(), d->Color) << "captured at creation";
  const COLORREF color = RGB(10, 200, 30);  // unlike the class background
  // Changed before showing, so the first erase already uses it.
  d->Color = color;
  d->ClientWidth = 120;
  d->ClientHeight = 80;
  const HWND wnd = ShowDialog(d);
  EXPECT_EQ(color, ClientPixel(wnd, 5, 5));
  // The last pixel of a 120 by 80 client area, so the fill must reach the far corner.
  EXPECT_EQ(color, ClientPixel(wnd, 119, 79));

  // Started after the dialog is up, so it records the forced repaint and not the erase from
  // showing. Invalidating with TRUE asks for an erase, and UpdateWindow paints at once instead of
  // waiting for the queue.
  TMessageLog log;
  (void)InvalidateRect(wnd, nullptr, TRUE);
  (void)UpdateWindow(wnd);
  LRESULT answer = 0;
  ASSERT_TRUE(log.LastAnswer(wnd, WM_ERASEBKGND, answer)) << "the repaint erased";
  EXPECT_EQ(1, answer);
  HDC dc = GetDC(wnd);
  // Sends the message directly as well, with the device context in wParam as WM_ERASEBKGND
  // requires.
  EXPECT_EQ(1, SendMessageA(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
  ReleaseDC(wnd, dc);
  d->Close();
}

TEST_F(DialogTest, HookResultsDoNotAnswerTheMessage) {
  TModelessDialog* d = NewDialog();
  d->OnCreate = AnswerInCreate;
  d->OnCommand = AnswerInCommand;
  const HWND wnd = ShowDialog(d);
  ASSERT_TRUE(IsWindow(wnd)) << "an OnCreate answering -1 does not refuse creation";
  // Identifier 5 does not close the dialog, so the answer comes from a live window. It must be 0
  // although the hook left 0x1234 in Result.
  EXPECT_EQ(0, SendMessageA(wnd, WM_COMMAND, 5, 0)) << "OnCommand's Result is not the answer";
  d->Close();
}

TEST_F(DialogTest, TwoDialogsShareOneClassAndItsIcon) {
  const char className[] = "DialogTestIconDLG";  // this test's own class, fresh icon state
  const HICON appIcon = LoadIconA(nullptr, IDI_APPLICATION);
  const HICON warnIcon = LoadIconA(nullptr, IDI_WARNING);
  ASSERT_NE(appIcon, warnIcon);

  TModelessDialog* first = NewDialog(className);
  // Set before Show, which puts the icon into the window class.
  first->Icon = appIcon;
  const HWND w1 = ShowDialog(first);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(appIcon), GetClassLongPtrA(w1, GCLP_HICON));

  TModelessDialog* second = NewDialog(className);
  // Showing the second dialog writes its unset icon into the shared class. Read through w1, the
  // class icon therefore goes from appIcon to 0, and to warnIcon after SetIcon below.
  const HWND w2 = ShowDialog(second);
  ASSERT_NE(w1, w2);
  char n1[64] = {}, n2[64] = {};
  (void)GetClassNameA(w1, n1, sizeof(n1));
  (void)GetClassNameA(w2, n2, sizeof(n2));
  EXPECT_STREQ(className, n1);
  EXPECT_STREQ(className, n2);
  EXPECT_EQ(0u, GetClassLongPtrA(w1, GCLP_HICON)) << "a dialog with Icon 0 clears the class icon";

  second->SetIcon(warnIcon);
  EXPECT_EQ(warnIcon, second->Icon);
  EXPECT_EQ(appIcon, first->Icon) << "the other object's field is its own";
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(warnIcon), GetClassLongPtrA(w1, GCLP_HICON))
      << "the icon belongs to the class: the first dialog shows it too";

  first->Close();
  EXPECT_TRUE(IsWindow(w2)) << "closing one dialog leaves the other";
  // The remaining window must still lead to its own object after the first one has been freed.
  EXPECT_EQ(static_cast<HANDLE>(second), GetPropA(w2, "OBJECT"));
  second->Close();
  EXPECT_TRUE(IsFreedBlock(first));
  EXPECT_TRUE(IsFreedBlock(second));
}

TEST_F(DialogTest, ObjectIsFreedWhenItsWindowGoes) {
  enum TWay { ByClose, BySystemMenu, ByCancel, ByOwner };
  struct TCase {
    const char* Name;
    TWay Way;
  };
  // The owner row must stay last: it destroys Owner, which a later row would need as parent.
  const TCase cases[] = {{"Close()", ByClose},
                         {"system menu close", BySystemMenu},
                         {"WM_COMMAND IDCANCEL", ByCancel},
                         {"owner destroyed", ByOwner}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Hooks = THookLog();
    TModelessDialog* d = NewDialog();
    d->OnDestroy = CountDestroy;
    const HWND wnd = ShowDialog(d);
    // The system menu way reaches the dialog as WM_CLOSE through the default handling of SC_CLOSE.
    // In the owner way, Windows destroys the owned dialog along with its owner, with no call on
    // the dialog itself.
    switch (c.Way) {
      case ByClose:
        d->Close();
        break;
      case BySystemMenu:
        (void)SendMessageA(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case ByCancel:
        (void)SendMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
        break;
      case ByOwner:
        (void)DestroyWindow(Owner);
        break;
    }
    PumpMessages();
    EXPECT_FALSE(IsWindow(wnd));
    // Whichever way the window goes, the hook must run exactly once, before the object is freed.
    EXPECT_EQ(1, Hooks.Destroys) << "OnDestroy ran once";
    EXPECT_TRUE(IsFreedBlock(d)) << "the window freed its object";
  }
}

}  // namespace
