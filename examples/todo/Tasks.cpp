/*
 * Add and Renew report a list that could not grow through their results; a priority outside 0 to 2
 * is stored as PriorityNormal, not refused.
 */
#include "Tasks.h"

#include <utility>

int TTaskList::Add(const char* text, int priority, bool done) {
  TTask task;
  task.Text.Assign(text);
  task.Priority = priority >= 0 && priority < PriorityCount ? priority : PriorityNormal;
  task.Done = done;
  return Items.Add(std::move(task)) ? Count() - 1 : -1;
}

bool TTaskList::Renew(int count) {
  if (!Items.Reserve(count)) return false;
  // From the end: nothing moves, and the block stays.
  while (Count() > 0) (void)Items.Remove(Count() - 1);
  return true;
}
