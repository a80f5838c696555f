// The main window. The controls only show the tasks: the list a line each, made from the task
// ("[ ] (Normal) Buy milk", "[x]" once done); new tasks take the priority the combo box shows;
// with a task selected, the check box and the combo box show that task (Commands changes it).
#include "MainWindow.h"

#include <string.h>

#include "Commands.h"
#include "Document.h"
#include "TaskFile.h"

namespace {

// The list line of a task, for example "[x] (High) Buy milk"; the caller frees it (LayerFree).
char* MakeLine(const TTask& task) {
  const size_t size = strlen(task.Text.c_str()) + 32;
  auto* line = static_cast<char*>(LayerAlloc(size));
  const int prefix =
      wsprintfA(line, "[%c] (%s) ", task.Done ? 'x' : ' ', PriorityNames[task.Priority]);
  memcpy(line + prefix, task.Text.c_str(), size - 32 + 1);
  return line;
}

// object, with the state as its user value (a control is its own object: its hooks find it).
template <class T>
T* Holding(TToDo& todo, T* object) {
  object->UserData = &todo;
  return object;
}

void WindowCreate(TMsgRecord& msg) {
  TToDo* state = StateOf(msg);
  if (!state) return;
  TToDo& todo = *state;
  TSDIMainWindow* window = todo.Window;
  const HWND w = window->Handle;
  MakeMenu(todo);
  MakeListMenu(todo);
  // Made in the order Tab visits them, each holding the state. The list grows with the window,
  // the text box with its width; the buttons keep to the right edge, the count to the bottom.
  todo.Task = Holding(todo, CreateEdit(w, 10, 10, 220, 24, "", nullptr));
  (void)todo.Task->SetLimit(TaskLimit);
  TAPIButton* add = Holding(todo, CreateButton(w, 240, 10, 80, 24, "Add", AddClicked));
  add->SetDefault(true);  // Enter in the text box adds
  todo.List = Holding(todo, CreateListBox(w, 10, 44, 220, 176, ListSelChange));
  todo.List->OnKeyDown = ListKeyDown;
  todo.List->OnContextMenu = ListContextMenu;
  todo.Delete = Holding(todo, CreateButton(w, 240, 44, 80, 24, "Delete", DeleteChosen));
  todo.Done = Holding(todo, CreateCheckBox(w, 240, 78, 80, 20, "Done", DoneClicked));
  todo.Priority = Holding(todo, CreateComboBox(w, 240, 106, 80, 24, PriorityChanged));
  for (const char* p : PriorityNames) (void)todo.Priority->AddItem(p);
  todo.Priority->SetItemIndex(PriorityNormal);
  todo.Count = CreateLabel(w, 10, 228, 220, 20, "");
  ShowSelection(todo);
  ShowCount(todo);
  window->SetClientWidth(330);
  window->SetClientHeight(256);
  const UINT right = AnchorTop | AnchorRight;
  (void)Anchor(todo.Task, AnchorLeft | AnchorTop | AnchorRight);
  (void)Anchor(add, right);
  (void)Anchor(todo.List, AnchorAll);
  (void)Anchor(todo.Delete, right);
  (void)Anchor(todo.Done, right);
  (void)Anchor(todo.Priority, right);
  (void)Anchor(todo.Count, AnchorLeft | AnchorBottom);
  (void)SetMinClientSize(window, 330, 256);
  ShowTitle(todo);
  (void)todo.Task->Focus();
}

// The close box, Alt+F4 and File, Exit: unsaved changes are asked about first; a nonzero answer
// keeps the window.
void WindowClose(TMsgRecord& msg) {
  TToDo* todo = StateOf(msg);
  if (todo && !MayDiscard(*todo)) msg.Result = 1;
}

// The platform's call: the layer leaves ending the loop to the program.
void WindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

// The end of the session asks about unsaved changes too. Its "no" is the answer 0, given with
// Answer (a Result of 0 would let the platform answer "yes").
void SessionEnding(TMsgRecord& msg) {
  TToDo* todo = StateOf(msg);
  if (todo && !MayDiscard(*todo)) msg.Answer(FALSE);
}

}  // namespace

bool ShowMainWindow(TToDo& todo) {
  todo.Window = new TSDIMainWindow;
  todo.Window->Create(nullptr, AppName);  // the caption, and the name of the window class
  todo.Window->UserData = &todo;
  todo.Window->OnCreate = WindowCreate;
  todo.Window->OnDestroy = WindowDestroy;
  todo.Window->AddHandler(WM_CLOSE, WindowClose);
  todo.Window->AddHandler(WM_QUERYENDSESSION, SessionEnding);
  return todo.Window->Show();
}

bool ShowTask(TToDo& todo, int index) {
  const TTask* task = todo.Tasks.At(index);
  if (!task) return false;
  char* line = MakeLine(*task);
  const bool replace = index < todo.List->GetItemCount();
  // The list has no call that changes an item's text: the line is replaced.
  if (replace) (void)todo.List->DeleteItem(index);
  const int at = replace ? todo.List->InsertItem(index, line) : todo.List->AddItem(line);
  LayerFree(line);
  return at == index;
}

void ShowCount(TToDo& todo) {
  const int count = todo.Tasks.Count();
  char text[32];
  (void)wsprintfA(text, count == 1 ? "%d item" : "%d items", count);
  (void)todo.Count->SetText(text);
}

// With no task selected the combo box keeps the priority for the next task and the check box
// and Delete are disabled.
void ShowSelection(TToDo& todo) {
  const TTask* task = todo.Tasks.At(todo.List->GetItemIndex());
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

// Drawn once at the end: the list does not redraw while it fills (the layer has no call for
// that; WM_SETREDRAW is the platform's).
void ShowAllTasks(TToDo& todo) {
  const HWND list = todo.List->Handle;
  (void)SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  todo.List->ClearItems();
  for (int i = 0; i < todo.Tasks.Count(); ++i)
    if (!ShowTask(todo, i)) break;
  (void)SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  (void)InvalidateRect(list, nullptr, TRUE);
  ShowSelection(todo);
  ShowCount(todo);
}
