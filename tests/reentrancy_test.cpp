// The re-entrancy table: every hook and handler the layer calls, crossed with every destructive
// thing a user's code may do inside it. Each case builds a scene of real layer windows (an owner
// main window with controls, a modeless dialog with controls, for the window hooks a second
// main window owned by the first), arms one action on one hook, triggers the hook as the
// platform would, and then checks: the hook ran, no window is bound to a freed object, every
// window and control that remains still works (its hooks run again, windows still erase), and
// once the scene is gone the layer's blocks and the registry are back where they were and every
// brush a list box, label or check box answered with is deleted. Each case is a test of its own,
// named after its row and its action. A read of a freed layer block ends the program at once (test
// allocator, exit 99); the test's name, printed as it starts, shows which case it was. The controls
// come from one table of kinds (Kinds): how one is made, how each of its hooks is reached, and
// how a remaining one shows that it still works; a kind added there joins every host and check.
// A background job's rows run a job of the owner or of the dialog, its work on a thread of its
// own, and check besides that the job ends freed, with OnDone only if it outlived the action.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "APIControl/CheckBox.h"
#include "APIControl/ComboBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "Background/Job.h"
#include "Commands/Menu.h"
#include "Commands/Timer.h"
#include "CommonControls/DateTimePicker.h"
#include "CommonControls/ListView.h"
#include "CommonControls/ProgressBar.h"
#include "CommonControls/StatusBar.h"
#include "CommonControls/Tab.h"
#include "CommonControls/TrackBar.h"
#include "CommonControls/TreeView.h"
#include "CommonControls/UpDown.h"
#include "UtilClass/ControlGroup.h"
#include "UtilClass/Memory.h"
#include "UtilFunc/ProgramUtil.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

const UINT MsgEntry = WM_APP + 7;  // the second window's AddHandler entry
const WORD CommandId = 1234;       // a command that is no menu command and not IDCANCEL

// What a user's code does inside the hook.
enum TAction {
  DestroyOwn,         // destroy its own window (for a radio group: the clicked item)
  DestroyParent,      // destroy the window it sits on or is owned by
  CloseDialog,        // close the dialog (its own, for a dialog; else the scene's dialog)
  DestroySibling,     // destroy another control of the same parent
  CreateOnParent,     // create new controls on the same parent
  SecondDialog,       // open a second dialog over the owner
  DeleteObject,       // controls: the object's owner deletes it
  DestroyOwnControl,  // windows and dialogs: destroy one of their own controls
  CreateOnOwn,        // windows and dialogs: create new controls on their own window
  DeleteJob,          // jobs: the job's owner deletes it
  CancelJob,          // jobs: cancel the job
  DestroyOwner,       // jobs on the dialog: destroy the dialog's owner
  ActionCount
};
const char* const ActionNames[] = {"destroy its own window",
                                   "destroy its parent",
                                   "close the dialog",
                                   "destroy another control of the parent",
                                   "create controls on the parent",
                                   "open a second dialog",
                                   "delete the control object",
                                   "destroy one of its controls",
                                   "create controls on its own window",
                                   "delete the job",
                                   "cancel the job",
                                   "destroy the owner"};

// The hooks of the window and dialog rows; a control row's hook is named by its way (below).
enum TSite {
  WindowCreate,
  WindowDestroy,
  WindowCommand,
  WindowEntry,
  WindowContextMenu,  // the window's OnContextMenu
  WindowShown,
  DialogCreate,
  DialogDestroy,
  DialogCommand,
  OwnerActivate,
  MenuCommand,  // a menu item's hook (TMenuBar) on the second window
  TimerTick,    // a repeating timer's hook (TTimer) on the second window
  JobProgress,  // a background job's hooks (TBackgroundJob) on the owner or the dialog
  JobResult,
  JobDone,
  ControlHook  // a control's hook: the row's way says which
};

// What the armed action acts on, taken when the hook runs (while its object is alive).
struct TContext {
  HWND Own = nullptr;           // its own window (for a radio group: the clicked item)
  HWND Parent = nullptr;        // the window it sits on (controls) or is owned by (windows)
  HWND OwnHost = nullptr;       // windows and dialogs: their own window, which holds their controls
  TSubClass* Object = nullptr;  // controls: the object; jobs with a bar: the bar
  TBackgroundJob* Job = nullptr;  // jobs: the job
};

// A control of the scene. Obj and the handles are compared only, never read through, once the
// control may be gone.
struct TControlKind;
struct TSceneControl {
  const TControlKind* Kind;
  const void* Obj;
  HWND Wnd;                 // the control's window; for a radio group its first item
  std::vector<HWND> Items;  // radio group items
};

// One way the platform comes to call one hook of a kind of control: a row on each host it names.
struct TWay {
  const char* Name;                                  // the hook and how it is reached
  THook Hook;                                        // the scene's procedure in that hook
  void (*Reach)(const TSceneControl& c, HWND host);  // makes the platform call it
  const char* OnOwner;   // the row's name ends so on the owner; nullptr: no row there
  const char* OnDialog;  // the same on the dialog
};
const char* const InOwner = " on the owner";
const char* const InDialog = " on the dialog";

// A kind of control: every host of the scene gets one of each (Kinds, below).
struct TControlKind {
  const char* Name;
  TSceneControl (*Make)(HWND host);  // one made on host, its hooks set to the scene's procedures
  TWay Ways[4];                      // its rows (the unused ones have no name)
  // Shows that a remaining one still works, its hooks running again; false: nothing of it left.
  bool (*StillWorks)(const TSceneControl& c);
  bool Windowless;  // no window of its own: it remains while it is registered (a radio group)
  UINT ColourMsg;   // the parent answers this with the control's own brush; 0: no such message
};

// The scene, rebuilt for every case.
struct TScene {
  TSDIMainWindow* OwnerObj = nullptr;
  HWND Owner = nullptr;
  TSDIMainWindow* WindowObj = nullptr;  // the second main window, owned by Owner
  HWND Window = nullptr;
  TModelessDialog* DialogObj = nullptr;
  HWND Dialog = nullptr;
  std::vector<std::pair<const void*, HWND>> Seconds;  // second dialogs and their windows
  std::vector<TSceneControl> Controls;
  std::map<HWND, HWND> Other;  // host window -> its "Other" group box (the sibling to destroy)
  HWND Cell = nullptr;         // the dialog-handle cell, as the program's DialogHandle
  bool HiddenWindow = false;   // create the second window without WS_VISIBLE
  bool Roles = true;           // give each host's OK and Cancel buttons their roles
  std::map<HWND, HWND> Edits;  // host window -> its plain edit, where Enter is pressed
  TAPIProgressBar* BarObj = nullptr;  // the job's ShowProgressIn bar (compared only)
  HWND Bar = nullptr;
} Scene;

// Arming: one site (for a control row, one hook), one subject, one action; Fire runs it at most
// once.
TSite ArmedSite;
THook ArmedHook = nullptr;
const void* ArmedSubject = nullptr;  // the object whose hook must run it (compared only)
TAction ArmedAction;
bool Armed = false;
bool ActionRan = false;
std::map<const void*, int> CallsOf;  // hook calls per object (window hooks: per key below)
char WindowKey, DialogKey, OwnerKey, JobKey;

void RunAction(const TContext& ctx);
const void* BoundObject(HWND wnd);

void Fire(TSite site, const void* subject, const TContext& ctx, THook hook = nullptr) {
  ++CallsOf[subject];
  if (!Armed || site != ArmedSite || subject != ArmedSubject || hook != ArmedHook) return;
  Armed = false;
  ActionRan = true;
  RunAction(ctx);
}

// Scene building.

void CreateControls(HWND host);

// The first control of a kind on a host: the subject of a control row.
const TSceneControl* FirstControl(const TControlKind* kind, HWND host) {
  for (const TSceneControl& c : Scene.Controls)
    if (c.Kind == kind && GetParent(c.Wnd) == host) return &c;
  return nullptr;
}

