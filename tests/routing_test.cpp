// Notification routing on real windows: plain top-level windows whose own procedure logs and
// answers, and probe objects (TSubClass) that log what the registry delivers to them.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "APIControl/StdControls.h"
#include "Commands/Menu.h"
#include "Layout/Anchors.h"
#include "UtilClass/SubClass.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Message numbers of the tests' own; the parents' procedure knows the first two.
const UINT MsgUnrouted = WM_APP + 1;  // nobody routes it; the parent answers AnswerUnrouted
const UINT MsgRouted = WM_APP + 2;    // the parent answers AnswerRouted
const UINT MsgOther = WM_APP + 3;     // the parent answers 0
const UINT MsgNested = WM_APP + 4;    // the parent answers 0
const LRESULT AnswerUnrouted = 0x1111;
const LRESULT AnswerRouted = 0x2222;
const LRESULT AnswerDestroy = 0x7D;  // the parents answer WM_DESTROY with this, not 0

std::vector<std::string> Events;

std::string MsgName(UINT_PTR msg) {
  if (msg == WM_DESTROY) return "destroy";
  if (msg >= WM_APP && msg < WM_APP + 100) return std::to_string(msg - WM_APP);
  return std::to_string(msg);
}

const char LabelProperty[] = "TESTLABEL";

// The parents' own procedure: the "previous procedure" the registry puts DispatcherProc in front
// of.
LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const char* label = static_cast<const char*>(GetPropA(wnd, LabelProperty));
  switch (msg) {
    case MsgUnrouted:
    case MsgRouted:
    case MsgOther:
    case MsgNested:
    case WM_DESTROY:
      Events.push_back(std::string(label ? label : "?") + ".prev:" + MsgName(msg));
      if (msg == WM_DESTROY) {
        (void)RemovePropA(wnd, LabelProperty);
        return AnswerDestroy;
      }
      return msg == MsgUnrouted ? AnswerUnrouted : msg == MsgRouted ? AnswerRouted : 0;
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

HWND MakeParent(const char* label) {
  HWND wnd = CreatePlainWindow(ParentProc, label);
  (void)SetPropA(wnd, LabelProperty, const_cast<char*>(label));
  return wnd;
}

class TProbe;
typedef void (*TProbeAction)(TProbe& self, TMsgRecord& msg);

// A registered object that logs each delivery as "Name:msg", answers Answer, and may run an
// action (which may free it). Its destruction logs "~Name" and notes the parent's procedure then.
class TProbe : public TSubClass {
public:
  ~TProbe() override {
    Events.push_back(std::string("~") + Name);
    ParentProcsAtDestroy.push_back(GetWindowLongPtrA(Parent, GWLP_WNDPROC));
  }
  void DefaultHandler(TMsgRecord& msg) override {
    Events.push_back(std::string(Name) + ":" + MsgName(msg.Msg));
    SeenLParam = msg.LParam;
    SeenResult = msg.Result;
    if (Answer) msg.Result = Answer;
    if (Action) Action(*this, msg);  // may free this object: nothing after it
  }

  const char* Name = "";
  LRESULT Answer = 0;
  TProbeAction Action = nullptr;
  LPARAM SeenLParam = 0;
  LRESULT SeenResult = 0;
  static std::vector<LONG_PTR> ParentProcsAtDestroy;
};
std::vector<LONG_PTR> TProbe::ParentProcsAtDestroy;

TProbe* MakeProbe(HWND parent, const char* name, std::vector<UINT> routes, LRESULT answer = 0,
                  TProbeAction action = nullptr) {
  auto* p = new TProbe;
  p->Name = name;
  p->Answer = answer;
  p->Action = action;
  p->Create(parent);
  for (UINT msg : routes) MessageDispatcher->AddRoute(msg, p);
  return p;
}

// Probes of two kinds, the second derived from the first, for the lookup by kind.
class TKindA : public TProbe {
public:
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
};
class TKindB : public TKindA {
public:
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
};
const TClassTag TKindA::ClassTag(&TObject::ClassTag, "TKindA");
const TClassTag TKindB::ClassTag(&TKindA::ClassTag, "TKindB");

template <class T>
T* MakeKind(HWND parent, const char* name) {
  auto* p = new T;
  p->Name = name;
  p->Create(parent);
  return p;
}

std::vector<TListItem> Items(const TIntegerList& list) {
  std::vector<TListItem> v;
  for (int i = 0; i < list.Count(); ++i) v.push_back(list.Get(i));
  return v;
}

TListItem AsItem(const void* p) { return reinterpret_cast<TListItem>(p); }

bool HasRouteFor(const void* target) {
  return MessageDispatcher->RouteTargets.IndexOf(AsItem(target)) != -1;
}

typedef std::vector<std::string> TEvents;

class Routing : public ::testing::Test {
protected:
  void SetUp() override { Events.clear(); }
  void TearDown() override {
    for (HWND w : Windows)
      if (IsWindow(w)) DestroyWindow(w);
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks still live after the windows are gone";
  }
  HWND Parent(const char* label) {
    HWND w = MakeParent(label);
    Windows.push_back(w);
    return w;
  }
  TLeakCheck Leak;
  std::vector<HWND> Windows;
};

TEST_F(Routing, MessageWithoutRouteReachesOnlyThePreviousProcedure) {
  HWND w = Parent("W");
  TProbe* a = MakeProbe(w, "A", {MsgRouted});
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DispatcherProc));

  EXPECT_EQ(SendMessageA(w, MsgUnrouted, 1, 2), AnswerUnrouted);
  EXPECT_EQ(Events, TEvents({"W.prev:1"}));

  // With its last object gone (deleted by its owner) the window stays subclassed and its
  // messages still reach the previous procedure unchanged.
  delete a;
  Events.clear();
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DispatcherProc));
  EXPECT_EQ(SendMessageA(w, MsgRouted, 0, 0), AnswerRouted);
  EXPECT_EQ(Events, TEvents({"W.prev:2"}));
}

