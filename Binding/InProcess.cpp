#include "Binding/InProcess.h"

#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Memory.h"

namespace {
// The layer's two properties, the slots of an entry.
enum TSlot { ObjectSlot, PrevProcSlot, Slots };

// One window's bindings; Wnd 0 marks a free place.
struct TEntry {
  HWND Wnd;
  HANDLE Values[Slots];
  bool Set[Slots];
};

// The bindings of the opted-in thread's windows: an open-addressing hash table (linear probing,
// removal by moving the following entries back, so no place is ever a tombstone), grown by
// doubling when half full. Memory is taken when a window is bound, never for a message.
struct TTable {
  DWORD Thread = 0;     // the thread whose windows it holds; 0 while no thread opted in
  int Count = 0;        // windows held
  size_t Capacity = 0;  // a power of two from the opt-in on (its first block)
  TEntry* Entries = nullptr;

  ~TTable() {
    // The program's end: the layer goes back to the properties, which are still there.
    BoundProps = Platform;
    Thread = 0;
    LayerFree(Entries);
  }

  size_t Home(HWND wnd) const {
    // Fibonacci hashing: handle values differ in their low bits and in a generation above them.
    const auto h = static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(wnd));
    return static_cast<size_t>((h * 0x9E3779B97F4A7C15ULL) >> 32) & (Capacity - 1);
  }
  size_t Next(size_t i) const { return (i + 1) & (Capacity - 1); }

  TEntry* Lookup(HWND wnd) {
    if (!wnd) return nullptr;  // handle 0 would match a free place
    for (size_t i = Home(wnd);; i = Next(i)) {
      if (Entries[i].Wnd == wnd) return &Entries[i];
      if (!Entries[i].Wnd) return nullptr;
    }
  }

  void Grow() {
    TEntry* const old = Entries;
    const size_t oldCapacity = Capacity;
    Capacity = Capacity ? Capacity * 2 : 64;
    Entries = static_cast<TEntry*>(LayerAlloc(Capacity * sizeof(TEntry)));
    for (size_t i = 0; i < Capacity; ++i) Entries[i] = TEntry();
    for (size_t i = 0; i < oldCapacity; ++i) {
      if (!old[i].Wnd) continue;
      size_t j = Home(old[i].Wnd);
      while (Entries[j].Wnd) j = Next(j);
      Entries[j] = old[i];
    }
    LayerFree(old);
  }

  void Put(HWND wnd, TSlot slot, HANDLE value) {
    TEntry* e = Lookup(wnd);
    if (!e) {
      if (static_cast<size_t>(Count + 1) * 2 > Capacity) Grow();
      size_t i = Home(wnd);
      while (Entries[i].Wnd) i = Next(i);
      e = &Entries[i];
      *e = TEntry();
      e->Wnd = wnd;
      ++Count;
    }
    e->Values[slot] = value;
    e->Set[slot] = true;
  }

  void Remove(HWND wnd, TSlot slot) {
    TEntry* e = Lookup(wnd);
    if (!e) return;
    e->Set[slot] = false;
    if (e->Set[ObjectSlot] || e->Set[PrevProcSlot]) return;
    // The window has no binding left: its entry goes. Each entry after the freed place moves
    // back into it unless its home lies (cyclically) after the place, so that every lookup still
    // meets its entry before a free place.
    size_t hole = static_cast<size_t>(e - Entries);
    for (size_t i = Next(hole); Entries[i].Wnd; i = Next(i)) {
      const size_t home = Home(Entries[i].Wnd);
      if (hole <= i ? (hole < home && home <= i) : (hole < home || home <= i)) continue;
      Entries[hole] = Entries[i];
      hole = i;
    }
    Entries[hole] = TEntry();
    --Count;
  }

  // The slot of one of the layer's properties, Slots for any other name. The layer names its
  // properties by these two strings, so the addresses tell.
  static TSlot SlotOf(LPCSTR name) {
    if (name == ObjectProperty) return ObjectSlot;
    return name == PrevProcProperty ? PrevProcSlot : Slots;
  }

  // What the calls were before the opt-in: the platform's.
  TBoundPropCalls Platform = {nullptr, nullptr, nullptr};
} Table;

BOOL WINAPI TableSetProp(HWND wnd, LPCSTR name, HANDLE value) {
  const BOOL done = Table.Platform.Set(wnd, name, value);
  const TSlot slot = TTable::SlotOf(name);
  // Kept only when the property is there: a refused set leaves nothing to find.
  if (done && slot != Slots && GetCurrentThreadId() == Table.Thread) Table.Put(wnd, slot, value);
  return done;
}

HANDLE WINAPI TableGetProp(HWND wnd, LPCSTR name) {
  const TSlot slot = TTable::SlotOf(name);
  if (slot != Slots && GetCurrentThreadId() == Table.Thread) {
    const TEntry* e = Table.Lookup(wnd);
    if (e && e->Set[slot]) return e->Values[slot];
  }
  // A window the table does not know: bound before the opt-in, of another thread, or not the
  // layer's.
  return Table.Platform.Get(wnd, name);
}

HANDLE WINAPI TableRemoveProp(HWND wnd, LPCSTR name) {
  const TSlot slot = TTable::SlotOf(name);
  if (slot != Slots && GetCurrentThreadId() == Table.Thread) Table.Remove(wnd, slot);
  return Table.Platform.Remove(wnd, name);
}
}  // namespace

bool UseInProcessBinding() {
  const DWORD thread = GetCurrentThreadId();
  if (Table.Thread) return Table.Thread == thread;
  Table.Platform = BoundProps;
  Table.Thread = thread;
  // The first block now, before any window: a program's count of the layer's blocks then does
  // not change when its first window comes (growing replaces the block by a larger one).
  Table.Grow();
  BoundProps = {TableSetProp, TableGetProp, TableRemoveProp};
  return true;
}

int InProcessBindingCount() { return Table.Count; }
