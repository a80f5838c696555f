// A small to-do list: type a task and press Enter (or click Add), select a task to mark it done,
// change its priority or delete it. Written against the installed package only.
//
// Each list line is made from the task's state and its text: "[ ] (Normal) Buy milk", "[x]" once
// done. The state (priority and the done mark) is kept in the item's data, the text, UTF-8 as the
// text box gives it, in the line after the prefix that state makes; so the list holds the whole
// program state and a line can be remade from it. New tasks take the priority the combo box shows;
// with a task selected, the check box and the combo box show and change that task.
#include "APIObjects.h"

namespace {

const char* const Priorities[] = {"Low", "Normal", "High"};
const int NormalPriority = 1;
const LPARAM DoneFlag = 0x100;            // in an item's data, beside the priority (its low byte)
const int TaskLimit = 200;                // characters of a task (UTF-16 units, as the edit counts)
const int LineSize = TaskLimit * 3 + 32;  // its UTF-8 bytes and the prefix, terminated

// The program's state; every object below holds it as its user value.
struct TToDo {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIEdit* Task = nullptr;          // the controls are freed with the main window
  TAPIListBox* List = nullptr;
  TAPIButton* Delete = nullptr;
  TAPICheckBox* Done = nullptr;
  TAPIComboBox* Priority = nullptr;
  TAPILabel* Count = nullptr;
};

// The prefix that a task's state puts before its text in its line, for example "[x] (High) ".
// (wsprintfA is the platform's formatter: the layer has none.)
int MakePrefix(LPARAM state, char* prefix) {
  const LPARAM priority = state & 0xFF;
  return wsprintfA(prefix, "[%c] (%s) ", (state & DoneFlag) ? 'x' : ' ',
                   Priorities[priority < 3 ? priority : NormalPriority]);
}

// Writes line: the prefix of state, then text (at most TaskLimit characters, so it fits).
void MakeLine(LPARAM state, const char* text, char* line) {
  const int prefix = MakePrefix(state, line);
  (void)lstrcpynA(line + prefix, text, LineSize - prefix);
}

// The count label: "1 item", "3 items".
void ShowCount(TToDo& todo) {
  const int count = todo.List->GetItemCount();
  char text[32];
  (void)wsprintfA(text, count == 1 ? "%d item" : "%d items", count);
  (void)todo.Count->SetText(text);
}

// The check box, the combo box and Delete follow the selected task; with none selected the combo
// box keeps the priority for the next task and the other two are disabled.
void ShowSelection(TToDo& todo) {
  const int index = todo.List->GetItemIndex();
  todo.Delete->Enable(index >= 0);
  todo.Done->Enable(index >= 0);
  if (index < 0) {
    todo.Done->SetChecked(false);
    return;
  }
  const LPARAM state = todo.List->GetItemData(index);
  todo.Done->SetChecked((state & DoneFlag) != 0);
  todo.Priority->SetItemIndex(static_cast<int>(state & 0xFF));
}

// Remakes the selected task's line with a new state; the selection stays on it.
void SetSelectedState(TToDo& todo, LPARAM state) {
  const int index = todo.List->GetItemIndex();
  if (index < 0) return;
  char line[LineSize];
  char prefix[32];
  if (todo.List->GetItemText(index, line, sizeof(line)) < 0) return;
  const char* text = line + MakePrefix(todo.List->GetItemData(index), prefix);
  char remade[LineSize];
  MakeLine(state, text, remade);
  // The list has no call that changes an item's text: the line is replaced.
  (void)todo.List->DeleteItem(index);
  if (todo.List->InsertItem(index, remade) < 0) return;
  (void)todo.List->SetItemData(index, state);
  todo.List->SetItemIndex(index);
}

// The state, through the object of class T that raised the hook; null when there is none.
template <class T>
TToDo* StateOf(const TMsgRecord& msg) {
  T* sender = SenderOf<T>(msg);
  return sender ? sender->template UserDataAs<TToDo>() : nullptr;
}

void AddClicked(TMsgRecord& msg) {
  TToDo* state = StateOf<TAPIButton>(msg);
  if (!state) return;
  TToDo& todo = *state;
  char text[LineSize];
  if (todo.Task->GetText(text, sizeof(text)) == 0) return;  // nothing typed: nothing to add
  int priority = todo.Priority->GetItemIndex();
  if (priority < 0) priority = NormalPriority;
  char line[LineSize];
  MakeLine(priority, text, line);
  const int index = todo.List->AddItem(line);
  if (index >= 0) (void)todo.List->SetItemData(index, priority);
  (void)todo.Task->SetText("");
  (void)todo.Task->Focus();  // ready for the next task, also after a click on Add
  ShowCount(todo);
}

void DeleteClicked(TMsgRecord& msg) {
  TToDo* state = StateOf<TAPIButton>(msg);
  if (!state) return;
  TToDo& todo = *state;
  const int index = todo.List->GetItemIndex();
  if (!todo.List->DeleteItem(index)) return;
  // The task that took its place is selected, or the last one.
  const int count = todo.List->GetItemCount();
  todo.List->SetItemIndex(index < count ? index : count - 1);
  // The focus leaves Delete before it may be disabled, for a control that keeps working.
  if (count > 0)
    (void)todo.List->Focus();
  else
    (void)todo.Task->Focus();
  ShowSelection(todo);
  ShowCount(todo);
}

void ListSelChange(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TAPIListBox>(msg)) ShowSelection(*todo);
}

