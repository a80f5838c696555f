// Failed creation at every creation path of the layer: a class that is not registered, a parent
// that is not a window (never one, or one already destroyed), a creation refused by the
// platform's CBT hook, and an OnCreate that refuses. Nothing crashes or leaks, and the object is
// left with its owner: the creator when no window was ever made (deleting it is clean), the
// window or the parent window's registration otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIControl/CheckBox.h"
#include "APIControl/ComboBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "CommonControls/ListView.h"
#include "CommonControls/Tab.h"
#include "CommonControls/TreeView.h"
#include "UtilClass/ControlGroup.h"
#include "UtilFunc/WindowUtil.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// A handle value that no window has ever had.
const HWND NotAWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFE1230));

// The handle of a window that existed and has been destroyed.
HWND StaleWindow() {
  const HWND wnd = CreatePlainWindow(nullptr, "Gone");
  (void)DestroyWindow(wnd);
  return wnd;
}

// Refuses, through the platform's CBT hook, the creation of every window whose text is text
// while it lives (only one at a time); null refuses nothing. With atCreation, the hook calls it
// instead for such a window, before the window's first message, and lets the creation go on.
class TRefuseCreation {
public:
  explicit TRefuseCreation(const char* text, void (*atCreation)() = nullptr) {
    Active = text != nullptr;
    Text = text ? text : "";
    AtCreation = atCreation;
    Refused = 0;
    Hook = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
  }
  ~TRefuseCreation() { (void)UnhookWindowsHookEx(Hook); }

