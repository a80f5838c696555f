// TByteBuffer: a growable block of bytes for texts and files built or read in one piece.
#pragma once
#include <stddef.h>

// Owns its block (the layer's heap), which doubles when it is full. Not copyable, only movable.
class TByteBuffer {
public:
  TByteBuffer() = default;
  // Take over other's block; other is left empty.
  TByteBuffer(TByteBuffer&& other) noexcept;
  TByteBuffer& operator=(TByteBuffer&& other) noexcept;
  TByteBuffer(const TByteBuffer&) = delete;
  TByteBuffer& operator=(const TByteBuffer&) = delete;
  ~TByteBuffer();

  // Room for at least capacity bytes in all; the bytes held stay.
  void Reserve(size_t capacity);
  // Appends count bytes of data.
  void Append(const void* data, size_t count);
  // Appends one byte.
  void Append(char c) {
    if (Size == Capacity) Reserve(Size + 1);
    Data[Size++] = c;
  }
  // Makes room for count more bytes and answers where they go; Size grows by count.
  char* Extend(size_t count);
  // Forgets the bytes held; the block stays for reuse.
  void Clear() { Size = 0; }

  char* Data = nullptr;  // Size bytes in use of Capacity; null while nothing was reserved
  size_t Size = 0;
  size_t Capacity = 0;
};
