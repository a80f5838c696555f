// TArray: a growable array of a program's own records on the layer's heap, whose growth answers
// failure instead of ending the program or corrupting what it holds.
#pragma once
#include <stddef.h>

#include <new>
#include <type_traits>
#include <utility>

#include "Diagnostics/Misuse.h"

// Moves count elements from `from` to `to` (the sources are destroyed, the targets were raw);
// the ranges may overlap.
typedef void (*TRelocate)(void* to, void* from, int count);

// What every TArray shares, untyped: the block, the count and the growth (Containers/Array.cpp).
// A null relocation means the elements are trivially copyable: they move as bytes.
class TArrayBase {
public:
  TArrayBase() = default;
  TArrayBase(const TArrayBase&) = delete;
  TArrayBase& operator=(const TArrayBase&) = delete;

  // The number of elements.
  int Count() const { return Used; }
  // The elements the block holds room for.
  int Capacity() const { return Room; }
  // True when the array holds no element.
  bool Empty() const { return Used == 0; }

protected:
  // A block for at least needed elements of size bytes (the capacity doubles, from 4): null when
  // the heap has no room or the bytes would not fit a size_t; room receives its capacity.
  void* NewBlock(int needed, size_t size, int& room) const;
  // Moves the elements into block (of room elements), leaving index free, and frees the old one.
  void Adopt(void* block, int room, int index, size_t size, TRelocate relocate);
  // Moves the elements from index on up by one, within the block (which has room for one more).
  void OpenAt(int index, size_t size, TRelocate relocate);
  // Moves the elements after index down by one (the one at index was destroyed).
  void CloseAt(int index, size_t size, TRelocate relocate);
  // Frees the block; the elements must have been destroyed.
  void Release();
  // True when p points into the block.
  bool Holds(const void* p, size_t size) const;

  void* Items = nullptr;  // Room elements, the first Used constructed
  int Used = 0;
  int Room = 0;
};

// A growable array of T on the layer's heap, for a program's own records. Trivially copyable
// types move as bytes; any other T is constructed in place (placement new), moved by its move
// constructor when the array grows or shifts (then the source is destroyed) and destroyed on
// Remove, Clear and with the array. No exceptions: a failed growth answers false and leaves the
// array as it was (and a value passed by rvalue unmoved). Not copyable. Elements move when the
// array changes: a pointer or reference to one is valid until the next Add, Insert or Remove.
// Debug builds stop on an index out of range (a misuse report); release builds answer false
// (Insert, Remove) and do not check operator[].
template <class T>
class TArray : public TArrayBase {
public:
  TArray() = default;
  // Destroys the elements and frees the block.
  ~TArray() { Clear(); }

  // Appends a copy of value (or value moved in); false when the array could not grow.
  bool Add(const T& value) { return Place(Used, value); }
  bool Add(T&& value) { return Place(Used, std::move(value)); }
  // Inserts before index (0..Count(): Count() appends), moving the rest up; false when the array
  // could not grow or index is out of range.
  bool Insert(int index, const T& value) { return Place(index, value); }
  bool Insert(int index, T&& value) { return Place(index, std::move(value)); }
  // Removes the element at index, moving the rest down; false when index is out of range.
  bool Remove(int index) {
    if (!InRange(index, Used, "Remove")) return false;
    Data()[index].~T();
    CloseAt(index, sizeof(T), Relocation());
    return true;
  }
  // Room for count elements without growing again; false when the heap has no room.
  bool Reserve(int count) {
    if (count <= Room) return true;
    int room = 0;
    void* block = NewBlock(count, sizeof(T), room);
    if (!block) return false;
    Adopt(block, room, Used, sizeof(T), Relocation());
    return true;
  }
  // Destroys every element and frees the block.
  void Clear() {
    for (int i = 0; i < Used; ++i) Data()[i].~T();
    Release();
  }

  // The element at index; debug builds stop when index is out of range.
  T& operator[](int index) {
    (void)InRange(index, Used, "operator[]");
    return Data()[index];
  }
  const T& operator[](int index) const {
    (void)InRange(index, Used, "operator[]");
    return Data()[index];
  }
  // The elements, for a loop (for (T& item : array)).
  T* begin() { return Data(); }
  T* end() { return Data() + Used; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + Used; }

private:
  T* Data() const { return static_cast<T*>(Items); }

  // Null (bytes) for trivially copyable T, else the element's move and destruction.
  static TRelocate Relocation() {
    if constexpr (std::is_trivially_copyable<T>::value) {
      return nullptr;
    } else {
      return [](void* to, void* from, int count) {
        T* t = static_cast<T*>(to);
        T* f = static_cast<T*>(from);
        if (t < f) {
          for (int i = 0; i < count; ++i) Move(t + i, f + i);
        } else {
          for (int i = count - 1; i >= 0; --i) Move(t + i, f + i);
        }
      };
    }
  }
  static void Move(T* to, T* from) {
    ::new (static_cast<void*>(to)) T(std::move(*from));
    from->~T();
  }

  // index in [0, limit); else a misuse in debug builds, false in release ones.
  static bool InRange(int index, int limit, const char* call) {
    if (index >= 0 && index < limit) return true;
#ifndef NDEBUG
    ReportMisuse("TArray", call, "index out of range");
#else
    (void)call;
#endif
    return false;
  }

  // Constructs the new element at index from value (V: const T& or T). Growing, the element is
  // made in the new block before the old elements move, so a value that is one of them is still
  // whole; in place, such a value is taken aside before the shift.
  template <class V>
  bool Place(int index, V&& value) {
    if (!InRange(index, Used + 1, "Insert")) return false;
    if (Used < Room) {
      if (Holds(&value, sizeof(T))) {
        T aside(std::forward<V>(value));
        OpenAt(index, sizeof(T), Relocation());
        ::new (static_cast<void*>(Data() + index)) T(std::move(aside));
      } else {
        OpenAt(index, sizeof(T), Relocation());
        ::new (static_cast<void*>(Data() + index)) T(std::forward<V>(value));
      }
    } else {
      int room = 0;
      void* block = NewBlock(Used + 1, sizeof(T), room);
      if (!block) return false;
      ::new (static_cast<void*>(static_cast<T*>(block) + index)) T(std::forward<V>(value));
      Adopt(block, room, index, sizeof(T), Relocation());
    }
    ++Used;
    return true;
  }
};