void OwnerActivated(TMsgRecord& msg) {
  if (LowWord(msg.WParam) != WA_INACTIVE) {
    Scene.Cell = Scene.Owner;  // as the program's MainWindowActivate
    return;
  }
  // Deactivated: the row that arms it does so while the scene's dialog is being shown, and the
  // dialog object is alive then (freed only through its window, after this).
  if (!Armed || ArmedSite != OwnerActivate) return;
  TContext ctx;
  ctx.Own = Scene.DialogObj->Handle;
  Scene.Dialog = ctx.Own;
  ctx.Parent = Scene.Owner;
  ctx.OwnHost = ctx.Own;
  Fire(OwnerActivate, &OwnerKey, ctx);
}

TContext WindowContext() {
  TContext ctx;
  ctx.Own = Scene.Window;
  ctx.Parent = Scene.Owner;
  ctx.OwnHost = Scene.Window;
  return ctx;
}

void WindowCreated(TMsgRecord&) {
  // As the program's MainWindowCreate: the window's controls, made on the live window.
  Scene.Window = Scene.WindowObj->Handle;
  CreateControls(Scene.Window);
  Fire(WindowCreate, &WindowKey, WindowContext());
}
void WindowDestroyed(TMsgRecord&) { Fire(WindowDestroy, &WindowKey, WindowContext()); }
void WindowCommanded(TMsgRecord&) { Fire(WindowCommand, &WindowKey, WindowContext()); }
void WindowEntryCalled(TMsgRecord&) { Fire(WindowEntry, &WindowKey, WindowContext()); }
void WindowContextAsked(TMsgRecord&) { Fire(WindowContextMenu, &WindowKey, WindowContext()); }
void WindowShownCalled(TMsgRecord& msg) {
  if (msg.WParam) Fire(WindowShown, &WindowKey, WindowContext());
}
void MenuChosen(TMsgRecord&) { Fire(MenuCommand, &WindowKey, WindowContext()); }
void TimerTicked(TMsgRecord&) { Fire(TimerTick, &WindowKey, WindowContext()); }

TContext DialogContext() {
  TContext ctx;
  ctx.Own = Scene.Dialog;
  ctx.Parent = Scene.Owner;
  ctx.OwnHost = Scene.Dialog;
  return ctx;
}

void DialogCreated(TMsgRecord&) {
  // As the program's ColorDialogCreate: the dialog's controls, made on the live window.
  Scene.Dialog = Scene.DialogObj->Handle;
  CreateControls(Scene.Dialog);
  Fire(DialogCreate, &DialogKey, DialogContext());
}
void DialogDestroyed(TMsgRecord&) { Fire(DialogDestroy, &DialogKey, DialogContext()); }
void DialogCommanded(TMsgRecord&) { Fire(DialogCommand, &DialogKey, DialogContext()); }

// The job rows' work, on the job's own thread: two results and half of its progress at once,
// then it waits for the case to release it (or to be asked to stop; at most 5 s), reports the
// rest and returns.
volatile LONG JobReleased = 0;
int ReportingWork(TJobContext& job) {
  for (int i = 0; i < 2; ++i) {
    auto* block = static_cast<int*>(LayerAlloc(sizeof(int)));
    *block = i;
    (void)job.Deliver(block);
  }
  job.Progress(1, 2);
  const DWORD start = GetTickCount();
  while (!JobReleased && !job.Cancelled() && GetTickCount() - start < 5000) Sleep(1);
  job.Progress(2, 2);
  return 0;
}

// What the job's hooks saw in the case.
int JobResults = 0, JobDones = 0;
bool JobDoneCancelled = false;

void FireJob(TSite site, TMsgRecord& msg) {
  auto* job = SenderOf<TBackgroundJob>(msg);
  TContext ctx;
  ctx.Parent = job->Parent;
  ctx.OwnHost = job->Parent;
  ctx.Job = job;
  ctx.Own = Scene.Bar;
  ctx.Object = Scene.BarObj;
  Fire(site, &JobKey, ctx);
}
void JobProgressed(TMsgRecord& msg) {
  auto* job = SenderOf<TBackgroundJob>(msg);
  if (Scene.Bar && BoundObject(Scene.Bar) == Scene.BarObj) {
    EXPECT_EQ(SendMessageA(Scene.Bar, PBM_GETPOS, 0, 0), job->Percent())
        << "the bar moved before OnProgress";
  }
  FireJob(JobProgress, msg);
}
void JobResulted(TMsgRecord& msg) {
  EXPECT_EQ(*reinterpret_cast<const int*>(msg.LParam), JobResults++) << "results in order";
  FireJob(JobResult, msg);
}
void JobFinished(TMsgRecord& msg) {
  ++JobDones;
  JobDoneCancelled = SenderOf<TBackgroundJob>(msg)->WasCancelled();
  FireJob(JobDone, msg);
}

// The scene's procedures in the controls' hooks: each hands the sender (msg.Msg) to Fire under
// its own name.
void FireControl(THook hook, TMsgRecord& msg) {
  auto* c = reinterpret_cast<TSelfSubClass*>(msg.Msg);
  TContext ctx;
  ctx.Own = c->Handle;
  ctx.Parent = c->Parent;
  ctx.Object = c;
  Fire(ControlHook, c, ctx, hook);
}
void ButtonClicked(TMsgRecord& msg) { FireControl(ButtonClicked, msg); }
void ContextMenuAsked(TMsgRecord& msg) { FireControl(ContextMenuAsked, msg); }
void ListSelChanged(TMsgRecord& msg) { FireControl(ListSelChanged, msg); }
void ListDblClicked(TMsgRecord& msg) { FireControl(ListDblClicked, msg); }
void CheckClicked(TMsgRecord& msg) { FireControl(CheckClicked, msg); }
void LabelDestroyed(TMsgRecord& msg) { FireControl(LabelDestroyed, msg); }
void CheckDestroyed(TMsgRecord& msg) { FireControl(CheckDestroyed, msg); }
void EditChanged(TMsgRecord& msg) { FireControl(EditChanged, msg); }
void ComboSelChanged(TMsgRecord& msg) { FireControl(ComboSelChanged, msg); }
void TreeSelChanged(TMsgRecord& msg) { FireControl(TreeSelChanged, msg); }
void TreeExpanding(TMsgRecord& msg) { FireControl(TreeExpanding, msg); }
void TreeLabelEdited(TMsgRecord& msg) { FireControl(TreeLabelEdited, msg); }
void TabPageChanged(TMsgRecord& msg) { FireControl(TabPageChanged, msg); }
void StatusClicked(TMsgRecord& msg) { FireControl(StatusClicked, msg); }
void EditKeyDown(TMsgRecord& msg) { FireControl(EditKeyDown, msg); }
void ListKeyDown(TMsgRecord& msg) { FireControl(ListKeyDown, msg); }
void TrackChanged(TMsgRecord& msg) { FireControl(TrackChanged, msg); }
void StepAsked(TMsgRecord& msg) { FireControl(StepAsked, msg); }
void StepTaken(TMsgRecord& msg) { FireControl(StepTaken, msg); }
void DatePicked(TMsgRecord& msg) { FireControl(DatePicked, msg); }
void ListItemActivated(TMsgRecord& msg) { FireControl(ListItemActivated, msg); }
void ListViewSelChanged(TMsgRecord& msg) { FireControl(ListViewSelChanged, msg); }
void ListColumnClicked(TMsgRecord& msg) { FireControl(ListColumnClicked, msg); }
void ListCellAsked(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  lstrcpynA(cell->Text, "cell", cell->Size);
  FireControl(ListCellAsked, msg);
}
void ListCacheHinted(TMsgRecord& msg) { FireControl(ListCacheHinted, msg); }
void ListFindAsked(TMsgRecord& msg) { FireControl(ListFindAsked, msg); }
void RadioClicked(TMsgRecord& msg) {
  auto* g = reinterpret_cast<TRadioGroup*>(msg.Msg);
  TContext ctx;
  ctx.Own = reinterpret_cast<HWND>(msg.LParam);
  ctx.Parent = g->Parent;
  ctx.Object = g;
  Fire(ControlHook, g, ctx, RadioClicked);
}

