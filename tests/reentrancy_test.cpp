// The re-entrancy table: every hook and handler the layer calls, crossed with every destructive
// thing a user's code may do inside it. Each case builds a scene of real layer windows (an owner
// main window with controls, a modeless dialog with controls, for the window hooks a second
// main window owned by the first), arms one action on one hook, triggers the hook as the
// platform would, and then checks: the hook ran, no window is bound to a freed object, every
// window and control that remains still works (its hooks run again, windows still erase), and
// once the scene is gone the layer's blocks and the registry are back where they were and every
// brush a list box, label or check box answered with is deleted. Each case is a test of its own,
// named after its row and its action. A read of a freed layer block ends the program at once (test
// allocator, exit 99); the test's name, printed as it starts, shows which case it was.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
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
#include "Commands/Menu.h"
#include "Commands/Timer.h"
#include "UtilClass/ControlGroup.h"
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
                                   "create controls on its own window"};

// The hooks of the layer that the table covers; each is armed through the procedure below that
// the scene installs in it.
enum TSite {
  WindowCreate,
  WindowDestroy,
  WindowCommand,
  WindowEntry,
  WindowShown,
  DialogCreate,
  DialogDestroy,
  DialogCommand,
  OwnerActivate,
  ButtonClick,
  ListSelChange,
  ListDblClick,
  ContextMenu,
  RadioClick,
  CheckClick,    // the check box's OnClick
  LabelDestroy,  // a label's OnDestroy
  CheckDestroy,  // a check box's OnDestroy
  EditChange,
  ComboSelChange,
  MenuCommand,  // a menu item's hook (TMenuBar) on the second window
  TimerTick     // a repeating timer's hook (TTimer) on the second window
};

// What the armed action acts on, taken when the hook runs (while its object is alive).
struct TContext {
  HWND Own = nullptr;           // its own window (for a radio group: the clicked item)
  HWND Parent = nullptr;        // the window it sits on (controls) or is owned by (windows)
  HWND OwnHost = nullptr;       // windows and dialogs: their own window, which holds their controls
  TSubClass* Object = nullptr;  // controls: the object
};

// A control of the scene. Obj and the handles are compared only, never read through, once the
// control may be gone.
enum TKind {
  KButton,
  KListBox,
  KRadio,
  KGroupBox,
  KLabel,
  KCheckBox,
  KDefaultButton,  // the host's default button (SetDefault)
  KCancelButton,   // the host's cancel button (SetCancel)
  KEdit,
  KComboBox
};
struct TSceneControl {
  TKind Kind;
  const void* Obj;
  HWND Wnd;                 // the control's window; for a radio group its first item
  std::vector<HWND> Items;  // radio group items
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
} Scene;

// Arming: one site, one subject, one action; Fire runs it at most once.
TSite ArmedSite;
const void* ArmedSubject = nullptr;  // the object whose hook must run it (compared only)
TAction ArmedAction;
bool Armed = false;
bool ActionRan = false;
std::map<const void*, int> CallsOf;  // hook calls per object (window hooks: per key below)
char WindowKey, DialogKey, OwnerKey;

void RunAction(const TContext& ctx);

void Fire(TSite site, const void* subject, const TContext& ctx) {
  ++CallsOf[subject];
  if (!Armed || site != ArmedSite || subject != ArmedSubject) return;
  Armed = false;
  ActionRan = true;
  RunAction(ctx);
}

// Scene building.

void ButtonClicked(TMsgRecord& msg);
void ListSelChanged(TMsgRecord& msg);
void ListDblClicked(TMsgRecord& msg);
void ContextMenuAsked(TMsgRecord& msg);
void RadioClicked(TMsgRecord& msg);
void CreateFormControls(HWND host);
void EditChanged(TMsgRecord& msg);
void ComboSelChanged(TMsgRecord& msg);

