// The control base and the button, group box and list box on real windows under a layer main
// window. Messages are sent to the real windows; what the class procedure, the object and the
// hooks saw is logged and compared.
//
// Identifiers: NextControlID is program-wide and tests run in any order, so every identifier is
// checked relative to the counter's value at the start of the test.
#include <string.h>

#include <algorithm>

#include "APIWindow/ObjectWindowProc.h"
#include "tests/ControlFixtures.h"
#include "tests/support/TestAllocator.h"

namespace {

const UINT MsgA = WM_APP + 1;  // the probe class answers 0x1111
const UINT MsgB = WM_APP + 2;  // 0x2222
const UINT MsgC = WM_APP + 3;  // 0x3333
// The probe class's answer to WM_CONTEXTMENU, different from the 0 and 0x55 the hooks give, so the
// result alone shows who answered.
const LRESULT ClassContextAnswer = 0x4321;

std::string MsgName(UINT_PTR msg) {
  switch (msg) {
    case WM_NCCREATE:
      return "nccreate";
    case WM_CREATE:
      return "create";
    case WM_DESTROY:
      return "destroy";
    case WM_NCDESTROY:
      return "ncdestroy";
    case WM_CONTEXTMENU:
      return "contextmenu";
    case WM_COMMAND:
      return "command";
  }
  // MsgA is WM_APP + 1 and becomes "app+1". Messages outside this range of a hundred that have no
  // name above appear as plain decimal numbers.
  if (msg >= WM_APP && msg < WM_APP + 100) return "app+" + std::to_string(msg - WM_APP);
  return std::to_string(msg);
}

bool Interesting(UINT_PTR msg) {
  // Limits the logs to messages a test can predict. A real window also receives many others, and
  // logging them would make the exact comparisons of Events() impossible.
  return msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY ||
         msg == WM_CONTEXTMENU || (msg >= WM_APP && msg < WM_APP + 100);
}

// What the probe class procedure saw of one message: its arguments and the binding then.
struct TClassCall {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LONG_PTR ProcNow;  // the window's procedure at that moment
  bool HasObject;    // "OBJECT" property present
  bool HasPrevProc;  // "WNDPROC" property present
};
// Grows with each interesting message the probe class receives, so the tests that read it clear it
// just before the step they examine.
std::vector<TClassCall> ClassCalls;

// Class procedure of "TestProbeControl", a window class of the tests' own, so that the
// previous procedure of a control window can be watched and answers distinctively.
LRESULT CALLBACK ProbeClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Interesting(msg)) {
    // Goes into the same list as the "obj:" entries, so the list shows the order in which class
    // procedure and object were reached.
    Events().push_back("class:" + MsgName(msg));
    // Read while the message is being handled, so these values show whether the object was still
    // bound to the window at that moment.
    ClassCalls.push_back({msg, wParam, lParam, GetWindowLongPtrA(wnd, GWLP_WNDPROC),
                          GetPropA(wnd, ObjectProperty) != nullptr,
                          GetPropA(wnd, PrevProcProperty) != nullptr});
  }
  switch (msg) {
    case WM_CONTEXTMENU:
      // Returns without DefWindowProcA, whose handling would pass the request on to the parent
      // window.
      return ClassContextAnswer;
    case MsgA:
      return 0x1111;
    case MsgB:
      return 0x2222;
    case MsgC:
      return 0x3333;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

const char ProbeClassName[] = "TestProbeControl";

void RegisterProbeClass() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ProbeClassProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = ProbeClassName;
  (void)RegisterClassA(&wc);  // once per program; later calls fail harmlessly
}

// A control of the probe class (or of ClassNameToUse). It logs the interesting messages it is
// given as "obj:<msg>" and answers Answer to AnswerFor; its destruction logs "~obj".
class TProbeControl : public TAPIControl {
public:
  ~TProbeControl() override {
    // The entry marks the moment of the release among the window messages, which is how the tests
    // see that it falls between WM_DESTROY and WM_NCDESTROY.
    Events().push_back("~obj");
    ++Destroyed;
  }
  void FillCreateParams(TAPICreateParams& params) override {
    // The class has to exist before a window of it can be made, and this routine supplies the
    // parameters for that window, so registering here is early enough.
    RegisterProbeClass();
    params.Caption.Assign("probe");
    params.Style = WS_CHILD | WS_VISIBLE;
    params.ExStyle = 0;
    params.X = 5;
    params.Y = 5;
    params.Width = 40;
    params.Height = 20;
    // A name that is not registered makes the window creation fail, which is how a probe control
    // without a window is obtained.
    params.SetClassName(ClassNameToUse ? ClassNameToUse : ProbeClassName);
  }
  void DefaultHandler(TMsgRecord& msg) override {
    if (Interesting(msg.Msg)) Events().push_back("obj:" + MsgName(msg.Msg));
    AllSeen.push_back(static_cast<UINT>(msg.Msg));
    // Result is written only for the chosen message. AnswerFor 0 means none; without the first
    // test it would match WM_NULL, which is message 0.
    if (AnswerFor && msg.Msg == AnswerFor) msg.Result = Answer;
  }

  const char* ClassNameToUse = nullptr;
  UINT AnswerFor = 0;
  LRESULT Answer = 0;
  std::vector<UINT> AllSeen;  // test-side storage, outside the layer's heap accounting
  // Counts over the whole program, so a test notes the value beforehand and checks the difference.
  static int Destroyed;
};
int TProbeControl::Destroyed = 0;

// The class name must be set before Create, which reads it through FillCreateParams. A control
// that got its window is freed with that window; one whose creation failed has to be deleted by
// the caller.
TProbeControl* MakeProbeControl(HWND parent, const char* className = nullptr) {
  auto* c = new TProbeControl;
  c->ClassNameToUse = className;
  c->Create(parent);
  return c;
}

// The dispatcher's lists hold plain items, so pointers are converted to be compared. The address
// is not followed and may belong to an object already deleted.
TListItem AsItem(const void* p) { return reinterpret_cast<TListItem>(p); }

// The routes of target, as message numbers in the order added.
std::vector<TListItem> RoutesOf(const void* target) {
  std::vector<TListItem> v;
  // RouteTargets and RouteMsgs are read in parallel: entry i of one names the target and entry i
  // of the other its message.
  for (int i = 0; i < MessageDispatcher->RouteTargets.Count(); ++i)
    if (MessageDispatcher->RouteTargets.Get(i) == AsItem(target))
      v.push_back(MessageDispatcher->RouteMsgs.Get(i));
  return v;
}

// A handle that is not a window (and, being beyond Wine's handle table, never becomes one).
HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

typedef ControlTest Controls;

// Identifiers and creation