// What the user does that makes a control notify.

void Click(HWND button) { (void)SendMessageA(button, BM_CLICK, 0, 0); }
void AskContextMenu(HWND wnd) {
  (void)SendMessageA(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1));
}
void SelectNextItem(HWND list) {
  (void)SendMessageA(list, LB_SETCURSEL, 0, 0);
  (void)SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
}
void DoubleClick(HWND list) { (void)SendMessageA(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5)); }
// Del pressed in the control, taken from the queue by the loop for several windows.
void PressDelete(HWND wnd) {
  MSG m = {};
  m.hwnd = wnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_DELETE;
  m.lParam = 1;
  DispatchWindowsMessage(m);
}
// A typed character; the next item of a drop-down list chosen with the keyboard.
void TypeInto(HWND edit) { (void)SendMessageW(edit, WM_CHAR, L'x', 1); }
void SelectNext(HWND combo) {
  (void)SendMessageW(combo, CB_SETCURSEL, 0, 0);
  (void)SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
}

// A key pressed and released on a window.
void PressKey(HWND wnd, WPARAM key) {
  (void)SendMessageW(wnd, WM_KEYDOWN, key, 1);
  (void)SendMessageW(wnd, WM_KEYUP, key, 0xC0000001);
}
// A track bar's thumb one step right by the arrow key, and dragged to the right.
void PressRight(HWND bar) { PressKey(bar, VK_RIGHT); }
void DragThumb(HWND bar) {
  RECT thumb;
  (void)SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
  (void)SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  if (IsWindow(bar)) (void)SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, y));
  if (IsWindow(bar)) (void)SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y));
}
// An up-down stepped up by the Up key in its buddy, and by a click on its upper arrow.
void PressUpInBuddy(HWND arrows) {
  PressKey(reinterpret_cast<HWND>(SendMessageA(arrows, UDM_GETBUDDY, 0, 0)), VK_UP);
}
void ClickUpArrow(HWND arrows) {
  RECT r;
  (void)GetClientRect(arrows, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 4);
  (void)SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(arrows)) (void)SendMessageA(arrows, WM_LBUTTONUP, 0, at);
}
// A date and time picker's first field clicked (painted first: Wine finds its fields where it
// drew them) and moved one up by the Up key.
void StepFirstField(HWND picker) {
  (void)UpdateWindow(picker);
  RECT r;
  (void)GetClientRect(picker, &r);
  (void)SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, r.bottom / 2));
  if (IsWindow(picker)) (void)SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(8, r.bottom / 2));
  if (IsWindow(picker)) PressKey(picker, VK_UP);
}

// Activates host (the owner or the dialog) anew, so that its activation writes the cell, and
// presses key on its control focus: the keys go through the cell's dialog keys.
void PressInHost(HWND host, HWND focus, WPARAM key) {
  (void)SetActiveWindow(host == Scene.Owner ? Scene.Dialog : Scene.Owner);
  (void)SetActiveWindow(host);
  EXPECT_EQ(Scene.Cell, host) << "activation wrote the cell";
  (void)SetFocus(focus);
  (void)PostMessageA(focus, WM_KEYDOWN, key, 1);
  (void)PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

// A way of a kind: the gesture on the control's window.
template <void (*Gesture)(HWND)>
void OnControl(const TSceneControl& c, HWND) {
  Gesture(c.Wnd);
}
// A remaining control of a kind with one hook: the gesture runs it once.
template <void (*Gesture)(HWND)>
bool NotifiesAgain(const TSceneControl& c) {
  const int before = CallsOf[c.Obj];
  Gesture(c.Wnd);
  EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining " << c.Kind->Name << " still notifies";
  return true;
}

// The kinds of control, each made where the scene's layout puts it.

TSceneControl MakeButton(HWND host) {
  TAPIButton* b = CreateButton(host, 10, 10, 90, 24, "Button", ButtonClicked);
  b->OnContextMenu = ContextMenuAsked;
  return {nullptr, b, b->Handle, {}};
}
bool ButtonStillWorks(const TSceneControl& c) {
  const int before = CallsOf[c.Obj];
  Click(c.Wnd);
  (void)SendMessageA(c.Wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.Wnd), -1);
  EXPECT_EQ(CallsOf[c.Obj], before + 2) << "a remaining button still clicks";
  return true;
}

// With three items.
TSceneControl MakeListBox(HWND host) {
  TAPIListBox* l = CreateListBox(host, 10, 40, 90, 80, ListSelChanged);
  l->OnDblClick = ListDblClicked;
  l->OnKeyDown = ListKeyDown;
  for (const char* item : {"one", "two", "three"})
    (void)SendMessageA(l->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  return {nullptr, l, l->Handle, {}};
}
bool ListBoxStillWorks(const TSceneControl& c) {
  const int before = CallsOf[c.Obj];
  SelectNextItem(c.Wnd);
  DoubleClick(c.Wnd);
  EXPECT_EQ(CallsOf[c.Obj], before + 2) << "a remaining list box still notifies";
  return true;
}

// Of three items.
TSceneControl MakeRadioGroup(HWND host) {
  TRadioGroup* g = CreateRadioGroup(host, true, 110, 10, 90, 90, 3, RadioClicked);
  std::vector<HWND> items;
  for (int i = 0; i < g->ItemCount; ++i)
    items.push_back(reinterpret_cast<HWND>(g->ItemHandles.Get(i)));
  return {nullptr, g, items.empty() ? nullptr : items[0], items};
}
void ClickSecondItem(const TSceneControl& c, HWND) { Click(c.Items[1]); }
bool RadioGroupStillWorks(const TSceneControl& c) {
  if (MessageDispatcher->Objects.IndexOf(reinterpret_cast<TListItem>(c.Obj)) == -1) return false;
  for (HWND item : c.Items) {
    if (!IsWindow(item)) continue;
    const int before = CallsOf[c.Obj];
    Click(item);
    EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining radio group still clicks";
    EXPECT_EQ(SendMessageA(item, BM_GETCHECK, 0, 0), BST_CHECKED);
    return true;
  }
  return false;
}

// The host's "Other" group box: the sibling that the actions destroy.
TSceneControl MakeGroupBox(HWND host) {
  TAPIGroupBox* o = CreateGroupBox(host, 110, 110, 90, 40, "Other");
  if (!Scene.Other.count(host)) Scene.Other[host] = o->Handle;
  return {nullptr, o, o->Handle, {}};
}

TSceneControl MakeEdit(HWND host) {
  TAPIEdit* e = CreateEdit(host, 210, 10, 40, 22, "text", EditChanged);
  e->OnKeyDown = EditKeyDown;
  return {nullptr, e, e->Handle, {}};
}

// With three items.
TSceneControl MakeComboBox(HWND host) {
  TAPIComboBox* cb = CreateComboBox(host, 210, 40, 40, 22, ComboSelChanged);
  for (const char* item : {"one", "two", "three"}) (void)cb->AddItem(item);
  return {nullptr, cb, cb->Handle, {}};
}

TSceneControl MakeLabel(HWND host) {
  TAPILabel* label = CreateLabel(host, 10, 125, 90, 16, "Label");
  label->OnDestroy = LabelDestroyed;
  return {nullptr, label, label->Handle, {}};
}
void DestroyControl(const TSceneControl& c, HWND) { (void)DestroyWindow(c.Wnd); }

// Along the host's bottom edge, with two parts, clicked in the middle (a real click: NM_CLICK).
TSceneControl MakeStatusBar(HWND host) {
  const int widths[] = {60, 0};
  TAPIStatusBar* bar = CreateStatusBar(host, widths, 2);
  bar->OnClick = StatusClicked;
  return {nullptr, bar, bar->Handle, {}};
}
// The button coming up on its first part, sent: a bar created later on the same host lies over
// it (both dock at the bottom edge).
void ReleaseOnStatusBar(HWND bar) { (void)SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(10, 5)); }
void DestroyHost(const TSceneControl&, HWND host) { (void)DestroyWindow(host); }

