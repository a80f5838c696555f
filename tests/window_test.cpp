// ObjectWindowProc and the top-level window family on real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "UtilFunc/WindowUtil.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Which class of the family a case uses.
enum TKind { Window1, Window2, Window3, MainWindow };
// Indexed by TKind in the SCOPED_TRACE below, so the order must match the enum's.
const char* const KindNames[] = {"TAPIWindow", "TAPIWindow2", "TAPIWindow3", "TSDIMainWindow"};

// Create only prepares the object; the window comes with Show. The title serves as the window
// class name as well as the caption. A class outlives its window and a second registration under
// the same title fails, so a test that needs its own class record must pass a title of its own.
// Once Show has made a window, the object is freed with it; before that the caller still owns it.
// Callers cast the result down to the class that kind names.
TAPIWindow* NewWindow(TKind kind, const char* title) {
  TAPIWindow* w = nullptr;
  switch (kind) {
    case Window1:
      w = new TAPIWindow;
      break;
    case Window2:
      w = new TAPIWindow2;
      break;
    case Window3:
      w = new TAPIWindow3;
      break;
    case MainWindow:
      w = new TSDIMainWindow;
      break;
  }
  w->Create(nullptr, title);
  return w;
}

// What the hooks saw.
std::vector<std::string> Calls;
// The hooks that check the binding capture nothing and find their window here, so a test must set
// it before Show: the WM_NCCREATE hook reads it while the window is still being created.
TAPIWindow* Current = nullptr;

void Record(const char* what) { Calls.push_back(what); }

class WindowTest : public testing::Test {
protected:
  void SetUp() override { Calls.clear(); }
  void TearDown() override {
    // Posted messages are handled first, so that work still waiting in the queue is not counted as
    // a leak.
    PumpMessages();
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the windows are gone";
  }
  TLeakCheck Leak;
};

TEST_F(WindowTest, BindsAtNcCreateAndMessagesBeforeReachOnlyTheDefault) {
  auto* w = static_cast<TAPIWindow2*>(NewWindow(Window2, "BindTest"));
  Current = w;
  w->AddHandler(WM_GETMINMAXINFO, [](TMsgRecord&) { Record("minmax"); });
  w->AddHandler(WM_NCCREATE, [](TMsgRecord&) {
    // Bound before delivery: the property names the object, Handle is set.
    Record(GetPropA(Current->Handle, "OBJECT") == Current ? "nccreate bound" : "nccreate unbound");
  });
  // Started before Show, because the messages of interest arrive while the window is being
  // created.
  TMessageLog log;
  EXPECT_TRUE(w->Show()) << "Show answers that the window exists";
  const HWND wnd = w->Handle;
  ASSERT_TRUE(IsWindow(wnd));
  // Count the WM_GETMINMAXINFO that arrived after WM_NCCREATE: only those reach the object.
  int afterNcCreate = 0, beforeNcCreate = 0;
  bool seenNcCreate = false;
  for (const TLoggedMessage& m : log.Entries()) {
    if (m.Wnd != wnd || m.Returned) continue;
    if (m.Msg == WM_NCCREATE) seenNcCreate = true;
    // The conditional picks which counter is incremented. WM_NCCREATE itself sets the flag one
    // line earlier, so a WM_GETMINMAXINFO logged before it counts as unseen by the object.
    if (m.Msg == WM_GETMINMAXINFO) ++(seenNcCreate ? afterNcCreate : beforeNcCreate);
  }
  EXPECT_GE(beforeNcCreate, 1) << "an overlapped window gets WM_GETMINMAXINFO before WM_NCCREATE";
  int minmaxCalls = 0;
  for (const std::string& c : Calls) minmaxCalls += c == "minmax";
  // Compared with the log rather than with a fixed number: how many of these the platform sends
  // after WM_NCCREATE is not the point, just that the hook ran for exactly those.
  EXPECT_EQ(minmaxCalls, afterNcCreate);
  // A minmax delivered before the binding would stand in front of this entry.
  EXPECT_EQ(Calls.front(), "nccreate bound");
  DestroyWindow(wnd);
}