TEST_F(Routing, RoutesRunInTheOrderAddedUntilTheFirstNonzeroResult) {
  struct TCase {
    const char* Name;
    LRESULT AnswerA, AnswerB, AnswerC;
    LRESULT Expected;
    TEvents Calls;
  };
  const TCase cases[] = {
      {"all leave 0: the previous procedure's answer",
       0,
       0,
       0,
       AnswerRouted,
       {"W.prev:2", "A:2", "B:2", "C:2"}},
      {"second answers: the walk stops there", 0, 5, 7, 5, {"W.prev:2", "A:2", "B:2"}},
      {"first answers", 9, 5, 7, 9, {"W.prev:2", "A:2"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND w = Parent("W");
    // B's route is added before C's although C registers first: route order decides.
    TProbe* a = MakeProbe(w, "A", {MsgRouted}, c.AnswerA);
    TProbe* cc = MakeProbe(w, "C", {}, c.AnswerC);
    TProbe* b = MakeProbe(w, "B", {MsgRouted}, c.AnswerB);
    MessageDispatcher->AddRoute(MsgRouted, cc);
    // A changes the working copy; B sees the change and the Result A left.
    a->Action = [](TProbe&, TMsgRecord& msg) { msg.LParam = 0xABC; };
    Events.clear();
    EXPECT_EQ(SendMessageA(w, MsgRouted, 0, 0x55), c.Expected);
    EXPECT_EQ(Events, c.Calls);
    EXPECT_EQ(a->SeenLParam, 0x55);
    EXPECT_EQ(a->SeenResult, 0) << "a target's record starts with Result 0";
    if (c.Calls.size() > 2) {
      EXPECT_EQ(b->SeenLParam, 0xABC) << "all targets share one copy";
    }
    DestroyWindow(w);
  }
}

TEST_F(Routing, RouteWhoseTargetHasAnotherParentIsNotCalled) {
  HWND w1 = Parent("W1");
  HWND w2 = Parent("W2");
  MakeProbe(w1, "A", {MsgRouted}, 0);
  MakeProbe(w2, "B", {MsgRouted}, 0x33);
  EXPECT_EQ(SendMessageA(w1, MsgRouted, 0, 0), AnswerRouted);
  EXPECT_EQ(SendMessageA(w2, MsgRouted, 0, 0), 0x33);
  EXPECT_EQ(Events, TEvents({"W1.prev:2", "A:2", "W2.prev:2", "B:2"}));
}

TEST_F(Routing, SecondObjectOnASubclassedWindowChangesNoSubclassing) {
  HWND w = Parent("W");
  MakeProbe(w, "A", {MsgRouted});
  const int index = MessageDispatcher->Handles.IndexOf(AsItem(w));
  ASSERT_NE(index, -1);
  EXPECT_EQ(MessageDispatcher->PrevProcs.Get(index), AsItem(reinterpret_cast<void*>(ParentProc)));
  const std::vector<TListItem> handles = Items(MessageDispatcher->Handles);
  const std::vector<TListItem> prevProcs = Items(MessageDispatcher->PrevProcs);

  MakeProbe(w, "B", {MsgRouted});
  EXPECT_EQ(Items(MessageDispatcher->Handles), handles);
  EXPECT_EQ(Items(MessageDispatcher->PrevProcs), prevProcs);
  // Subclassed twice, the previous procedure would be DispatcherProc itself and run twice.
  EXPECT_EQ(SendMessageA(w, MsgRouted, 0, 0), AnswerRouted);
  EXPECT_EQ(Events, TEvents({"W.prev:2", "A:2", "B:2"}));
}

TEST_F(Routing, UnregisteringAnObjectWithoutRoutesRefreshesTheSnapshot) {
  HWND w = Parent("W");
  TProbe* a = MakeProbe(w, "A", {MsgRouted});
  (void)SendMessageA(w, MsgRouted, 0, 0);  // takes the snapshot
  ASSERT_FALSE(MessageDispatcher->RoutesChanged);
  // Make the snapshot stale: A is missing from it, while the live routes still hold it.
  const int slot = MessageDispatcher->SnapTargets.IndexOf(AsItem(a));
  ASSERT_NE(slot, -1);
  MessageDispatcher->SnapTargets.Put(slot, 0);

  delete MakeProbe(w, "B", {});
  EXPECT_TRUE(MessageDispatcher->RoutesChanged);
  Events.clear();
  (void)SendMessageA(w, MsgRouted, 0, 0);
  EXPECT_EQ(Events, TEvents({"W.prev:2", "A:2"})) << "A is reached again only after a refresh";
  EXPECT_FALSE(MessageDispatcher->RoutesChanged);
  EXPECT_EQ(Items(MessageDispatcher->SnapTargets), Items(MessageDispatcher->RouteTargets));
  EXPECT_EQ(Items(MessageDispatcher->SnapMsgs), Items(MessageDispatcher->RouteMsgs));
}

TEST_F(Routing, ParentDestructionDestroysItsObjectsNewestFirstAfterRestoringTheProcedure) {
  HWND w = Parent("W");
  HWND other = Parent("X");
  // Each routes WM_DESTROY too: it must still not be delivered.
  TProbe* a = MakeProbe(w, "A", {WM_DESTROY, MsgRouted});
  TProbe* b = MakeProbe(w, "B", {MsgRouted, WM_DESTROY});
  TProbe* x = MakeProbe(other, "X", {WM_DESTROY});
  TProbe* c = MakeProbe(w, "C", {WM_DESTROY});
  const void* gone[] = {a, b, c};
  Events.clear();
  TProbe::ParentProcsAtDestroy.clear();
  {
    TMessageLog log;
    DestroyWindow(w);
    LRESULT answer = 0;
    ASSERT_TRUE(log.LastAnswer(w, WM_DESTROY, answer));
    EXPECT_EQ(answer, AnswerDestroy) << "DispatcherProc answers WM_DESTROY as the parent did";
  }
  EXPECT_EQ(Events, TEvents({"W.prev:destroy", "~C", "~B", "~A"}))
      << "each destroyed once, newest first, after the previous procedure, none told";
  const LONG_PTR restored = reinterpret_cast<LONG_PTR>(ParentProc);
  EXPECT_EQ(TProbe::ParentProcsAtDestroy, std::vector<LONG_PTR>(3, restored))
      << "the previous procedure is back before the objects go";
  EXPECT_EQ(MessageDispatcher->Handles.IndexOf(AsItem(w)), -1);
  for (const void* p : gone) {
    EXPECT_EQ(MessageDispatcher->Objects.IndexOf(AsItem(p)), -1);
    EXPECT_FALSE(HasRouteFor(p));
  }
  EXPECT_NE(MessageDispatcher->Objects.IndexOf(AsItem(x)), -1) << "another window's object stays";
  EXPECT_TRUE(HasRouteFor(x));
}

TEST_F(Routing, FindSubClassAnswersTheOldestObjectOfAKindUnderAWindow) {
  HWND w = Parent("W");
  HWND other = Parent("X");
  MakeProbe(w, "plain", {});  // of neither kind
  EXPECT_EQ(FindSubClass(w, TKindA::ClassTag), nullptr) << "no object of the kind yet";
  TKindA* elsewhere = MakeKind<TKindA>(other, "elsewhere");
  TKindB* b = MakeKind<TKindB>(w, "B");
  TKindA* a = MakeKind<TKindA>(w, "A");
  struct TCase {
    const char* Name;
    HWND Wnd;
    const TClassTag& Tag;
    const TSubClass* Expected;
  };
  const TCase cases[] = {
      {"a kind answers the oldest of it, of a derived class too", w, TKindA::ClassTag, b},
      {"the derived kind answers only its own", w, TKindB::ClassTag, b},
      {"another window answers its own object", other, TKindA::ClassTag, elsewhere},
      {"a window without an object of the kind", other, TKindB::ClassTag, nullptr},
      {"no window", nullptr, TKindA::ClassTag, nullptr},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindSubClass(c.Wnd, c.Tag), c.Expected) << c.Name;

  delete b;
  EXPECT_EQ(FindSubClass(w, TKindA::ClassTag), a) << "a freed object is not found";
  EXPECT_EQ(SubClassOf<TKindB>(w), nullptr) << "not made unless asked";
  const int objects = MessageDispatcher->Objects.Count();
  TKindB* made = SubClassOf<TKindB>(w, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent, w);
  EXPECT_EQ(SubClassOf<TKindB>(w, true), made) << "made once, then found";
  EXPECT_EQ(MessageDispatcher->Objects.Count(), objects + 1);

  DestroyWindow(w);
  EXPECT_EQ(FindSubClass(w, TKindA::ClassTag), nullptr) << "gone with the window";
  HWND again = Parent("W2");
  EXPECT_EQ(SubClassOf<TKindB>(again), nullptr) << "a new window has none";
  EXPECT_EQ(SubClassOf<TKindB>(again, true)->Parent, again);
}

BOOL CALLBACK AddProp(HWND, LPSTR name, HANDLE, ULONG_PTR out) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(out);
  names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name))
                                        : std::string(name));
  return TRUE;
}

