// UTF-8 and UTF-16 at the layer's boundary: the layer speaks UTF-8 char, Unicode windows hold
// UTF-16. The conversions take the caller's buffers; TScratch gives them a buffer on the stack for
// ordinary lengths and a block of the layer's heap only for long texts, TWideText a converted text.
#pragma once
#include <windows.h>

#include "UtilClass/Memory.h"

// A buffer of count elements: the N on the stack when they are enough, otherwise a block of the
// layer's heap (a text of a megabyte), freed with the object.
template <typename T, size_t N>
class TScratch {
public:
  // cppcheck-suppress uninitMemberVar ; Small is scratch, written before it is read
  explicit TScratch(int count)
      : Data(count <= static_cast<int>(N)
                 ? Small
                 : static_cast<T*>(LayerAlloc(static_cast<size_t>(count) * sizeof(T)))) {}
  ~TScratch() {
    if (Data != Small) LayerFree(Data);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  T* const Data;

private:
  T Small[N];  // NOLINT(cppcoreguidelines-pro-type-member-init): scratch, written before it is read
};

// A UTF-8 text (null: empty) in UTF-16, terminated, cut to at most limit units at a character's
// start when limit >= 0: on the stack for ordinary texts, a block of the layer's heap for long ones
// (a megabyte), freed with the object. The one way the layer hands a UTF-8 text to a W call.
class TWideText : public TScratch<wchar_t, 256> {
public:
  explicit TWideText(const char* text, int limit = -1);

  int Units = 0;  // the units in Data, without the terminator

private:
  TWideText(const char* text, int units, bool);
};

// The UTF-16 units of the UTF-8 text (null: empty), terminated; the text is cut at a
// character's start when it does not fit. Answers the units written, without the terminator.
int Utf8ToWide(const char* text, wchar_t* buffer, int size);
// The UTF-16 units needed for the UTF-8 text (null: 0), without the terminator.
int WideLength(const char* text);
// The UTF-8 bytes of units UTF-16 units, copied into buffer cut to size - 1 bytes at a
// character's start and terminated; answers the bytes written. 0 (nothing written) for size < 1.
int WideToUtf8(const wchar_t* text, int units, char* buffer, int size);
// The UTF-8 bytes of units UTF-16 units, without a terminator.
int Utf8Length(const wchar_t* text, int units);
// The length of text[0, length) cut to at most limit bytes without cutting a UTF-8 sequence.
int Utf8Cut(const char* text, int length, int limit);
