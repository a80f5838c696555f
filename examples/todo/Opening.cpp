#include "Opening.h"

#include "Document.h"
#include "MainWindow.h"
#include "TaskFile.h"

namespace {

// The status bar's line while an open runs: the read is the first half, the fill the second.
void ShowProgress(TToDo& todo, int percent) {
  TStringBuilder text;
  text.Format("Opening {}: {}% (Esc stops)", NameInPath(todo.Opening.Path.c_str()), percent);
  (void)todo.Status->SetPartText(0, text.c_str());
}

// What is left of an open, freed; the status bar says why it ended (null: nothing).
void EndOpening(TToDo& todo, const char* status) {
  TOpening& o = todo.Opening;
  delete o.Job;  // waits for the work, which stops within 1,024 lines
  o.Job = nullptr;
  delete o.Filling;
  o.Filling = nullptr;
  todo.Spare->ClearItems();
  o.Tasks->Clear();
  o.Shown = 0;
  o.Changed = false;
  (void)todo.Status->SetPartText(0, status);
}

// The open ended by an error: nothing changed, and the user is told why.
void OpenFailed(TToDo& todo, const char* why) {
  EndOpening(todo, nullptr);
  ShowFileError(todo, "Could not open", todo.Opening.Path.c_str(), why);
}

// The job's work, on its own thread: the file into the tasks not shown. No window call.
int ReadFile(TJobContext& job) {
  auto* o = static_cast<TOpening*>(job.Input);
  return LoadTasks(o->Path.c_str(), *o->Tasks, o->Error, &job) ? 1 : 0;
}

void ReadProgress(TMsgRecord& msg) {
  if (TToDo* todo = StateOf<TToDo>(msg))
    ShowProgress(*todo, SenderOf<TBackgroundJob>(msg)->Percent() / 2);
}

// One task's line into the new list; true when all are in (or the list is full).
bool FillStep(TSlices& slices) {
  TToDo& todo = *static_cast<TToDo*>(slices.Input);
  TOpening& o = todo.Opening;
  const int count = o.Tasks->Count();
  if (const TTask* task = o.Tasks->At(o.Shown)) {
    TStringBuilder line;
    FormatTask(*task, line);
    if (todo.Spare->AddItem(line.c_str()) != o.Shown) return true;
    ++o.Shown;
  }
  if (o.Shown % 4096 == 0 && count > 0)
    ShowProgress(todo, 50 + static_cast<int>(50LL * o.Shown / count));
  return o.Shown >= count;
}

void Filled(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state) return;
  TToDo& todo = *state;
  TOpening& o = todo.Opening;
  o.Filling = nullptr;  // freed after this hook
  if (o.Shown != o.Tasks->Count()) return OpenFailed(todo, "the list cannot hold its tasks");
  // The shown tasks changed while the file was read: asked about anew.
  if (o.Changed && !MayDiscard(todo)) return EndOpening(todo, "Open cancelled");
  TTaskList* shown = todo.Tasks;
  todo.Tasks = o.Tasks;
  o.Tasks = shown;
  SwapLists(todo);
  todo.Path.Assign(o.Path.c_str());
  todo.Modified = false;
  ShowTitle(todo);
  EndOpening(todo, nullptr);  // the tasks shown before are freed
}

void Read(TMsgRecord& msg) {
  TToDo* state = StateOf<TToDo>(msg);
  if (!state) return;
  TToDo& todo = *state;
  TOpening& o = todo.Opening;
  o.Job = nullptr;  // freed after this hook
  if (msg.WParam == 0) return OpenFailed(todo, o.Error.c_str());
  // Room for every line at once (LB_INITSTORAGE: a count and the bytes of their texts).
  (void)SendMessageA(todo.Spare->Handle, LB_INITSTORAGE, static_cast<WPARAM>(o.Tasks->Count()),
                     static_cast<LPARAM>(o.Tasks->Count()) * 32);
  o.Filling = RunInSlices(todo.Window->Handle, FillStep, &todo, Filled, 20);
  if (!o.Filling) OpenFailed(todo, "the window is gone");
}

}  // namespace

bool IsOpening(const TToDo& todo) { return todo.Opening.Job || todo.Opening.Filling; }

bool CancelOpening(TToDo& todo) {
  if (!IsOpening(todo)) return false;
  EndOpening(todo, "Open cancelled");
  return true;
}

bool Open(TToDo& todo, const char* path) {
  if (IsOpening(todo)) EndOpening(todo, nullptr);
  TOpening& o = todo.Opening;
  if (!o.Tasks) o.Tasks = todo.Tasks == &todo.Lists[0] ? &todo.Lists[1] : &todo.Lists[0];
  o.Path.Assign(path);
  o.Error.Assign(nullptr);
  o.Job = RunInBackground(todo.Window->Handle, ReadFile, &o, ReadProgress, Read);
  if (!o.Job) {
    OpenFailed(todo, "no thread could be made to read it");
    return false;
  }
  ShowProgress(todo, 0);
  return true;
}
