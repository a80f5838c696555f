// What a program does to any control and how its hooks reach their objects: the control
// operations on a live control and on one whose window could not be made, SetCaption, SenderOf
// from control, window and dialog hooks (nested, and a debug build's mismatch in a child
// process), UserData and OnDestroy in both ways a control goes, and the default control font.
#include <functional>
#include <sstream>
#include <string>

#include "APIObjects.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/ControlFixtures.h"

namespace {

// A handle that is not a window (beyond Wine's handle table, so it never becomes one).
HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

// The alias only renames the suite: the tests run on the shared ControlTest fixture, whose
// Parent() and Windows they use.
typedef ControlTest ControlState;

template <class T>
bool IsKind(const TObject& obj) {
  // Asks the object for its class tag, so a caller that holds only a base reference can single out
  // one kind, as the SetBounds case does. T must have a ClassTag.
  return obj.IsKindOf(T::ClassTag);
}

// Control operations

std::string Text(TAPIControl& c) {
  // Left uninitialised on purpose of the check: GetText has to terminate the buffer even when it
  // fails, or a control without a window would not give exactly "0:" here.
  char text[64];
  const int n = c.GetText(text, sizeof(text));
  return std::to_string(n) + ":" + text;
}

// Runs every case on the live and on the windowless object of each kind and compares the returned
// string with the Live or Dead column. The cases run in order on the same objects and state
// carries over, so a case that depends on the text sets it itself.
TEST_F(ControlState, OperationsActOnALiveControlAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  // Each kind of control, live and without a window. The drop-down list's text is its selected
  // item's: it holds the texts the cases set.
  TAPIComboBox* combo = CreateComboBox(p, 10, 70, 80, 24, nullptr);
  for (const char* item : {"abcdef", "x", "four"}) (void)combo->AddItem(item);
  const struct {
    const char* Kind;
    TAPIControl* Live;
    TAPIControl* Dead;
  } controls[] = {
      {"button", CreateButton(p, 10, 10, 80, 24, "Live", nullptr),
       CreateButton(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)},
      {"label", CreateLabel(p, 10, 40, 80, 24, "Live"),
       CreateLabel(NotAWindow(), 10, 10, 80, 24, "Dead")},
      {"check box", CreateCheckBox(p, 10, 70, 80, 24, "Live", nullptr),
       CreateCheckBox(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)},
      {"text box", CreateEdit(p, 10, 40, 80, 24, "Live", nullptr),
       CreateEdit(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)},
      {"multi-line text box", CreateMultiLineEdit(p, 100, 10, 80, 50, "Live", nullptr),
       CreateMultiLineEdit(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)},
      {"drop-down list", combo, CreateComboBox(NotAWindow(), 10, 10, 80, 24, nullptr)},
      {"tree view", CreateTreeView(p, 200, 10, 80, 60), CreateTreeView(NotAWindow(), 1, 1, 8, 8)},
      {"tab", CreateTab(p, 200, 80, 80, 60), CreateTab(NotAWindow(), 1, 1, 8, 8)},
      {"list view", CreateListView(p, 100, 70, 80, 50, ListFullRowSelect),
       CreateListView(NotAWindow(), 10, 10, 80, 24)},
  };
  // A stock font needs no deletion, so nothing has to be released after the SetFont case.
  const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));

  // Each operation answers a string: what the caller sees afterwards.
  struct TCase {
    const char* Name;
    // Takes the base class, so one routine serves all kinds. Booleans come out as digits: "01"
    // means false at the first question and true at the second.
    std::function<std::string(TAPIControl&)> Run;
    std::string Live;
    std::string Dead;
  };
  const TCase cases[] = {
      {"HasWindow", [](TAPIControl& c) { return std::to_string(c.HasWindow()); }, "1", "0"},
      {"SetText then GetText",
       [](TAPIControl& c) {
         const bool set = c.SetText("abcdef");
         // Joins the answer of SetText with what the window then holds: a live control gives "1
         // 6:abcdef", where 6 is the length GetText returned.
         return std::to_string(set) + " " + Text(c);
       },
       "1 6:abcdef", "0 0:"},
      {"SetText(null) is an empty text",
       [](TAPIControl& c) {
         (void)c.SetText("x");
         // The text is "x" before this call, so a length of 0 shows that null emptied it, not that
         // the control was empty from the start.
         const bool set = c.SetText(nullptr);
         return std::to_string(set) + " " + std::to_string(c.GetTextLength());
       },
       "1 0", "0 0"},
      {"GetTextLength",
       [](TAPIControl& c) {
         (void)c.SetText("four");
         return std::to_string(c.GetTextLength());
       },
       "4", "0"},
      {"GetText cut to the buffer, terminated, nothing written past it",
       [](TAPIControl& c) {
         (void)c.SetText("abcdef");
         // Filled with '#' so that untouched bytes stay visible. With size 4, "abcdef" is cut to
         // "abc" and a terminator, and the last two bytes keep their '#'. Without a window only
         // the first byte changes.
         char b[6] = {'#', '#', '#', '#', '#', '#'};
         const int n = c.GetText(b, 4);
         // Takes all six bytes by count, the terminator included. The expected strings therefore
         // need an explicit length too: "3:" and six bytes make 8; without it they would end at
         // the first zero byte.
         return std::to_string(n) + ":" + std::string(b, 6);
       },
       std::string("3:abc\0##", 8), std::string("0:\0#####", 8)},
      {"GetText with size 1 writes the terminator alone",
       [](TAPIControl& c) {
         char b[2] = {'#', '#'};
         const int n = c.GetText(b, 1);
         // The first byte is printed as a number and the second as a character, so "0:0#" reads:
         // length 0, terminator written, next byte untouched.
         return std::to_string(n) + ":" + std::to_string(b[0]) + b[1];
       },
       "0:0#", "0:0#"},
      {"GetText with size 0 or a null buffer writes nothing",
       [](TAPIControl& c) {
         char b[1] = {'#'};
         // One sum covers the three refusals. b still holding '#' shows that neither call given b
         // wrote to it, the one with size -1 included.
         const int n = c.GetText(b, 0) + c.GetText(nullptr, 8) + c.GetText(b, -1);
         return std::to_string(n) + ":" + b[0];
       },
       "0:#", "0:#"},
      {"Enable(false), Enable(true)",
       [](TAPIControl& c) {
         c.Enable(false);
         // Asked between the two calls, so that both changes are seen. A control without a window
         // answers false both times, hence "00".
         const bool off = c.IsEnabled();
         c.Enable(true);
         return std::to_string(off) + std::to_string(c.IsEnabled());
       },
       "01", "00"},
      {"SetVisible(false), SetVisible(true)",
       [](TAPIControl& c) {
         c.SetVisible(false);
         const bool hidden = c.IsVisible();
         // Ends with the control shown again, so the cases after this one do not work on a hidden
         // window.
         c.SetVisible(true);
         return std::to_string(hidden) + std::to_string(c.IsVisible());
       },
       "01", "00"},
      {"SetFont then WM_GETFONT",
       [font](TAPIControl& c) {
         c.SetFont(font);
         // WM_GETFONT asks the window, not the object. With a null handle no window is reached and
         // the answer is 0, which differs from the font, so the case gives "0".
         const bool same =
             reinterpret_cast<HFONT>(SendMessageA(c.Handle, WM_GETFONT, 0, 0)) == font;
         // Takes the font off again, so the next case measures the control without it.
         c.SetFont(nullptr);
         return std::to_string(same);
       },
       "1", "0"},
      {"SetBounds(x, y, width, height)",
       [](TAPIControl& c) {
         const bool ok = c.SetBounds(5, 6, 70, 20);
         std::ostringstream place;
         // The place is read back from the window itself. Without a handle nothing is read or
         // printed, and only the "0" of SetBounds remains.
         TBox box = c.Handle ? PlaceInParent(c.Handle) : TBox{};
         // A drop-down list's window is as high as its closed field, which follows its font.
         if (IsKind<TAPIComboBox>(c)) box.Height = 20;
         if (c.Handle) place << box;
         return std::to_string(ok) + place.str();
       },
       "1{5, 6, 70 x 20}", "0"},
  };
  for (const auto& k : controls) {
    // All kinds and cases share the same two checks, so the two traces are what tells a reader
    // which combination failed.
    SCOPED_TRACE(k.Kind);
    ASSERT_TRUE(IsWindow(k.Live->Handle));
    // Guards the Dead column: if creation under the false parent succeeded, its expectations would
    // be measured on a working control.
    ASSERT_EQ(k.Dead->Handle, nullptr);
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      EXPECT_EQ(c.Run(*k.Live), c.Live) << "live control";
      EXPECT_EQ(c.Run(*k.Dead), c.Dead) << "control without a window";
    }
  }
  for (const auto& k : controls) delete k.Dead;  // under a handle that never gets WM_DESTROY
}