TSceneControl MakeCheckBox(HWND host) {
  TAPICheckBox* check = CreateCheckBox(host, 10, 145, 90, 20, "Check", CheckClicked);
  check->OnDestroy = CheckDestroyed;
  return {nullptr, check, check->Handle, {}};
}
void ClickCheckBox(const TSceneControl& c, HWND) {
  ClickWindow(c.Wnd);
  if (IsWindow(c.Wnd)) {
    EXPECT_EQ(SendMessageA(c.Wnd, BM_GETCHECK, 0, 0), BST_CHECKED) << "the click checked it";
  }
}
void PressSpace(const TSceneControl& c, HWND host) { PressInHost(host, c.Wnd, VK_SPACE); }
bool CheckBoxStillWorks(const TSceneControl& c) {
  const int before = CallsOf[c.Obj];
  const LRESULT mark = SendMessageA(c.Wnd, BM_GETCHECK, 0, 0);
  Click(c.Wnd);
  EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining check box still clicks";
  EXPECT_NE(SendMessageA(c.Wnd, BM_GETCHECK, 0, 0), mark) << "and toggles";
  return true;
}

// A tree of three nodes, the first with children to come and selected.
TSceneControl MakeTreeView(HWND host) {
  TAPITreeView* t = CreateTreeView(host, 215, 70, 40, 60, TreeLinesAtRoot | TreeEditLabels);
  const HTREEITEM first = t->AddNode(TreeRoot, "a", 0, true);
  for (const char* node : {"b", "c"}) (void)t->AddNode(TreeRoot, node);
  (void)t->Select(first);
  t->OnSelChange = TreeSelChanged;
  t->OnExpanding = TreeExpanding;
  t->OnEndLabelEdit = TreeLabelEdited;
  return {nullptr, t, t->Handle, {}};
}
// The selection to the other end of the tree: one change each time. By TVM_SELECTITEM, not a key:
// after a key's TVN_SELCHANGED the platform's tree goes on scrolling to the node with its own
// data, which a hook that destroyed the tree has freed (Wine's comctl32 faults there), and no layer
// can guard the control's own code.
void SelectOtherEnd(HWND tree) {
  const auto selected = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  const auto first = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  const auto last = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0);
  (void)SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, selected == first ? last : first);
}
// Right opens the selected node, which has children to come.
void OpenSelected(HWND tree) { (void)SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0); }
// The selected node's text edited and ended by Enter in the editor.
void EditSelected(HWND tree) {
  const auto selected = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  const auto edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_EDITLABELW, 0, selected));
  EXPECT_NE(edit, nullptr) << "the label editor opened";
  (void)SetWindowTextW(edit, L"edited");
  (void)SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
}