TEST_F(Controls, IdentifiersCountUpAcrossClassesAndParentsAndFailuresUseOneUp) {
  const int start = NextControlID;  // relative: other tests of this program created controls
  HWND p1 = Parent();
  HWND p2 = Parent();
  TAPIButton* button = CreateButton(p1, 10, 10, 80, 24, "One", nullptr);
  TAPIGroupBox* group = CreateGroupBox(p1, 10, 40, 80, 60, "Two");
  TAPIListBox* list = CreateListBox(p2, 10, 10, 80, 60, nullptr);
  // This creation fails for lack of the class and the next one for lack of a parent, yet each
  // still takes an identifier.
  TProbeControl* noClass = MakeProbeControl(p1, "NoSuchWindowClass");
  TAPIButton* noParent = CreateButton(NotAWindow(), 10, 10, 80, 24, "Lost", nullptr);
  TAPIButton* after = CreateButton(p2, 10, 80, 80, 24, "After", nullptr);

  struct TCase {
    const char* Name;
    TSelfSubClass* Control;
    int Offset;
    bool HasWindow;
  };
  // The failures take offsets 3 and 4, so the button made after them must get 5. If a failed
  // creation gave its identifier back, that button would show 3.
  const TCase cases[] = {
      {"first button", button, 0, true},           {"group box, same parent", group, 1, true},
      {"list box, other parent", list, 2, true},   {"unregistered class", noClass, 3, false},
      {"parent not a window", noParent, 4, false}, {"after the failures", after, 5, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Control->ID, start + c.Offset);
    if (c.HasWindow) {
      ASSERT_TRUE(IsWindow(c.Control->Handle));
      EXPECT_EQ(GetDlgCtrlID(c.Control->Handle), start + c.Offset) << "the window's own identifier";
      EXPECT_EQ(GetPropA(c.Control->Handle, ObjectProperty), c.Control);
    } else {
      EXPECT_EQ(c.Control->Handle, nullptr);
    }
    // at() throws on an empty vector, so a missing route fails the test instead of reading past
    // the end.
    EXPECT_EQ(RoutesOf(c.Control).at(0), static_cast<TListItem>(WM_COMMAND))
        << "the WM_COMMAND route exists also without a window";
  }
  // Six objects were created, four of them with a window, and each moved the counter by one.
  EXPECT_EQ(NextControlID, start + 6);
  // Nothing owns controls without a window: their creator frees them.
  delete noClass;
  delete noParent;
}

TEST_F(Controls, CreationParametersOfEachClassShapeItsWindow) {
  HWND p = Parent();
  struct TCase {
    const char* Name;
    TAPIControl* Control;
    const char* ClassName;
    DWORD Style;
    DWORD ExStyle;
    const char* Text;
    TBox Place;
  };
  // These three are made with new and Create alone, not by the creation routines, so the windows
  // show what the classes themselves fill in.
  auto* button = new TAPIButton;
  button->Create(p);
  auto* group = new TAPIGroupBox;
  group->Create(p);
  auto* list = new TAPIListBox;
  list->Create(p);
  const TCase cases[] = {
      {"button", button, "Button", 0x54010000, 0, "APIButton", {0, 0, 0, 0}},
      {"group box", group, "Button", 0x54000107, 0, "APIGroupBox", {50, 50, 150, 32}},
      {"list box", list, "ListBox", 0x542101C1, WS_EX_CLIENTEDGE, "APIListBox", {50, 50, 150, 32}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND h = c.Control->Handle;
    char cls[64] = {};
    (void)GetClassNameA(h, cls, sizeof(cls));
    // Window class names ignore case, so the spelling the system reports may differ from the one
    // used for creation.
    EXPECT_STRCASEEQ(cls, c.ClassName);
    // WS_VSCROLL comes and goes with the scroll bar, which an empty list box does not show.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)) & ~WS_VSCROLL,
              c.Style & ~WS_VSCROLL);
    // WS_EX_NOPARENTNOTIFY is masked out, so its presence or absence does not decide the
    // comparison.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(h, GWL_EXSTYLE)) & ~WS_EX_NOPARENTNOTIFY,
              c.ExStyle);
    EXPECT_EQ(WindowText(h), c.Text);
    EXPECT_EQ(PlaceInParent(h), c.Place);
    EXPECT_EQ(GetParent(h), p);
    EXPECT_EQ(c.Control->Parent, p);
  }
  // With more items than it can show, the list box shows its scroll bar.
  for (int i = 0; i < 20; ++i)
    (void)SendMessageA(list->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  // The twenty items make the bit appear that the comparison above had to leave out.
  EXPECT_NE(GetWindowLongPtrA(list->Handle, GWL_STYLE) & WS_VSCROLL, 0);
  // The list box routes WM_COMMAND first, then WM_CTLCOLORLISTBOX; the others only WM_COMMAND.
  EXPECT_EQ(RoutesOf(list), std::vector<TListItem>({WM_COMMAND, WM_CTLCOLORLISTBOX}));
  EXPECT_EQ(RoutesOf(button), std::vector<TListItem>({WM_COMMAND}));
  EXPECT_EQ(RoutesOf(group), std::vector<TListItem>({WM_COMMAND}));
}

TEST_F(Controls, CreationRoutinesPlaceAndCaptionTheirWindows) {
  HWND p = Parent();
  THook hook = [](TMsgRecord&) {};
  TAPIButton* b = CreateButton(p, 10, 120, 150, 30, "TestFocus", hook);
  // An empty caption must be passed on as it is and not be replaced by the class's default text,
  // "APIButton".
  TAPIButton* empty = CreateButton(p, 200, 120, 50, 30, "", nullptr);
  TAPIGroupBox* g = CreateGroupBox(p, 10, 10, 100, 170, "SelectColor");
  TAPIListBox* l = CreateListBox(p, 120, 10, 150, 100, hook);
  EXPECT_EQ(PlaceInParent(b->Handle), TBox({10, 120, 150, 30}));
  EXPECT_EQ(PlaceInParent(g->Handle), TBox({10, 10, 100, 170}));
  EXPECT_EQ(PlaceInParent(l->Handle), TBox({120, 10, 150, 100}));
  EXPECT_EQ(WindowText(b->Handle), "TestFocus");
  EXPECT_EQ(WindowText(empty->Handle), "");
  EXPECT_EQ(WindowText(g->Handle), "SelectColor");
  EXPECT_EQ(WindowText(l->Handle), "APIListBox") << "CreateListBox sets no text";

  // SetBounds takes x, y, width and height, not edges.
  g->SetBounds(MakeRect(10, 120, 150, 30));
  // Read as edges, the same four numbers would mean a width of 150 - 10 = 140 and a height of 30 -
  // 120 = -90.
  EXPECT_EQ(PlaceInParent(g->Handle), TBox({10, 120, 150, 30}));
}

