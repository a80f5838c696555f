// A small to-do list: type a task and press Enter (or click Add), select a task to mark it done,
// change its priority or delete it; save the list to a file and open it again. Written against
// the installed package only.
//
// The tasks live in memory (Tasks.h); the list box only shows them, a line each, made from the
// task: "[ ] (Normal) Buy milk", "[x]" once done. New tasks take the priority the combo box shows;
// with a task selected, the check box and the combo box show and change that task. The window's
// title names the file, with "*" before it while there are unsaved changes; closing the window,
// opening another file, New, and the end of the session ask first about those changes.
#include <string.h>

#include <initializer_list>

#include "APIObjects.h"
#include "TaskFile.h"

namespace {

const int TaskLimit = 200;  // characters typed into a task (UTF-16 units, as the edit counts)
const int ErrorSize = 512;  // a file error's sentence, terminated
const char* const AppName = "To-do";
const TFileFilter Filters[] = {{"To-do lists (*.todo)", "*.todo"}, {"All files", "*.*"}};

// The program's state; every object below holds it as its user value.
struct TToDo {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIEdit* Task = nullptr;          // the controls and the menu are freed with the window
  TAPIListBox* List = nullptr;
  TAPIButton* Delete = nullptr;
  TAPICheckBox* Done = nullptr;
  TAPIComboBox* Priority = nullptr;
  TAPILabel* Count = nullptr;
  TMenuBar* Menu = nullptr;
  int DeleteCommand = 0;  // the Edit menu's Delete

