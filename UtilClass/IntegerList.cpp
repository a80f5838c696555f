#include "UtilClass/IntegerList.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "UtilClass/Memory.h"

static TListItem* NewBlock(int capacity) {
  return static_cast<TListItem*>(LayerAlloc(static_cast<size_t>(capacity) * sizeof(TListItem)));
}

TIntegerList::~TIntegerList() { LayerFree(Items); }

void TIntegerList::Create(int initialCapacity, int delta) {
  // 0 means 16; so does a negative value, which would make the block shrink or never grow.
  Delta = delta > 0 ? delta : 16;
  InitialCapacity = initialCapacity > 0 ? initialCapacity : 16;
  Clear();  // the first block (a list made twice gives back its old one)
}

void TIntegerList::Clear() {
  LayerFree(Items);
  Capacity = InitialCapacity;
  Items = NewBlock(Capacity);
  LastIndex = -1;
}

// Moves the items in use into a block of the given capacity.
void TIntegerList::Reallocate(int capacity) {
  TListItem* block = NewBlock(capacity);
  if (Count() > 0) memcpy(block, Items, static_cast<size_t>(Count()) * sizeof(TListItem));
  LayerFree(Items);
  Items = block;
  Capacity = capacity;
}

// The growth step; a list used before Create has none yet and grows by 16.
int TIntegerList::Step() const { return Delta > 0 ? Delta : 16; }

void TIntegerList::Add(TListItem value) {
  if (LastIndex + 1 > Capacity - 1) Reallocate(Capacity + Step());
  ++LastIndex;
  Items[LastIndex] = value;
}

void TIntegerList::Delete(int index) {
  if (index < 0 || index > LastIndex) return;
  if (index < LastIndex)
    memmove(Items + index, Items + index + 1,
            static_cast<size_t>(LastIndex - index) * sizeof(TListItem));
  --LastIndex;
}

TListItem TIntegerList::Get(int index) const {
  return (index < 0 || index > LastIndex) ? 0 : Items[index];
}

void TIntegerList::Put(int index, TListItem value) {
  if (index < 0) return;
  if (index > Capacity - 1) {
    // Grow by whole steps until a free slot remains beyond index: the smallest
    // Capacity + k * step (k >= 1) above index + 1. Plain int arithmetic, checked so that it
    // cannot overflow (64-bit division would pull the runtime's helper into every program).
    const int step = Step();
    if (index > INT_MAX - 2) return;
    const int needed = index + 2 - Capacity;  // at least 2: index >= Capacity here
    const int steps = needed / step + (needed % step ? 1 : 0);
    // No block of that many items can be had (nor its size counted): nothing changes.
    if (steps > (INT_MAX - Capacity) / step) return;
    const int capacity = Capacity + steps * step;
    if (static_cast<size_t>(capacity) > SIZE_MAX / sizeof(TListItem)) return;
    Reallocate(capacity);
  }
  // Slots skipped between the old end and index read 0, not what the block held before.
  for (int i = LastIndex + 1; i < index; ++i) Items[i] = 0;
  Items[index] = value;
  if (index > LastIndex) LastIndex = index;
}

int TIntegerList::IndexOf(TListItem value) const {
  for (int i = 0; i <= LastIndex; ++i)
    if (Items[i] == value) return i;
  return -1;
}

void TIntegerList::CopyTo(TIntegerList& target) const {
  target.Clear();
  for (int i = 0; i <= LastIndex; ++i) target.Put(i, Items[i]);
}