// The control's own window

TEST_F(Controls, WindowCreationMessagesReachOnlyTheClassProcedure) {
  HWND p = Parent();
  TProbeControl* c = MakeProbeControl(p);
  // There is no "obj:" entry, because the object hears its window only once SelfSubClassProc has
  // taken the place of the class procedure. The procedure it displaced is kept as a window
  // property, where the last check finds it.
  EXPECT_EQ(Events(), TEvents({"class:nccreate", "class:create"}));
  EXPECT_EQ(GetWindowLongPtrA(c->Handle, GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(SelfSubClassProc));
  EXPECT_EQ(GetPropA(c->Handle, PrevProcProperty), reinterpret_cast<void*>(ProbeClassProc));
}

TEST_F(Controls, TheObjectCanOnlyReplaceANonzeroAnswerOfTheClassProcedure) {
  HWND p = Parent();
  struct TCase {
    const char* Name;
    UINT Msg;
    UINT AnswerFor;
    LRESULT Answer;
    LRESULT Expected;
  };
  // For MsgB the class procedure says 0x2222 and the object 0x77, so 0x77 wins. For MsgC the
  // object writes 0, which counts as no answer, and 0x3333 stands. An object therefore cannot turn
  // a nonzero answer into 0.
  const TCase cases[] = {
      {"unhandled: exactly the class procedure's answer", MsgA, 0, 0, 0x1111},
      {"object answers nonzero: its answer", MsgB, MsgB, 0x77, 0x77},
      {"object leaves 0: the class procedure's answer", MsgC, MsgC, 0, 0x3333},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new control for each case, so no answer set for an earlier one is left over.
    TProbeControl* ctl = MakeProbeControl(p);
    ctl->AnswerFor = c.AnswerFor;
    ctl->Answer = c.Answer;
    Events().clear();
    EXPECT_EQ(SendMessageA(ctl->Handle, c.Msg, 1, 2), c.Expected);
    EXPECT_EQ(Events(), TEvents({"class:" + MsgName(c.Msg), "obj:" + MsgName(c.Msg)}))
        << "the class procedure runs first";
  }

  // The standard classes answer through the object exactly as a plain twin window does.
  TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Twelve chars", nullptr);
  TAPIListBox* list = CreateListBox(p, 10, 40, 80, 60, nullptr);
  // The twin has the class, style, size and parent of the layer's button but no object, so a
  // different answer can only come from the layer.
  HWND plainButton = CreateWindowExA(0, "BUTTON", "Twelve chars", 0x54010000, 100, 10, 80, 24, p,
                                     nullptr, nullptr, nullptr);
  HWND plainList = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", 0x542101C1, 100, 40, 80, 60, p,
                                   nullptr, nullptr, nullptr);
  struct TTwin {
    const char* Name;
    HWND Bound, Plain;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
  };
  // The rows build on each other: both lists receive "b" and then "a" before the search, the count
  // and the selection are asked, so their order matters.
  const TTwin twins[] = {
      {"button WM_GETTEXTLENGTH", button->Handle, plainButton, WM_GETTEXTLENGTH, 0, 0},
      {"button WM_GETDLGCODE", button->Handle, plainButton, WM_GETDLGCODE, 0, 0},
      {"button BM_GETCHECK", button->Handle, plainButton, BM_GETCHECK, 0, 0},
      {"list LB_ADDSTRING first", list->Handle, plainList, LB_ADDSTRING, 0, (LPARAM) "b"},
      {"list LB_ADDSTRING second", list->Handle, plainList, LB_ADDSTRING, 0, (LPARAM) "a"},
      {"list LB_FINDSTRING", list->Handle, plainList, LB_FINDSTRING, (WPARAM)-1, (LPARAM) "b"},
      {"list LB_GETCOUNT", list->Handle, plainList, LB_GETCOUNT, 0, 0},
      {"list LB_GETCURSEL", list->Handle, plainList, LB_GETCURSEL, 0, 0},
      {"list WM_GETDLGCODE", list->Handle, plainList, WM_GETDLGCODE, 0, 0},
  };
  for (const TTwin& t : twins) {
    SCOPED_TRACE(t.Name);
    EXPECT_EQ(SendMessageA(t.Bound, t.Msg, t.WParam, t.LParam),
              SendMessageA(t.Plain, t.Msg, t.WParam, t.LParam));
  }
}

TEST_F(Controls, ContextMenuGoesToTheHookOrElseOnceToTheClassProcedure) {
  HWND p = Parent();
  struct TCase {
    const char* Name;
    THook Hook;
    LRESULT Expected;
    TEvents Calls;
  };
  // Having a hook, not what it answers, decides whether the class procedure is left out: a hook
  // that leaves Result at 0 still yields 0 and not 0x4321.
  const TCase cases[] = {
      {"no hook: the class procedure, once", nullptr, ClassContextAnswer, {"class:contextmenu"}},
      {"hook leaving Result 0", [](TMsgRecord& m) { LogHook("menu", m); }, 0, {"menu"}},
      {"hook answering",
       [](TMsgRecord& m) {
         LogHook("menu", m);
         m.Result = 0x55;
       },
       0x55,
       {"menu"}},
  };
  const LPARAM at = MAKELPARAM(300, 200);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeControl* ctl = MakeProbeControl(p);
    ctl->OnContextMenu = c.Hook;
    Events().clear();
    HookCalls().clear();
    ClassCalls.clear();
    EXPECT_EQ(SendMessageA(ctl->Handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ctl->Handle), at),
              c.Expected);
    EXPECT_EQ(Events(), c.Calls);
    if (!c.Hook) {
      ASSERT_EQ(ClassCalls.size(), 1u);
      // The class procedure must see the message as it was sent, with the window and the screen
      // position unchanged.
      EXPECT_EQ(ClassCalls[0].WParam, reinterpret_cast<WPARAM>(ctl->Handle));
      EXPECT_EQ(ClassCalls[0].LParam, at);
    } else {
      ASSERT_EQ(HookCalls().size(), 1u);
      const TMsgRecord& r = HookCalls()[0].Rec;
      // In the record a hook receives, Msg no longer holds the message number but the address of
      // the control it is called for.
      EXPECT_EQ(r.Msg, reinterpret_cast<UINT_PTR>(ctl)) << "the control in Msg";
      EXPECT_EQ(r.WParam, reinterpret_cast<WPARAM>(ctl->Handle));
      EXPECT_EQ(r.LParam, at);
      EXPECT_EQ(r.Result, 0);
    }
  }

  // A real button without a hook: its class procedure's default handling passes the request
  // on to the parent, exactly once.
  TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Menu", nullptr);
  TMessageLog log;
  (void)SendMessageA(button->Handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button->Handle), at);
  // A count of 2 would mean that the button's class procedure had been run twice for one request.
  EXPECT_EQ(log.Count(p, WM_CONTEXTMENU), 1);
}