TEST_F(WindowTest, DestroyRunsOnDestroyThenFreesTheObject) {
  auto* w = static_cast<TAPIWindow2*>(NewWindow(Window2, "DestroyTest"));
  Current = w;
  w->OnDestroy = [](TMsgRecord&) {
    Record(GetPropA(Current->Handle, "OBJECT") == Current ? "destroy while bound" : "unbound");
  };
  // WM_NCDESTROY comes after WM_DESTROY, when the object is already gone. This entry is there to
  // stay silent: the exact comparison of Calls below fails if it is ever recorded.
  w->AddHandler(WM_NCDESTROY, [](TMsgRecord&) { Record("ncdestroy reached the object"); });
  w->Show();
  // Copied out because w is freed during DestroyWindow and must not be read afterwards.
  const HWND wnd = w->Handle;
  const long liveWithWindow = LiveBlocks();
  TMessageLog log;
  DestroyWindow(wnd);
  EXPECT_EQ(Calls, (std::vector<std::string>{"destroy while bound"}));
  // Starts at -1 so that the expected 0 must come from the log.
  LRESULT answer = -1;
  ASSERT_TRUE(log.LastAnswer(wnd, WM_DESTROY, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_LT(LiveBlocks(), liveWithWindow) << "the object was freed with its window";
}

// A hook's nonzero Result answers the message and suppresses the default processing.
TEST_F(WindowTest, NonzeroResultSuppressesTheDefault) {
  struct Case {
    const char* Name;
    UINT Msg;
    bool Answer;
  } cases[] = {{"WM_SETTEXT answered", WM_SETTEXT, true},
               {"WM_SETTEXT left", WM_SETTEXT, false},
               {"WM_CLOSE answered", WM_CLOSE, true},
               {"WM_CLOSE left", WM_CLOSE, false}};
  // A new window for each case, since an unanswered WM_SETTEXT changes the caption and an
  // unanswered WM_CLOSE destroys the window.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* w = static_cast<TAPIWindow2*>(NewWindow(Window2, "AnswerTest"));
    w->AddHandler(
        c.Msg, c.Answer ? THook([](TMsgRecord& m) { m.Result = 7; }) : THook([](TMsgRecord&) {}));
    w->Show();
    const HWND wnd = w->Handle;
    if (c.Msg == WM_SETTEXT) {
      const LRESULT r = SendMessageA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Changed"));
      char text[32] = {};
      GetWindowTextA(wnd, text, sizeof(text));
      // 7 differs from the default's TRUE, so the result tells who answered. The text then shows
      // whether the default ran as well: it would have stored "Changed".
      EXPECT_EQ(r, c.Answer ? 7 : TRUE);
      EXPECT_STREQ(text, c.Answer ? "AnswerTest" : "Changed");
    } else {
      const LRESULT r = SendMessageA(wnd, WM_CLOSE, 0, 0);
      EXPECT_EQ(IsWindow(wnd) != FALSE, c.Answer) << "WM_CLOSE's default destroys the window";
      if (c.Answer) {
        EXPECT_EQ(r, 7);
      }
    }
    // Three of the four cases leave the window standing; the unanswered WM_CLOSE has already
    // destroyed it and freed w.
    if (IsWindow(wnd)) DestroyWindow(wnd);
  }
}

// The erase, cursor and handler-table behaviour of the four classes side by side.
TEST_F(WindowTest, DefaultHandlersOfTheFamily) {
  struct Case {
    TKind Kind;
    bool CursorOnClient;  // WM_SETCURSOR with HTCLIENT answered 1 with the class's Cursor
    bool TableForCursor;  // an AddHandler entry for WM_SETCURSOR is called
    bool TableForOthers;  // an AddHandler entry for another message is called
  } cases[] = {{Window1, false, false, false},
               {Window2, false, true, true},
               {Window3, true, false, true},
               {MainWindow, true, false, true}};
  const COLORREF color = RGB(10, 200, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(KindNames[c.Kind]);
    Calls.clear();
    TAPIWindow* w = NewWindow(c.Kind, "FamilyTest");
    w->Color = color;
    // TAPIWindow is left out because the handler table is reached through TAPIWindow2, and the
    // cast would be invalid for a plain TAPIWindow.
    if (c.Kind != Window1) {
      auto* w2 = static_cast<TAPIWindow2*>(w);
      w2->AddHandler(WM_SETCURSOR, [](TMsgRecord&) { Record("table cursor"); });
      w2->AddHandler(WM_APP + 1, [](TMsgRecord& m) {
        Record("table app");
        m.Result = 5;
      });
      // Same number as the entry above. The first entry added wins, so this one must not show up
      // in Calls.
      w2->AddHandler(WM_APP + 1, [](TMsgRecord&) { Record("second entry"); });
      // Messages the window classes handle themselves; a table entry for one of them must not be
      // called.
      for (UINT taken : {WM_CREATE, WM_DESTROY, WM_ERASEBKGND, WM_COMMAND})
        w2->AddHandler(taken, [](TMsgRecord&) { Record("taken entry"); });
    }
    w->Show();
    const HWND wnd = w->Handle;

    // Erase: filled with Color and answered 1.
    HDC dc = GetDC(wnd);
    // The erase draws into the device context passed in wParam. The two pixels read afterwards lie
    // far apart, so a fill of just one corner would fail.
    EXPECT_EQ(SendMessageA(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(wnd, dc);
    EXPECT_EQ(ClientPixel(wnd, 5, 5), color);
    EXPECT_EQ(ClientPixel(wnd, 200, 150), color);

    // Cursor over the client area and elsewhere.
    (void)SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const LRESULT onClient = SendMessageA(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The wait cursor set beforehand makes the GetCursor check meaningful: the class's Cursor must
    // have replaced it.
    if (c.CursorOnClient) {
      EXPECT_EQ(onClient, 1);
      EXPECT_EQ(GetCursor(), static_cast<TAPIWindow3*>(w)->Cursor);
    }
    // The first WM_SETCURSOR may already have recorded "table cursor", so the count is taken here
    // and a new entry is required. HTCAPTION shows that TAPIWindow3 and TSDIMainWindow keep the
    // message from the table outside the client area too.
    const size_t before = Calls.size();
    (void)SendMessageA(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                       MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    const bool tableCursorCalled = Calls.size() > before && Calls.back() == "table cursor";
    EXPECT_EQ(tableCursorCalled, c.TableForCursor);

    // Other messages: only the first entry for a number is called, and it answers.
    Calls.clear();
    const LRESULT app = SendMessageA(wnd, WM_APP + 1, 0, 0);
    if (c.TableForOthers) {
      EXPECT_EQ(app, 5);
      EXPECT_EQ(Calls, (std::vector<std::string>{"table app"}));
    } else {
      EXPECT_EQ(app, 0);
      EXPECT_TRUE(Calls.empty());
    }
    // A number above 0xFFFF matches no case of the window classes.
    Calls.clear();
    // 0x10000 + WM_APP + 1 is 0x18001, whose low 16 bits are 0x8001, the number registered above.
    // A comparison cut to 16 bits would call "table app" and set Result to 5. HandleMessage is
    // called directly so that the full number reaches the object.
    TMsgRecord wide = {0x10000 + WM_APP + 1, 0, 0, 0};
    w->HandleMessage(wide);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(wide.Result, 0);

    DestroyWindow(wnd);
    for (const std::string& call : Calls) EXPECT_NE(call, "taken entry");
  }
}

TEST_F(WindowTest, ABareWindow3HidesThePointerOverItsClientArea) {
  TAPIWindow* w = NewWindow(Window3, "CursorTest");
  w->Show();
  (void)SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  // The answer 1 stops the default processing, which would otherwise put the class's arrow back.
  // No Cursor was set on this window, so the null one is used and the pointer disappears.
  EXPECT_EQ(SendMessageA(w->Handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->Handle),
                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            1);
  EXPECT_EQ(GetCursor(), nullptr);
  DestroyWindow(w->Handle);
}

TEST_F(WindowTest, SetColorRepaintsOnlyOnAChange) {
  TAPIWindow* w = NewWindow(MainWindow, "ColorTest");
  w->Show();
  const HWND wnd = w->Handle;
  // The first paint must be done before the test goes on, or the update region left from creation
  // would look like a repaint caused by SetColor.
  PumpMessages();
  const COLORREF face = ButtonFaceColor();
  EXPECT_EQ(ClientPixel(wnd, 20, 20), face);

  w->SetColor(face);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(wnd, &update, FALSE)) << "the same colour repaints nothing";

  w->SetColor(RGB(255, 0, 0));
  ASSERT_TRUE(GetUpdateRect(wnd, &update, FALSE));
  RECT client;
  GetClientRect(wnd, &client);
  EXPECT_TRUE(EqualRect(&update, &client)) << "the whole client area is repainted";
  // Paints at once, without waiting for the message loop, so that the pixel can be read on the
  // next line.
  UpdateWindow(wnd);
  EXPECT_EQ(ClientPixel(wnd, 20, 20), RGB(255, 0, 0));
  DestroyWindow(wnd);
}

// Fills a stretch of the stack with a pattern, so that a reader that leaves a local uninitialised
// reads the pattern rather than a lucky zero. Called through a pointer so it is not inlined.
void ScribbleStack() {
  volatile unsigned char block[4096];
  for (volatile unsigned char& b : block) b = 0xA5;
}
void (*volatile Scribble)() = ScribbleStack;

// Before Show there is no window: SetColor stores the colour and repaints nothing (not the whole
// desktop), and the size readers measure an empty rectangle, so each answers 1.
TEST_F(WindowTest, BeforeShowSetColorOnlyStoresAndTheReadersAnswerOne) {
  // InvalidateRect with a null window handle invalidates every window on the desktop. This one is
  // painted and validated first, so any update region found on it later comes from SetColor.
  const HWND other = CreatePlainWindow(nullptr, "Bystander");
  (void)UpdateWindow(other);
  (void)ValidateRect(other, nullptr);
  auto* w = static_cast<TSDIMainWindow*>(NewWindow(MainWindow, "NoWindowYet"));
  w->SetColor(RGB(1, 2, 3));
  EXPECT_EQ(w->Color, RGB(1, 2, 3));
  RECT update;
  EXPECT_FALSE(GetUpdateRect(other, &update, FALSE)) << "another window was made to repaint";

  struct Reader {
    const char* Name;
    int (TSDIMainWindow::*Read)() const;
  } readers[] = {{"GetWidth", &TSDIMainWindow::GetWidth},
                 {"GetHeight", &TSDIMainWindow::GetHeight},
                 {"GetClientWidth", &TSDIMainWindow::GetClientWidth},
                 {"GetClientHeight", &TSDIMainWindow::GetClientHeight}};
  for (const Reader& r : readers) {
    Scribble();
    EXPECT_EQ((w->*r.Read)(), 1) << r.Name;
  }
  delete w;  // no window was ever made, so the object is still its creator's
  DestroyWindow(other);
}

TEST_F(WindowTest, SizeReadersAndClientSetters) {
  struct Case {
    const char* Name;
    bool Width, Height;
    // Setting one axis leaves the other one pixel larger. SetClientWidth(360) alone gives a client
    // width of 359; in the first case SetClientHeight(260) then adds the missing pixel, 359 + 1 =
    // 360. The height comes out at 260 either way because it is set last.
    int ExpectClientW, ExpectClientH;  // -1: unchanged
    int GrowOuterW, GrowOuterH;        // pixels the other axis grows
  } cases[] = {{"width then height", true, true, 360, 260, 0, 0},
               {"width alone", true, false, 359, -1, 0, 1},
               {"height alone", false, true, -1, 260, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* w = static_cast<TSDIMainWindow*>(NewWindow(MainWindow, "SizeTest"));
    w->Show();
    const HWND wnd = w->Handle;
    ASSERT_TRUE(ResizeWindow(wnd, 300, 200));
    // The readers answer one more than the real extent: 301 for a window 300 wide. The client
    // readers below do the same.
    EXPECT_EQ(w->GetWidth(), 301);
    EXPECT_EQ(w->GetHeight(), 201);
    RECT before, client;
    GetClientRect(wnd, &client);
    GetWindowRect(wnd, &before);
    EXPECT_EQ(w->GetClientWidth(), client.right + 1);
    EXPECT_EQ(w->GetClientHeight(), client.bottom + 1);

    if (c.Width) w->SetClientWidth(360);
    if (c.Height) w->SetClientHeight(260);
    RECT after;
    GetClientRect(wnd, &client);
    GetWindowRect(wnd, &after);
    if (c.ExpectClientW >= 0) {
      EXPECT_EQ(client.right, c.ExpectClientW);
    }
    if (c.ExpectClientH >= 0) {
      EXPECT_EQ(client.bottom, c.ExpectClientH);
    }
    // An axis that was not set is compared by its outer size, which must have grown by exactly the
    // table's amount.
    if (!c.Height) {
      EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + c.GrowOuterH);
    }
    if (!c.Width) {
      EXPECT_EQ(after.right - after.left, before.right - before.left + c.GrowOuterW);
    }
    EXPECT_EQ(after.left, before.left) << "size only, no move";
    EXPECT_EQ(after.top, before.top);
    DestroyWindow(wnd);
  }
}

TEST_F(WindowTest, CentreUsesTheExactOuterSizeAndTruncates) {
  // The expected positions below are worked out for a 1024 x 768 screen, so any other size stops
  // the test here.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  struct Case {
    // An even size, an odd one and one larger than the screen. At full size they give left edges
    // of (1024 - 368) / 2 = 328, 723 / 2 = 361 and -7 / 2 = -3: the division truncates towards
    // zero, not down to -4.
    int W, H;
  } cases[] = {{368, 298}, {301, 201}, {1031, 771}};
  for (const Case& c : cases) {
    auto* w = static_cast<TSDIMainWindow*>(NewWindow(MainWindow, "CentreTest"));
    w->Show();
    ResizeWindow(w->Handle, c.W, c.H);
    RECT r;
    GetWindowRect(w->Handle, &r);
    // Read back because the platform may limit the size asked for. GetWidth would not do: its 369
    // for the first case would give 327 instead of 328.
    const int width = r.right - r.left, height = r.bottom - r.top;
    w->Centre();
    GetWindowRect(w->Handle, &r);
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    EXPECT_EQ(r.left, (1024 - width) / 2);
    EXPECT_EQ(r.top, (768 - height) / 2);
    EXPECT_EQ(r.right - r.left, width);
    DestroyWindow(w->Handle);
  }
}

TEST_F(WindowTest, OnCreateRefusingCreationFreesTheObjectAndShowStops) {
  TAPIWindow* w = NewWindow(MainWindow, "RefusedTest");
  // Answering WM_CREATE with -1 makes the platform destroy the half-made window, and the object
  // goes with it while Show is still running.
  w->OnCreate = [](TMsgRecord& m) { m.Result = -1; };
  // Set up while the object still exists; after Show w must not be touched.
  TLiveGuard guard(*w);
  w->Show();  // would fault on the freed object if it read it after creation
  EXPECT_TRUE(guard.Freed());
  EXPECT_EQ(FindWindowA("RefusedTest", nullptr), nullptr);
}

TEST_F(WindowTest, ANullCreationParameterLeavesTheWindowUnbound) {
  TAPIWindow* w = NewWindow(Window1, "UnboundTest");
  w->Show();  // registers the class
  // A second window of the class that w registered, so it runs the same window procedure but
  // passes no object as its creation parameter. The procedure must then leave the messages to the
  // default processing.
  HWND plain = CreateWindowExA(0, "UnboundTest", "plain", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, ProgramInstance(), nullptr);
  ASSERT_TRUE(IsWindow(plain));
  EXPECT_EQ(GetPropA(plain, "OBJECT"), nullptr);
  SendMessageA(plain, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("still works"));
  char text[32] = {};
  GetWindowTextA(plain, text, sizeof(text));
  EXPECT_STREQ(text, "still works");
  DestroyWindow(plain);
  DestroyWindow(w->Handle);
}

TEST_F(WindowTest, WindowsWithTheSameTitleShareTheFirstClass) {
  TAPIWindow* first = NewWindow(Window1, "SharedClass");
  // Set on the first object alone. Finding the cross on the second window's class proves that it
  // was created from the first registration, as its own would have had the arrow.
  first->OnWindowClass = [](WNDCLASSA& wc) { wc.hCursor = LoadCursorA(nullptr, IDC_CROSS); };
  first->Show();
  TAPIWindow* second = NewWindow(Window1, "SharedClass");
  second->Show();
  ASSERT_TRUE(IsWindow(second->Handle)) << "the second registration fails silently";
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(second->Handle, GCLP_HCURSOR)),
            LoadCursorA(nullptr, IDC_CROSS));
  DestroyWindow(first->Handle);
  DestroyWindow(second->Handle);
}

// The window's and the modeless dialog's classes, as registered: the same record but for the
// window's application icon and white background against the dialog's none and button face.
TEST_F(WindowTest, WindowAndDialogClassesAreRegisteredAlike) {
  TAPIWindow* w = NewWindow(Window1, "ClassRecordWindow");
  ASSERT_TRUE(w->Show());
  auto* d = new TModelessDialog;
  d->Create(nullptr, "ClassRecordDialog");
  ASSERT_TRUE(d->Show());
  const struct {
    const char* Name;
    HICON Icon;
    int Background;
  } cases[] = {
      {"ClassRecordWindow", LoadIconA(nullptr, IDI_APPLICATION), COLOR_WINDOW},
      {"ClassRecordDialog", nullptr, COLOR_BTNFACE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WNDCLASSA wc = {};
    // Read back by name from the platform, so the test sees what was really registered.
    ASSERT_TRUE(GetClassInfoA(ProgramInstance(), c.Name, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.lpfnWndProc, ObjectWindowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hIcon, c.Icon);
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    // A class background may be a system colour index plus one in place of a brush handle; the one
    // added keeps index 0 distinct from no brush.
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(c.Background + 1)));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
  }
  (void)DestroyWindow(d->Handle);
  (void)DestroyWindow(w->Handle);
}

TEST_F(WindowTest, WindowParamsProcedureChangesTheCreation) {
  TAPIWindow* w = NewWindow(Window1, "ParamsTest");
  // Runs before the window is created and may change what is passed to the platform. The caption
  // can thus differ from the title given to Create.
  w->OnWindowParams = [](TWindowParams& p) {
    p.WindowName = "Other caption";
    p.X = 40;
    p.Y = 50;
    p.Width = 300;
    p.Height = 200;
  };
  w->Show();
  char text[32] = {};
  GetWindowTextA(w->Handle, text, sizeof(text));
  EXPECT_STREQ(text, "Other caption");
  RECT r;
  GetWindowRect(w->Handle, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right - r.left, 300);
  DestroyWindow(w->Handle);
}

}  // namespace
