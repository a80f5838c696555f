#include "Text/StringBuilder.h"

#include <string.h>

#include "Text/Numbers.h"
#include "UtilClass/Memory.h"

namespace {

// The characters (code points) in bytes of UTF-8: the bytes that do not continue a sequence.
int CharactersIn(const char* text, int bytes) {
  int n = 0;
  for (int i = 0; i < bytes; ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A directive of Format, read from the character after its "{".
struct TDirective {
  TAlign Align = TAlign::Right;
  bool Aligned = false;  // "<" or ">" given
  bool Zeros = false;
  int Width = 0;
  int Places = -1;  // -1: not a decimal
  char Hex = 0;     // 'x', 'X' or 0
};

// Reads a directive up to and past its "}"; null when it is none.
const char* ReadDirective(const char* p, TDirective& d) {
  if (*p == '<' || *p == '>') {
    d.Aligned = true;
    d.Align = *p++ == '<' ? TAlign::Left : TAlign::Right;
  }
  if (*p == '0') {
    d.Zeros = true;
    ++p;
  }
  for (; IsDigit(*p); ++p) {
    d.Width = d.Width * 10 + (*p - '0');
    if (d.Width > 100000) return nullptr;
  }
  if (*p == '.') {
    if (!IsDigit(*++p)) return nullptr;
    for (d.Places = 0; IsDigit(*p); ++p) {
      d.Places = d.Places * 10 + (*p - '0');
      if (d.Places > 18) return nullptr;
    }
  }
  if (*p == 'x' || *p == 'X') d.Hex = *p++;
  if (*p != '}') return nullptr;
  if (d.Zeros && d.Align == TAlign::Left) return nullptr;
  if (d.Hex && d.Places >= 0) return nullptr;
  return p + 1;
}

}  // namespace

TStringBuilder::TStringBuilder(TStringBuilder&& other) noexcept
    : Data(other.Data),
      Size(other.Size),
      Capacity(other.Capacity),
      Limit(other.Limit),
      Why(other.Why) {
  other.Data = nullptr;
  other.Size = other.Capacity = 0;
  other.Why = TBuildError::None;
}

TStringBuilder& TStringBuilder::operator=(TStringBuilder&& other) noexcept {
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
  if (more > Limit - Size) {
    Fail(TBuildError::TooLong);
    return nullptr;
  }
  const int need = Size + more + 1;  // at most MaxLength + 1: no overflow
  if (need <= Capacity) return Data + Size;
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
  return text ? Append(text, static_cast<int>(strlen(text))) : *this;
}

TStringBuilder& TStringBuilder::Append(const char* text, int bytes) {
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
  if (code >= 0x80) bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
  return Append(bytes, n);
}

TStringBuilder& TStringBuilder::AppendInt64(int64_t value) {
  char text[NumberTextSize];
  return Append(text, FormatInt64(value, text));
}

TStringBuilder& TStringBuilder::AppendUInt64(uint64_t value) {
  char text[NumberTextSize];
  return Append(text, FormatUInt64(value, text));
}

TStringBuilder& TStringBuilder::AppendHex(uint64_t value, int width, bool upper) {
  if (Failed()) return *this;
  if (width < 0) return Fail(TBuildError::BadValue);
  char text[NumberTextSize];
  const int mark = Size;
  Append(text, FormatHex(value, 0, upper, text));
  return PadFrom(mark, width, TAlign::Right, '0');
}

TStringBuilder& TStringBuilder::AppendDecimal(int64_t scaled, int places) {
  char text[NumberTextSize];
  const int n = FormatDecimal(scaled, places, text);
  return n < 0 ? Fail(TBuildError::BadValue) : Append(text, n);
}

TStringBuilder& TStringBuilder::AppendPadded(const char* text, int width, TAlign align, char fill) {
  if (Failed()) return *this;
  const int mark = Size;
  Append(text).PadFrom(mark, width, align, fill);
  if (Failed()) Cut(mark);  // the text goes with its padding
  return *this;
}

TStringBuilder& TStringBuilder::PadFrom(int start, int width, TAlign align, char fill) {
  if (Failed()) return *this;
  if (start < 0 || start > Size || width < 0 || static_cast<unsigned char>(fill) >= 0x80) {
    return Fail(TBuildError::BadValue);
  }
  const int pad = width - CharactersIn(Data + start, Size - start);
  char* const end = pad > 0 ? Room(pad) : nullptr;
  if (!end) return *this;
  if (align == TAlign::Left) {
    memset(end, fill, static_cast<size_t>(pad));
  } else {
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

bool TStringBuilder::AppendArg(const TFormatArg& arg, TAlign align, bool aligned, bool zeros,
                               int width, int places, int hex) {
  const int mark = Size;
  const bool number = arg.Kind == TFormatArg::Signed || arg.Kind == TFormatArg::Unsigned;
  if (!number && (zeros || places >= 0 || hex)) return false;
  switch (arg.Kind) {
    case TFormatArg::Signed:
      if (hex) {
        uint64_t bits = static_cast<uint64_t>(arg.Int);
        if (arg.Bits < 64) bits &= (1ull << arg.Bits) - 1;
        AppendHex(bits, 0, hex == 'X');
      } else if (places >= 0) {
        AppendDecimal(arg.Int, places);
      } else {
        AppendInt64(arg.Int);
      }
      break;
    case TFormatArg::Unsigned:
      if (hex) {
        AppendHex(arg.UInt, 0, hex == 'X');
      } else if (places >= 0) {
        // The decimals are those of an int64_t: a larger value is none of them.
        if (arg.UInt > 0x7FFFFFFFFFFFFFFFull) {
          Fail(TBuildError::BadValue);
        } else {
          AppendDecimal(static_cast<int64_t>(arg.UInt), places);
        }
      } else {
        AppendUInt64(arg.UInt);
      }
      break;
    case TFormatArg::Text:
      Append(arg.Str);
      break;
    case TFormatArg::Char:
      AppendChar(static_cast<char>(arg.UInt));
      break;
    case TFormatArg::None:
      return false;
  }
  if (!aligned) align = number ? TAlign::Right : TAlign::Left;
  PadFrom(mark, width, align, zeros ? '0' : ' ');
  return true;
}

TStringBuilder& TStringBuilder::FormatList(const char* pattern, const TFormatArg* args, int count) {
  if (Failed()) return *this;
  const int start = Size;
  const char* p = pattern ? pattern : "";
  int next = 0;
  bool bad = false;
  while (!bad && !Failed() && *p) {
    const char* run = p;
    while (*p && *p != '{' && *p != '}') ++p;
    Append(run, static_cast<int>(p - run));
    if (!*p) break;
    if (p[1] == p[0]) {  // "{{" or "}}"
      AppendChar(*p);
      p += 2;
      continue;
    }
    TDirective d;
    const char* after = *p == '{' ? ReadDirective(p + 1, d) : nullptr;
    bad = !after || next >= count ||
          !AppendArg(args[next++], d.Align, d.Aligned, d.Zeros, d.Width, d.Places, d.Hex);
    p = after;
  }
  if (!bad && next != count) bad = true;
  if (bad) Fail(TBuildError::BadPattern);
  if (Failed()) Cut(start);  // the pattern appends whole or not at all
  return *this;
}

bool TStringBuilder::ToString(TString& out) const {
  if (Failed()) return false;
  out.Assign(Data, Size);
  return true;
}

void TStringBuilder::Cut(int bytes) {
  Size = bytes;
  if (Data) Data[Size] = 0;
}

void TStringBuilder::Clear() {
  Cut(0);
  Why = TBuildError::None;
}