TEST_F(Controls, OwnWindowDestructionFreesTheObjectAfterTheClassProcedure) {
  HWND p = Parent();
  TProbeControl* c = MakeProbeControl(p);
  // Copied out first, because the object is gone as soon as DestroyWindow returns.
  HWND h = c->Handle;
  const int destroyed = TProbeControl::Destroyed;
  Events().clear();
  ClassCalls.clear();
  DestroyWindow(h);
  EXPECT_EQ(Events(), TEvents({"class:destroy", "~obj", "class:ncdestroy"}))
      << "the object is not given WM_DESTROY and goes after the class procedure handled it";
  EXPECT_EQ(TProbeControl::Destroyed, destroyed + 1);
  ASSERT_EQ(ClassCalls.size(), 2u);
  // Entry 1 is WM_NCDESTROY, which arrives after the object was freed. A property still present
  // then would point at freed memory.
  EXPECT_FALSE(ClassCalls[1].HasObject) << "no OBJECT property afterwards";
  EXPECT_FALSE(ClassCalls[1].HasPrevProc) << "no WNDPROC property afterwards";
  EXPECT_EQ(ClassCalls[1].ProcNow, reinterpret_cast<LONG_PTR>(ProbeClassProc));
  // c is only an address by now, looked up to make sure the registry has forgotten it.
  EXPECT_EQ(MessageDispatcher->Objects.IndexOf(AsItem(c)), -1);
}

// Destroyed by the registry with the parent, three controls of three classes.
template <class T>
class TCounted : public T {
public:
  // Runs before the destructor of T, while the object is still complete, so Parent can be read and
  // the parent's window procedure noted at the moment of release.
  ~TCounted() override {
    Events().push_back(std::string("~") + Name);
    ParentProcs.push_back(GetWindowLongPtrA(this->Parent, GWLP_WNDPROC));
  }
  void DefaultHandler(TMsgRecord& msg) override {
    // Shows whether an object is handed its own destruction messages. The parent test expects no
    // such entry.
    if (msg.Msg == WM_DESTROY || msg.Msg == WM_NCDESTROY)
      Events().push_back(std::string(Name) + ":" + MsgName(msg.Msg));
    // Hands the message on to T, so the wrapped class behaves as it does without the logging.
    T::DefaultHandler(msg);
  }
  const char* Name = "";
  // Each T has its own vector, so the parent test has to look through three of them. Nothing
  // clears them.
  static std::vector<LONG_PTR> ParentProcs;
};
template <class T>
std::vector<LONG_PTR> TCounted<T>::ParentProcs;

// What each control window looked like when its own WM_DESTROY arrived.
struct TDestroySeen {
  HWND Wnd;
  LONG_PTR Proc;
  bool HasObject;
};
std::vector<TDestroySeen> DestroysSeen;
LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam) {
  // This kind of hook runs before the window's own procedure, so the binding is recorded as the
  // message finds it. A negative code must be passed on without being looked at.
  const CWPSTRUCT* m = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (code >= 0 && m->message == WM_DESTROY)
    DestroysSeen.push_back({m->hwnd, GetWindowLongPtrA(m->hwnd, GWLP_WNDPROC),
                            GetPropA(m->hwnd, ObjectProperty) != nullptr});
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Controls, ParentDestructionFreesEachControlOnceNewestFirst) {
  HWND p = Parent();
  auto* probe = new TCounted<TProbeControl>;
  probe->Name = "probe";
  probe->Create(p);
  auto* button = new TCounted<TAPIButton>;
  button->Name = "button";
  button->Create(p);
  auto* list = new TCounted<TAPIListBox>;
  list->Name = "list";
  list->Create(p);
  // Handles and class procedures are collected now, because the destruction takes away both the
  // objects and the window properties they are read from.
  const HWND handles[] = {probe->Handle, button->Handle, list->Handle};
  const LONG_PTR classProcs[] = {
      reinterpret_cast<LONG_PTR>(GetPropA(probe->Handle, PrevProcProperty)),
      reinterpret_cast<LONG_PTR>(GetPropA(button->Handle, PrevProcProperty)),
      reinterpret_cast<LONG_PTR>(GetPropA(list->Handle, PrevProcProperty))};
  const int probesBefore = TProbeControl::Destroyed;

  Events().clear();
  ClassCalls.clear();
  DestroysSeen.clear();
  // Installed for this thread only and just around the destruction, so that it records nothing
  // from the creation of the windows.
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchDestroy, nullptr, GetCurrentThreadId());
  // Windows tells the parent before its children. The objects are freed while the parent handles
  // its message, newest first, so the children's own WM_DESTROY finds plain windows, and for the
  // probe only the class procedure logs it.
  DestroyWindow(p);
  UnhookWindowsHookEx(hook);

  // The list and button log through TCounted; the probe's own "~obj" comes after its "~probe".
  EXPECT_EQ(Events(),
            TEvents({"~list", "~button", "~probe", "~obj", "class:destroy", "class:ncdestroy"}));
  EXPECT_EQ(TProbeControl::Destroyed, probesBefore + 1);
  const LONG_PTR objectProc = reinterpret_cast<LONG_PTR>(ObjectWindowProc);
  // While each object was being released, the parent must still have been running the layer's
  // procedure.
  for (LONG_PTR proc : TCounted<TAPIButton>::ParentProcs) EXPECT_EQ(proc, objectProc);
  for (LONG_PTR proc : TCounted<TAPIListBox>::ParentProcs) EXPECT_EQ(proc, objectProc);
  for (LONG_PTR proc : TCounted<TProbeControl>::ParentProcs) EXPECT_EQ(proc, objectProc);
  // Each control window's own WM_DESTROY: its class procedure is back and nothing is bound.
  // (Wine also destroys the thread's IME and OLE helper windows here when no other top-level
  // window is left; only the parent and its children count.)
  ASSERT_FALSE(DestroysSeen.empty());
  EXPECT_EQ(DestroysSeen[0].Wnd, p) << "the parent is told first";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TDestroySeen* seen = nullptr;
    // Searches by handle, since the list may hold windows other than these three, in an order the
    // test does not fix.
    for (const TDestroySeen& s : DestroysSeen)
      if (s.Wnd == handles[i]) seen = &s;
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Proc, classProcs[i]);
    EXPECT_FALSE(seen->HasObject);
  }
}