  TTaskList Tasks;
  TString Path;  // the file (UTF-8); empty until the list is saved or opened
  bool Modified = false;
};

// --- what the window shows --------------------------------------------------------------------

// The texts one after another in a new block, terminated; the caller frees it (LayerFree).
// (wsprintfA stops at 1024 characters, and a path may be longer.)
char* Join(std::initializer_list<const char*> texts) {
  size_t size = 1;
  for (const char* t : texts) size += strlen(t);
  auto* joined = static_cast<char*>(LayerAlloc(size));
  char* end = joined;
  for (const char* t : texts) {
    const size_t n = strlen(t);
    memcpy(end, t, n);
    end += n;
  }
  *end = 0;
  return joined;
}

// The file name part of the path, "Untitled" without one.
const char* FileName(const TToDo& todo) {
  if (todo.Path.Empty()) return "Untitled";
  const char* name = todo.Path.c_str();
  for (const char* c = name; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  return name;
}

// "*name - To-do" while modified, "name - To-do" otherwise.
void ShowTitle(TToDo& todo) {
  char* title = Join({todo.Modified ? "*" : "", FileName(todo), " - ", AppName});
  (void)todo.Window->SetCaption(title);
  LayerFree(title);
}

void SetModified(TToDo& todo, bool modified) {
  if (todo.Modified == modified) return;
  todo.Modified = modified;
  ShowTitle(todo);
}

// The list line of a task, for example "[x] (High) Buy milk"; the caller frees it (LayerFree).
char* MakeLine(const TTask& task) {
  const size_t size = strlen(task.Text.c_str()) + 32;
  auto* line = static_cast<char*>(LayerAlloc(size));
  const int prefix =
      wsprintfA(line, "[%c] (%s) ", task.Done ? 'x' : ' ', PriorityNames[task.Priority]);
  memcpy(line + prefix, task.Text.c_str(), size - 32 + 1);
  return line;
}

// Puts the line of task index into the list: appended when index is the list's count, else in
// place of the line there.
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

// The count label: "1 item", "3 items".
void ShowCount(TToDo& todo) {
  const int count = todo.Tasks.Count();
  char text[32];
  (void)wsprintfA(text, count == 1 ? "%d item" : "%d items", count);
  (void)todo.Count->SetText(text);
}

// The check box, the combo box and Delete follow the selected task; with none selected the combo
// box keeps the priority for the next task and the other two are disabled.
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

// Fills the list with every task, drawing it once at the end (the layer has no call that holds
// a control's drawing: WM_SETREDRAW is the platform's).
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

// --- the tasks --------------------------------------------------------------------------------

// The state, through whichever object raised the running hook (the window, a control or the
// menu bar: all hold the same state); null when no hook runs or its object is gone.
TToDo* StateOf(const TMsgRecord& msg) {
  const TObject* sender = HookSender(msg);
  return sender ? sender->UserDataAs<TToDo>() : nullptr;
}

void AddClicked(TMsgRecord& msg) {
  TToDo* state = StateOf(msg);
  if (!state) return;
  TToDo& todo = *state;
  char text[TaskLimit * 3 + 1];
  if (todo.Task->GetText(text, sizeof(text)) == 0) return;  // nothing typed: nothing to add
  const int index = todo.Tasks.Add(text, todo.Priority->GetItemIndex(), false);
  if (!ShowTask(todo, index)) (void)todo.Tasks.Delete(index);
  (void)todo.Task->SetText("");
  (void)todo.Task->Focus();  // ready for the next task, also after a click on Add
  ShowCount(todo);
  SetModified(todo, true);
}

void DeleteSelected(TToDo& todo) {
  const int index = todo.List->GetItemIndex();
  if (!todo.Tasks.At(index) || !todo.List->DeleteItem(index)) return;
  (void)todo.Tasks.Delete(index);
  // The task that took its place is selected, or the last one.
  const int count = todo.Tasks.Count();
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

// Delete, the button and the Edit menu's item.
void DeleteChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf(msg)) DeleteSelected(*todo);
}

void ListSelChange(TMsgRecord& msg) {
  if (TToDo* todo = StateOf(msg)) ShowSelection(*todo);
}

// Gives the selected task a new done mark and priority and shows it; the selection stays on it.
void ChangeSelected(TToDo& todo, bool done, int priority) {
  const int index = todo.List->GetItemIndex();
  TTask* task = todo.Tasks.At(index);
  if (!task || priority < 0 || (task->Done == done && task->Priority == priority)) return;
  task->Done = done;
  task->Priority = priority;
  (void)ShowTask(todo, index);
  todo.List->SetItemIndex(index);
  SetModified(todo, true);
}

void DoneClicked(TMsgRecord& msg) {
  TToDo* todo = StateOf(msg);
  if (!todo) return;
  if (const TTask* task = todo->Tasks.At(todo->List->GetItemIndex()))
    ChangeSelected(*todo, todo->Done->GetChecked(), task->Priority);
}

void PriorityChanged(TMsgRecord& msg) {
  TToDo* todo = StateOf(msg);
  if (!todo) return;
  if (const TTask* task = todo->Tasks.At(todo->List->GetItemIndex()))
    ChangeSelected(*todo, task->Done, todo->Priority->GetItemIndex());
}

// --- files ------------------------------------------------------------------------------------

void ShowError(TToDo& todo, const char* what, const char* path, const char* why) {
  char* text = Join({what, " ", path, ":\n", why});
  (void)ShowMessage(todo.Window->Handle, text, AppName, MB_OK | MB_ICONERROR);
  LayerFree(text);
}

// Saves the tasks as path; on success it is the list's file from now on.
bool SaveAs(TToDo& todo, const char* path) {
  char error[ErrorSize];
  if (!SaveTasks(todo.Tasks, path, error, sizeof(error))) {
    ShowError(todo, "Could not save", path, error);
    return false;
  }
  if (path != todo.Path.c_str()) todo.Path.Assign(path);
  todo.Modified = false;
  ShowTitle(todo);
  return true;
}

bool ChooseAndSave(TToDo& todo) {
  TFileDialogOptions options;
  options.Owner = todo.Window->Handle;
  options.Filters = Filters;
  options.FilterCount = 2;
  options.DefaultExtension = "todo";
  options.InitialName = todo.Path.Empty() ? nullptr : todo.Path.c_str();
  TString path;
  return ChooseFileToSave(options, path) && SaveAs(todo, path.c_str());
}

bool Save(TToDo& todo) {
  return todo.Path.Empty() ? ChooseAndSave(todo) : SaveAs(todo, todo.Path.c_str());
}

// Before the list is replaced or the program ends: with unsaved changes asks whether to save
// them. False when the user cancels, or chose to save and the save did not happen.
bool MayDiscard(TToDo& todo) {
  if (!todo.Modified) return true;
  char* question = Join({"Save the changes to ", FileName(todo), "?"});
  const int answer =
      ShowMessage(todo.Window->Handle, question, AppName, MB_YESNOCANCEL | MB_ICONWARNING);
  LayerFree(question);
  if (answer == IDYES) return Save(todo);
  return answer == IDNO;
}

// Reads path into the list; an error leaves the list as it was.
bool Open(TToDo& todo, const char* path) {
  char error[ErrorSize];
  if (!LoadTasks(path, todo.Tasks, error, sizeof(error))) {
    ShowError(todo, "Could not open", path, error);
    return false;
  }
  todo.Path.Assign(path);
  todo.Modified = false;
  ShowAllTasks(todo);
  ShowTitle(todo);
  return true;
}

void NewChosen(TMsgRecord& msg) {
  TToDo* state = StateOf(msg);
  if (!state || !MayDiscard(*state)) return;
  TToDo& todo = *state;
  todo.Tasks.Clear();
  todo.Path.Assign(nullptr);
  todo.Modified = false;
  ShowAllTasks(todo);
  ShowTitle(todo);
  (void)todo.Task->Focus();
}

void OpenChosen(TMsgRecord& msg) {
  TToDo* state = StateOf(msg);
  if (!state || !MayDiscard(*state)) return;
  TToDo& todo = *state;
  TFileDialogOptions options;
  options.Owner = todo.Window->Handle;
  options.Filters = Filters;
  options.FilterCount = 2;
  options.DefaultExtension = "todo";
  TString path;
  if (ChooseFileToOpen(options, path)) (void)Open(todo, path.c_str());
}

void SaveChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf(msg)) (void)Save(*todo);
}
void SaveAsChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf(msg)) (void)ChooseAndSave(*todo);
}
// As the close box: the question about unsaved changes comes with WM_CLOSE.
void ExitChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf(msg)) (void)PostMessageW(todo->Window->Handle, WM_CLOSE, 0, 0);
}

