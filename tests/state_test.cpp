// StateOf: the nearest UserData up the chain from a hook's sender (its own, its window's parent's
// object, that window's owner's, on up), each link on real windows, from control, window, dialog
// and timer hooks, nested hooks, and the answers of a release build for another class, no state
// and no hook. A debug build's stops run in a child process (ProgramSupportProbe.exe).
#include <functional>
#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

// A program's state classes: derived from TObject, with a tag of their own.
struct TAppState : TObject {
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAppState TTagged;
};
const TClassTag TAppState::ClassTag(&TObject::ClassTag, "TAppState");

struct TEditorState : TAppState {  // derived: a TAppState too
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TEditorState TTagged;
};
const TClassTag TEditorState::ClassTag(&TAppState::ClassTag, "TEditorState");

struct TOtherState : TObject {
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TOtherState TTagged;
};
const TClassTag TOtherState::ClassTag(&TObject::ClassTag, "TOtherState");

std::vector<const void*>& Got() {
  static std::vector<const void*> got;
  return got;
}
void Record(TMsgRecord& msg) { Got().push_back(StateOf<TAppState>(msg)); }
void RecordCommand(TMsgRecord& msg) {
  if (LowWord(msg.WParam) == 100) Record(msg);
}

typedef ControlTest State;

TSDIMainWindow* MainWindow(const char* title, TObject* state) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, title);
  w->UserData = state;
  w->Show();
  return w;
}

TEST_F(State, EachLinkOfTheChainAnswersTheNearestUserData) {
  TAppState main, own, dialogState;
  TEditorState derived;
  TOtherState other;
  TSDIMainWindow* w = MainWindow("StateMain", &main);
  Windows.push_back(w->Handle);
  w->OnCommand = RecordCommand;
  auto* d = new TModelessDialog;  // owned by the main window
  d->Create(w->Handle, "StateDialogClass");
  d->OnCommand = RecordCommand;
  ASSERT_TRUE(d->Show());
  // A plain child window of the platform's, no object of the layer's: the chain passes it.
  const HWND panel = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 100, 200, 100,
                                     w->Handle, nullptr, nullptr, nullptr);
  ASSERT_NE(panel, nullptr);
  TAPIButton* onWindow = CreateButton(w->Handle, 10, 10, 80, 24, "Window", Record);
  TAPIButton* onPanel = CreateButton(panel, 10, 10, 80, 24, "Panel", Record);
  TAPIButton* onDialog = CreateButton(d->Handle, 10, 10, 80, 24, "Dialog", Record);
  TTimer* timer = CreateTimer(w->Handle, 60000, true, Record);
  ASSERT_NE(timer, nullptr);
  auto click = [](TAPIButton* b) { return [b] { (void)SendMessageA(b->Handle, BM_CLICK, 0, 0); }; };
  auto command = [](HWND wnd) { return [wnd] { (void)SendMessageA(wnd, WM_COMMAND, 100, 0); }; };

  const struct {
    const char* Name;
    std::function<void()> Setup;
    std::function<void()> Raise;
    const void* Expected;
  } cases[] = {
      {"a control's own UserData wins", [&] { onWindow->UserData = &own; }, click(onWindow), &own},
      {"a control without: its parent window's", [&] { onWindow->UserData = nullptr; },
       click(onWindow), &main},
      {"a control on a plain child window: through it to the window", [] {}, click(onPanel), &main},
      {"a control in an owned dialog: the dialog's", [&] { d->UserData = &dialogState; },
       click(onDialog), &dialogState},
      {"a control in an owned dialog without: the dialog's owner's", [&] { d->UserData = nullptr; },
       click(onDialog), &main},
      {"a window's hook: its own", [] {}, command(w->Handle), &main},
      {"a dialog's hook without: its owner's", [] {}, command(d->Handle), &main},
      {"a timer's hook: its window's", [] {},
       [&] { (void)SendMessageA(w->Handle, WM_TIMER, timer->Id, 0); }, &main},
      {"a derived class is one", [&] { w->UserData = &derived; }, click(onWindow), &derived},
      {"another class: null (release build)", [&] { w->UserData = &other; }, click(onWindow),
       nullptr},
      {"no UserData anywhere: null", [&] { w->UserData = nullptr; }, click(onPanel), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Got().clear();
    c.Setup();
    c.Raise();
    ASSERT_EQ(Got().size(), 1u) << "one hook call";
    EXPECT_EQ(Got()[0], c.Expected);
  }
  EXPECT_EQ(StateOf<TAppState>(TMsgRecord{}), nullptr) << "no hook runs (release build)";
}

// A hook that raises another window's hook: each record finds its own sender's chain.
HWND Inner = nullptr;
const TMsgRecord* OuterRec = nullptr;
void InnerCommand(TMsgRecord& msg) {
  if (LowWord(msg.WParam) != 100) return;
  Record(msg);
  Got().push_back(StateOf<TAppState>(*OuterRec));  // the outer hook's record: the outer chain
}
void OuterClick(TMsgRecord& msg) {
  OuterRec = &msg;
  (void)SendMessageA(Inner, WM_COMMAND, 100, 0);
  Record(msg);
}

TEST_F(State, NestedHooksEachFindTheirOwnSendersChain) {
  TAppState first, second;
  TSDIMainWindow* a = MainWindow("StateOuter", &first);
  TSDIMainWindow* b = MainWindow("StateInner", &second);
  Windows.push_back(a->Handle);
  Windows.push_back(b->Handle);
  b->OnCommand = InnerCommand;
  Inner = b->Handle;
  TAPIButton* button = CreateButton(a->Handle, 10, 10, 80, 24, "Outer", OuterClick);
  Got().clear();
  (void)SendMessageA(button->Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(Got(), (std::vector<const void*>{&second, &first, &first}));
}

// A debug build of the layer (ProgramSupportProbe.exe) as its own process.
TEST(StateOfDebugBuild, AMismatchNoStateOrACallOutsideAHookEndsTheProcessNamingTheClasses) {
  const struct {
    const char* Arg;
    DWORD Code;
    const char* Output;
  } cases[] = {
      {"state-match", 0, ""},
      {"state-mismatch", 3, "StateOf<TProbeState>: the nearest UserData is a TOtherProbeState"},
      {"state-none", 3,
       "StateOf<TProbeState>: no UserData up the chain from the hook's sender, a TAPIButton"},
      {"state-outside", 3, "StateOf<TProbeState>: no hook is running"},
      {"state-freed", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arg);
    std::string output;
    EXPECT_EQ(RunChildProcess("ProgramSupportProbe.exe", c.Arg, output), c.Code);
    EXPECT_NE(output.find(c.Output), std::string::npos) << "output: " << output;
    if (c.Code == 0) {
      EXPECT_EQ(output, "") << "a sound call prints nothing";
    }
  }
}

}  // namespace
