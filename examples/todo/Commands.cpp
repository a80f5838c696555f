// What the controls, the menu and the keys do. A command changes the tasks (Tasks.h) and what the
// window shows of them (MainWindow) together, so the two never disagree, and marks the list
// modified (Document).
#include "Commands.h"

#include "Document.h"
#include "MainWindow.h"

namespace {

void DeleteSelected(TToDo& todo) {
  const int index = todo.List->GetItemIndex();
  if (!todo.Tasks->At(index) || !todo.List->DeleteItem(index)) return;
  (void)todo.Tasks->Delete(index);
  // The task that took its place is selected, or the last one.
  const int count = todo.Tasks->Count();
  todo.List->SetItemIndex(index < count ? index : count - 1);
  // The focus leaves Delete before it may be disabled, for a control that keeps working.
  if (count > 0)
    (void)todo.List->Focus();
  else
    (void)todo.Task->Focus();
  ShowSelection(todo);
  ShowCount(todo);
  SetModified(todo, true);
}

// Gives the selected task a new done mark and priority and shows it; the selection stays on it.
void ChangeSelected(TToDo& todo, bool done, int priority) {
  const int index = todo.List->GetItemIndex();
  TTask* task = todo.Tasks->At(index);
  if (!task || priority < 0 || (task->Done == done && task->Priority == priority)) return;
  task->Done = done;
  task->Priority = priority;
  (void)ShowTask(todo, index);
  todo.List->SetItemIndex(index);
  SetModified(todo, true);
}

// As the close box (Close sends WM_CLOSE): the question about unsaved changes comes first. The
// window and this menu may be gone afterwards: nothing is read.
void ExitChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) (void)todo->Window->Close();
}

}  // namespace

void AddClicked(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state) return;
  TToDo& todo = *state;
  char text[TaskLimit * 3 + 1];
  if (todo.Task->GetText(text, sizeof(text)) == 0) return;  // nothing typed: nothing to add
  const int index = todo.Tasks->Add(text, todo.Priority->GetItemIndex(), false);
  if (!ShowTask(todo, index)) {
    (void)todo.Tasks->Delete(index);  // the list could not take it: the text stays typed
    return;
  }
  (void)todo.Task->SetText("");
  (void)todo.Task->Focus();  // ready for the next task, also after a click on Add
  ShowCount(todo);
  SetModified(todo, true);
}

void DeleteChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) DeleteSelected(*todo);
}

void ListSelChange(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) ShowSelection(*todo);
}

void DoneClicked(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (!todo) return;
  if (const TTask* task = todo->Tasks->At(todo->List->GetItemIndex()))
    ChangeSelected(*todo, todo->Done->GetChecked(), task->Priority);
}

void PriorityChanged(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (!todo) return;
  if (const TTask* task = todo->Tasks->At(todo->List->GetItemIndex()))
    ChangeSelected(*todo, task->Done, todo->Priority->GetItemIndex());
}

void MakeMenu(TToDo& todo) {
  TMenuBar* bar = CreateMenuBar(todo.Window->Handle);
  if (!bar) return;
  todo.Menu = bar;
  const HMENU file = bar->AddPopup(nullptr, "&File");
  (void)bar->AddItem(file, "&New", NewChosen, KeyCtrl | 'N');
  (void)bar->AddItem(file, "&Open...", OpenChosen, KeyCtrl | 'O');
  (void)bar->AddItem(file, "&Save", SaveChosen, KeyCtrl | 'S');
  (void)bar->AddItem(file, "Save &As...", SaveAsChosen);
  (void)bar->AddSeparator(file);
  (void)bar->AddItem(file, "E&xit", ExitChosen);
  const HMENU edit = bar->AddPopup(nullptr, "&Edit");
  // Del is the list's own key (ListKeyDown), not a shortcut: the text box needs it too.
  todo.DeleteCommand = bar->AddItem(edit, "&Delete\tDel", DeleteChosen);
  (void)bar->Attach();
}

// The list's keys and context menu.

namespace {
// The context menu's Done: the selected task's mark turned over, the check box following.
void DoneToggled(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (!todo) return;
  if (const TTask* task = todo->Tasks->At(todo->List->GetItemIndex())) {
    ChangeSelected(*todo, !task->Done, task->Priority);
    ShowSelection(*todo);
  }
}
}  // namespace

void MakeListMenu(TToDo& todo) {
  TPopupMenu* menu = CreateContextMenu(todo.Window->Handle);
  if (!menu) return;
  todo.ListMenu = menu;
  todo.DoneCommand = menu->AddItem(nullptr, "&Done", DoneToggled);
  (void)menu->AddItem(nullptr, "De&lete\tDel", DeleteChosen);
}

void ListContextMenu(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state || !state->ListMenu) return;
  TToDo& todo = *state;
  const POINT at = ContextMenuPoint(msg);
  if (!IsContextMenuKey(msg)) {
    // The mouse: the task under the pointer (LB_ITEMFROMPOINT, client coordinates; the high
    // word set when the point is below the last task).
    POINT client = at;
    (void)ScreenToClient(todo.List->Handle, &client);
    const auto hit = static_cast<UINT_PTR>(
        SendMessageW(todo.List->Handle, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y)));
    if (HighWord(hit)) return;
    todo.List->SetItemIndex(LowWord(hit));
    ShowSelection(todo);
  }
  const TTask* task = todo.Tasks->At(todo.List->GetItemIndex());
  if (!task) return;
  (void)todo.ListMenu->SetChecked(todo.DoneCommand, task->Done);
  // The hooks run inside; nothing is read afterwards.
  (void)todo.ListMenu->ShowAt(nullptr, at.x, at.y);
}

// The list box itself has no use for Del and Ctrl+C; the key is swallowed (Answer), the list
// hears nothing.
void ListKeyDown(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (!todo) return;
  if (msg.WParam == VK_DELETE) {
    msg.Answer(0);
    DeleteSelected(*todo);
  } else if (msg.WParam == static_cast<WPARAM>(KeyCtrl | 'C')) {
    msg.Answer(0);
    if (const TTask* task = todo->Tasks->At(todo->List->GetItemIndex()))
      (void)CopyText(todo->Window->Handle, task->Text.c_str());
  }
}
