// The main window. The controls only show the tasks: the list a line each, made from the task
// ("[ ] (Normal) Buy milk", "[x]" once done); new tasks take the priority the combo box shows;
// with a task selected, the check box and the combo box show that task (Commands changes it).
#include "MainWindow.h"

#include "Commands.h"
#include "Document.h"
#include "Opening.h"
#include "TaskFile.h"

namespace {

// The list, with its hooks, at x, y, width by height.
TAPIListBox* MakeList(TToDo& todo, int x, int y, int width, int height) {
  TAPIListBox* list = CreateListBox(todo.Window->Handle, x, y, width, height, ListSelChange);
  list->OnKeyDown = ListKeyDown;
  list->OnContextMenu = ListContextMenu;
  return list;
}

void WindowCreate(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state) return;
  TToDo& todo = *state;
  TSDIMainWindow* window = todo.Window;
  const HWND w = window->Handle;
  MakeMenu(todo);
  MakeListMenu(todo);
  // Made in the order Tab visits them; their hooks find the state on the window (StateOf). The
  // list grows with the window, the text box with its width; the buttons keep to the right edge,
  // the count to the bottom.
  todo.Task = CreateEdit(w, 10, 10, 220, 24, "", nullptr);
  (void)todo.Task->SetLimit(TaskLimit);
  TAPIButton* add = CreateButton(w, 240, 10, 80, 24, "Add", AddClicked);
  add->SetDefault(true);  // Enter in the text box adds
  todo.List = MakeList(todo, 10, 44, 220, 176);
  // The spare list, at the same place and next in the order Tab visits them, hidden: an open
  // fills it, then it is shown instead (SwapLists). Hidden at once, before anything paints it.
  todo.Spare = MakeList(todo, 10, 44, 220, 176);
  (void)ShowWindow(todo.Spare->Handle, SW_HIDE);
  todo.Delete = CreateButton(w, 240, 44, 80, 24, "Delete", DeleteChosen);
  todo.Done = CreateCheckBox(w, 240, 78, 80, 20, "Done", DoneClicked);
  todo.Priority = CreateComboBox(w, 240, 106, 80, 24, PriorityChanged);
  for (const char* p : PriorityNames) (void)todo.Priority->AddItem(p);
  todo.Priority->SetItemIndex(PriorityNormal);
  todo.Count = CreateLabel(w, 10, 228, 220, 20, "");
  // The status bar takes a band below the rest, which keeps its place.
  todo.Status = CreateStatusBar(w);
  const int band = todo.Status->GetHeight();
  ShowSelection(todo);
  ShowCount(todo);
  window->SetClientWidth(330);
  window->SetClientHeight(256 + band);
  const UINT right = AnchorTop | AnchorRight;
  (void)Anchor(todo.Task, AnchorLeft | AnchorTop | AnchorRight);
  (void)Anchor(add, right);
  (void)Anchor(todo.List, AnchorAll);
  (void)Anchor(todo.Spare, AnchorAll);
  (void)Anchor(todo.Delete, right);
  (void)Anchor(todo.Done, right);
  (void)Anchor(todo.Priority, right);
  (void)Anchor(todo.Count, AnchorLeft | AnchorBottom);
  (void)SetMinClientSize(window, 330, 256 + band);
  ShowTitle(todo);
  (void)AcceptFiles(w, FilesDropped);
  (void)todo.Task->Focus();
}

// Esc (IDCANCEL from the dialog keys, from no control) stops an open.
void CommandChosen(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (todo && msg.WParam == IDCANCEL && msg.LParam == 0) (void)CancelOpening(*todo);
}

// The close box, Alt+F4 and File, Exit: unsaved changes are asked about first; a nonzero answer
// keeps the window.
void WindowClose(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (todo && !MayDiscard(*todo)) msg.Result = 1;
}

// The window's place and the list's file are kept for the next run (a failed save keeps the old
// settings); then the platform's call: the layer leaves ending the loop to the program.
void WindowDestroy(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) {
    (void)SaveWindowPlace(todo->Window->Handle, todo->Settings);  // the window still exists here
    (void)todo->Settings.SetText("last file", todo->Path.c_str());
    (void)todo->Settings.Save();
  }
  PostQuitMessage(0);
}

// The end of the session asks about unsaved changes too. Its "no" is the answer 0, given with
// Answer (a Result of 0 would let the platform answer "yes").
void SessionEnding(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  if (todo && !MayDiscard(*todo)) msg.Answer(FALSE);
}

}  // namespace

bool ShowMainWindow(TToDo& todo) {
  todo.Window = new TSDIMainWindow;
  todo.Window->Create(nullptr, AppName);  // the caption, and the name of the window class
  todo.Window->UserData = &todo;
  todo.Window->OnCreate = WindowCreate;
  todo.Window->OnDestroy = WindowDestroy;
  todo.Window->OnCommand = CommandChosen;
  todo.Window->AddHandler(WM_CLOSE, WindowClose);
  todo.Window->AddHandler(WM_QUERYENDSESSION, SessionEnding);
  return todo.Window->Show();
}

void FormatTask(const TTask& task, TStringBuilder& line) {
  line.Format("[{}] ({}) {}", task.Done ? 'x' : ' ', PriorityNames[task.Priority], task.Text);
}

bool ShowTask(TToDo& todo, int index) {
  const TTask* task = todo.Tasks->At(index);
  if (!task) return false;
  TStringBuilder line;
  FormatTask(*task, line);
  const bool replace = index < todo.List->GetItemCount();
  // The list has no call that changes an item's text: the line is replaced.
  if (replace) (void)todo.List->DeleteItem(index);
  const char* text = line.c_str();
  const int at = replace ? todo.List->InsertItem(index, text) : todo.List->AddItem(text);
  return at == index;
}

void ShowCount(TToDo& todo) {
  const int count = todo.Tasks->Count();
  TStringBuilder text;
  text.Format(count == 1 ? "{} item" : "{} items", count);
  (void)todo.Count->SetText(text.c_str());
}

// With no task selected the combo box keeps the priority for the next task and the check box
// and Delete are disabled.
void ShowSelection(TToDo& todo) {
  const TTask* task = todo.Tasks->At(todo.List->GetItemIndex());
  todo.Delete->Enable(task != nullptr);
  todo.Done->Enable(task != nullptr);
  if (todo.Menu) (void)todo.Menu->SetEnabled(todo.DeleteCommand, task != nullptr);
  if (!task) {
    todo.Done->SetChecked(false);
    return;
  }
  todo.Done->SetChecked(task->Done);
  todo.Priority->SetItemIndex(task->Priority);
}

// Drawn once at the end: the list does not redraw while it fills.
void ShowAllTasks(TToDo& todo) {
  const HWND list = todo.List->Handle;
  (void)SetRedraw(list, false);
  todo.List->ClearItems();
  for (int i = 0; i < todo.Tasks->Count(); ++i)
    if (!ShowTask(todo, i)) break;
  (void)SetRedraw(list, true);
  ShowSelection(todo);
  ShowCount(todo);
}

void SwapLists(TToDo& todo) {
  TAPIListBox* old = todo.List;
  TAPIListBox* list = todo.Spare;
  const bool focused = GetFocus() == old->Handle;
  (void)ShowWindow(list->Handle, SW_SHOWNA);
  todo.List = list;
  todo.Spare = old;
  if (focused) (void)list->Focus();
  (void)ShowWindow(old->Handle, SW_HIDE);
  old->ClearItems();
  ShowSelection(todo);
  ShowCount(todo);
}
