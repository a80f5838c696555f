#include "Tasks.h"

#include <string.h>

int TTaskList::Add(const char* text, int priority, bool done) {
  if (Used == Capacity) {
    const int capacity = Capacity ? Capacity * 2 : 16;
    auto** items = static_cast<TTask**>(LayerAlloc(sizeof(TTask*) * static_cast<size_t>(capacity)));
    if (Used) memcpy(items, Items, sizeof(TTask*) * static_cast<size_t>(Used));
    LayerFree(Items);
    Items = items;
    Capacity = capacity;
  }
  TTask* task = new TTask;
  task->Text.Assign(text);
  task->Priority = priority >= 0 && priority < PriorityCount ? priority : PriorityNormal;
  task->Done = done;
  Items[Used] = task;
  return Used++;
}

bool TTaskList::Delete(int index) {
  TTask* task = At(index);
  if (!task) return false;
  delete task;
  memmove(Items + index, Items + index + 1, sizeof(TTask*) * static_cast<size_t>(Used - index - 1));
  --Used;
  return true;
}

void TTaskList::Clear() {
  for (int i = 0; i < Used; ++i) delete Items[i];
  LayerFree(Items);
  Items = nullptr;
  Used = Capacity = 0;
}

void TTaskList::Take(TTaskList& other) {
  Clear();
  Items = other.Items;
  Used = other.Used;
  Capacity = other.Capacity;
  other.Items = nullptr;
  other.Used = other.Capacity = 0;
}