// --- the window -------------------------------------------------------------------------------

// A loop filter, context the TToDo: Del in the list deletes the selected task (the list box
// itself has no use for it; the menu's keys, a filter of their own, leave it to the list).
bool DeleteKey(MSG& msg, void* context) {
  TToDo& todo = *static_cast<TToDo*>(context);
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_DELETE || msg.hwnd != todo.List->Handle)
    return false;
  DeleteSelected(todo);
  return true;
}

void MakeMenu(TToDo& todo) {
  TMenuBar* bar = CreateMenuBar(todo.Window->Handle);
  if (!bar) return;
  bar->UserData = &todo;
  todo.Menu = bar;
  const HMENU file = bar->AddPopup(nullptr, "&File");
  (void)bar->AddItem(file, "&New", NewChosen, KeyCtrl | 'N');
  (void)bar->AddItem(file, "&Open...", OpenChosen, KeyCtrl | 'O');
  (void)bar->AddItem(file, "&Save", SaveChosen, KeyCtrl | 'S');
  (void)bar->AddItem(file, "Save &As...", SaveAsChosen);
  (void)bar->AddSeparator(file);
  (void)bar->AddItem(file, "E&xit", ExitChosen);
  const HMENU edit = bar->AddPopup(nullptr, "&Edit");
  // Del is the list's own key (FilterKeys), not a shortcut: the text box needs it too.
  todo.DeleteCommand = bar->AddItem(edit, "&Delete\tDel", DeleteChosen);
  (void)bar->Attach();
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
  // Made in the order Tab visits them, each holding the state. The list grows with the window,
  // the text box with its width; the buttons keep to the right edge, the count to the bottom.
  todo.Task = Holding(todo, CreateEdit(w, 10, 10, 220, 24, "", nullptr));
  (void)todo.Task->SetLimit(TaskLimit);
  TAPIButton* add = Holding(todo, CreateButton(w, 240, 10, 80, 24, "Add", AddClicked));
  add->SetDefault(true);  // Enter in the text box adds
  todo.List = Holding(todo, CreateListBox(w, 10, 44, 220, 176, ListSelChange));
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

// The file named on the command line (quotes taken off), UTF-8; empty without one.
void CommandLineFile(TString& path) {
  const wchar_t* c = GetCommandLineW();
  // The program's own name first, quoted or up to the first blank.
  if (*c == L'"') {
    for (++c; *c && *c != L'"'; ++c) {}
    if (*c) ++c;
  } else {
    while (*c && *c != L' ' && *c != L'\t') ++c;
  }
  while (*c == L' ' || *c == L'\t') ++c;
  int units = lstrlenW(c);
  while (units > 0 && (c[units - 1] == L' ' || c[units - 1] == L'\t')) --units;
  if (units >= 2 && c[0] == L'"' && c[units - 1] == L'"') {
    ++c;
    units -= 2;
  }
  if (units <= 0) return;
  const int size = Utf8Length(c, units) + 1;
  auto* text = static_cast<char*>(LayerAlloc(static_cast<size_t>(size)));
  (void)WideToUtf8(c, units, text, size);
  path.Assign(text);
  LayerFree(text);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseMessageFont();  // before the controls are made
  TToDo todo;
  todo.Window = new TSDIMainWindow;
  todo.Window->Create(nullptr, AppName);  // the caption, and the name of the window class
  todo.Window->UserData = &todo;
  todo.Window->OnCreate = WindowCreate;
  todo.Window->OnDestroy = WindowDestroy;
  todo.Window->AddHandler(WM_CLOSE, WindowClose);
  todo.Window->AddHandler(WM_QUERYENDSESSION, SessionEnding);
  if (!todo.Window->Show()) return 1;
  if (!AddLoopFilter(DeleteKey, &todo)) return 1;
  TString path;
  CommandLineFile(path);
  if (!path.Empty()) (void)Open(todo, path.c_str());
  const int code = RunWindowsLoop();
  (void)RemoveLoopFilter(DeleteKey, &todo);  // todo ends here
  return code;
}
