/*
 * Turns a task list into a file of three-field lines (mark, priority name, text) and back. Saving
 * and loading share the same marks and names, so a saved line reads back as the same task. Either
 * way a failure returns false with its reason in error.
 */
#include "TaskFile.h"

#include <string.h>

#include "Files/ListFile.h"

// Indexed by a task's priority. The names are also what the file stores, so renaming one makes
// files saved before fail to load.
const char* const PriorityNames[PriorityCount] = {"Low", "Normal", "High"};

namespace {

const char* const DoneMark = "[x]";
const char* const OpenMark = "[ ]";

// The match is exact: "High" gives 2, "high" gives -1, which ReadTask rejects.
int PriorityOf(const char* name) {
  for (int i = 0; i < PriorityCount; ++i)
    if (strcmp(name, PriorityNames[i]) == 0) return i;
  return -1;
}

// Returns false in every case, so a caller can fill error and fail in one return.
bool Failed(const TFileStatus& status, TString& error) {
  char text[512];
  (void)FormatFileStatus(status, text, sizeof(text));
  error.Assign(text);
  return false;
}

// The line's task, or false when the line is none.
bool ReadTask(const TListReader& reader, int line, bool& done, int& priority) {
  const char* mark = reader.Field(line, 0);
  done = strcmp(mark, DoneMark) == 0;
  priority = PriorityOf(reader.Field(line, 1));
  return reader.FieldCount(line) == 3 && (done || strcmp(mark, OpenMark) == 0) && priority >= 0;
}

bool Stopped(TString& error) {
  error.Assign("the open was cancelled");
  return false;
}

}  // namespace

bool SaveTasks(const TTaskList& tasks, const char* path, TString& error) {
  TListWriter writer;
  for (int i = 0; i < tasks.Count(); ++i) {
    const TTask& task = *tasks.At(i);
    const char* fields[3] = {task.Done ? DoneMark : OpenMark, PriorityNames[task.Priority],
                             task.Text.c_str()};
    if (!writer.AddLine(fields, 3)) return Failed(writer.Status, error);
  }
  return writer.Save(path) || Failed(writer.Status, error);
}

bool LoadTasks(const char* path, TTaskList& tasks, TString& error, TJobContext* job) {
  TListReader reader;
  if (!reader.Load(path)) return Failed(reader.Status, error);
  const int count = reader.LineCount();
  bool done = false;
  int priority = 0;
  // Every line checked before the list changes; a job hears how far (two passes: check, then
  // take) and may stop it.
  for (int line = 0; line < count; ++line) {
    // Of 3,000 lines, 0, 1,024 and 2,048 report; the second pass goes on from 3,000 of 6,000.
    if (job && line % 1024 == 0) {
      if (job->Cancelled()) return Stopped(error);
      job->Progress(line, 2LL * count);
    }
    if (!ReadTask(reader, line, done, priority)) {
      TStringBuilder text;
      text.Format("line {}: not a task (a mark [x] or [ ], a priority and a text)", line + 1);
      (void)text.ToString(error);
      return false;
    }
  }
  if (!tasks.Renew(count)) {
    error.Assign("not enough memory for its tasks");
    return false;
  }
  // These lines passed the check above, so ReadTask's result is ignored. A stop here leaves tasks
  // partly filled; EndOpening clears them.
  for (int line = 0; line < count; ++line) {
    if (job && line % 1024 == 0) {
      if (job->Cancelled()) return Stopped(error);
      job->Progress(count + line, 2LL * count);
    }
    (void)ReadTask(reader, line, done, priority);
    (void)tasks.Add(reader.Field(line, 2), priority, done);
  }
  if (job) job->Progress(2LL * count, 2LL * count);
  return true;
}