// A tab of two pages, a label on each; wide enough for both tabs (else it scrolls them).
TSceneControl MakeTab(HWND host) {
  TAPITab* t = CreateTab(host, 110, 155, 140, 40);
  for (const char* title : {"1", "2"}) {
    const int page = t->AddPage(title);
    (void)t->AddToPage(page, CreateLabel(host, 115, 175, 20, 12, title));
  }
  t->OnPageChange = TabPageChanged;
  return {nullptr, t, t->Handle, {}};
}
// A click on the tab of the page not shown.
void ClickOtherTab(HWND tab) {
  const auto other = static_cast<WPARAM>(1 - SendMessageW(tab, TCM_GETCURSEL, 0, 0));
  RECT r = {};
  (void)SendMessageW(tab, TCM_GETITEMRECT, other, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  (void)SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  (void)SendMessageW(tab, WM_LBUTTONUP, 0, at);
}
// A real Ctrl+Tab with the focus on the tab, through the windows loop's filters.
void PressCtrlTab(const TSceneControl& c, HWND host) {
  (void)SetActiveWindow(host == Scene.Owner ? Scene.Dialog : Scene.Owner);
  (void)SetActiveWindow(host);
  (void)SetFocus(c.Wnd);
  INPUT in[4] = {};
  const WORD keys[] = {VK_CONTROL, VK_TAB, VK_TAB, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  (void)SendInput(4, in, sizeof(INPUT));
  PumpAsWindowsLoop();
}

// A report list of two columns and three rows, the first focused and selected.
TSceneControl MakeListView(HWND host) {
  TAPIListView* l = CreateListView(host, 265, 100, 60, 40, ListFullRowSelect);
  l->OnItemActivate = ListItemActivated;
  l->OnColumnClick = ListColumnClicked;
  // Narrow columns: both headers stay clear of the vertical scroll bar the rows bring.
  for (const char* column : {"A", "B"}) (void)l->AddColumn(column, 12);
  for (const char* row : {"one", "two", "three"}) (void)l->AddRow(row);
  (void)l->SetSelectedRow(0);
  l->OnSelChange = ListViewSelChanged;  // after the selection above
  return {nullptr, l, l->Handle, {}};
}
void PressEnterInList(HWND list) { (void)SendMessageW(list, WM_KEYDOWN, VK_RETURN, 1); }
void PressDownInList(HWND list) {
  (void)SendMessageW(list, WM_KEYDOWN, VK_HOME, 1);
  (void)SendMessageW(list, WM_KEYDOWN, VK_DOWN, 1);
}
// A real click on the header's second column.
void ClickListHeader(HWND list) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT r = {};
  (void)SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  (void)ClientToScreen(header, &at);
  ClickAt(at.x, at.y);
}

// A virtual list of 1,000 rows, its cells from ListCellAsked. Its cache hint comes only while the
// list paints itself, and the platform's list goes on painting after it (Wine's crashes when the
// hook destroyed it): no row here (docs/common-controls.md says so), only the hook set.
TSceneControl MakeVirtualList(HWND host) {
  TAPIListView* l = CreateListView(host, 265, 145, 60, 30, ListVirtual);
  l->OnGetCell = ListCellAsked;
  l->OnCacheHint = ListCacheHinted;
  l->OnFindItem = ListFindAsked;
  (void)l->AddColumn("A", 40);
  (void)l->SetVirtualCount(1000);
  return {nullptr, l, l->Handle, {}};
}
void ReadVirtualCell(HWND list) {
  wchar_t text[16] = {};
  LVITEMW item = {};
  item.pszText = text;
  item.cchTextMax = 16;
  (void)SendMessageW(list, LVM_GETITEMTEXTW, 3, reinterpret_cast<LPARAM>(&item));
}
void FindInVirtualList(HWND list) {
  LVFINDINFOW find = {};
  find.flags = LVFI_STRING | LVFI_PARTIAL;
  find.psz = L"c";
  (void)SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
}

// The host's OK and Cancel buttons: its default and its cancel button, unless the row keeps the
// host without them.
TSceneControl MakeDefaultButton(HWND host) {
  TAPIButton* ok = CreateButton(host, 205, 10, 50, 24, "OK", ButtonClicked);
  ok->OnContextMenu = ContextMenuAsked;
  if (Scene.Roles) {
    EXPECT_TRUE(ok->SetDefault(true));
  }
  return {nullptr, ok, ok->Handle, {}};
}
TSceneControl MakeCancelButton(HWND host) {
  TAPIButton* cancel = CreateButton(host, 205, 40, 50, 24, "Cancel", ButtonClicked);
  cancel->OnContextMenu = ContextMenuAsked;
  if (Scene.Roles) {
    EXPECT_TRUE(cancel->SetCancel(true));
  }
  return {nullptr, cancel, cancel->Handle, {}};
}
// Over 0 to 1000, far from its end for every step the scene takes.
TSceneControl MakeTrackBar(HWND host) {
  TAPITrackBar* bar = CreateTrackBar(host, 110, 155, 90, 24, 0, 1000, TrackChanged);
  return {nullptr, bar, bar->Handle, {}};
}
// With a text box of its own as its buddy, over 0 to 1000.
TSceneControl MakeUpDown(HWND host) {
  TAPIEdit* buddy = CreateEdit(host, 205, 100, 50, 22, "", nullptr);
  TAPIUpDown* arrows = CreateUpDown(host, buddy, 0, 1000, StepTaken);
  arrows->OnChanging = StepAsked;
  return {nullptr, arrows, arrows->Handle, {}};
}
// A step runs both hooks.
bool UpDownStillWorks(const TSceneControl& c) {
  const int before = CallsOf[c.Obj];
  PressUpInBuddy(c.Wnd);
  EXPECT_EQ(CallsOf[c.Obj], before + 2) << "a remaining up-down still steps";
  return true;
}
TSceneControl MakeDatePicker(HWND host) {
  TAPIDateTimePicker* picker = CreateDateTimePicker(host, 205, 70, 50, 22, ShortDate);
  picker->OnChange = DatePicked;
  return {nullptr, picker, picker->Handle, {}};
}

void PressEnterInEdit(const TSceneControl&, HWND host) {
  PressInHost(host, Scene.Edits[host], VK_RETURN);
}
void PressEscInEdit(const TSceneControl&, HWND host) {
  PressInHost(host, Scene.Edits[host], VK_ESCAPE);
}

// Every kind of control the table covers, in the order each host makes them; a control row for
// each of a kind's ways on each host the way names.
const TControlKind Kinds[] = {
    {"button",
     MakeButton,
     {{"OnClick", ButtonClicked, OnControl<Click>, InOwner, InDialog},
      {"OnContextMenu", ContextMenuAsked, OnControl<AskContextMenu>, InOwner, InDialog}},
     ButtonStillWorks,
     false,
     0},
    {"list box",
     MakeListBox,
     {{"OnSelChange", ListSelChanged, OnControl<SelectNextItem>, InOwner, InDialog},
      {"OnDblClick", ListDblClicked, OnControl<DoubleClick>, InOwner, InDialog},
      {"OnKeyDown", ListKeyDown, OnControl<PressDelete>, InOwner, InDialog}},
     ListBoxStillWorks,
     false,
     WM_CTLCOLORLISTBOX},
    {"radio group",
     MakeRadioGroup,
     {{"OnClick", RadioClicked, ClickSecondItem, InOwner, InDialog}},
     RadioGroupStillWorks,
     true,
     0},
    {"group box", MakeGroupBox, {}, nullptr, false, 0},
    {"text box",
     MakeEdit,
     {{"OnChange", EditChanged, OnControl<TypeInto>, InOwner, InDialog},
      {"OnKeyDown", EditKeyDown, OnControl<PressDelete>, InOwner, InDialog}},
     NotifiesAgain<TypeInto>,
     false,
     0},
    {"drop-down list",
     MakeComboBox,
     {{"OnSelChange", ComboSelChanged, OnControl<SelectNext>, InOwner, InDialog}},
     NotifiesAgain<SelectNext>,
     false,
     0},
    {"tree view",
     MakeTreeView,
     {{"OnSelChange", TreeSelChanged, OnControl<SelectOtherEnd>, InOwner, InDialog},
      {"OnExpanding", TreeExpanding, OnControl<OpenSelected>, InOwner, InDialog},
      {"OnEndLabelEdit", TreeLabelEdited, OnControl<EditSelected>, InOwner, InDialog}},
     NotifiesAgain<SelectOtherEnd>,
     false,
     0},
    {"tab",
     MakeTab,
     {{"OnPageChange by a click", TabPageChanged, OnControl<ClickOtherTab>, InOwner, InDialog},
      {"OnPageChange by Ctrl+Tab", TabPageChanged, PressCtrlTab, InOwner, InDialog}},
     NotifiesAgain<ClickOtherTab>,
     false,
     0},
    {"label",
     MakeLabel,
     {{"OnDestroy", LabelDestroyed, DestroyControl, InOwner, InDialog},
      {"OnDestroy", LabelDestroyed, DestroyHost, nullptr, " as the dialog goes"}},
     nullptr,
     false,
     WM_CTLCOLORSTATIC},
    {"check box",
     MakeCheckBox,
     {{"OnClick by a real click", CheckClicked, ClickCheckBox, InOwner, InDialog},
      {"OnClick by Space", CheckClicked, PressSpace, InOwner, InDialog},
      {"OnDestroy", CheckDestroyed, DestroyControl, InOwner, InDialog},
      {"OnDestroy", CheckDestroyed, DestroyHost, nullptr, " as the dialog goes"}},
     CheckBoxStillWorks,
     false,
     WM_CTLCOLORSTATIC},
    {"list view",
     MakeListView,
     {{"OnItemActivate by Enter", ListItemActivated, OnControl<PressEnterInList>, InOwner,
       InDialog},
      {"OnSelChange by Home and Down", ListViewSelChanged, OnControl<PressDownInList>, InOwner,
       InDialog},
      {"OnColumnClick by a header click", ListColumnClicked, OnControl<ClickListHeader>, InOwner,
       InDialog}},
     NotifiesAgain<PressEnterInList>,
     false,
     0},
    {"virtual list view",
     MakeVirtualList,
     {{"OnGetCell", ListCellAsked, OnControl<ReadVirtualCell>, InOwner, InDialog},
      {"OnFindItem", ListFindAsked, OnControl<FindInVirtualList>, InOwner, InDialog}},
     NotifiesAgain<FindInVirtualList>,
     false,
     0},
    {"default button",
     MakeDefaultButton,
     {{"OnClick from Enter in an edit", ButtonClicked, PressEnterInEdit, InOwner, InDialog}},
     ButtonStillWorks,
     false,
     0},
    {"cancel button",
     MakeCancelButton,
     {{"OnClick from Esc", ButtonClicked, PressEscInEdit, InOwner, nullptr}},
     ButtonStillWorks,
     false,
     0},
    {"status bar",
     MakeStatusBar,
     {{"OnClick by a real click", StatusClicked, OnControl<ClickWindow>, InOwner, InDialog}},
     NotifiesAgain<ReleaseOnStatusBar>,
     false,
     0},
    {"track bar",
     MakeTrackBar,
     {{"OnChange by the Right key", TrackChanged, OnControl<PressRight>, InOwner, InDialog},
      {"OnChange by a drag of the thumb", TrackChanged, OnControl<DragThumb>, InOwner, InDialog}},
     NotifiesAgain<PressRight>,
     false,
     0},
    {"up-down",
     MakeUpDown,
     {{"OnChanging by Up in its buddy", StepAsked, OnControl<PressUpInBuddy>, InOwner, InDialog},
      {"OnChange by Up in its buddy", StepTaken, OnControl<PressUpInBuddy>, InOwner, InDialog},
      {"OnChange by a click on its arrow", StepTaken, OnControl<ClickUpArrow>, InOwner, InDialog}},
     UpDownStillWorks,
     false,
     0},
    {"date and time picker",
     MakeDatePicker,
     {{"OnChange by Up on a field", DatePicked, OnControl<StepFirstField>, InOwner, InDialog}},
     NotifiesAgain<StepFirstField>,
     false,
     0},
};

const TControlKind* KindNamed(const char* name) {
  for (const TControlKind& k : Kinds)
    if (strcmp(k.Name, name) == 0) return &k;
  return nullptr;
}

// One control of each kind, and a plain edit to press Enter in, below and right of them.
void CreateControls(HWND host) {
  for (const TControlKind& k : Kinds) {
    TSceneControl c = k.Make(host);
    c.Kind = &k;
    Scene.Controls.push_back(c);
  }
  const HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                    10, 170, 90, 22, host, nullptr, nullptr, nullptr);
  if (!Scene.Edits.count(host)) Scene.Edits[host] = edit;
}

