// The list's file. The list has one file at most (TToDo::Path) and remembers whether it changed
// since it was last saved or opened (TToDo::Modified); the title shows both. Every way of
// replacing the list or ending the program asks about unsaved changes first (MayDiscard).
#include "Document.h"

#include "MainWindow.h"
#include "Opening.h"
#include "TaskFile.h"

namespace {

const TFileFilter Filters[] = {{"To-do lists (*.todo)", "*.todo"}, {"All files", "*.*"}};

// The file name part of the list's path, "Untitled" without one.
const char* FileName(const TToDo& todo) {
  return todo.Path.Empty() ? "Untitled" : NameInPath(todo.Path.c_str());
}

// What both file dialogs show: over the window, to-do lists first, ".todo" added to a bare name.
void SetDialogOptions(const TToDo& todo, TFileDialogOptions& options) {
  options.Owner = todo.Window->Handle;
  options.Filters = Filters;
  options.FilterCount = 2;
  options.DefaultExtension = "todo";
}

// Saves the tasks as path; on success it is the list's file from now on.
bool SaveAs(TToDo& todo, const char* path) {
  TString error;
  if (!SaveTasks(*todo.Tasks, path, error)) {
    ShowFileError(todo, "Could not save", path, error.c_str());
    return false;
  }
  if (path != todo.Path.c_str()) todo.Path.Assign(path);
  todo.Modified = false;
  ShowTitle(todo);
  return true;
}

bool ChooseAndSave(TToDo& todo) {
  TFileDialogOptions options;
  SetDialogOptions(todo, options);
  options.InitialName = todo.Path.Empty() ? nullptr : todo.Path.c_str();
  TString path;
  return ChooseFileToSave(options, path) && SaveAs(todo, path.c_str());
}

bool Save(TToDo& todo) {
  return todo.Path.Empty() ? ChooseAndSave(todo) : SaveAs(todo, todo.Path.c_str());
}

}  // namespace

const char* NameInPath(const char* path) {
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  return name;
}

void ShowFileError(TToDo& todo, const char* what, const char* path, const char* why) {
  TStringBuilder text;
  text.Format("{} {}:\n{}", what, path, why);
  (void)ShowMessage(todo.Window->Handle, text.c_str(), AppName, MB_OK | MB_ICONERROR);
}

void ShowTitle(TToDo& todo) {
  TStringBuilder title;
  title.Format("{}{} - {}", todo.Modified ? "*" : "", FileName(todo), AppName);
  (void)todo.Window->SetCaption(title.c_str());
}

void SetModified(TToDo& todo, bool modified) {
  if (modified && IsOpening(todo)) todo.Opening.Changed = true;  // asked about at its end
  if (todo.Modified == modified) return;
  todo.Modified = modified;
  ShowTitle(todo);
}

bool MayDiscard(TToDo& todo) {
  if (!todo.Modified) return true;
  TStringBuilder question;
  question.Format("Save the changes to {}?", FileName(todo));
  const int answer =
      ShowMessage(todo.Window->Handle, question.c_str(), AppName, MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDYES) return Save(todo);
  return answer == IDNO;
}

void NewChosen(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state || !MayDiscard(*state)) return;
  TToDo& todo = *state;
  (void)CancelOpening(todo);
  todo.Tasks->Clear();
  todo.Path.Assign(nullptr);
  todo.Modified = false;
  ShowAllTasks(todo);
  ShowTitle(todo);
  (void)todo.Task->Focus();
}

void OpenChosen(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state || !MayDiscard(*state)) return;
  TFileDialogOptions options;
  SetDialogOptions(*state, options);
  TString path;
  if (ChooseFileToOpen(options, path)) (void)Open(*state, path.c_str());
}

void SaveChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) (void)Save(*todo);
}

void SaveAsChosen(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg)) (void)ChooseAndSave(*todo);
}

void FilesDropped(TMsgRecord& msg) {
  TToDo* todo = StateOf<TToDo>(msg);
  TString path;
  if (!todo || !DroppedFile(msg, 0, path) || !MayDiscard(*todo)) return;
  (void)Open(*todo, path.c_str());
}