// The names (or atoms) of the window's properties, sorted.
std::vector<std::string> Props(HWND wnd) {
  std::vector<std::string> names;
  (void)EnumPropsExA(wnd, AddProp, reinterpret_cast<LPARAM>(&names));
  std::sort(names.begin(), names.end());
  return names;
}

// The registered objects under wnd that are not controls (its menu bar, layout, button keys).
int LayerObjectsOf(HWND wnd) {
  int n = 0;
  for (int i = 0; i < MessageDispatcher->Objects.Count(); ++i) {
    const auto* obj = reinterpret_cast<const TSubClass*>(MessageDispatcher->Objects.Get(i));
    if (obj->Parent == wnd && !obj->IsKindOf(TAPIControl::ClassTag)) ++n;
  }
  return n;
}

// The layer's own objects of a kind under a window, made through the public calls: one per
// window however often asked for, found through the registry (no property on the window), freed
// with the window, and made and found anew on the next window.
TEST_F(Routing, AWindowsMenuBarLayoutAndButtonKeysAreOnePerWindowAndGoWithIt) {
  struct TCase {
    const char* Name;
    void (*Make)(HWND wnd);
    bool (*Found)(HWND wnd);
  };
  const TCase cases[] = {
      {"menu bar", [](HWND wnd) { (void)CreateMenuBar(wnd); },
       [](HWND wnd) { return MenuBarOf(wnd) != nullptr; }},
      {"layout",
       [](HWND wnd) { (void)Anchor(CreateButton(wnd, 0, 0, 50, 20, "", nullptr), AnchorAll); },
       [](HWND wnd) { return LayoutOf(wnd) != nullptr; }},
      {"button keys",
       [](HWND wnd) { (void)CreateButton(wnd, 0, 0, 50, 20, "", nullptr)->SetDefault(true); },
       [](HWND wnd) { return HIWORD(SendMessageA(wnd, DM_GETDEFID, 0, 0)) == DC_HASDEFID; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND w = Parent("W");
    // Wine marks a window that gets a button child ("ux_dialogtheme"): one is there before.
    (void)CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 5, 5, w, nullptr, nullptr, nullptr);
    const std::vector<std::string> props = Props(w);
    EXPECT_FALSE(c.Found(w));
    c.Make(w);
    c.Make(w);
    EXPECT_TRUE(c.Found(w));
    EXPECT_EQ(LayerObjectsOf(w), 1) << "one object however often asked for";
    EXPECT_EQ(Props(w), props) << "no property on the window";
    DestroyWindow(w);
    EXPECT_FALSE(c.Found(w)) << "gone with the window";
    EXPECT_EQ(LayerObjectsOf(w), 0);
    HWND again = Parent("W2");
    EXPECT_FALSE(c.Found(again)) << "none on a new window";
    c.Make(again);
    EXPECT_TRUE(c.Found(again)) << "made and found anew";
    DestroyWindow(again);
  }
}

// Targets freed while a walk runs. Without the blanking of freed targets in the snapshot, each
// of these walks would read a freed object (the test allocator then ends the program, code 99).
HWND W1, W2, W3;
void DestroyW3(TProbe&, TMsgRecord&) { DestroyWindow(W3); }
void DestroyW1(TProbe&, TMsgRecord&) { DestroyWindow(W1); }
void SendNestedToW2(TProbe&, TMsgRecord&) { (void)SendMessageA(W2, MsgNested, 0, 0); }
void AddRouteThenSendNested(TProbe&, TMsgRecord&) {
  MakeProbe(W1, "D", {MsgOther});  // routes changed: the nested walk refreshes the snapshot
  (void)SendMessageA(W2, MsgNested, 0, 0);
}

TEST_F(Routing, TargetsFreedDuringAWalkAreNeverReadAgain) {
  struct TCase {
    const char* Name;
    TProbeAction ActionA;
    TProbeAction ActionN;
    bool WithX;  // a target on W3, routed after A
    bool WithB;  // a second target on W1, routed after A
    TEvents Expected;
  };
  const TCase cases[] = {
      {"a hook destroys the parent of a later target",
       DestroyW3,
       nullptr,
       true,
       false,
       {"W1.prev:3", "A:3", "W3.prev:destroy", "~X"}},
      {"a hook destroys its own parent, with a later target there",
       DestroyW1,
       nullptr,
       false,
       true,
       {"W1.prev:3", "A:3", "W1.prev:destroy", "~B", "~A"}},
      {"a nested walk destroys the parent of a later target of the outer walk",
       SendNestedToW2,
       DestroyW3,
       true,
       false,
       {"W1.prev:3", "A:3", "W2.prev:4", "N:4", "W3.prev:destroy", "~X"}},
      {"the same after the nested walk refreshed the snapshot",
       AddRouteThenSendNested,
       DestroyW3,
       true,
       false,
       {"W1.prev:3", "A:3", "W2.prev:4", "N:4", "W3.prev:destroy", "~X"}},
      {"a nested walk destroys the outer walk's own window",
       SendNestedToW2,
       DestroyW1,
       false,
       true,
       {"W1.prev:3", "A:3", "W2.prev:4", "N:4", "W1.prev:destroy", "~B", "~A"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    W1 = Parent("W1");
    W2 = Parent("W2");
    W3 = Parent("W3");
    MakeProbe(W1, "A", {MsgOther}, 0, c.ActionA);
    MakeProbe(W2, "N", {MsgNested}, 0, c.ActionN);
    if (c.WithX) MakeProbe(W3, "X", {MsgOther});
    if (c.WithB) MakeProbe(W1, "B", {MsgOther});
    Events.clear();
    (void)SendMessageA(W1, MsgOther, 0, 0);
    EXPECT_EQ(Events, c.Expected);
    for (HWND w : {W1, W2, W3})
      if (IsWindow(w)) DestroyWindow(w);
  }
}

}  // namespace
