// TIntegerList: the growable list behind every registry and table of the layer.
#pragma once
#include "APIWindow/Object.h"

// An item: wide enough for a message number, a window handle, an object or a procedure address.
typedef INT_PTR TListItem;

// Growable array of items with positional get and put, delete with shifting and linear search.
// The block grows linearly by Delta items and shrinks only through Clear. The list owns its
// block, never what the items refer to. Call Create first; a list used before it starts empty
// and grows by 16.
class TIntegerList : public TObject {
public:
  // Frees the block (not what the items refer to).
  ~TIntegerList() override;

  // Allocates the first block; 0 (or less) for either argument means 16.
  virtual void Create(int initialCapacity, int delta);
  // Swaps the block for a fresh one of InitialCapacity items; the list is then empty.
  void Clear();
  // Appends value at the end.
  void Add(TListItem value);
  // Removes the item at index, moving the rest down; out-of-range indexes are ignored.
  void Delete(int index);
  // The item at index, or 0 when index is out of range.
  TListItem Get(int index) const;
  // Stores value at index, growing as needed; the end moves out to index and the slots skipped
  // read 0. Negative: ignored.
  void Put(int index, TListItem value);
  // The number of items: the highest index in use + 1.
  int Count() const { return LastIndex + 1; }
  // The lowest index holding value, or -1.
  int IndexOf(TListItem value) const;
  // Makes target an exact copy of this list's items; target keeps its own growth settings.
  void CopyTo(TIntegerList& target) const;

  TListItem* Items = nullptr;  // the block; Capacity items, the first Count() in use
  int LastIndex = -1;          // highest index in use; -1 when empty
  int Capacity = 0;
  int Delta = 0;            // items added to the block each time it is full
  int InitialCapacity = 0;  // the block's size after Create and Clear

private:
  void Reallocate(int capacity);
  int Step() const;
};