TModelessDialog* Creating = nullptr;  // the second dialog being created
void SecondCreated(TMsgRecord&) { CreateControls(Creating->Handle); }

void OpenSecondDialog(HWND owner) {
  auto* d = new TModelessDialog;
  d->Create(owner, "ReentrySecondDLG");
  d->ClientWidth = 220;
  d->ClientHeight = 170;
  d->Left = 60;
  d->Top = 60;
  d->ActiveHandleCell = &Scene.Cell;
  d->OnCreate = SecondCreated;
  Creating = d;
  Scene.Seconds.push_back({d, nullptr});
  const size_t index = Scene.Seconds.size() - 1;
  const HWND wnd = d->Show();  // d may be gone already (its owner may be going): not read again
  Scene.Seconds[index].second = wnd;
}

// The scene's dialog, if its window is still bound to it.
TModelessDialog* LiveDialog() {
  if (!Scene.DialogObj || !IsWindow(Scene.Dialog)) return nullptr;
  return GetPropA(Scene.Dialog, "OBJECT") == Scene.DialogObj ? Scene.DialogObj : nullptr;
}

void RunAction(const TContext& ctx) {
  switch (ArmedAction) {
    case DestroyOwn:
      (void)DestroyWindow(ctx.Own);
      break;
    case DestroyParent:
      (void)DestroyWindow(ctx.Parent);
      break;
    case CloseDialog:
      if (TModelessDialog* d = LiveDialog()) d->Close();
      break;
    case DestroySibling:
      (void)DestroyWindow(Scene.Other[ctx.Parent]);
      break;
    case CreateOnParent:
      CreateControls(ctx.Parent);
      break;
    case SecondDialog:
      OpenSecondDialog(Scene.Owner);
      break;
    case DeleteObject:
      delete ctx.Object;
      break;
    case DestroyOwnControl:
      (void)DestroyWindow(Scene.Other[ctx.OwnHost]);
      break;
    case CreateOnOwn:
      CreateControls(ctx.OwnHost);
      break;
    case DeleteJob:
      delete ctx.Job;
      break;
    case CancelJob:
      ctx.Job->Cancel();
      break;
    case DestroyOwner:
      (void)DestroyWindow(Scene.Owner);
      break;
    case ActionCount:
      break;
  }
}

void MakeOwner() {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "ReentryOwner");
  w->OnWindowParams = [](TWindowParams& p) {
    p.X = 20;
    p.Y = 20;
    p.Width = 520;
    p.Height = 420;
  };
  w->AddHandler(WM_ACTIVATE, OwnerActivated);
  Scene.OwnerObj = w;
  w->Show();
  Scene.Owner = w->Handle;
  Scene.Cell = Scene.Owner;
  CreateControls(Scene.Owner);
}

void MakeWindow() {
  auto* w = new TSDIMainWindow;
  w->Create(Scene.Owner, "ReentryWindow");
  w->OnWindowParams = [](TWindowParams& p) {
    p.X = 20;
    p.Y = 450;
    p.Width = 420;
    p.Height = 300;
    if (Scene.HiddenWindow) p.Style &= ~static_cast<DWORD>(WS_VISIBLE);
  };
  w->OnCreate = WindowCreated;
  w->OnDestroy = WindowDestroyed;
  w->OnCommand = WindowCommanded;
  w->OnContextMenu = WindowContextAsked;
  w->AddHandler(MsgEntry, WindowEntryCalled);
  w->AddHandler(WM_SHOWWINDOW, WindowShownCalled);
  Scene.WindowObj = w;
  w->Show();  // the window may refuse or be gone when this returns: w is not read again
}

void MakeDialog() {
  auto* d = new TModelessDialog;
  d->Create(Scene.Owner, "ReentryDLG");
  d->ClientWidth = 360;  // room for the list views beside the rest: a real click finds its own
  d->ClientHeight = 200;
  d->Left = 520;
  d->Top = 0;
  d->ActiveHandleCell = &Scene.Cell;
  d->OnCreate = DialogCreated;
  d->OnDestroy = DialogDestroyed;
  d->OnCommand = DialogCommanded;
  Scene.DialogObj = d;
  (void)d->Show();  // as for the window: d may be gone when this returns
}

// The table's rows: a hook and how the platform comes to call it. The window and dialog rows
// are listed here; each control row is a way of a kind of control (Kinds) on one host.
// Dialog OnCommand: which command, and how it comes.
// Job rows: WithBar, the job also moves a progress bar on its host (ShowProgressIn).
enum TVia { Direct, IdCancel, EnterKey, WithBar };
struct TRow {
  std::string Name;
  TSite Site;
  const TControlKind* Kind;  // control rows: the subject's kind; nullptr for the others
  const TWay* Way;           // control rows: how its hook is reached
  bool OnDialog;             // control rows: on the dialog, else on the owner
  TVia Via;
};

// A row listed by its hook's site, not by a kind of control.
struct TSiteRow {
  const char* Name;
  TSite Site;
  TVia Via;
};
const TSiteRow WindowRows[] = {
    {"window OnCreate", WindowCreate, Direct},
    {"window OnDestroy", WindowDestroy, Direct},
    {"window OnCommand", WindowCommand, Direct},
    {"window AddHandler entry", WindowEntry, Direct},
    {"window OnContextMenu", WindowContextMenu, Direct},
    {"window AddHandler entry while Show shows it", WindowShown, Direct},
    {"dialog OnCreate", DialogCreate, Direct},
    {"dialog OnDestroy", DialogDestroy, Direct},
    {"dialog OnCommand", DialogCommand, Direct},
    {"dialog OnCommand for IDCANCEL", DialogCommand, IdCancel},
    {"dialog OnCommand from Enter through the cell's dialog keys", DialogCommand, EnterKey},
    {"owner deactivated while the dialog is shown and writes its cell", OwnerActivate, Direct},
    {"menu item hook on the second window", MenuCommand, Direct},
    {"timer hook on the second window", TimerTick, Direct},
};

// A background job's hooks, each on a job of the owner and of the dialog. OnProgress and OnDone
// run in the delivery that ends the job (the work has returned: what follows the hook reads the
// job again); OnResult and the bar's OnProgress while the work still runs (freeing the job then
// waits for it), and the bar moves once more after the hook.
const TSiteRow JobRows[] = {
    {"job OnProgress before OnDone", JobProgress, Direct},
    {"job OnResult", JobResult, Direct},
    {"job OnDone", JobDone, Direct},
    {"job OnProgress after its ShowProgressIn bar moved", JobProgress, WithBar},
};

// The window and dialog rows, then the control rows of every kind.
const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = [] {
    std::vector<TRow> all;
    for (const auto& w : WindowRows)
      all.push_back({w.Name, w.Site, nullptr, nullptr, false, w.Via});
    for (const auto& j : JobRows)
      for (const bool onDialog : {false, true})
        all.push_back({std::string(j.Name) + (onDialog ? InDialog : InOwner), j.Site, nullptr,
                       nullptr, onDialog, j.Via});
    for (const TControlKind& k : Kinds)
      for (const TWay& way : k.Ways) {
        if (!way.Name) continue;
        const std::string name = std::string(k.Name) + " " + way.Name;
        if (way.OnOwner) all.push_back({name + way.OnOwner, ControlHook, &k, &way, false, Direct});
        if (way.OnDialog) all.push_back({name + way.OnDialog, ControlHook, &k, &way, true, Direct});
      }
    return all;
  }();
  return rows;
}

