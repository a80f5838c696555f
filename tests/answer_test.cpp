// The answer a hook or handler gives, on real windows: a Result of 0 lets the platform (or the
// class's own procedure) answer, as ever; TMsgRecord::Answer gives any answer, 0 included,
// without that default processing. Each path a message takes to an object is tried: a main
// window's handler table (with and without the registry's procedure in front of it), a class
// table of a main window's class, a route to a registered object, a control's class table on an
// ANSI and on a Unicode control (whose class procedure still runs first), and a modeless dialog's
// hook (whose record is a copy: no answer of its has an effect).
#include <gtest/gtest.h>

#include "APIControl/Edit.h"
#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// What the handlers under test do with the record.
enum TAnswerWay {
  LeaveIt,      // nothing
  ResultZero,   // Result = 0, as a handler that answers "nothing" writes it
  ResultSeven,  // Result = 7
  AnswerZero,   // Answer(0)
  AnswerSeven   // Answer(7)
};
const char* const WayNames[] = {"nothing", "Result = 0", "Result = 7", "Answer(0)", "Answer(7)"};
TAnswerWay Way = LeaveIt;
int Calls = 0;

void Give(TMsgRecord& msg) {
  ++Calls;
  switch (Way) {
    case LeaveIt:
      break;
    case ResultZero:
      msg.Result = 0;
      break;
    case ResultSeven:
      msg.Result = 7;
      break;
    case AnswerZero:
      msg.Answer(0);
      break;
    case AnswerSeven:
      msg.Answer(7);
      break;
  }
}

// What the window answers for each way, given what the platform (or the class) answers alone.
LRESULT Expected(TAnswerWay way, LRESULT platform) {
  switch (way) {
    case ResultSeven:
    case AnswerSeven:
      return 7;
    case AnswerZero:
      return 0;
    default:
      return platform;
  }
}

const TAnswerWay AllWays[] = {LeaveIt, ResultZero, ResultSeven, AnswerZero, AnswerSeven};

// A main window whose class table answers WM_QUERYENDSESSION through Give.
class TSessionWindow : public TSDIMainWindow {
public:
  static const TMessageTable MessageTable;

protected:
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
};
const TMessageEntry SessionEntries[] = {
    {WM_QUERYENDSESSION, [](TObject&, TMsgRecord& msg) { Give(msg); }}};
const TMessageTable TSessionWindow::MessageTable = {&TSDIMainWindow::MessageTable, SessionEntries,
                                                    1};

// A registered object routed for WM_QUERYENDSESSION: answers through Give, and counts.
class TSessionProbe : public TSubClass {
public:
  void DefaultHandler(TMsgRecord& msg) override { Give(msg); }
};

// A second target behind it, which hears the message only when the first left it unanswered.
int LaterCalls = 0;
class TLaterProbe : public TSubClass {
public:
  void DefaultHandler(TMsgRecord&) override { ++LaterCalls; }
};

// Controls whose class table answers WM_SETTEXT through Give, after the class's own procedure has
// set the text (which answers TRUE).
const TMessageEntry SetTextEntries[] = {{WM_SETTEXT, [](TObject&, TMsgRecord& msg) { Give(msg); }}};
template <class TBase>
class TAnswering : public TBase {
public:
  static const TMessageTable MessageTable;

protected:
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
};
template <class TBase>
const TMessageTable TAnswering<TBase>::MessageTable = {&TBase::MessageTable, SetTextEntries, 1};

class Answers : public ::testing::Test {
protected:
  void SetUp() override {
    Way = LeaveIt;
    Calls = 0;
    LaterCalls = 0;
  }
  void TearDown() override {
    for (HWND w : Windows)
      if (IsWindow(w)) (void)DestroyWindow(w);
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks still live after the windows are gone";
  }
  HWND Keep(HWND wnd) {
    Windows.push_back(wnd);
    return wnd;
  }
  std::vector<HWND> Windows;
  TLeakCheck Leak;
};

// A main window that hands WM_QUERYENDSESSION to an AddHandler entry (the to-do example's way):
// with a control on it, the registry's DispatcherProc sits in front of ObjectWindowProc.
TEST_F(Answers, MainWindowHandlerTableAnswersTheEndOfTheSession) {
  for (bool withControl : {false, true}) {
    for (TAnswerWay way : AllWays) {
      auto* w = new TSDIMainWindow;
      w->Create(nullptr, "AnswerTable");
      w->AddHandler(WM_QUERYENDSESSION, Give);
      ASSERT_TRUE(w->Show());
      const HWND wnd = Keep(w->Handle);
      if (withControl) ASSERT_NE(CreateButton(wnd, 10, 10, 80, 24, "OK", nullptr), nullptr);
      Way = way;
      Calls = 0;
      const LRESULT got = SendMessageA(wnd, WM_QUERYENDSESSION, 0, 0);
      // DefWindowProc answers TRUE: the session may end.
      EXPECT_EQ(got, Expected(way, TRUE))
          << WayNames[way] << (withControl ? ", with a control" : ", no control");
      EXPECT_EQ(Calls, 1) << WayNames[way];
      (void)DestroyWindow(wnd);
    }
  }
}