// Here the object goes and the window stays, the reverse of the tests above. Window procedure,
// properties, routes, registry entry and brush must all be given up, and the bare window must go
// on working.
TEST_F(Controls, DeletingTheObjectLeavesAWorkingPlainControl) {
  HWND p = Parent();
  TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Plain", nullptr);
  button->OnClick = [](TMsgRecord& m) { LogHook("click", m); };
  TAPIListBox* list = CreateListBox(p, 10, 40, 100, 80, nullptr);
  list->OnSelChange = [](TMsgRecord& m) { LogHook("select", m); };
  const HWND b = button->Handle;
  const HWND l = list->Handle;
  const LONG_PTR buttonProc = reinterpret_cast<LONG_PTR>(GetPropA(b, PrevProcProperty));
  const LONG_PTR listProc = reinterpret_cast<LONG_PTR>(GetPropA(l, PrevProcProperty));
  // Kept as addresses only, to ask the dispatcher about the objects once they are deleted.
  const void* objects[] = {button, list};
  // Fetched while the list box still exists, so that its handle can be tested after the deletion.
  // No device context is passed, as only the brush is of interest.
  const LRESULT brush = SendMessageA(p, WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(l));
  delete button;
  delete list;

  for (const void* o : objects) {
    EXPECT_EQ(MessageDispatcher->Objects.IndexOf(AsItem(o)), -1);
    EXPECT_TRUE(RoutesOf(o).empty());
  }
  struct TCase {
    const char* Name;
    HWND Wnd;
    LONG_PTR ClassProc;
  };
  for (const TCase& c : {TCase{"button", b, buttonProc}, TCase{"list box", l, listProc}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(IsWindow(c.Wnd));
    EXPECT_EQ(GetWindowLongPtrA(c.Wnd, GWLP_WNDPROC), c.ClassProc);
    EXPECT_EQ(GetPropA(c.Wnd, ObjectProperty), nullptr);
    EXPECT_EQ(GetPropA(c.Wnd, PrevProcProperty), nullptr);
  }
  // Still a button: a click notifies the parent, but no object hears it.
  Events().clear();
  (void)SendMessageA(b, BM_CLICK, 0, 0);
  // The 0 is BN_CLICKED. The parent still hears of the click, but the hook's "click" entry must
  // not follow.
  EXPECT_EQ(Events(), TEvents({"parent:command:0"}));
  // Still a list box, whose notifications and colours reach no object.
  EXPECT_EQ(SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
  EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 1);
  Events().clear();
  (void)SendMessageA(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(l), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(l));
  // The 1 is LBN_SELCHANGE. A "select" entry here would mean that a route to the deleted list box
  // had survived.
  EXPECT_EQ(Events(), TEvents({"parent:command:1"}));
  // GetObjectType answers 0 for a handle that is no longer a graphics object.
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(brush)), 0u)
      << "the brush went with the object";
  EXPECT_NE(SendMessageA(p, WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(l)), brush)
      << "the deleted object's brush is not handed out";
  // The window can still be destroyed without touching the freed objects.
  DestroyWindow(b);
  DestroyWindow(l);
}

// Button

TEST_F(Controls, ButtonClickCallsItsHookOnceAfterTheParentsProcedure) {
  HWND p = Parent();
  TAPIButton* one =
      CreateButton(p, 10, 10, 80, 24, "One", [](TMsgRecord& m) { LogHook("one", m); });
  TAPIButton* two =
      CreateButton(p, 10, 40, 80, 24, "Two", [](TMsgRecord& m) { LogHook("two", m); });
  TAPIButton* none = CreateButton(p, 10, 70, 80, 24, "None", nullptr);

  struct TCase {
    const char* Name;
    TAPIButton* Button;
    TEvents Expected;
  };
  // The parent's own procedure logs first and the hook second. Each button has a hook with its own
  // name, so a click delivered to the wrong button would show.
  const TCase cases[] = {
      {"first button", one, {"parent:command:0", "one"}},
      {"second button", two, {"parent:command:0", "two"}},
      {"button without hook", none, {"parent:command:0"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Events().clear();
    HookCalls().clear();
    (void)SendMessageA(c.Button->Handle, BM_CLICK, 0, 0);
    EXPECT_EQ(Events(), c.Expected);
    // The button without a hook leaves this list empty, so there is no record to look at.
    if (!HookCalls().empty()) {
      const TMsgRecord& r = HookCalls()[0].Rec;
      EXPECT_EQ(r.Msg, reinterpret_cast<UINT_PTR>(c.Button)) << "the button in Msg";
      EXPECT_EQ(LowWord(r.WParam), c.Button->ID);
      EXPECT_GE(LowWord(r.WParam), 400);
      EXPECT_EQ(HighWord(r.WParam), BN_CLICKED);
      EXPECT_EQ(r.LParam, reinterpret_cast<LPARAM>(c.Button->Handle));
      EXPECT_EQ(r.Result, 0);
    }
  }

  // Other notification codes from the button, and clicks from another window, call nothing.
  for (WORD code : {BN_PAINT, BN_HILITE, BN_UNHILITE, BN_DISABLE, BN_DOUBLECLICKED, BN_SETFOCUS,
                    BN_KILLFOCUS}) {
    // Identifier and window are those of the real button, so the notification code is the only
    // reason for the button to stay silent.
    SCOPED_TRACE(code);
    Events().clear();
    (void)SendMessageA(p, WM_COMMAND, MAKEWPARAM(one->ID, code),
                       reinterpret_cast<LPARAM>(one->Handle));
    EXPECT_EQ(Events(), TEvents({"parent:command:" + std::to_string(code)}));
  }
  Events().clear();
  (void)SendMessageA(p, WM_COMMAND, MAKEWPARAM(one->ID, BN_CLICKED), 0);  // a menu-like command
  // The identifier matches but no window is named, as with a menu command. The identifier alone
  // must not be enough to trigger the hook.
  EXPECT_EQ(Events(), TEvents({"parent:command:0"}));
}

TEST_F(Controls, ButtonLeavesTheRoutedRecordAlone) {
  HWND p = Parent();
  TAPIButton* b = CreateButton(p, 10, 10, 80, 24, "Answer", [](TMsgRecord& m) {
    LogHook("click", m);
    m.Result = 0x99;  // dropped: the button hands its hook a copy
  });
  TAPIGroupBox* g = CreateGroupBox(p, 10, 40, 80, 60, "Group");
  // A later route on the same window still hears both notifications.
  struct TListener : TSubClass {
    void DefaultHandler(TMsgRecord& m) override {
      // A message with a control's handle gives "listener:1" and one without gives "listener:0",
      // so the entry also shows that LParam came through.
      if (m.Msg == WM_COMMAND) Events().push_back("listener:" + std::to_string(m.LParam != 0));
    }
  };
  auto* listener = new TListener;
  listener->Create(p);
  // Added after the button and the group box, so the listener is reached only if neither of them
  // ends the walk.
  MessageDispatcher->AddRoute(WM_COMMAND, listener);

  Events().clear();
  // The hook wrote 0x99 into its record, yet the sender must receive 0 and the listener must still
  // be called.
  EXPECT_EQ(SendMessageA(p, WM_COMMAND, MAKEWPARAM(b->ID, BN_CLICKED),
                         reinterpret_cast<LPARAM>(b->Handle)),
            0);
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "click", "listener:1"}));
  // The group box answers nothing: the walk goes on past it.
  Events().clear();
  EXPECT_EQ(SendMessageA(p, WM_COMMAND, MAKEWPARAM(g->ID, BN_CLICKED),
                         reinterpret_cast<LPARAM>(g->Handle)),
            0);
  EXPECT_EQ(Events(), TEvents({"parent:command:0", "listener:1"}));
}

