/*
 * Does the block work of a growable array without knowing its element type. To grow, the caller
 * takes a block from NewBlock, may construct its new element there, and hands it to Adopt, which
 * moves the old elements around that slot. With room to spare, OpenAt makes the gap instead. Here
 * only CloseAt and Release change Used, so the caller counts an added element itself.
 */
#include "Containers/Array.h"

#include <stdint.h>
#include <string.h>

#include "UtilClass/Memory.h"

namespace {
// Moves count elements of size bytes: as bytes, or through the element's relocation.
void MoveElements(void* to, void* from, int count, size_t size, TRelocate relocate) {
  if (count <= 0 || to == from) return;
  if (relocate)
    relocate(to, from, count);
  else
    memmove(to, from, static_cast<size_t>(count) * size);
}

char* At(void* block, int index, size_t size) {
  return static_cast<char*>(block) + static_cast<size_t>(index) * size;
}
}  // namespace

void* TArrayBase::NewBlock(int needed, size_t size, int& room) const {
  if (needed < 0) return nullptr;  // the count overflowed
  const int most = static_cast<int>(SIZE_MAX / size < 0x7FFFFFFF ? SIZE_MAX / size : 0x7FFFFFFF);
  if (needed > most) return nullptr;
  // Room goes 4, 8, 16 and so on; above half of most it jumps to most, as doubling could overflow
  // the int.
  int grown = Room < 4 ? 4 : (Room > most / 2 ? most : Room * 2);
  if (grown < needed) grown = needed;
  void* block = LayerTryAlloc(static_cast<size_t>(grown) * size);
  if (block) room = grown;
  return block;
}

void TArrayBase::Adopt(void* block, int room, int index, size_t size, TRelocate relocate) {
  if (Items) {
    MoveElements(block, Items, index, size, relocate);
    // With Used 5 and index 2, elements 2 to 4 land at 3 to 5; with index equal to Used this moves
    // nothing.
    MoveElements(At(block, index + 1, size), At(Items, index, size), Used - index, size, relocate);
  }
  LayerFree(Items);
  Items = block;
  Room = room;
}

void TArrayBase::OpenAt(int index, size_t size, TRelocate relocate) {
  MoveElements(At(Items, index + 1, size), At(Items, index, size), Used - index, size, relocate);
}

void TArrayBase::CloseAt(int index, size_t size, TRelocate relocate) {
  MoveElements(At(Items, index, size), At(Items, index + 1, size), Used - index - 1, size,
               relocate);
  --Used;
}

void TArrayBase::Release() {
  LayerFree(Items);
  Items = nullptr;
  Used = 0;
  Room = 0;
}

bool TArrayBase::Holds(const void* p, size_t size) const {
  const char* c = static_cast<const char*>(p);
  const char* first = static_cast<const char*>(Items);
  return Items && c >= first && c < first + static_cast<size_t>(Room) * size;
}
