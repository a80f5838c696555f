// Format and its directives (Text/StringBuilder.h), in a link unit of their own: a program that
// only appends links none of it.
#include "Text/StringBuilder.h"

namespace {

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
    Put(run, static_cast<int>(p - run));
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
