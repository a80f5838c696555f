// The to-do list's tasks, kept in memory: the list box only shows them.
#pragma once
#include "APIObjects.h"

enum TPriority { PriorityLow = 0, PriorityNormal = 1, PriorityHigh = 2, PriorityCount = 3 };

struct TTask {
  TString Text;  // UTF-8
  int Priority = PriorityNormal;
  bool Done = false;

  // From the layer's heap: the C++ runtime's operator new would bring its support code along.
  static void* operator new(size_t size) { return LayerAlloc(size); }
  static void operator delete(void* block) { LayerFree(block); }
};

// The tasks in their order. Indexes run from 0 to Count() - 1; a call with an index outside
// answers false (or null) and changes nothing.
class TTaskList {
public:
  TTaskList() = default;
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;
  ~TTaskList() { Clear(); }

  int Count() const { return Used; }
  // The task at index; null outside.
  TTask* At(int index) const { return index >= 0 && index < Used ? Items[index] : nullptr; }
  // Appends a task; answers its index.
  int Add(const char* text, int priority, bool done);
  bool Delete(int index);
  void Clear();
  // Takes other's tasks over; other is left empty.
  void Take(TTaskList& other);

private:
  TTask** Items = nullptr;
  int Used = 0;
  int Capacity = 0;
};
