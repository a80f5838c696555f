/*
 * Keeps a growable run of bytes in one heap block, which a move hands on and the destructor frees.
 * Append goes through Extend, which reserves room, moves Size on and returns the gap to fill.
 * Growth replaces Data, so pointers into the block do not outlive it.
 */
#include "Files/Buffer.h"

#include <string.h>

#include "UtilClass/Memory.h"

TByteBuffer::TByteBuffer(TByteBuffer&& other) noexcept
    : Data(other.Data), Size(other.Size), Capacity(other.Capacity) {
  other.Data = nullptr;
  other.Size = other.Capacity = 0;
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept {
  if (this != &other) {
    LayerFree(Data);
    Data = other.Data;
    Size = other.Size;
    Capacity = other.Capacity;
    other.Data = nullptr;
    other.Size = other.Capacity = 0;
  }
  return *this;
}

TByteBuffer::~TByteBuffer() { LayerFree(Data); }

void TByteBuffer::Reserve(size_t capacity) {
  if (capacity <= Capacity) return;
  // From a capacity of 256, a request for 300 gives 512 and one for 1000 gives exactly 1000.
  size_t grown = Capacity < 256 ? 256 : Capacity * 2;
  if (grown < capacity) grown = capacity;
  char* block = static_cast<char*>(LayerAlloc(grown));
  if (Size) memcpy(block, Data, Size);
  LayerFree(Data);
  Data = block;
  Capacity = grown;
}

void TByteBuffer::Append(const void* data, size_t count) {
  if (!count) return;
  memcpy(Extend(count), data, count);
}

char* TByteBuffer::Extend(size_t count) {
  Reserve(Size + count);
  // Taken after Reserve, which may have replaced Data.
  char* at = Data + Size;
  Size += count;
  return at;
}