// What only some kinds can do, on a live control and on one without a window.
TEST_F(ControlState, KindOperationsActOnALiveControlAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPICheckBox* box[] = {CreateCheckBox(p, 10, 10, 80, 24, "Live", nullptr),
                         CreateCheckBox(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)};
  TAPIButton* button[] = {CreateButton(p, 10, 40, 80, 24, "Live", nullptr),
                          CreateButton(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr)};
  TAPIGroupBox* group[] = {CreateGroupBox(p, 100, 10, 80, 60, "Live"),
                           CreateGroupBox(NotAWindow(), 10, 10, 80, 24, "Dead")};
  TAPILabel* label[] = {CreateLabel(p, 10, 70, 80, 24, "Live"),
                        CreateLabel(NotAWindow(), 10, 10, 80, 24, "Dead")};
  // Index 0 is the live control and index 1 the windowless one, as in the arrays above. Each pass
  // builds one line of text that is compared as a whole, so the steps in the loop must keep the
  // order of these words.
  const char* const expected[] = {"checked 10 default 1 0 cancel 0 control parent 1 0 colours 1",
                                  "checked 00 default 0 0 cancel 0 control parent 0 0 colours 1"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    // For a null handle GetWindowLongPtrA returns 0, so each style question below comes out false
    // for the objects without a window.
    const auto style = [](HWND w, int index) { return GetWindowLongPtrA(w, index); };
    std::ostringstream seen;
    box[i]->SetChecked(true);
    seen << "checked " << box[i]->GetChecked();
    box[i]->SetChecked(false);
    seen << box[i]->GetChecked();
    button[i]->SetDefault(true);
    // The button type is a number in the low style bits, not a flag of its own, so it is masked
    // out and compared instead of tested bit by bit.
    const bool isDefault = (style(button[i]->Handle, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    button[i]->SetDefault(false);
    seen << " default " << isDefault << " "
         << ((style(button[i]->Handle, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    button[i]->SetCancel(true);
    button[i]->SetCancel(false);
    // Asks the parent rather than the button, after cancel was set and cleared again: 0 means that
    // the parent reports no default button.
    seen << " cancel " << SendMessageA(p, DM_GETDEFID, 0, 0);
    group[i]->SetControlParent(true);
    // Compares the whole extended style, so WS_EX_CONTROLPARENT must be there and no other bit
    // beside it. After the flag is cleared the style must be back at 0.
    seen << " control parent " << (style(group[i]->Handle, GWL_EXSTYLE) == WS_EX_CONTROLPARENT);
    group[i]->SetControlParent(false);
    seen << " " << (style(group[i]->Handle, GWL_EXSTYLE) != 0);
    label[i]->SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
    // The colours are kept in the object and need no window, which is why both expected lines end
    // in 1.
    seen << " colours " << label[i]->Colors.IsSet();
    label[i]->ClearColors();
    EXPECT_EQ(seen.str(), expected[i]);
  }
  // No window will ever be destroyed for these four, so nothing else would free them. The live
  // ones are not deleted here.
  delete box[1];
  delete button[1];
  delete group[1];
  delete label[1];
}

TEST_F(ControlState, FocusMovesToALiveControlAndStaysWithoutAWindow) {
  HWND p = Parent();
  TAPIButton* first = CreateButton(p, 10, 10, 80, 24, "First", nullptr);
  TAPIButton* second = CreateButton(p, 10, 40, 80, 24, "Second", nullptr);
  TAPIButton* dead = CreateButton(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr);
  SetForegroundWindow(p);
  EXPECT_TRUE(first->Focus());
  // GetFocus answers for the calling thread's own queue, so it is compared with the handle
  // directly after each move.
  EXPECT_EQ(GetFocus(), first->Handle);
  EXPECT_TRUE(second->Focus());
  EXPECT_EQ(GetFocus(), second->Handle);
  EXPECT_FALSE(dead->Focus());
  EXPECT_EQ(GetFocus(), second->Handle) << "the focus must stay where it was";
  delete dead;
}

TEST_F(ControlState, SetCaptionChangesTheCaptionNotTheWindowClass) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "CaptionClass");
  EXPECT_FALSE(w->SetCaption("Before")) << "no window yet";
  w->Show();
  // Show is what makes the window, so the handle can be handed to the fixture only from here on.
  Windows.push_back(w->Handle);
  EXPECT_TRUE(w->SetCaption("To-do"));
  EXPECT_EQ(WindowText(w->Handle), "To-do");
  // Zeroed first, so a failing GetClassNameA would leave an empty string to compare and not stray
  // bytes.
  char cls[64] = {};
  (void)GetClassNameA(w->Handle, cls, sizeof(cls));
  EXPECT_STREQ(cls, "CaptionClass");
  // The name given to Create serves as window class and as Title. Both must still hold it after
  // the caption has become "To-do".
  EXPECT_STREQ(w->Title.c_str(), "CaptionClass");
  EXPECT_TRUE(w->SetCaption(nullptr));
  EXPECT_EQ(WindowText(w->Handle), "");

  auto* d = new TModelessDialog;
  // The same SetCaption is tried on a dialog. It is called after Show, when the dialog has a
  // handle to carry the text.
  d->Create(w->Handle, "CaptionDialogClass");
  ASSERT_TRUE(d->Show());
  d->SetCaption("Options");
  EXPECT_EQ(WindowText(d->Handle), "Options");
}

// SenderOf and UserData

struct TSeen {
  std::string Where;
  // Compared as an address and never followed, so a step may outlive the object it names, as it
  // does in the OnDestroy tests.
  const void* Sender;
};
// A hook receives nothing but the message record, so it has no way to reach a test's local
// variables. The hooks log to this shared list, and each test that reads it clears it first.
std::vector<TSeen>& Seen() {
  static std::vector<TSeen> seen;
  return seen;
}
void See(const char* where, const void* sender) { Seen().push_back({where, sender}); }

// Lets NestingClick find the window to send to. It must be set before the button is clicked.
TSDIMainWindow* NestWindow = nullptr;

void NestedWindowCommand(TMsgRecord& msg) {
  // Only the command that NestingClick sends is logged. The button's own click arrives here as
  // well and would otherwise add steps to the expected order.
  if (LowWord(msg.WParam) != 100) return;
  See("window", SenderOf<TSDIMainWindow>(msg));
  See("window as TAPIWindow", SenderOf<TAPIWindow>(msg));
  // A main window is not a control, so this must log null and not a pointer of the wrong type.
  See("window as a control", SenderOf<TAPIControl>(msg));
}

void NestingClick(TMsgRecord& msg) {
  See("button", SenderOf<TAPIButton>(msg));
  // A window hook runs inside this one; afterwards this hook's sender is the button again.
  (void)SendMessageA(NestWindow->Handle, WM_COMMAND, 100, 0);
  See("button after the window's hook", SenderOf<TAPIButton>(msg));
  See("button as TAPIControl", SenderOf<TAPIControl>(msg));
  See("button as a list box", SenderOf<TAPIListBox>(msg));
  // Logs the pointer kept in UserData, not the number behind it, so the expected entry is the
  // address of the test's variable.
  See("button's user value", SenderOf<TAPIButton>(msg)->UserDataAs<int>());
}

TEST_F(ControlState, SenderOfAnswersTheObjectOfEachHookAndNests) {
  NestWindow = new TSDIMainWindow;
  NestWindow->Create(nullptr, "SenderWindow");
  NestWindow->OnCommand = NestedWindowCommand;
  NestWindow->Show();
  Windows.push_back(NestWindow->Handle);
  // UserData only borrows the address of this local, which lives until the test returns and so
  // outlasts the click.
  int state = 7;
  TAPIButton* button = CreateButton(NestWindow->Handle, 10, 10, 80, 24, "Nest", NestingClick);
  button->UserData = &state;
  // Cleared last, when window and button exist, so that only the steps of the click are counted.
  Seen().clear();
  (void)SendMessageA(button->Handle, BM_CLICK, 0, 0);

  // The parent's OnCommand hears the click too, with the button's identifier: it logs nothing.
  const std::vector<TSeen> expected = {
      {"button", button},
      {"window", NestWindow},
      {"window as TAPIWindow", NestWindow},
      {"window as a control", nullptr},
      {"button after the window's hook", button},
      {"button as TAPIControl", button},
      {"button as a list box", nullptr},
      {"button's user value", &state},
  };
  // Stops here on a mismatch, because the loop below indexes both lists by the same counter and
  // would read past the shorter one.
  ASSERT_EQ(Seen().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Seen()[i].Where, expected[i].Where) << "step " << i;
    EXPECT_EQ(Seen()[i].Sender, expected[i].Sender) << expected[i].Where;
  }
  EXPECT_EQ(SenderOf<TAPIButton>(TMsgRecord{}), nullptr) << "no hook runs now (release build)";
}

void DialogCreate(TMsgRecord& msg) { See("dialog create", SenderOf<TModelessDialog>(msg)); }
void DialogCommand(TMsgRecord& msg) {
  See("dialog", SenderOf<TModelessDialog>(msg));
  See("dialog as TAPIDialog", SenderOf<TAPIDialog>(msg));
  See("dialog as a window", SenderOf<TAPIWindow>(msg));
}
// The click lands on the window of one radio item, but the sender is the group object that owns
// the items.
void RadioClick(TMsgRecord& msg) { See("radio group", SenderOf<TRadioGroup>(msg)); }
void SelfDestroyingClick(TMsgRecord& msg) {
  // This call frees the button object while its own hook is still running. The pointer is
  // therefore not kept: SenderOf is asked again afterwards and has to answer null.
  DestroyWindow(SenderOf<TAPIButton>(msg)->Handle);
  See("button freed by its own hook", SenderOf<TAPIButton>(msg));
}

TEST_F(ControlState, SenderOfServesDialogsAndGroupsAndAnswersNullOnceTheSenderIsFreed) {
  HWND p = Parent();
  Seen().clear();
  auto* d = new TModelessDialog;
  d->Create(p, "SenderDialogClass");
  // Both hooks are set before Show, since the create hook runs while Show makes the window. Set
  // afterwards, the "dialog create" step would be missing.
  d->OnCreate = DialogCreate;
  d->OnCommand = DialogCommand;
  ASSERT_TRUE(d->Show());
  (void)SendMessageA(d->Handle, WM_COMMAND, 100, 0);
  TRadioGroup* group = CreateRadioGroup(p, true, 10, 100, 100, 60, 2, RadioClick);
  (void)SendMessageA(reinterpret_cast<HWND>(group->ItemHandles.Get(1)), BM_CLICK, 0, 0);
  TAPIButton* doomed = CreateButton(p, 10, 10, 80, 24, "Doomed", SelfDestroyingClick);
  (void)SendMessageA(doomed->Handle, BM_CLICK, 0, 0);

  // A dialog answers to its own class and to TAPIDialog, but not to TAPIWindow. The last entry is
  // null because its button was freed before SenderOf was asked the second time.
  const TSeen want[] = {{"dialog create", d},        {"dialog", d},
                        {"dialog as TAPIDialog", d}, {"dialog as a window", nullptr},
                        {"radio group", group},      {"button freed by its own hook", nullptr}};
  ASSERT_EQ(Seen().size(), sizeof(want) / sizeof(want[0]));
  for (size_t i = 0; i < Seen().size(); ++i) {
    EXPECT_EQ(Seen()[i].Where, want[i].Where) << "step " << i;
    EXPECT_EQ(Seen()[i].Sender, want[i].Sender) << want[i].Where;
  }
}

// OnDestroy: the hook reads its object and releases the user value, before the object goes.

struct TOwned {
  // A copy of the control's identifier, taken when the value is made, by which the hook can tell
  // that it got the value belonging to this very control.
  int ID;
  // Points at a local of the test, so the release can still be seen after this struct and the
  // control are gone.
  bool* Released;
};
void ReleaseOwned(TMsgRecord& msg) {
  // The object must still be whole here: the hook reads its identifier and its user value through
  // this pointer.
  TAPIControl* c = SenderOf<TAPIControl>(msg);
  auto* owned = c->UserDataAs<TOwned>();
  See(owned->ID == c->ID ? "destroy, own ID" : "destroy, other ID", c);
  *owned->Released = true;
  delete owned;
  // Leaves no pointer to the deleted value behind in the control, which lives on until the hook
  // has returned.
  c->UserData = nullptr;
}

TEST_F(ControlState, OnDestroyRunsBeforeTheControlIsFreedInBothWays) {
  for (bool byParent : {false, true}) {
    SCOPED_TRACE(byParent ? "the parent's destruction (the registry)" : "its own window's");
    // A fresh parent for each round, since the second round destroys it.
    HWND p = Parent();
    Seen().clear();
    bool released = false;
    TAPIListBox* list = CreateListBox(p, 10, 10, 80, 60, nullptr);
    list->UserData = new TOwned{list->ID, &released};
    list->OnDestroy = ReleaseOwned;
    DestroyWindow(byParent ? p : list->Handle);
    EXPECT_TRUE(released);
    ASSERT_EQ(Seen().size(), 1u) << "OnDestroy runs once";
    EXPECT_EQ(Seen()[0].Where, "destroy, own ID");
    // The list box has been freed by now, so the pointer is only compared.
    EXPECT_EQ(Seen()[0].Sender, list);
  }
}

// An OnDestroy hook may itself destroy the control's window or the parent: the object is still
// freed once, and nothing freed is touched (the test allocator ends the program if it is).
enum TDestroyAction { Nothing, OwnWindow, ParentWindow };
// Tells the hook which window to destroy, as the message record has no room for a test's own
// choice.
TDestroyAction DestroyAction = Nothing;
void DestroyInOnDestroy(TMsgRecord& msg) {
  TAPIControl* c = SenderOf<TAPIControl>(msg);
  See("destroy", c);
  // The two conditions exclude each other, so c is not read again once a DestroyWindow has been
  // able to free it.
  if (DestroyAction == OwnWindow) DestroyWindow(c->Handle);
  if (DestroyAction == ParentWindow) DestroyWindow(c->Parent);
}

TEST_F(ControlState, AnOnDestroyHookMayDestroyTheControlOrItsParent) {
  for (bool byParent : {false, true}) {
    // Two ways to begin the destruction and three hook actions make six rounds. In some of them
    // the hook destroys a window whose destruction is already under way.
    for (TDestroyAction action : {Nothing, OwnWindow, ParentWindow}) {
      SCOPED_TRACE(std::string(byParent ? "parent destroyed" : "control destroyed") +
                   (action == OwnWindow      ? ", hook destroys the control"
                    : action == ParentWindow ? ", hook destroys the parent"
                                             : ""));
      HWND p = Parent();
      Seen().clear();
      TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Doomed", nullptr);
      button->OnDestroy = DestroyInOnDestroy;
      DestroyAction = action;
      DestroyWindow(byParent ? p : button->Handle);
      // Set back at once, so a later destruction that reaches this hook does not destroy anything
      // more.
      DestroyAction = Nothing;
      ASSERT_EQ(Seen().size(), 1u) << "OnDestroy runs once";
      EXPECT_EQ(Seen()[0].Sender, button);
      // The parent survives only if the control alone was destroyed and the hook left the parent
      // be, which is two of the six rounds.
      EXPECT_EQ(IsWindow(p), !byParent && action != ParentWindow) << "the parent";
    }
  }
}

// A debug build of the layer (SenderProbe.exe) run as its own process.

// Runs SenderProbe.exe with arg; answers the exit code and what it wrote.
DWORD RunProbe(const char* arg, std::string& output) {
  return RunChildProcess("SenderProbe.exe", arg, output);
}

// In a debug build a wrong call ends the whole process, so it cannot be made in this one. The exit
// code and the output are all there is to judge: 3 with a message, or 0 with none.
TEST(SenderOfDebugBuild, AMismatchOrACallOutsideAHookEndsTheProcessNamingTheClasses) {
  struct TCase {
    const char* Arg;
    DWORD Code;
    const char* Output;
  } cases[] = {
      {"match", 0, ""},
      {"mismatch", 3,
       "SenderOf<TAPIListBox>: the hook's sender is a TAPIButton, not of that class"},
      {"outside", 3, "SenderOf<TAPIButton>: no hook is running"},
      {"freed", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arg);
    std::string output;
    EXPECT_EQ(RunProbe(c.Arg, output), c.Code);
    // Looks for the message inside the output, so other text around it is allowed. The runs that
    // end with code 0 get the stricter check below.
    EXPECT_NE(output.find(c.Output), std::string::npos) << "output: " << output;
    if (c.Code == 0) {
      EXPECT_EQ(output, "") << "a sound call prints nothing";
    }
  }
}

// The default control font

TEST_F(ControlState, ControlsMadeAfterUseMessageFontGetItAndNoneBefore) {
  HWND p = Parent();
  // The default font belongs to the whole program, so a test that left one set would make this one
  // stop here.
  ASSERT_EQ(DefaultControlFont(), nullptr) << "no font until the program asks for one";
  TAPIButton* before = CreateButton(p, 10, 10, 80, 24, "Before", nullptr);
  const HFONT font = UseMessageFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(UseMessageFont(), font) << "made once";
  EXPECT_EQ(DefaultControlFont(), font);
  TAPIButton* button = CreateButton(p, 10, 40, 80, 24, "After", nullptr);
  TAPIListBox* list = CreateListBox(p, 10, 70, 80, 60, nullptr);
  TAPIGroupBox* box = CreateGroupBox(p, 100, 10, 80, 60, "Box");
  TRadioGroup* radios = CreateRadioGroup(p, true, 100, 80, 80, 60, 2, nullptr);
  // Returns the shared setting to its first state for later tests. The controls already made keep
  // the font they were given, as the table shows.
  SetDefaultControlFont(nullptr);
  TAPIButton* reset = CreateButton(p, 10, 140, 80, 24, "Reset", nullptr);

  // Asks each window by message, so the comparison does not rely on what the objects or the
  // default setting say.
  auto fontOf = [](HWND wnd) {
    return reinterpret_cast<HFONT>(SendMessageA(wnd, WM_GETFONT, 0, 0));
  };
  struct TCase {
    const char* Name;
    HWND Wnd;
    HFONT Want;
  } cases[] = {
      {"button made before", before->Handle, nullptr},
      {"button", button->Handle, font},
      {"list box", list->Handle, font},
      {"group box", box->Handle, font},
      {"radio item 0", reinterpret_cast<HWND>(radios->ItemHandles.Get(0)), font},
      {"radio item 1", reinterpret_cast<HWND>(radios->ItemHandles.Get(1)), font},
      {"button made after the reset", reset->Handle, nullptr},
  };
  for (const TCase& c : cases) EXPECT_EQ(fontOf(c.Wnd), c.Want) << c.Name;
}

TEST_F(ControlState, TheDemonstrationProgramsControlsKeepTheSystemFont) {
  ASSERT_TRUE(CreateMainWindow("FontDemo"));
  Windows.push_back(MainWindow->Handle);
  MainWindow->OnDestroy = nullptr;  // no quit message into this test program's queue
  // WM_GETFONT answers 0 while a control still draws with the system font.
  EXPECT_EQ(SendMessageA(MainListBox->Handle, WM_GETFONT, 0, 0), 0) << "list box";
  EXPECT_EQ(SendMessageA(TestFocusButton->Handle, WM_GETFONT, 0, 0), 0) << "TestFocus button";
}

}  // namespace