bool CreatesWindowInTrigger(const TRow& row) {
  return row.Site == WindowCreate || row.Site == WindowShown;
}
bool CreatesDialogInTrigger(const TRow& row) {
  return row.Site == DialogCreate || row.Site == OwnerActivate;
}
bool IsWindowRow(const TRow& row) {
  return (row.Site >= WindowCreate && row.Site <= WindowShown) || row.Site == MenuCommand ||
         row.Site == TimerTick;
}

bool IsJobRow(const TRow& row) { return row.Site >= JobProgress && row.Site <= JobDone; }

bool Applies(const TRow& row, TAction action) {
  // A job's rows: what ends the job or its window. The actions on other controls touch nothing
  // of a job (it holds no control but its bar), and its hooks are no window's hooks. The bar's row
  // adds what ends the bar, and its window going with the bar; the rest is OnProgress's row.
  if (IsJobRow(row)) {
    switch (action) {
      case DestroyOwn:  // the bar's own window and object
      case DeleteObject:
        return row.Via == WithBar;
      case DestroyParent:
        return true;
      case DeleteJob:
      case CancelJob:
      case CloseDialog:
        return row.Via != WithBar;
      case DestroyOwner:  // on the owner, that is its own window: DestroyParent
        return row.OnDialog && row.Via != WithBar;
      default:
        return false;
    }
  }
  if (action == DeleteJob || action == CancelJob || action == DestroyOwner) return false;
  if (row.Kind) return action != DestroyOwnControl && action != CreateOnOwn;
  if (action == DeleteObject) return false;
  // The owner's deactivation comes before the dialog has made its controls.
  if (row.Site == OwnerActivate && (action == DestroyOwnControl || action == CreateOnOwn))
    return false;
  return true;
}

void AskColours();

// Builds the scene for row (what its trigger does not create itself).
void BuildScene(const TRow& row) {
  Scene = TScene();
  Scene.HiddenWindow = row.Site == WindowShown;
  Scene.Roles = row.Via != EnterKey;  // that row's Enter is IDOK, which a default button replaces
  MakeOwner();
  if (!CreatesDialogInTrigger(row)) MakeDialog();
  if (IsWindowRow(row) && !CreatesWindowInTrigger(row)) MakeWindow();
  PumpMessages(&Scene.Cell);
  AskColours();
}

// The subject whose hook is armed.
const void* SubjectOf(const TRow& row) {
  if (row.Kind) {
    const TSceneControl* c = FirstControl(row.Kind, row.OnDialog ? Scene.Dialog : Scene.Owner);
    return c ? c->Obj : nullptr;
  }
  if (row.Site == OwnerActivate) return &OwnerKey;
  if (IsJobRow(row)) return &JobKey;
  return IsWindowRow(row) ? static_cast<const void*>(&WindowKey) : &DialogKey;
}

// Runs the window's messages until done() or bound milliseconds have passed.
template <typename TDone>
void PumpUntil(TDone done, DWORD bound) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < bound) {
    (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpMessages(&Scene.Cell);
  }
}

// A job of the row's host, with every hook set: its deliveries run the armed hook. Then the work
// is released; the job must end freed, with OnDone once if it outlived the action (with
// WasCancelled after a cancel) and none if the action freed it.
void RunJob(const TRow& row) {
  const HWND host = row.OnDialog ? Scene.Dialog : Scene.Owner;
  JobResults = JobDones = 0;
  JobDoneCancelled = false;
  JobReleased = row.Via != WithBar && row.Site != JobResult;  // the work returns at once
  TBackgroundJob* job = RunInBackground(host, ReportingWork, nullptr, JobProgressed, JobFinished);
  ASSERT_NE(job, nullptr);
  job->OnResult = JobResulted;
  if (row.Via == WithBar) {
    Scene.BarObj = CreateProgressBar(host, 10, 200, 90, 12);
    Scene.Bar = Scene.BarObj->Handle;
    job->ShowProgressIn(*Scene.BarObj);
  }
  TLiveGuard guard(*job);
  PumpUntil([] { return ActionRan; }, 5000);
  const bool outlived = !guard.Freed();
  const int dones = JobDones;
  JobReleased = 1;
  PumpUntil([&guard] { return guard.Freed(); }, 5000);
  EXPECT_TRUE(guard.Freed()) << "the job is freed in the end";
  EXPECT_EQ(JobDones - dones, outlived ? 1 : 0) << "OnDone once for a job the action left";
  if (outlived && ArmedAction == CancelJob) {
    EXPECT_TRUE(JobDoneCancelled);
  }
  if (outlived && Scene.Bar && BoundObject(Scene.Bar) == Scene.BarObj) {
    EXPECT_EQ(SendMessageA(Scene.Bar, PBM_GETPOS, 0, 0), 100) << "the bar followed to the end";
  }
}

// Makes the platform call the row's hook.
void Trigger(const TRow& row) {
  if (row.Kind) {
    const HWND host = row.OnDialog ? Scene.Dialog : Scene.Owner;
    // A copy: the hook's action may add controls to the scene.
    const TSceneControl c = *FirstControl(row.Kind, host);
    row.Way->Reach(c, host);
    PumpMessages(&Scene.Cell);
    return;
  }
  switch (row.Site) {
    case WindowCreate:
    case WindowShown:
      MakeWindow();
      break;
    case WindowDestroy:
      (void)DestroyWindow(Scene.Window);
      break;
    case WindowCommand:
      (void)SendMessageA(Scene.Window, WM_COMMAND, MAKEWPARAM(CommandId, 0), 0);
      break;
    case WindowEntry:
      (void)SendMessageA(Scene.Window, MsgEntry, 0, 0);
      break;
    case WindowContextMenu:
      (void)SendMessageA(Scene.Window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Scene.Window),
                         MAKELPARAM(-1, -1));
      break;
    case DialogCreate:
      MakeDialog();
      break;
    case DialogDestroy:
      Scene.DialogObj->Close();
      break;
    case DialogCommand:
      if (row.Via == EnterKey) {
        // Enter in the active dialog: the cell names it, and the dialog keys turn the key into
        // IDOK for it.
        (void)SetActiveWindow(Scene.Owner);
        (void)SetActiveWindow(Scene.Dialog);
        EXPECT_EQ(Scene.Cell, Scene.Dialog) << "activation wrote the cell";
        const TSceneControl* item = FirstControl(KindNamed("radio group"), Scene.Dialog);
        (void)SetFocus(item->Wnd);
        (void)PostMessageA(item->Wnd, WM_KEYDOWN, VK_RETURN, 1);
        (void)PostMessageA(item->Wnd, WM_KEYUP, VK_RETURN, 0xC0000001);
      } else {
        (void)SendMessageA(Scene.Dialog, WM_COMMAND, row.Via == IdCancel ? IDCANCEL : CommandId, 0);
      }
      break;
    case OwnerActivate:
      (void)SetActiveWindow(Scene.Owner);
      MakeDialog();
      break;
    case MenuCommand: {
      // The item's command, exactly as the menu posts it: code 0, no control window.
      TMenuBar* bar = CreateMenuBar(Scene.Window);
      const int command = bar->AddItem(bar->AddPopup(nullptr, "&File"), "&Go", MenuChosen);
      EXPECT_TRUE(bar->Attach());
      (void)PostMessageA(Scene.Window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
      break;
    }
    case TimerTick:
      // Woken by the tick itself, not by a fixed sleep.
      EXPECT_NE(CreateTimer(Scene.Window, 10, true, TimerTicked), nullptr);
      PumpUntil([] { return ActionRan; }, 1000);
      break;
    case JobProgress:
    case JobResult:
    case JobDone:
      RunJob(row);
      break;
    case ControlHook:
      break;
  }
  PumpMessages(&Scene.Cell);
}

// A window bound to a live object: its "OBJECT" property names a block that is not freed.
const void* BoundObject(HWND wnd) {
  if (!IsWindow(wnd)) return nullptr;
  const void* obj = GetPropA(wnd, "OBJECT");
  EXPECT_FALSE(obj && IsFreedBlock(obj)) << "a window still bound to a freed object";
  return obj && !IsFreedBlock(obj) ? obj : nullptr;
}