// List box

TEST_F(Controls, ListBoxNotificationsCallTheirHooks) {
  HWND p = Parent();
  TAPIListBox* list =
      CreateListBox(p, 10, 10, 100, 80, [](TMsgRecord& m) { LogHook("select", m); });
  list->OnDblClick = [](TMsgRecord& m) { LogHook("double", m); };
  // A list box on the same parent, so its notifications pass by the first one too. Its handle in
  // LParam is what should keep that one's hook silent.
  TAPIListBox* other = CreateListBox(p, 120, 10, 100, 80, nullptr);
  struct TCase {
    const char* Name;
    WORD Code;
    HWND From;
    TEvents Expected;
  };
  const TCase cases[] = {
      {"LBN_SELCHANGE", LBN_SELCHANGE, list->Handle, {"select"}},
      {"LBN_DBLCLK", LBN_DBLCLK, list->Handle, {"double"}},
      {"LBN_SELCANCEL", LBN_SELCANCEL, list->Handle, {}},
      {"LBN_SETFOCUS", LBN_SETFOCUS, list->Handle, {}},
      {"LBN_KILLFOCUS", LBN_KILLFOCUS, list->Handle, {}},
      {"LBN_SELCHANGE of another list box", LBN_SELCHANGE, other->Handle, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Events().clear();
    HookCalls().clear();
    EXPECT_EQ(SendMessageA(p, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c.From), c.Code),
                           reinterpret_cast<LPARAM>(c.From)),
              0);
    // The parent's entry comes first and the hook's, if there is one, after it. LBN_SELCHANGE is
    // 1, so the first case expects "parent:command:1" and then "select".
    TEvents expected = {"parent:command:" + std::to_string(c.Code)};
    expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
    EXPECT_EQ(Events(), expected);
    if (!HookCalls().empty()) {
      const TMsgRecord& r = HookCalls()[0].Rec;
      EXPECT_EQ(r.Msg, reinterpret_cast<UINT_PTR>(list)) << "the list box in Msg";
      EXPECT_EQ(LowWord(r.WParam), list->ID);
      EXPECT_EQ(HighWord(r.WParam), c.Code);
      EXPECT_EQ(r.LParam, reinterpret_cast<LPARAM>(list->Handle));
      EXPECT_EQ(r.Result, 0);
    }
  }
}

// The out-of-space warning: a thread timer, dispatched by the message box's own modal loop,
// finds the box, notes what it shows and closes it (or, if asked, destroys the parent).
struct TWarningSeen {
  bool Found = false;
  HWND Owner = nullptr;
  std::string Caption;
  std::vector<std::string> Texts;
  // Counts the timer calls, including those that came before a box was up.
  int Ticks = 0;
};
// Shared with the timer routine, which gets no argument of the test's. Each test that uses it
// resets it before starting the timer.
TWarningSeen Warning;
HWND WarningParent = nullptr;
bool WarningDestroysParent = false;

BOOL CALLBACK CollectText(HWND wnd, LPARAM) {
  Warning.Texts.push_back(WindowText(wnd));
  // TRUE keeps the enumeration going, so the texts of all child windows of the box are collected.
  return TRUE;
}
BOOL CALLBACK FindWarning(HWND wnd, LPARAM found) {
  char cls[32] = {};
  (void)GetClassNameA(wnd, cls, sizeof(cls));
  // "#32770" is the system's class for dialogs, message boxes included. Returning TRUE moves on to
  // the next window; the first visible match is stored and FALSE ends the search.
  if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(wnd)) return TRUE;
  *reinterpret_cast<HWND*>(found) = wnd;
  return FALSE;
}
void CALLBACK CloseWarning(HWND, UINT, UINT_PTR timer, DWORD) {
  ++Warning.Ticks;
  HWND box = nullptr;
  (void)EnumThreadWindows(GetCurrentThreadId(), FindWarning, reinterpret_cast<LPARAM>(&box));
  // No box yet: the timer is left running and the next tick looks again.
  if (!box) return;
  (void)KillTimer(nullptr, timer);
  Warning.Found = true;
  // Owner, caption and texts are all read before the box is closed, since afterwards there is
  // nothing left to ask.
  Warning.Owner = GetWindow(box, GW_OWNER);
  Warning.Caption = WindowText(box);
  (void)EnumChildWindows(box, CollectText, 0);
  // Destroying the parent also takes down the box it owns. In the other case the OK command is
  // posted, not sent, so the box handles it only after this routine has returned.
  if (WarningDestroysParent)
    DestroyWindow(WarningParent);
  else
    (void)PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Controls, ListBoxOutOfSpaceShowsTheWarningOwnedByTheParentAndCallsNoHook) {
  HWND p = Parent();
  TAPIListBox* list =
      CreateListBox(p, 10, 10, 100, 80, [](TMsgRecord& m) { LogHook("select", m); });
  list->OnDblClick = [](TMsgRecord& m) { LogHook("double", m); };
  Warning = TWarningSeen();
  WarningDestroysParent = false;
  // Must run before the notification is sent, because that call does not return until the box is
  // closed. The timer is stopped once more afterwards for the case that no box appeared; stopping
  // it twice does no harm.
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, CloseWarning);
  Events().clear();
  (void)SendMessageA(p, WM_COMMAND, MAKEWPARAM(list->ID, LBN_ERRSPACE),
                     reinterpret_cast<LPARAM>(list->Handle));
  (void)KillTimer(nullptr, timer);
  ASSERT_TRUE(Warning.Found) << "no message box appeared";
  EXPECT_EQ(Warning.Owner, p);
  EXPECT_EQ(Warning.Caption, "Warning");
  EXPECT_NE(std::find(Warning.Texts.begin(), Warning.Texts.end(), "ListBox Error Space"),
            Warning.Texts.end());
  // The notification code travels in 16 bits: LBN_ERRSPACE is -2 and arrives as 65536 - 2 = 65534.
  EXPECT_EQ(Events(), TEvents({"parent:command:65534"})) << "no hook is called";
}

