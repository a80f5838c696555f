#include "TaskFile.h"

#include <string.h>

#include "Files/ListFile.h"

const char* const PriorityNames[PriorityCount] = {"Low", "Normal", "High"};

namespace {

const char* const DoneMark = "[x]";
const char* const OpenMark = "[ ]";

int PriorityOf(const char* name) {
  for (int i = 0; i < PriorityCount; ++i)
    if (strcmp(name, PriorityNames[i]) == 0) return i;
  return -1;
}

bool Failed(const TFileStatus& status, char* error, int errorSize) {
  (void)FormatFileStatus(status, error, errorSize);
  return false;
}

}  // namespace

bool SaveTasks(const TTaskList& tasks, const char* path, char* error, int errorSize) {
  TListWriter writer;
  for (int i = 0; i < tasks.Count(); ++i) {
    const TTask& task = *tasks.At(i);
    const char* fields[3] = {task.Done ? DoneMark : OpenMark, PriorityNames[task.Priority],
                             task.Text.c_str()};
    if (!writer.AddLine(fields, 3)) return Failed(writer.Status, error, errorSize);
  }
  return writer.Save(path) || Failed(writer.Status, error, errorSize);
}

bool LoadTasks(const char* path, TTaskList& tasks, char* error, int errorSize) {
  TListReader reader;
  if (!reader.Load(path)) return Failed(reader.Status, error, errorSize);
  TTaskList loaded;
  for (int line = 0; line < reader.LineCount(); ++line) {
    const char* mark = reader.Field(line, 0);
    const bool done = strcmp(mark, DoneMark) == 0;
    const int priority = PriorityOf(reader.Field(line, 1));
    if (reader.FieldCount(line) != 3 || (!done && strcmp(mark, OpenMark) != 0) || priority < 0) {
      (void)wsprintfA(error, "line %d: not a task (a mark [x] or [ ], a priority and a text)",
                      line + 1);
      return false;
    }
    (void)loaded.Add(reader.Field(line, 2), priority, done);
  }
  tasks.Take(loaded);
  return true;
}