int Erase(HWND wnd) {
  HDC dc = GetDC(wnd);
  const LRESULT r = SendMessageA(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(wnd, dc);
  return static_cast<int>(r);
}

// The brushes the scene's controls answered; each must be deleted with its control.
std::vector<HBRUSH> Brushes;

// Asks the parent of each live control whose kind has a colour message for its colours, as the
// control does when it paints: the answer must be the control's own brush.
void AskColours() {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const TSceneControl& c : Scene.Controls) {
    if (!c.Kind->ColourMsg || BoundObject(c.Wnd) != c.Obj) continue;
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(c.Wnd), c.Kind->ColourMsg,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(c.Wnd)));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH))
        << "the " << c.Kind->Name << " answers";
    for (int i = 0; i <= COLOR_MENUBAR; ++i)
      EXPECT_NE(brush, GetSysColorBrush(i)) << "with a brush of its own";
    Brushes.push_back(brush);
  }
  (void)DeleteDC(dc);
}

// A remaining host's default button, if it answers one, is a live control of its own.
void CheckDefaultAnswer(HWND host) {
  const LRESULT answer = SendMessageA(host, DM_GETDEFID, 0, 0);
  if (HIWORD(answer) != DC_HASDEFID) return;
  const HWND button = GetDlgItem(host, LOWORD(answer));
  EXPECT_TRUE(button && IsWindowEnabled(button)) << "DM_GETDEFID names a live button";
}

// Every window and control of the scene that remains must still work.
int CheckWhatRemains() {
  int alive = 0;
  const struct {
    HWND Wnd;
    const void* Obj;
    const char* Name;
  } windows[] = {{Scene.Owner, Scene.OwnerObj, "owner"},
                 {Scene.Window, Scene.WindowObj, "second window"},
                 {Scene.Dialog, Scene.DialogObj, "dialog"}};
  for (const auto& w : windows) {
    if (!w.Wnd || BoundObject(w.Wnd) != w.Obj) continue;
    ++alive;
    EXPECT_EQ(Erase(w.Wnd), 1) << w.Name << " still erases";
    CheckDefaultAnswer(w.Wnd);
  }
  for (const auto& s : Scene.Seconds) {
    if (!s.second || BoundObject(s.second) != s.first) continue;
    ++alive;
    EXPECT_EQ(Erase(s.second), 1) << "second dialog still erases";
  }
  if (Scene.Window && BoundObject(Scene.Window) == Scene.WindowObj) {
    const int before = CallsOf[&WindowKey];
    (void)SendMessageA(Scene.Window, MsgEntry, 0, 0);
    (void)SendMessageA(Scene.Window, WM_COMMAND, MAKEWPARAM(CommandId, 0), 0);
    EXPECT_EQ(CallsOf[&WindowKey], before + 2) << "the second window's hooks still run";
  }
  if (Scene.Dialog && BoundObject(Scene.Dialog) == Scene.DialogObj) {
    const int before = CallsOf[&DialogKey];
    (void)SendMessageA(Scene.Dialog, WM_COMMAND, CommandId, 0);
    EXPECT_EQ(CallsOf[&DialogKey], before + 1) << "the dialog's OnCommand still runs";
  }
  AskColours();
  for (const TSceneControl& c : Scene.Controls) {
    if (!c.Kind->Windowless && BoundObject(c.Wnd) != c.Obj) continue;
    if (!c.Kind->StillWorks || c.Kind->StillWorks(c)) ++alive;
  }
  PumpMessages(&Scene.Cell);
  return alive;
}

// Destroys every top-level window of the scene that is left (orphaned dialogs included).
void TearDownScene() {
  for (int round = 0; round < 10; ++round) {
    std::vector<HWND> left;
    struct TCollect {
      static BOOL CALLBACK Each(HWND wnd, LPARAM lp) {
        if (GetPropA(wnd, "OBJECT")) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
        return TRUE;
      }
    };
    (void)EnumThreadWindows(GetCurrentThreadId(), TCollect::Each, reinterpret_cast<LPARAM>(&left));
    if (left.empty()) break;
    for (HWND w : left)
      if (IsWindow(w)) (void)DestroyWindow(w);
  }
  PumpMessages(&Scene.Cell);
  Scene = TScene();
}

// One case of the table: a row crossed with an action that applies to it.
struct TCase {
  const TRow* Row;
  TAction Action;
};

std::vector<TCase> AllCases() {
  std::vector<TCase> cases;
  for (const TRow& row : Rows())
    for (int a = 0; a < ActionCount; ++a)
      if (Applies(row, static_cast<TAction>(a))) cases.push_back({&row, static_cast<TAction>(a)});
  return cases;
}

// The case's name for the test's: its row and its action, in letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<TCase>& info) {
  const std::string text = info.param.Row->Name + " " + ActionNames[info.param.Action];
  std::string name;
  bool gap = false;
  for (char ch : text) {
    const bool word =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!word) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += ch;
  }
  return name;
}

// The figures over all cases, printed when the table is done.
int CasesRun = 0, WindowsChecked = 0, BrushesChecked = 0;

class Reentrancy : public testing::TestWithParam<TCase> {
protected:
  // One scene first, so that the platform's own first-use allocations are behind the baseline
  // every case is held to.
  static void SetUpTestSuite() {
    SuiteLeak = new TLeakCheck;
    BuildScene(Rows()[0]);
    MakeWindow();
    TearDownScene();
    Blocks = LiveBlocks();
    Objects = MessageDispatcher->Objects.Count();
    Handles = MessageDispatcher->Handles.Count();
  }
  static void TearDownTestSuite() {
    printf(
        "re-entrancy cases run: %d; windows and controls checked afterwards: %d; control colour "
        "brushes checked: %d\n",
        CasesRun, WindowsChecked, BrushesChecked);
    RecordProperty("cases", CasesRun);
    EXPECT_EQ(SuiteLeak->Leaked(), 0) << "layer blocks left by the whole table";
    delete SuiteLeak;
    SuiteLeak = nullptr;
  }
  // A case that stopped early leaves no scene to the next one.
  void TearDown() override {
    Armed = false;
    TearDownScene();
  }

  static TLeakCheck* SuiteLeak;
  static long Blocks;
  static int Objects, Handles;
};
TLeakCheck* Reentrancy::SuiteLeak = nullptr;
long Reentrancy::Blocks = 0;
int Reentrancy::Objects = 0, Reentrancy::Handles = 0;

TEST_P(Reentrancy, HookSurvivesTheAction) {
  const TRow& row = *GetParam().Row;
  const TAction action = GetParam().Action;
  ++CasesRun;
  CallsOf.clear();
  Brushes.clear();
  BuildScene(row);
  ArmedSite = row.Site;
  ArmedHook = row.Way ? row.Way->Hook : nullptr;
  ArmedSubject = SubjectOf(row);
  ArmedAction = action;
  ActionRan = false;
  Armed = ArmedSubject != nullptr;
  ASSERT_TRUE(Armed) << "the scene has the row's subject";
  Trigger(row);
  EXPECT_TRUE(ActionRan) << "the hook ran and took the action";
  Armed = false;
  WindowsChecked += CheckWhatRemains();
  TearDownScene();
  EXPECT_EQ(LiveBlocks(), Blocks) << "layer blocks back where they were";
  EXPECT_EQ(MessageDispatcher->Objects.Count(), Objects) << "no object left registered";
  EXPECT_EQ(MessageDispatcher->Handles.Count(), Handles) << "no dead window left subclassed";
  BrushesChecked += static_cast<int>(Brushes.size());
  for (HBRUSH b : Brushes)
    EXPECT_EQ(GetObjectType(b), 0u) << "a control's brush outlived its control";
}

INSTANTIATE_TEST_SUITE_P(Table, Reentrancy, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