  static int Refused;

private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && Active) {
      const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
      if (cs->lpszName && std::string(cs->lpszName) == Text) {
        if (AtCreation) {
          AtCreation();
        } else {
          ++Refused;
          return 1;
        }
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static bool Active;
  static std::string Text;
  static void (*AtCreation)();
  HHOOK Hook;
};
bool TRefuseCreation::Active = false;
void (*TRefuseCreation::AtCreation)() = nullptr;
std::string TRefuseCreation::Text;
int TRefuseCreation::Refused = 0;

// Windows of this thread whose text is text (top-level, and children of those).
int WindowsWithText(const char* text) {
  struct TCount {
    const char* Text;
    int N;
    static BOOL CALLBACK Each(HWND wnd, LPARAM lp) {
      auto* self = reinterpret_cast<TCount*>(lp);
      char buffer[128] = {};
      (void)GetWindowTextA(wnd, buffer, sizeof(buffer));
      if (std::string(buffer) == self->Text) ++self->N;
      (void)EnumChildWindows(wnd, Each, lp);
      return TRUE;
    }
  } count = {text, 0};
  (void)EnumThreadWindows(GetCurrentThreadId(), TCount::Each, reinterpret_cast<LPARAM>(&count));
  return count.N;
}

bool RegistryKnows(HWND wnd) {
  return MessageDispatcher->Handles.IndexOf(reinterpret_cast<TListItem>(wnd)) != -1;
}
bool Registered(const void* obj) {
  return MessageDispatcher->Objects.IndexOf(reinterpret_cast<TListItem>(obj)) != -1;
}
bool Routed(const void* obj) {
  return MessageDispatcher->RouteTargets.IndexOf(reinterpret_cast<TListItem>(obj)) != -1;
}

class FailedCreation : public testing::Test {
protected:
  void TearDown() override {
    for (HWND w : Windows)
      if (IsWindow(w)) (void)DestroyWindow(w);
    PumpMessages();
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    EXPECT_EQ(Leak.Leaked(), 0) << "layer blocks left after the windows are gone";
  }
  // A main window of the layer to hold controls and own dialogs.
  HWND Host() {
    auto* w = new TSDIMainWindow;
    w->Create(nullptr, "FailedCreationHost");
    w->Show();
    Windows.push_back(w->Handle);
    return w->Handle;
  }
  TLeakCheck Leak;
  std::vector<HWND> Windows;
};

// The window family: Show on a window object that cannot get its window.
TSDIMainWindow* Window;  // the case's object while its hooks may run
void CreateControlsThenRefuse(TMsgRecord& msg) {
  // What the program's OnCreate does, then a refusal: the controls are on the window already.
  const HWND wnd = Window->Handle;
  (void)CreateListBox(wnd, 10, 10, 150, 100, nullptr);
  (void)CreateButton(wnd, 10, 120, 150, 30, "Refused", nullptr);
  (void)CreateRadioGroup(wnd, true, 200, 10, 80, 100, 3, nullptr);
  msg.Result = -1;
}

TEST_F(FailedCreation, WindowThatCannotBeCreatedStaysWithItsCreatorOrGoesWithItsWindow) {
  struct TCase {
    const char* Name;
    HWND Parent;
    TWindowClassProc OnWindowClass;
    TWindowParamsProc OnWindowParams;
    THook OnCreate;
    bool RefuseByHook;
    bool FreedByWindow;  // else the object stays with its creator
  } cases[] = {
      {"class name that is not registered", nullptr, nullptr,
       [](TWindowParams& p) { p.ClassName = "NoSuchWindowClass"; }, nullptr, false, false},
      {"OnWindowClass emptying the class name (no class of the title)", nullptr,
       [](WNDCLASSA& wc) { wc.lpszClassName = ""; }, nullptr, nullptr, false, false},
      {"parent that is not a window", NotAWindow, nullptr, nullptr, nullptr, false, false},
      {"parent already destroyed", StaleWindow(), nullptr, nullptr, nullptr, false, false},
      {"refused by the CBT hook", nullptr, nullptr, nullptr, nullptr, true, false},
      {"OnCreate answering -1", nullptr, nullptr, nullptr, [](TMsgRecord& m) { m.Result = -1; },
       false, true},
      {"OnCreate answering -1 after creating controls", nullptr, nullptr, nullptr,
       CreateControlsThenRefuse, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const long before = LiveBlocks();
    // A title of its own for each case: a class once registered stays registered.
    const std::string title = std::string("FailedWindow ") + c.Name;
    Window = new TSDIMainWindow;
    Window->Create(c.Parent, title.c_str());
    Window->OnWindowClass = c.OnWindowClass;
    Window->OnWindowParams = c.OnWindowParams;
    Window->OnCreate = c.OnCreate;
    TLiveGuard guard(*Window);
    {
      TRefuseCreation refuse(c.RefuseByHook ? title.c_str() : nullptr);
      EXPECT_FALSE(Window->Show()) << "Show answers that no window exists";
      if (c.RefuseByHook) {
        EXPECT_EQ(TRefuseCreation::Refused, 1);
      }
    }
    EXPECT_EQ(WindowsWithText(title.c_str()), 0) << "no window was left";
    EXPECT_EQ(WindowsWithText("Refused"), 0) << "nor any of its controls";
    EXPECT_EQ(guard.Freed(), c.FreedByWindow);
    if (!guard.Freed()) {
      EXPECT_EQ(Window->Handle, nullptr);
      delete Window;  // the creator's to free: no window ever had it
    }
    PumpMessages();
    EXPECT_EQ(LiveBlocks(), before) << "every block of the case is back";
  }
}

// A window refused with controls on it: the registry forgets the window and frees what it held,
// though the platform sent neither the window nor its controls WM_DESTROY (only WM_NCDESTROY).
TEST_F(FailedCreation, RefusedWindowLeavesNothingInTheRegistry) {
  Window = new TSDIMainWindow;
  Window->Create(nullptr, "RefusedWithControls");
  Window->OnCreate = CreateControlsThenRefuse;
  TMessageLog log;
  Window->Show();
  HWND refused = nullptr;
  int destroys = 0;
  for (const TLoggedMessage& m : log.Entries()) {
    if (m.Returned) continue;
    if (m.Msg == WM_NCCREATE && !refused) refused = m.Wnd;
    if (m.Msg == WM_DESTROY && m.Wnd == refused) ++destroys;
  }
  ASSERT_TRUE(refused);
  EXPECT_FALSE(IsWindow(refused));
  EXPECT_FALSE(RegistryKnows(refused)) << "the dead window is forgotten";
  for (int i = 0; i < MessageDispatcher->Objects.Count(); ++i)
    EXPECT_NE(reinterpret_cast<TSubClass*>(MessageDispatcher->Objects.Get(i))->Parent, refused);
  RecordProperty("WM_DESTROY to the refused window", destroys);
}

// The program's OnCreate, then a refusal of the creation: the window goes and frees its object.
void ProgramCreateThenRefuse(TMsgRecord& msg) {
  MainWindowCreate(msg);
  msg.Result = -1;
}
// Run by the CBT hook once CreateMainWindow has set the program's hooks.
void MakeProgramCreateRefuse() { MainWindow->OnCreate = ProgramCreateThenRefuse; }

// The program's own start-up path: CreateMainWindow answers false and keeps nothing, not even a
// reference to the object its window freed.
TEST_F(FailedCreation, ProgramMainWindowThatCannotBeCreated) {
  enum TWay { Title, CbtHook, OnCreate };
  struct TCase {
    const char* Name;
    const char* Title;
    TWay Way;
  } cases[] = {
      {"empty title (no class can be registered)", "", Title},
      {"refused by the CBT hook", "FailedProgramWindow", CbtHook},
      {"refused by OnCreate after the program's contents", "RefusingProgramWindow", OnCreate}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const long before = LiveBlocks();
    TRefuseCreation refuse(c.Way == Title ? nullptr : c.Title,
                           c.Way == OnCreate ? MakeProgramCreateRefuse : nullptr);
    EXPECT_FALSE(CreateMainWindow(c.Title));
    EXPECT_EQ(MainWindow, nullptr) << "no reference to a freed object is kept";
    EXPECT_EQ(LiveBlocks(), before);
  }
}

// Dialogs: Show answers 0 and the object stays with its creator, unless a window was made (then
// the window frees it when it goes).
TModelessDialog* Dialog;
void CloseAfterCreatingControls(TMsgRecord&) {
  const HWND wnd = Dialog->Handle;
  (void)CreateGroupBox(wnd, 10, 10, 100, 170, "Refused");
  (void)CreateRadioGroup(wnd, true, 25, 30, 80, 140, 5, nullptr);
  (void)CreateButton(wnd, 10, 190, 100, 30, "Refused", nullptr);
  Dialog->Close();
}

TEST_F(FailedCreation, DialogThatCannotBeCreatedStaysWithItsCreatorOrGoesWithItsWindow) {
  const HWND host = Host();
  const std::string longName(300, 'L');  // longer than any class name the platform registers
  struct TCase {
    const char* Name;
    HWND Owner;
    const char* ClassName;
    THook OnCreate;
    bool RefuseByHook;
    bool FreedByWindow;
  } cases[] = {
      {"class name that cannot be registered", host, longName.c_str(), nullptr, false, false},
      {"empty class name", host, "", nullptr, false, false},
      {"owner that is not a window", NotAWindow, "FailedDialogDLG", nullptr, false, false},
      {"owner already destroyed", StaleWindow(), "FailedDialogDLG", nullptr, false, false},
      {"refused by the CBT hook", host, "FailedDialogDLG", nullptr, true, false},
      {"OnCreate closing it after creating controls", host, "FailedDialogDLG",
       CloseAfterCreatingControls, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const long before = LiveBlocks();
    Dialog = new TModelessDialog;
    Dialog->Create(c.Owner, c.ClassName);
    Dialog->SetCaption("FailedDialog");
    Dialog->OnCreate = c.OnCreate;
    TLiveGuard guard(*Dialog);
    {
      TRefuseCreation refuse(c.RefuseByHook ? "FailedDialog" : nullptr);
      EXPECT_EQ(Dialog->Show(), nullptr);
    }
    EXPECT_EQ(WindowsWithText("FailedDialog"), 0);
    EXPECT_EQ(WindowsWithText("Refused"), 0);
    EXPECT_EQ(guard.Freed(), c.FreedByWindow);
    if (!guard.Freed()) {
      EXPECT_EQ(Dialog->Handle, nullptr);
      delete Dialog;
    }
    PumpMessages();
    EXPECT_EQ(LiveBlocks(), before);
  }
}

// A control whose class is not a registered window class.
class TUnknownControl : public TAPIControl {
public:
  void FillCreateParams(TAPICreateParams& params) override {
    params.Caption.Assign("Unknown");
    params.Style = WS_CHILD | WS_VISIBLE;
    params.X = params.Y = 0;
    params.Width = params.Height = 20;
    params.SetClassName("NoSuchControlClass");
  }
};

int Clicks = 0;
void CountClick(TMsgRecord&) { ++Clicks; }

// Controls and radio groups. On a parent that is not a window nobody but the creator can free
// them (no WM_DESTROY will ever come); on a live parent its registration frees them with it.
TEST_F(FailedCreation, ControlsWithoutAWindow) {
  enum TKind {
    Button,
    GroupBox,
    ListBox,
    Unknown,
    Radio,
    Label,
    CheckBox,
    Edit,
    MultiLineEdit,
    ComboBox
  };
  const char* const kindNames[] = {
      "button", "group box", "list box", "unknown class",       "radio group",
      "label",  "check box", "text box", "multi-line text box", "drop-down list"};
  struct TParent {
    const char* Name;
    bool Live;  // a live layer window that refuses the control's window through the CBT hook
    HWND Wnd;
  } parents[] = {{"parent that is not a window", false, NotAWindow},
                 {"parent already destroyed", false, StaleWindow()},
                 {"live parent", true, nullptr}};
  for (TParent& p : parents) {
    for (TKind kind : {Button, GroupBox, ListBox, Unknown, Radio, Label, CheckBox, Edit,
                       MultiLineEdit, ComboBox}) {
      if (kind == Unknown && !p.Live) continue;  // the parent fails it already
      SCOPED_TRACE(testing::Message() << kindNames[kind] << " on a " << p.Name);
      const long before = LiveBlocks();
      const HWND parent = p.Live ? Host() : p.Wnd;
      const int nextId = NextControlID;
      TSubClass* obj = nullptr;
      {
        // The control windows' texts are their defaults at creation; the radio items'
        // "GroupRadio".
        const char* refused = kind == Button     ? "APIButton"
                              : kind == GroupBox ? "APIGroupBox"
                              : kind == ListBox  ? "APIListBox"
                              : kind == Radio    ? "GroupRadio"
                              : kind == Label    ? "APILabel"
                              : kind == CheckBox ? "APICheckBox"
                              : kind == ComboBox ? "APIComboBox"
                              : kind != Unknown  ? "APIEdit"
                                                 : nullptr;
        TRefuseCreation refuse(p.Live ? refused : nullptr);
        switch (kind) {
          case Button:
            obj = CreateButton(parent, 1, 2, 30, 20, "B", CountClick);
            break;
          case GroupBox:
            obj = CreateGroupBox(parent, 1, 2, 30, 20, "G");
            break;
          case ListBox: {
            TAPIListBox* list = CreateListBox(parent, 1, 2, 30, 20, CountClick);
            list->OnDblClick = CountClick;
            obj = list;
            break;
          }
          case Unknown: {
            auto* unknown = new TUnknownControl;
            unknown->Create(parent);
            obj = unknown;
            break;
          }
          case Radio:
            obj = CreateRadioGroup(parent, true, 1, 2, 30, 60, 3, CountClick);
            break;
          case Label:
            obj = CreateLabel(parent, 1, 2, 30, 20, "L");
            break;
          case CheckBox:
            obj = CreateCheckBox(parent, 1, 2, 30, 20, "C", CountClick);
            break;
          case Edit:
            obj = CreateEdit(parent, 1, 2, 30, 20, "E", CountClick);
            break;
          case MultiLineEdit:
            obj = CreateMultiLineEdit(parent, 1, 2, 30, 20, "E", CountClick);
            break;
          case ComboBox:
            obj = CreateComboBox(parent, 1, 2, 30, 20, CountClick);
            break;
        }
      }
      if (kind == Radio) {
        auto* group = static_cast<TRadioGroup*>(obj);
        EXPECT_EQ(group->ItemCount, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(group->ItemHandles.Get(i), 0);
      } else {
        auto* control = static_cast<TSelfSubClass*>(obj);
        EXPECT_EQ(control->Handle, nullptr);
        EXPECT_EQ(control->ID, nextId) << "the identifier is used up all the same";
        EXPECT_EQ(NextControlID, nextId + 1);
      }
      EXPECT_TRUE(Registered(obj));
      EXPECT_TRUE(Routed(obj));
      if (p.Live) {
        // A control without a window hears nothing: menu and accelerator commands and the Esc
        // of the dialog keys come with lParam 0, which is no window of its.
        Clicks = 0;
        for (WORD code : {0, 1, 2})
          (void)SendMessageA(parent, WM_COMMAND, MAKEWPARAM(nextId, code), 0);
        (void)SendMessageA(parent, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(Clicks, 0) << "no hook ran for a notification from no window";
        EXPECT_EQ(SendMessageA(parent, WM_CTLCOLORLISTBOX, 0, 0),
                  DefWindowProcA(parent, WM_CTLCOLORLISTBOX, 0, 0))
            << "no answer for a list box that is not there";
        TLiveGuard guard(*obj);
        (void)DestroyWindow(parent);
        EXPECT_TRUE(guard.Freed()) << "the parent's registration freed it";
      } else {
        delete obj;  // only its creator can: its parent will never be destroyed
        EXPECT_FALSE(Registered(obj));
        EXPECT_FALSE(Routed(obj));
      }
      PumpMessages();
      EXPECT_EQ(LiveBlocks(), before);
    }
  }
}

// The default and cancel roles asked of a button that got no window: SetDefault and SetCancel
// answer false and register nothing. On a live parent whose other button holds both roles,
// those stay with it: Enter's DM_GETDEFID names it and Esc clicks it. Every block is back once
// the parent is gone (or, on no window, once the creator deletes the button).
TEST_F(FailedCreation, RolesOnAButtonWithoutAWindow) {
  struct TParent {
    const char* Name;
    bool Live;
    HWND Wnd;
  } parents[] = {{"parent that is not a window", false, NotAWindow},
                 {"parent already destroyed", false, StaleWindow()},
                 {"live parent", true, nullptr}};
  for (TParent& p : parents) {
    SCOPED_TRACE(p.Name);
    const long before = LiveBlocks();
    const HWND parent = p.Live ? Host() : p.Wnd;
    TAPIButton* roles = nullptr;  // the live parent's button that holds both roles
    if (p.Live) {
      roles = CreateButton(parent, 1, 30, 30, 20, "Roles", CountClick);
      ASSERT_TRUE(roles->SetDefault(true));
      ASSERT_TRUE(roles->SetCancel(true));
    }
    const int objects = MessageDispatcher->Objects.Count();
    TAPIButton* button;
    {
      TRefuseCreation refuse(p.Live ? "APIButton" : nullptr);
      button = CreateButton(parent, 1, 2, 30, 20, "B", CountClick);
    }
    ASSERT_EQ(button->Handle, nullptr);
    const int objectsWithButton = MessageDispatcher->Objects.Count();
    EXPECT_EQ(objectsWithButton, objects + 1);
    EXPECT_FALSE(button->SetDefault(true));
    EXPECT_FALSE(button->SetCancel(true));
    EXPECT_FALSE(button->SetDefault(false));
    EXPECT_FALSE(button->SetCancel(false));
    EXPECT_EQ(MessageDispatcher->Objects.Count(), objectsWithButton) << "no role object was made";
    if (p.Live) {
      EXPECT_EQ(SendMessageA(parent, DM_GETDEFID, 0, 0), MAKELRESULT(roles->ID, DC_HASDEFID))
          << "the default button is still the other one";
      Clicks = 0;
      (void)SendMessageA(parent, WM_COMMAND, IDCANCEL, 0);
      EXPECT_EQ(Clicks, 1) << "Esc's IDCANCEL clicks the other one, once";
      TLiveGuard guard(*button);
      (void)DestroyWindow(parent);
      EXPECT_TRUE(guard.Freed()) << "the parent's registration freed it";
    } else {
      delete button;
    }
    PumpMessages();
    EXPECT_EQ(LiveBlocks(), before);
  }
}

// The tree view and the tab without a window: on every parent the identifier is used, the object
// stays registered with no route of its own, a notification naming no window runs no hook (and a
// tab without a window takes no Ctrl+Tab: it joins no loop filter); freed as the controls above.
TEST_F(FailedCreation, TreeViewAndTabWithoutAWindow) {
  struct TParent {
    const char* Name;
    bool Live;
    HWND Wnd;
  } parents[] = {{"parent that is not a window", false, NotAWindow},
                 {"parent already destroyed", false, StaleWindow()},
                 {"live parent", true, nullptr}};
  for (TParent& p : parents) {
    for (bool tab : {false, true}) {
      SCOPED_TRACE(testing::Message() << (tab ? "tab" : "tree view") << " on a " << p.Name);
      const long before = LiveBlocks();
      const HWND parent = p.Live ? Host() : p.Wnd;
      const int nextId = NextControlID;
      TCommonControl* obj = nullptr;
      {
        // Both windows have an empty text at creation.
        TRefuseCreation refuse(p.Live ? "" : nullptr);
        if (tab) {
          TAPITab* t = CreateTab(parent, 1, 2, 100, 80);
          t->OnPageChange = CountClick;
          EXPECT_EQ(t->AddPage("A"), -1);
          obj = t;
        } else {
          TAPITreeView* t = CreateTreeView(parent, 1, 2, 100, 80, TreeEditLabels);
          t->OnSelChange = t->OnExpanding = t->OnEndLabelEdit = CountClick;
          EXPECT_EQ(t->AddNode(TreeRoot, "A"), nullptr);
          obj = t;
        }
      }
      EXPECT_EQ(obj->Handle, nullptr);
      EXPECT_EQ(obj->ID, nextId) << "the identifier is used up all the same";
      EXPECT_TRUE(Registered(obj));
      if (p.Live) {
        Clicks = 0;
        for (UINT code : {TCN_SELCHANGE, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW}) {
          NMHDR header = {nullptr, static_cast<UINT_PTR>(nextId), code};
          (void)SendMessageW(parent, WM_NOTIFY, nextId, reinterpret_cast<LPARAM>(&header));
        }
        EXPECT_EQ(Clicks, 0) << "no hook ran for a notification from no window";
        TLiveGuard guard(*obj);
        (void)DestroyWindow(parent);
        EXPECT_TRUE(guard.Freed()) << "the parent's registration freed it";
      } else {
        delete obj;
        EXPECT_FALSE(Registered(obj));
      }
      PumpMessages();
      EXPECT_EQ(LiveBlocks(), before);
    }
  }
}

// A list view that got no window, refused by the CBT hook on a live parent or on no window at
// all: registered with its identifier used up, every call answering failure, no notification
// router made for it, a WM_NOTIFY naming no window running none of its hooks, and every block
// back once the parent is gone (or its creator deletes it).
TEST_F(FailedCreation, AListViewWithoutAWindow) {
  struct TParent {
    const char* Name;
    bool Live;
    HWND Wnd;
  } parents[] = {{"parent that is not a window", false, NotAWindow},
                 {"parent already destroyed", false, StaleWindow()},
                 {"live parent", true, nullptr}};
  for (TParent& p : parents) {
    SCOPED_TRACE(p.Name);
    const long before = LiveBlocks();
    const HWND parent = p.Live ? Host() : p.Wnd;
    const int nextId = NextControlID;
    TAPIListView* list;
    {
      TRefuseCreation refuse(p.Live ? "" : nullptr);  // the list view's window has no text
      list = CreateListView(parent, 1, 2, 60, 40, ListVirtual | ListMultiSelect);
    }
    list->OnItemActivate = list->OnSelChange = list->OnGetCell = CountClick;
    EXPECT_EQ(list->Handle, nullptr);
    EXPECT_EQ(list->ID, nextId) << "the identifier is used up all the same";
    EXPECT_TRUE(Registered(list));
    EXPECT_EQ(list->AddColumn("A", 10), -1);
    EXPECT_FALSE(list->SetVirtualCount(10));
    EXPECT_FALSE(list->SetSortArrow(0, SortUp));
    EXPECT_FALSE(list->IsVirtual());
    if (p.Live) {
      EXPECT_EQ(SubClassOf<TNotifyRouter>(parent, false), nullptr) << "no router for no window";
      Clicks = 0;
      NMHDR header = {nullptr, static_cast<UINT_PTR>(nextId), LVN_ITEMACTIVATE};
      EXPECT_EQ(SendMessageW(parent, WM_NOTIFY, nextId, reinterpret_cast<LPARAM>(&header)), 0);
      EXPECT_EQ(Clicks, 0) << "no hook ran for a notification from no window";
      TLiveGuard guard(*list);
      (void)DestroyWindow(parent);
      EXPECT_TRUE(guard.Freed()) << "the parent's registration freed it";
    } else {
      delete list;
      EXPECT_FALSE(Registered(list));
    }
    PumpMessages();
    EXPECT_EQ(LiveBlocks(), before);
  }
}

}  // namespace