// Colours

COLORREF BrushColor(LRESULT brush, UINT* style = nullptr) {
  LOGBRUSH lb = {};
  // GetObjectA returns the number of bytes it filled in. A handle that is not a brush thus ends as
  // CLR_INVALID, which is not equal to a colour made with RGB.
  if (GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof(lb), &lb) != sizeof(lb))
    return CLR_INVALID;
  if (style) *style = lb.lbStyle;
  return lb.lbColor;
}

// A list box whose colours are changed after the standard creation, so that its pixels can only
// come from its own answer.
class TTintedListBox : public TAPIListBox {
public:
  void AfterCreate() override {
    // The base routine comes first, so the two colours set below have the last word.
    TAPIListBox::AfterCreate();
    BackColor = RGB(255, 255, 0);
    TextColor = RGB(0, 0, 255);
  }
};

// Paints wnd into a bitmap through WM_PRINTCLIENT (a real paint by the class procedure) and
// reads the pixels back.
struct TPainted {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  // The pixels lie row by row: in a picture 100 wide, the point x 3, y 2 is entry 2 * 100 + 3 =
  // 203. The coordinates are not checked, so callers first assert a minimum size.
  COLORREF At(int x, int y) const { return Pixels[y * Width + x]; }
  // Right and bottom edges are excluded, as usual for a RECT, so {0, 0, Width, itemHeight} covers
  // exactly the first item's rows.
  int Count(COLORREF c, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }
};
TPainted PaintClient(HWND wnd) {
  RECT rc;
  (void)GetClientRect(wnd, &rc);
  TPainted out;
  out.Width = rc.right;
  out.Height = rc.bottom;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made to match the screen, not the new memory context: that one starts out with a monochrome
  // bitmap, and a bitmap made to match it would have lost the colours.
  HBITMAP bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(dc, bmp);
  (void)SendMessageA(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                     PRF_CLIENT | PRF_ERASEBKGND);
  // Has to happen while the bitmap is still selected, since GetPixel reads through the device
  // context.
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) out.Pixels.push_back(GetPixel(dc, x, y));
  // The first bitmap goes back in before ours is deleted, because a bitmap must not be deleted
  // while it is selected into a context.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return out;
}

TEST_F(Controls, EachListBoxAnswersItsOwnColoursWithOneBrush) {
  HWND p = Parent();
  TAPIListBox* first = CreateListBox(p, 10, 10, 120, 100, nullptr);
  TAPIListBox* second = CreateListBox(p, 140, 10, 120, 100, nullptr);
  auto* tinted = new TTintedListBox;
  tinted->Create(p);
  tinted->SetBounds(MakeRect(270, 10, 120, 100));
  // A child of the same parent that is no list box, used to show that a list box answers only for
  // its own window.
  HWND notAList =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, p, nullptr, nullptr, nullptr);
  struct TCase {
    const char* Name;
    TAPIListBox* List;
    COLORREF Back, Text;
  };
  const TCase cases[] = {
      {"first list box", first, RGB(255, 255, 255), RGB(0, 0, 0)},
      {"second list box", second, RGB(255, 255, 255), RGB(0, 0, 0)},
      {"tinted list box", tinted, RGB(255, 255, 0), RGB(0, 0, 255)},
  };
  std::vector<LRESULT> brushes;
  HDC dc = CreateCompatibleDC(nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    (void)SetBkColor(dc, RGB(255, 0, 0));
    (void)SetTextColor(dc, RGB(0, 255, 0));
    const LRESULT brush = SendMessageA(p, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(c.List->Handle));
    // Starts at a value other than BS_SOLID, which is 0. With 0 as the start, a style that was
    // never filled in would pass unnoticed.
    UINT style = 99;
    EXPECT_EQ(BrushColor(brush, &style), c.Back) << "a brush of BackColor";
    EXPECT_EQ(style, static_cast<UINT>(BS_SOLID));
    // The context was set to a red background and green text before the question, colours no case
    // uses, so a match can only come from this list box's answer.
    EXPECT_EQ(GetBkColor(dc), c.Back);
    EXPECT_EQ(GetTextColor(dc), c.Text);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(SendMessageA(p, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(c.List->Handle)),
                brush)
          << "the same brush every time";
    for (LRESULT b : brushes) EXPECT_NE(b, brush) << "each list box has its own brush";
    // Kept for the comparisons further down: with the later lists, with the answer for the other
    // window, while painting, and after the destruction.
    brushes.push_back(brush);
  }
  // A window that is none of these list boxes gets the parent's own answer.
  const LRESULT own = SendMessageA(p, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(notAList));
  for (LRESULT b : brushes) EXPECT_NE(own, b);
  DeleteDC(dc);

  // Real paints: the answers the parent gave, and the pixels the list boxes drew.
  for (size_t i = 0; i < brushes.size(); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    (void)SendMessageA(c.List->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWWWW"));
    TMessageLog log;
    (void)InvalidateRect(c.List->Handle, nullptr, TRUE);
    (void)UpdateWindow(c.List->Handle);
    const TPainted painted = PaintClient(c.List->Handle);
    ASSERT_TRUE(painted.Width > 10 && painted.Height > 10)
        << "the list box is too small to look at";
    int answers = 0;
    for (const TLoggedMessage& m : log.Entries()) {
      // A message has its result only once the procedure has returned, so entries logged on the
      // way in are skipped, as are other windows and messages.
      if (!m.Returned || m.Wnd != p || m.Msg != WM_CTLCOLORLISTBOX) continue;
      if (m.LParam != reinterpret_cast<LPARAM>(c.List->Handle)) continue;
      ++answers;
      EXPECT_EQ(m.Result, brushes[i]) << "the same brush while painting";
    }
    EXPECT_GE(answers, 2) << "asked while painting and while printing";
    const int itemHeight = static_cast<int>(SendMessageA(c.List->Handle, LB_GETITEMHEIGHT, 0, 0));
    // Three pixels in from the bottom right corner, well away from the single item at the top, so
    // the background colour must show there.
    EXPECT_EQ(painted.At(painted.Width - 3, painted.Height - 3), c.Back) << "background";
    // How many pixels the letters cover depends on the font, so the check asks only for more than
    // ten of the exact text colour within the first item's height.
    EXPECT_GT(painted.Count(c.Text, {0, 0, painted.Width, itemHeight}), 10) << "item text";
  }
  // The brushes live while their list boxes do, and go with them.
  for (LRESULT b : brushes) EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(b)), OBJ_BRUSH);
  DestroyWindow(p);
  for (LRESULT b : brushes) EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(b)), 0u);
}