// The same answers from a class table of a main window's class, and through a route: there the
// first target that answers ends the walk (Answer(0) included), the platform's answer stands
// otherwise.
TEST_F(Answers, ClassTableAndRouteAnswerTheEndOfTheSession) {
  for (TAnswerWay way : AllWays) {
    auto* w = new TSessionWindow;
    w->Create(nullptr, "AnswerClassTable");
    ASSERT_TRUE(w->Show());
    const HWND wnd = Keep(w->Handle);
    Way = way;
    EXPECT_EQ(SendMessageA(wnd, WM_QUERYENDSESSION, 0, 0), Expected(way, TRUE))
        << "class table, " << WayNames[way];
    (void)DestroyWindow(wnd);
  }
  for (TAnswerWay way : AllWays) {
    const HWND wnd = Keep(CreatePlainWindow(nullptr, "AnswerRoute"));
    auto* first = new TSessionProbe;
    first->Create(wnd);
    MessageDispatcher->AddRoute(WM_QUERYENDSESSION, first);
    auto* later = new TLaterProbe;
    later->Create(wnd);
    MessageDispatcher->AddRoute(WM_QUERYENDSESSION, later);
    Way = way;
    LaterCalls = 0;
    EXPECT_EQ(SendMessageA(wnd, WM_QUERYENDSESSION, 0, 0), Expected(way, TRUE))
        << "route, " << WayNames[way];
    const bool answered = way == ResultSeven || way == AnswerZero || way == AnswerSeven;
    EXPECT_EQ(LaterCalls, answered ? 0 : 1) << "the later route, " << WayNames[way];
    (void)DestroyWindow(wnd);  // frees both probes
  }
}

// On a control the class's own procedure runs first (it sets the text and answers TRUE); an
// explicit answer replaces its return value and nothing else.
TEST_F(Answers, ControlAnswerReplacesTheClassProceduresReturnValueOnly) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "AnswerControls");
  ASSERT_TRUE(main->Show());
  const HWND wnd = Keep(main->Handle);
  auto* button = new TAnswering<TAPIButton>;
  button->Create(wnd);
  auto* edit = new TAnswering<TAPIEdit>;
  edit->Create(wnd);
  ASSERT_TRUE(button->HasWindow());
  ASSERT_TRUE(edit->HasWindow());
  int n = 0;
  for (TAnswerWay way : AllWays) {
    Way = way;
    Calls = 0;
    char text[16];
    (void)wsprintfA(text, "text %d", ++n);
    EXPECT_EQ(SendMessageA(button->Handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)),
              Expected(way, TRUE))
        << "button, " << WayNames[way];
    char back[16] = "";
    (void)GetWindowTextA(button->Handle, back, sizeof(back));
    EXPECT_STREQ(back, text) << "the button's class set the text, " << WayNames[way];

    wchar_t wide[16];
    (void)wsprintfW(wide, L"wide %d", n);
    EXPECT_EQ(SendMessageW(edit->Handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide)),
              Expected(way, TRUE))
        << "Unicode edit, " << WayNames[way];
    wchar_t wideBack[16] = L"";
    (void)GetWindowTextW(edit->Handle, wideBack, 16);
    EXPECT_EQ(lstrcmpW(wideBack, wide), 0) << "the edit's class set the text, " << WayNames[way];
    EXPECT_EQ(Calls, 2) << WayNames[way];
  }
}

// A modeless dialog's hooks get a copy: neither Result nor Answer changes the window's answer.
TEST_F(Answers, ModelessDialogHooksAnswerNothing) {
  for (TAnswerWay way : AllWays) {
    auto* d = new TModelessDialog;
    d->Create(nullptr, "AnswerDialog");
    d->OnCommand = Give;
    const HWND wnd = Keep(d->Show());
    ASSERT_NE(wnd, nullptr);
    Way = way;
    Calls = 0;
    EXPECT_EQ(SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(1000, 0), 0), 0) << WayNames[way];
    EXPECT_EQ(Calls, 1) << WayNames[way];
    (void)DestroyWindow(wnd);
  }
}

}  // namespace