// A button, a list box with three items, a radio group of three, the "Other" group box, a text
// box and a drop-down list with three items.
void CreateControls(HWND host) {
  TAPIButton* b = CreateButton(host, 10, 10, 90, 24, "Button", ButtonClicked);
  b->OnContextMenu = ContextMenuAsked;
  TAPIListBox* l = CreateListBox(host, 10, 40, 90, 80, ListSelChanged);
  l->OnDblClick = ListDblClicked;
  for (const char* item : {"one", "two", "three"})
    (void)SendMessageA(l->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  TRadioGroup* g = CreateRadioGroup(host, true, 110, 10, 90, 90, 3, RadioClicked);
  TAPIGroupBox* o = CreateGroupBox(host, 110, 110, 90, 40, "Other");
  Scene.Controls.push_back({KButton, b, b->Handle, {}});
  Scene.Controls.push_back({KListBox, l, l->Handle, {}});
  std::vector<HWND> items;
  for (int i = 0; i < g->ItemCount; ++i)
    items.push_back(reinterpret_cast<HWND>(g->ItemHandles.Get(i)));
  Scene.Controls.push_back({KRadio, g, items.empty() ? nullptr : items[0], items});
  Scene.Controls.push_back({KGroupBox, o, o->Handle, {}});
  TAPIEdit* e = CreateEdit(host, 210, 10, 40, 22, "text", EditChanged);
  TAPIComboBox* cb = CreateComboBox(host, 210, 40, 40, 22, ComboSelChanged);
  for (const char* item : {"one", "two", "three"}) (void)cb->AddItem(item);
  Scene.Controls.push_back({KEdit, e, e->Handle, {}});
  Scene.Controls.push_back({KComboBox, cb, cb->Handle, {}});
  if (!Scene.Other.count(host)) Scene.Other[host] = o->Handle;
  CreateFormControls(host);
}

// The first control of a kind on a host: the subject of a control row.
const TSceneControl* FirstControl(TKind kind, HWND host) {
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

TContext ControlContext(TSelfSubClass* control) {
  TContext ctx;
  ctx.Own = control->Handle;
  ctx.Parent = control->Parent;
  ctx.Object = control;
  return ctx;
}

void ButtonClicked(TMsgRecord& msg) {
  auto* b = reinterpret_cast<TAPIButton*>(msg.Msg);
  Fire(ButtonClick, b, ControlContext(b));
}
void ListSelChanged(TMsgRecord& msg) {
  auto* l = reinterpret_cast<TAPIListBox*>(msg.Msg);
  Fire(ListSelChange, l, ControlContext(l));
}
void ListDblClicked(TMsgRecord& msg) {
  auto* l = reinterpret_cast<TAPIListBox*>(msg.Msg);
  Fire(ListDblClick, l, ControlContext(l));
}
void ContextMenuAsked(TMsgRecord& msg) {
  auto* c = reinterpret_cast<TSelfSubClass*>(msg.Msg);
  Fire(ContextMenu, c, ControlContext(c));
}
void EditChanged(TMsgRecord& msg) {
  auto* e = reinterpret_cast<TAPIEdit*>(msg.Msg);
  Fire(EditChange, e, ControlContext(e));
}
void ComboSelChanged(TMsgRecord& msg) {
  auto* c = reinterpret_cast<TAPIComboBox*>(msg.Msg);
  Fire(ComboSelChange, c, ControlContext(c));
}
void RadioClicked(TMsgRecord& msg) {
  auto* g = reinterpret_cast<TRadioGroup*>(msg.Msg);
  TContext ctx;
  ctx.Own = reinterpret_cast<HWND>(msg.LParam);
  ctx.Parent = g->Parent;
  ctx.Object = g;
  Fire(RadioClick, g, ctx);
}

void CheckClicked(TMsgRecord& msg) {
  auto* c = reinterpret_cast<TAPICheckBox*>(msg.Msg);
  Fire(CheckClick, c, ControlContext(c));
}
void LabelDestroyed(TMsgRecord& msg) {
  auto* l = reinterpret_cast<TAPILabel*>(msg.Msg);
  Fire(LabelDestroy, l, ControlContext(l));
}
void CheckDestroyed(TMsgRecord& msg) {
  auto* c = reinterpret_cast<TAPICheckBox*>(msg.Msg);
  Fire(CheckDestroy, c, ControlContext(c));
}

// A label, a check box, an OK and a Cancel button (the default and the cancel button unless the
// row keeps the host without them) and a plain edit to press Enter in, below and right of the
// other controls.
void CreateFormControls(HWND host) {
  TAPILabel* label = CreateLabel(host, 10, 125, 90, 16, "Label");
  label->OnDestroy = LabelDestroyed;
  TAPICheckBox* check = CreateCheckBox(host, 10, 145, 90, 20, "Check", CheckClicked);
  check->OnDestroy = CheckDestroyed;
  TAPIButton* ok = CreateButton(host, 205, 10, 50, 24, "OK", ButtonClicked);
  TAPIButton* cancel = CreateButton(host, 205, 40, 50, 24, "Cancel", ButtonClicked);
  ok->OnContextMenu = ContextMenuAsked;
  cancel->OnContextMenu = ContextMenuAsked;
  if (Scene.Roles) {
    EXPECT_TRUE(ok->SetDefault(true));
    EXPECT_TRUE(cancel->SetCancel(true));
  }
  const HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                    10, 170, 90, 22, host, nullptr, nullptr, nullptr);
  Scene.Controls.push_back({KLabel, label, label->Handle, {}});
  Scene.Controls.push_back({KCheckBox, check, check->Handle, {}});
  Scene.Controls.push_back({KDefaultButton, ok, ok->Handle, {}});
  Scene.Controls.push_back({KCancelButton, cancel, cancel->Handle, {}});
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
  w->AddHandler(MsgEntry, WindowEntryCalled);
  w->AddHandler(WM_SHOWWINDOW, WindowShownCalled);
  Scene.WindowObj = w;
  w->Show();  // the window may refuse or be gone when this returns: w is not read again
}

void MakeDialog() {
  auto* d = new TModelessDialog;
  d->Create(Scene.Owner, "ReentryDLG");
  d->ClientWidth = 260;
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

// The table's rows: a hook and how the platform comes to call it.
// Dialog OnCommand: which command, and how it comes; the rows below the others: how their hook
// is reached.
enum TVia {
  Direct,
  IdCancel,
  EnterKey,
  RealClick,    // a click through the input queue
  SpaceKey,     // Space on the focused control, through the cell's dialog keys
  EscKey,       // Esc on the host's edit, through the cell's dialog keys (IDCANCEL)
  EnterInEdit,  // Enter on the host's edit, through the cell's dialog keys (DM_GETDEFID)
  ParentGoes    // OnDestroy: the control's parent is destroyed (else its own window)
};
struct TRow {
  const char* Name;
  TSite Site;
  bool Control;   // a control row (host below); else a window or dialog row
  TKind Kind;     // control rows: the subject's kind
  bool OnDialog;  // control rows: on the dialog, else on the owner
  TVia Via;
};

const TRow Rows[] = {
    {"window OnCreate", WindowCreate, false, KButton, false, Direct},
    {"window OnDestroy", WindowDestroy, false, KButton, false, Direct},
    {"window OnCommand", WindowCommand, false, KButton, false, Direct},
    {"window AddHandler entry", WindowEntry, false, KButton, false, Direct},
    {"window AddHandler entry while Show shows it", WindowShown, false, KButton, false, Direct},
    {"dialog OnCreate", DialogCreate, false, KButton, false, Direct},
    {"dialog OnDestroy", DialogDestroy, false, KButton, false, Direct},
    {"dialog OnCommand", DialogCommand, false, KButton, false, Direct},
    {"dialog OnCommand for IDCANCEL", DialogCommand, false, KButton, false, IdCancel},
    {"dialog OnCommand from Enter through the cell's dialog keys", DialogCommand, false, KButton,
     false, EnterKey},
    {"owner deactivated while the dialog is shown and writes its cell", OwnerActivate, false,
     KButton, false, Direct},
    {"button OnClick on the owner", ButtonClick, true, KButton, false, Direct},
    {"button OnClick on the dialog", ButtonClick, true, KButton, true, Direct},
    {"list box OnSelChange on the owner", ListSelChange, true, KListBox, false, Direct},
    {"list box OnSelChange on the dialog", ListSelChange, true, KListBox, true, Direct},
    {"list box OnDblClick on the owner", ListDblClick, true, KListBox, false, Direct},
    {"list box OnDblClick on the dialog", ListDblClick, true, KListBox, true, Direct},
    {"button OnContextMenu on the owner", ContextMenu, true, KButton, false, Direct},
    {"button OnContextMenu on the dialog", ContextMenu, true, KButton, true, Direct},
    {"radio group OnClick on the owner", RadioClick, true, KRadio, false, Direct},
    {"radio group OnClick on the dialog", RadioClick, true, KRadio, true, Direct},
    {"check box OnClick by a real click on the owner", CheckClick, true, KCheckBox, false,
     RealClick},
    {"check box OnClick by a real click on the dialog", CheckClick, true, KCheckBox, true,
     RealClick},
    {"check box OnClick by Space on the owner", CheckClick, true, KCheckBox, false, SpaceKey},
    {"check box OnClick by Space on the dialog", CheckClick, true, KCheckBox, true, SpaceKey},
    {"cancel button OnClick from Esc on the owner", ButtonClick, true, KCancelButton, false,
     EscKey},
    {"default button OnClick from Enter in an edit on the owner", ButtonClick, true, KDefaultButton,
     false, EnterInEdit},
    {"default button OnClick from Enter in an edit on the dialog", ButtonClick, true,
     KDefaultButton, true, EnterInEdit},
    {"label OnDestroy on the owner", LabelDestroy, true, KLabel, false, Direct},
    {"label OnDestroy on the dialog", LabelDestroy, true, KLabel, true, Direct},
    {"label OnDestroy as the dialog goes", LabelDestroy, true, KLabel, true, ParentGoes},
    {"check box OnDestroy on the owner", CheckDestroy, true, KCheckBox, false, Direct},
    {"check box OnDestroy on the dialog", CheckDestroy, true, KCheckBox, true, Direct},
    {"check box OnDestroy as the dialog goes", CheckDestroy, true, KCheckBox, true, ParentGoes},
    {"text box OnChange on the owner", EditChange, true, KEdit, false, Direct},
    {"text box OnChange on the dialog", EditChange, true, KEdit, true, Direct},
    {"drop-down list OnSelChange on the owner", ComboSelChange, true, KComboBox, false, Direct},
    {"drop-down list OnSelChange on the dialog", ComboSelChange, true, KComboBox, true, Direct},
    {"menu item hook on the second window", MenuCommand, false, KButton, false, Direct},
    {"timer hook on the second window", TimerTick, false, KButton, false, Direct},
};

// What the user does that makes a text box or a drop-down list notify: a typed character, the
// next item chosen with the keyboard.
void TypeInto(HWND edit) { (void)SendMessageW(edit, WM_CHAR, L'x', 1); }
void SelectNext(HWND combo) {
  (void)SendMessageW(combo, CB_SETCURSEL, 0, 0);
  (void)SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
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

bool Applies(const TRow& row, TAction action) {
  if (row.Control) return action != DestroyOwnControl && action != CreateOnOwn;
  if (action == DeleteObject) return false;
  // The owner's deactivation comes before the dialog has made its controls.
  if (row.Site == OwnerActivate && (action == DestroyOwnControl || action == CreateOnOwn))
    return false;
  return true;
}

void AskListBoxColours();
void AskStaticColours();

// Builds the scene for row (what its trigger does not create itself).
void BuildScene(const TRow& row) {
  Scene = TScene();
  Scene.HiddenWindow = row.Site == WindowShown;
  Scene.Roles = row.Via != EnterKey;  // that row's Enter is IDOK, which a default button replaces
  MakeOwner();
  if (!CreatesDialogInTrigger(row)) MakeDialog();
  if (IsWindowRow(row) && !CreatesWindowInTrigger(row)) MakeWindow();
  PumpMessages(&Scene.Cell);
  AskListBoxColours();
  AskStaticColours();
}

// The subject whose hook is armed.
const void* SubjectOf(const TRow& row) {
  if (row.Control) {
    const TSceneControl* c = FirstControl(row.Kind, row.OnDialog ? Scene.Dialog : Scene.Owner);
    return c ? c->Obj : nullptr;
  }
  if (row.Site == OwnerActivate) return &OwnerKey;
  return IsWindowRow(row) ? static_cast<const void*>(&WindowKey) : &DialogKey;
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

// Makes the platform call the row's hook.
void Trigger(const TRow& row) {
  const HWND host = row.OnDialog ? Scene.Dialog : Scene.Owner;
  const TSceneControl* c = row.Control ? FirstControl(row.Kind, host) : nullptr;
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
        const TSceneControl* item = FirstControl(KRadio, Scene.Dialog);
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
    case ButtonClick:
      if (row.Via == EscKey || row.Via == EnterInEdit) {
        PressInHost(host, Scene.Edits[host], row.Via == EscKey ? VK_ESCAPE : VK_RETURN);
        break;
      }
      (void)SendMessageA(c->Wnd, BM_CLICK, 0, 0);
      break;
    case ListSelChange:
      (void)SendMessageA(c->Wnd, LB_SETCURSEL, 0, 0);
      (void)SendMessageA(c->Wnd, WM_KEYDOWN, VK_DOWN, 0);
      break;
    case ListDblClick:
      (void)SendMessageA(c->Wnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
      break;
    case ContextMenu:
      (void)SendMessageA(c->Wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c->Wnd),
                         MAKELPARAM(-1, -1));
      break;
    case RadioClick:
      (void)SendMessageA(c->Items[1], BM_CLICK, 0, 0);
      break;
    case CheckClick:
      if (row.Via == RealClick) {
        ClickWindow(c->Wnd);
        if (IsWindow(c->Wnd)) {
          EXPECT_EQ(SendMessageA(c->Wnd, BM_GETCHECK, 0, 0), BST_CHECKED) << "the click checked it";
        }
      } else {
        PressInHost(host, c->Wnd, VK_SPACE);
      }
      break;
    case LabelDestroy:
    case CheckDestroy:
      (void)DestroyWindow(row.Via == ParentGoes ? host : c->Wnd);
      break;
    case EditChange:
      TypeInto(c->Wnd);
      break;
    case ComboSelChange:
      SelectNext(c->Wnd);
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
      EXPECT_NE(CreateTimer(Scene.Window, 10, true, TimerTicked), nullptr);
      for (int i = 0; i < 100 && !ActionRan; ++i) {
        PumpMessages(&Scene.Cell);
        Sleep(10);
      }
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

// The brushes the scene's list boxes answered; each must be deleted with its list box.
std::vector<HBRUSH> Brushes;

// Asks the parent of each live control of the kinds for its colours with msg, as the control
// does when it paints: the answer must be the control's own brush.
void AskColours(UINT msg, std::initializer_list<TKind> kinds) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const TSceneControl& c : Scene.Controls) {
    if (std::find(kinds.begin(), kinds.end(), c.Kind) == kinds.end() || BoundObject(c.Wnd) != c.Obj)
      continue;
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        GetParent(c.Wnd), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c.Wnd)));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH))
        << "the control of kind " << c.Kind << " answers";
    for (int i = 0; i <= COLOR_MENUBAR; ++i)
      EXPECT_NE(brush, GetSysColorBrush(i)) << "with a brush of its own";
    Brushes.push_back(brush);
  }
  (void)DeleteDC(dc);
}
void AskListBoxColours() { AskColours(WM_CTLCOLORLISTBOX, {KListBox}); }
void AskStaticColours() { AskColours(WM_CTLCOLORSTATIC, {KLabel, KCheckBox}); }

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
  AskListBoxColours();
  AskStaticColours();
  for (const TSceneControl& c : Scene.Controls) {
    if (c.Kind == KRadio) {
      if (MessageDispatcher->Objects.IndexOf(reinterpret_cast<TListItem>(c.Obj)) == -1) continue;
      for (HWND item : c.Items) {
        if (!IsWindow(item)) continue;
        ++alive;
        const int before = CallsOf[c.Obj];
        (void)SendMessageA(item, BM_CLICK, 0, 0);
        EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining radio group still clicks";
        EXPECT_EQ(SendMessageA(item, BM_GETCHECK, 0, 0), BST_CHECKED);
        break;
      }
      continue;
    }
    if (BoundObject(c.Wnd) != c.Obj) continue;
    ++alive;
    const int before = CallsOf[c.Obj];
    if (c.Kind == KButton || c.Kind == KDefaultButton || c.Kind == KCancelButton) {
      (void)SendMessageA(c.Wnd, BM_CLICK, 0, 0);
      (void)SendMessageA(c.Wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(c.Wnd), -1);
      EXPECT_EQ(CallsOf[c.Obj], before + 2) << "a remaining button still clicks";
    } else if (c.Kind == KListBox) {
      (void)SendMessageA(c.Wnd, LB_SETCURSEL, 0, 0);
      (void)SendMessageA(c.Wnd, WM_KEYDOWN, VK_DOWN, 0);
      (void)SendMessageA(c.Wnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
      EXPECT_EQ(CallsOf[c.Obj], before + 2) << "a remaining list box still notifies";
    } else if (c.Kind == KCheckBox) {
      const LRESULT mark = SendMessageA(c.Wnd, BM_GETCHECK, 0, 0);
      (void)SendMessageA(c.Wnd, BM_CLICK, 0, 0);
      EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining check box still clicks";
      EXPECT_NE(SendMessageA(c.Wnd, BM_GETCHECK, 0, 0), mark) << "and toggles";
    } else if (c.Kind == KEdit) {
      TypeInto(c.Wnd);
      EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining text box still notifies";
    } else if (c.Kind == KComboBox) {
      SelectNext(c.Wnd);
      EXPECT_EQ(CallsOf[c.Obj], before + 1) << "a remaining drop-down list still notifies";
    }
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
  for (const TRow& row : Rows)
    for (int a = 0; a < ActionCount; ++a)
      if (Applies(row, static_cast<TAction>(a))) cases.push_back({&row, static_cast<TAction>(a)});
  return cases;
}

// The case's name for the test's: its row and its action, in letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<TCase>& info) {
  const std::string text = std::string(info.param.Row->Name) + " " + ActionNames[info.param.Action];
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
    BuildScene(Rows[0]);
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
    EXPECT_EQ(GetObjectType(b), 0u) << "a list box's brush outlived its list box";
}

INSTANTIATE_TEST_SUITE_P(Table, Reentrancy, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