void DoneClicked(TMsgRecord& msg) {
  TToDo* todo = StateOf<TAPICheckBox>(msg);
  if (!todo) return;
  const int index = todo->List->GetItemIndex();
  if (index < 0) return;
  const LPARAM state = todo->List->GetItemData(index) & ~DoneFlag;
  SetSelectedState(*todo, todo->Done->GetChecked() ? state | DoneFlag : state);
}

void PriorityChanged(TMsgRecord& msg) {
  TToDo* todo = StateOf<TAPIComboBox>(msg);
  if (!todo) return;
  const int index = todo->List->GetItemIndex();
  const int priority = todo->Priority->GetItemIndex();
  if (index < 0 || priority < 0) return;
  SetSelectedState(*todo, (todo->List->GetItemData(index) & DoneFlag) | priority);
}

// object, with the state as its user value (a control is its own object: its hooks find it).
template <class T>
T* Holding(TToDo& todo, T* object) {
  object->UserData = &todo;
  return object;
}

void WindowCreate(TMsgRecord& msg) {
  TSDIMainWindow* window = SenderOf<TSDIMainWindow>(msg);
  if (!window) return;
  TToDo& todo = *window->UserDataAs<TToDo>();
  const HWND w = window->Handle;
  // Made in the order Tab visits them, each holding the state.
  todo.Task = Holding(todo, CreateEdit(w, 10, 10, 220, 24, "", nullptr));
  (void)todo.Task->SetLimit(TaskLimit);
  TAPIButton* add = Holding(todo, CreateButton(w, 240, 10, 80, 24, "Add", AddClicked));
  add->SetDefault(true);  // Enter in the text box adds
  todo.List = Holding(todo, CreateListBox(w, 10, 44, 220, 176, ListSelChange));
  todo.Delete = Holding(todo, CreateButton(w, 240, 44, 80, 24, "Delete", DeleteClicked));
  todo.Done = Holding(todo, CreateCheckBox(w, 240, 78, 80, 20, "Done", DoneClicked));
  todo.Priority = Holding(todo, CreateComboBox(w, 240, 106, 80, 24, PriorityChanged));
  for (const char* p : Priorities) (void)todo.Priority->AddItem(p);
  todo.Priority->SetItemIndex(NormalPriority);
  todo.Count = CreateLabel(w, 10, 228, 220, 20, "");
  ShowSelection(todo);
  ShowCount(todo);
  window->SetClientWidth(330);
  window->SetClientHeight(256);
  (void)todo.Task->Focus();
}

// The platform's call: the layer leaves ending the loop to the program.
void WindowDestroy(TMsgRecord&) { PostQuitMessage(0); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseMessageFont();  // before the controls are made
  TToDo todo;
  todo.Window = new TSDIMainWindow;
  todo.Window->Create(nullptr, "To-do");  // the caption, and the name of the window class
  todo.Window->UserData = &todo;
  todo.Window->OnCreate = WindowCreate;
  todo.Window->OnDestroy = WindowDestroy;
  if (!todo.Window->Show()) return 1;
  return RunWindowsLoop();
}
