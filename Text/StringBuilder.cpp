/*
 * Grows one heap block that holds a UTF-8 text with its terminator, and records the first failure
 * instead of throwing. The appenders pass their bytes to Put, which gets space from Room, copies
 * and terminates; PadFrom also takes space from Room, then fills it or shifts the text into it.
 * Once Why is set, Room gives no space, so a chain of calls can run on and be checked once at its
 * end.
 */
#include "Text/StringBuilder.h"

#include <string.h>

#include "Text/Numbers.h"
#include "UtilClass/Memory.h"

namespace {

// The characters (code points) in bytes of UTF-8: the bytes that do not continue a sequence.
int CharactersIn(const char* text, int bytes) {
  int n = 0;
  // "é" is the bytes C3 A9: C3 counts, A9 has the top bits 10 and does not, so the answer is 1.
  for (int i = 0; i < bytes; ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return n;
}

}  // namespace

TStringBuilder::TStringBuilder(TStringBuilder&& other) noexcept
    : Data(other.Data),
      Size(other.Size),
      Capacity(other.Capacity),
      Limit(other.Limit),
      Why(other.Why) {
  // other must let go of the block, or both destructors would free it. Its Limit stays, so it can
  // be filled again.
  other.Data = nullptr;
  other.Size = other.Capacity = 0;
  other.Why = TBuildError::None;
}

TStringBuilder& TStringBuilder::operator=(TStringBuilder&& other) noexcept {
  // Without this test, assigning a builder to itself would free the block it goes on using.
  if (this != &other) {
    LayerFree(Data);
    Data = other.Data;
    Size = other.Size;
    Capacity = other.Capacity;
    Limit = other.Limit;
    Why = other.Why;
    other.Data = nullptr;
    other.Size = other.Capacity = 0;
    other.Why = TBuildError::None;
  }
  return *this;
}

TStringBuilder::~TStringBuilder() { LayerFree(Data); }

TStringBuilder& TStringBuilder::Fail(TBuildError why) {
  if (Why == TBuildError::None) Why = why;
  return *this;
}

char* TStringBuilder::Room(int more) {
  if (Failed()) return nullptr;
  // Compared by subtraction, since Size + more could overflow an int; Size never passes Limit.
  if (more > Limit - Size) {
    Fail(TBuildError::TooLong);
    return nullptr;
  }
  const int need = Size + more + 1;  // at most MaxLength + 1: no overflow
  if (need <= Capacity) return Data + Size;
  // Doubling keeps many small appends from copying the text each time; 64 bits, because twice a
  // large Capacity passes int. With Limit 100, Size 60, Capacity 64 and more 10, need is 71 and
  // grown goes from 128 down to 101, which still covers need.
  int64_t grown = Capacity < 32 ? 32 : static_cast<int64_t>(Capacity) * 2;
  if (grown < need) grown = need;
  if (grown > static_cast<int64_t>(Limit) + 1) grown = static_cast<int64_t>(Limit) + 1;
  char* block = static_cast<char*>(LayerAlloc(static_cast<size_t>(grown)));
  if (Data) memcpy(block, Data, static_cast<size_t>(Size) + 1);
  LayerFree(Data);
  Data = block;
  Capacity = static_cast<int>(grown);
  return Data + Size;
}

TStringBuilder& TStringBuilder::Append(const char* text) {
  return text ? Put(text, static_cast<int>(strlen(text))) : *this;
}

TStringBuilder& TStringBuilder::Append(const char* text, int bytes) {
  // A zero byte would end the text early for everyone who reads it: a cut text.
  for (int i = 0; text && i < bytes; ++i) {
    if (!text[i]) return Fail(TBuildError::BadValue);
  }
  return Put(text, bytes);
}

TStringBuilder& TStringBuilder::Put(const char* text, int bytes) {
  if (Failed() || !text || bytes <= 0) return *this;
  // text may lie in the block that Room replaces: keep its offset.
  const bool inside = Data && text >= Data && text < Data + Capacity;
  const ptrdiff_t offset = inside ? text - Data : 0;
  char* const at = Room(bytes);
  if (!at) return *this;
  if (inside) text = Data + offset;
  memmove(at, text, static_cast<size_t>(bytes));
  at[bytes] = 0;
  Size += bytes;
  return *this;
}

TStringBuilder& TStringBuilder::AppendCodePoint(uint32_t code) {
  // Surrogates and values past the Unicode range have no UTF-8 form, so the replacement character
  // stands in.
  if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) code = 0xFFFD;
  char bytes[4];
  int n = 0;
  if (code < 0x80) {
    bytes[n++] = static_cast<char>(code);
  } else if (code < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
  } else if (code < 0x10000) {
    bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xF0 | (code >> 18));
    bytes[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  // The last continuation byte is common to all the longer forms: U+20AC gives E2, 82 and here AC.
  if (code >= 0x80) bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
  // Code 0 becomes a zero byte, which Append refuses with BadValue.
  return Append(bytes, n);
}

TStringBuilder& TStringBuilder::AppendInt64(int64_t value) {
  char text[NumberTextSize];
  return Put(text, FormatInt64(value, text));
}

TStringBuilder& TStringBuilder::AppendUInt64(uint64_t value) {
  char text[NumberTextSize];
  return Put(text, FormatUInt64(value, text));
}

TStringBuilder& TStringBuilder::AppendHex(uint64_t value, int width, bool upper) {
  if (Failed()) return *this;
  if (width < 0) return Fail(TBuildError::BadValue);
  char text[NumberTextSize];
  const int mark = Size;
  // Width 0 here, as FormatHex stops at 16 digits; PadFrom adds the zeros and so allows wider
  // fields.
  Put(text, FormatHex(value, 0, upper, text));
  return PadFrom(mark, width, TAlign::Right, '0');
}

TStringBuilder& TStringBuilder::AppendDecimal(int64_t scaled, int places) {
  char text[NumberTextSize];
  const int n = FormatDecimal(scaled, places, text);
  return n < 0 ? Fail(TBuildError::BadValue) : Put(text, n);
}

TStringBuilder& TStringBuilder::AppendPadded(const char* text, int width, TAlign align, char fill) {
  if (Failed()) return *this;
  const int mark = Size;
  Append(text).PadFrom(mark, width, align, fill);
  // With 5 bytes left, "abc" to width 8 fits at first, but its padding does not; Cut takes "abc"
  // back and the failure stays.
  if (Failed()) Cut(mark);  // the text goes with its padding
  return *this;
}

TStringBuilder& TStringBuilder::PadFrom(int start, int width, TAlign align, char fill) {
  if (Failed()) return *this;
  if (start < 0 || start > Size || width < 0 || static_cast<unsigned char>(fill) >= 0x80) {
    return Fail(TBuildError::BadValue);
  }
  // fill is a single ASCII byte, so pad counts characters and bytes alike. Text already wide
  // enough gives 0 or less and is left as it is, never shortened.
  const int pad = width - CharactersIn(Data + start, Size - start);
  char* const end = pad > 0 ? Room(pad) : nullptr;
  if (!end) return *this;
  if (align == TAlign::Left) {
    memset(end, fill, static_cast<size_t>(pad));
  } else {
    // Worked out from end, because Room may have moved the block. For "-42" to width 6 with '0',
    // pad is 3: from steps past the "-", "42" moves 3 bytes on, and the gap becomes zeros:
    // "-00042".
    char* from = end - (Size - start);
    // Zeros go after a sign: -0042.
    if (fill == '0' && from < end && (*from == '-' || *from == '+')) ++from;
    memmove(from + pad, from, static_cast<size_t>(end - from));
    memset(from, fill, static_cast<size_t>(pad));
  }
  end[pad] = 0;
  Size += pad;
  return *this;
}

bool TStringBuilder::ToString(TString& out) const {
  if (Failed()) return false;
  out.Assign(Data, Size);
  return true;
}

// Leaves Why alone, so a caller can drop a partial text and still be failed.
void TStringBuilder::Cut(int bytes) {
  Size = bytes;
  if (Data) Data[Size] = 0;
}

void TStringBuilder::Clear() {
  Cut(0);
  Why = TBuildError::None;
}
