#include "UtilClass/IntegerList.h"

#include <string.h>

#include "UtilClass/Memory.h"

static TListItem* NewBlock(int capacity) {
  return static_cast<TListItem*>(LayerAlloc(static_cast<size_t>(capacity) * sizeof(TListItem)));
}

TIntegerList::~TIntegerList() { LayerFree(Items); }

void TIntegerList::Create(int initialCapacity, int delta) {
  Delta = delta ? delta : 16;
  InitialCapacity = initialCapacity ? initialCapacity : 16;
  Capacity = InitialCapacity;
  Items = NewBlock(Capacity);
  LastIndex = -1;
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

void TIntegerList::Add(TListItem value) {
  if (LastIndex + 1 > Capacity - 1) Reallocate(Capacity + Delta);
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
    // Grow by whole steps until a free slot remains beyond index.
    int capacity = Capacity + Delta;
    while (index >= capacity - 1) capacity += Delta;
    Reallocate(capacity);
  }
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
