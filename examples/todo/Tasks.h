// The to-do list's tasks, kept in memory: the list box only shows them.
#pragma once
#include "APIObjects.h"

enum TPriority { PriorityLow = 0, PriorityNormal = 1, PriorityHigh = 2, PriorityCount = 3 };

struct TTask {
  TString Text;  // UTF-8
  int Priority = PriorityNormal;
  bool Done = false;
};

// The tasks in their order, in a TArray. Indexes run from 0 to Count() - 1; a call with an index
// outside answers false (or null) and changes nothing.
class TTaskList {
public:
  int Count() const { return Items.Count(); }
  // The task at index; null outside.
  TTask* At(int index) { return index >= 0 && index < Count() ? &Items[index] : nullptr; }
  const TTask* At(int index) const {
    return index >= 0 && index < Count() ? &Items[index] : nullptr;
  }
  // Appends a task; answers its index, -1 when the list could not grow.
  int Add(const char* text, int priority, bool done);
  bool Delete(int index) { return At(index) && Items.Remove(index); }
  void Clear() { Items.Clear(); }
  // Removes every task but keeps room for count of them, so that count Adds cannot fail; false,
  // the list as it was, when there is no such room.
  bool Renew(int count);

private:
  TArray<TTask> Items;
};