TEST_F(Controls, ListBoxBrushFollowsALaterBackColor) {
  HWND p = Parent();
  TAPIListBox* list = CreateListBox(p, 10, 10, 120, 100, nullptr);
  (void)SendMessageA(list->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWWWW"));
  HDC dc = CreateCompatibleDC(nullptr);
  const auto ask = [&] {
    return SendMessageA(p, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(list->Handle));
  };
  const auto alive = [](LRESULT brush) {
    // Judged by the kind of object behind the handle, so a deleted brush counts as gone.
    return GetObjectType(reinterpret_cast<HGDIOBJ>(brush)) == static_cast<DWORD>(OBJ_BRUSH);
  };
  const LRESULT white = ask();
  EXPECT_EQ(BrushColor(white), RGB(255, 255, 255));
  struct TCase {
    const char* Name;
    COLORREF Back;
  };
  // The last case returns to the first colour, but the first white brush was deleted in the first
  // round, so a new one has to be made.
  const TCase cases[] = {{"changed to blue", RGB(0, 128, 255)},
                         {"changed again", RGB(200, 0, 100)},
                         {"back to white", RGB(255, 255, 255)}};
  LRESULT before = white;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A plain assignment to the field; nothing tells the list box of it. The brush has to catch up
    // the next time the parent is asked for the colours.
    list->BackColor = c.Back;
    const LRESULT brush = ask();
    EXPECT_EQ(BrushColor(brush), c.Back) << "a brush of the new BackColor";
    EXPECT_EQ(GetBkColor(dc), c.Back);
    // Checked right after the first question with the new colour, which is when the old brush must
    // go. Kept any longer, one brush would be lost with each change of colour.
    EXPECT_FALSE(alive(before)) << "the brush of the old colour is deleted";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ask(), brush) << "the same brush while the colour stays";
    const TPainted painted = PaintClient(list->Handle);
    ASSERT_TRUE(painted.Width > 10 && painted.Height > 10);
    EXPECT_EQ(painted.At(painted.Width - 3, painted.Height - 3), c.Back) << "background";
    // Moves on by one, so each round tests the brush of the round before.
    before = brush;
  }
  DeleteDC(dc);
  EXPECT_TRUE(alive(before));
  DestroyWindow(p);
  EXPECT_FALSE(alive(before)) << "the last brush goes with the list box";
}

// Hooks that free their own control, or its parent: nothing may read the freed objects (the
// test allocator ends the program with exit code 99 if anything does).
HWND FreeingParent = nullptr;

TEST_F(Controls, HooksMayFreeTheControlThatCallsThem) {
  struct TCase {
    const char* Name;
    THook Hook;
    int Kind;  // 0 button click, 1 list box selection, 2 context menu
  };
  const TCase cases[] = {
      {"click destroys the parent window",
       [](TMsgRecord& m) {
         LogHook("hook", m);
         DestroyWindow(FreeingParent);
       },
       0},
      {"click destroys the button's window",
       [](TMsgRecord& m) {
         LogHook("hook", m);
         // Msg holds the address of the calling control. Destroying its window frees the object,
         // so the hook does not use it after this call.
         DestroyWindow(reinterpret_cast<TAPIButton*>(m.Msg)->Handle);
       },
       0},
      {"click deletes the button object",
       [](TMsgRecord& m) {
         LogHook("hook", m);
         // Unlike the case before, the window remains as a plain button; only the object that is
         // making the call disappears.
         delete reinterpret_cast<TAPIButton*>(m.Msg);
       },
       0},
      {"selection destroys the parent window",
       [](TMsgRecord& m) {
         LogHook("hook", m);
         DestroyWindow(FreeingParent);
       },
       1},
      {"context menu destroys the control's window",
       [](TMsgRecord& m) {
         LogHook("hook", m);
         DestroyWindow(reinterpret_cast<TAPIButton*>(m.Msg)->Handle);
       },
       2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new parent for each case, because some of the hooks destroy it.
    FreeingParent = Parent();
    // A later target on the same parent keeps the walk going after the hook.
    TAPIButton* later = CreateButton(FreeingParent, 10, 120, 80, 24, "Later", nullptr);
    (void)later;
    HookCalls().clear();
    if (c.Kind == 0) {
      TAPIButton* b = CreateButton(FreeingParent, 10, 10, 80, 24, "Close", c.Hook);
      // Created after the button under test, so its route comes later and the walk still has a
      // target ahead when the hook frees the caller or the parent.
      CreateButton(FreeingParent, 10, 40, 80, 24, "After", nullptr);
      (void)SendMessageA(b->Handle, BM_CLICK, 0, 0);
    } else if (c.Kind == 1) {
      TAPIListBox* l = CreateListBox(FreeingParent, 10, 10, 80, 80, c.Hook);
      CreateListBox(FreeingParent, 100, 10, 80, 80, nullptr);
      (void)SendMessageA(FreeingParent, WM_COMMAND, MAKEWPARAM(l->ID, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(l->Handle));
    } else {
      TAPIButton* b = CreateButton(FreeingParent, 10, 10, 80, 24, "Menu", nullptr);
      b->OnContextMenu = c.Hook;
      (void)SendMessageA(b->Handle, WM_CONTEXTMENU, 0, 0);
    }
    // Exactly one call: the hook must have run, and the freed control must not be called again.
    EXPECT_EQ(HookCalls().size(), 1u);
    // Hooks that removed only the control leave the parent standing; the others have already taken
    // it away.
    if (IsWindow(FreeingParent)) DestroyWindow(FreeingParent);
  }

  // The warning box's modal loop: the parent goes while the box is up.
  FreeingParent = Parent();
  TAPIListBox* list = CreateListBox(FreeingParent, 10, 10, 100, 80, nullptr);
  CreateListBox(FreeingParent, 120, 10, 100, 80, nullptr);
  Warning = TWarningSeen();
  // Both settings have to be in place before the timer starts, as its routine reads them at the
  // first tick that finds the box.
  WarningParent = FreeingParent;
  WarningDestroysParent = true;
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, CloseWarning);
  (void)SendMessageA(FreeingParent, WM_COMMAND, MAKEWPARAM(list->ID, LBN_ERRSPACE),
                     reinterpret_cast<LPARAM>(list->Handle));
  (void)KillTimer(nullptr, timer);
  // Switched off again, so that a later warning box is closed by its OK command and does not
  // destroy a window.
  WarningDestroysParent = false;
  EXPECT_TRUE(Warning.Found);
  // The notification returned although its parent window and list box went away while the box was
  // up.
  EXPECT_FALSE(IsWindow(FreeingParent));
}

}  // namespace
