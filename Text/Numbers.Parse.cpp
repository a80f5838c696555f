// The parsers of Text/Numbers.h, in a link unit of their own: a program that only writes numbers
// links none of it.
#include "Text/Numbers.h"

namespace {

const uint64_t Int64Max = 0x7FFFFFFFFFFFFFFFull;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The value of c as a digit of radix (10 or 16), -1 for none.
int DigitOf(char c, unsigned radix) {
  if (c >= '0' && c <= '9') return c - '0';
  if (radix == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (radix == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Empty, Space or None: what every parser checks first.
TParseError CheckEnds(const char* text) {
  if (!text || !*text) return TParseError::Empty;
  const char* last = text;
  while (last[1]) ++last;
  return IsSpace(*text) || IsSpace(*last) ? TParseError::Space : TParseError::None;
}

// m = m * radix + digit, unless that passes limit: then false and m unchanged.
bool Push(uint64_t& m, unsigned digit, unsigned radix, uint64_t limit) {
  if (digit > limit || m > (limit - digit) / radix) return false;
  m = m * radix + digit;
  return true;
}

// The signed value of a magnitude within the range of int64_t.
int64_t Signed(bool negative, uint64_t m) {
  if (!negative || m == 0) return static_cast<int64_t>(m);
  return -static_cast<int64_t>(m - 1) - 1;  // also -2^63, whose magnitude no int64_t holds
}

// A sign and a magnitude of at most positive (negative after "-").
TParseError ReadInteger(const char* text, TNumberBase base, uint64_t positive, uint64_t negative,
                        bool& minus, uint64_t& magnitude) {
  const TParseError ends = CheckEnds(text);
  if (ends != TParseError::None) return ends;
  const char* p = text;
  minus = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  unsigned radix = base == TNumberBase::Hex ? 16 : 10;
  if (base != TNumberBase::Decimal && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    radix = 16;
    p += 2;
  }
  const uint64_t limit = minus ? negative : positive;
  const char* digits = p;
  uint64_t m = 0;
  bool within = true;
  for (int d = DigitOf(*p, radix); d >= 0; d = DigitOf(*++p, radix)) {
    within = within && Push(m, static_cast<unsigned>(d), radix, limit);
  }
  if (p == digits) return TParseError::NoDigits;
  if (*p) return TParseError::Trailing;
  if (!within) return TParseError::OutOfRange;
  magnitude = m;
  return TParseError::None;
}

// An integer of type T whose magnitude is at most positive, or negative after "-".
template <typename T>
TParseError ParseAs(const char* text, T& value, TNumberBase base, uint64_t positive,
                    uint64_t negative) {
  bool minus = false;
  uint64_t m = 0;
  const TParseError e = ReadInteger(text, base, positive, negative, minus, m);
  if (e == TParseError::None) value = minus ? static_cast<T>(Signed(true, m)) : static_cast<T>(m);
  return e;
}

}  // namespace

const char* ParseErrorText(TParseError error) {
  switch (error) {
    case TParseError::None:
      return "";
    case TParseError::Empty:
      return "there is no text";
    case TParseError::Space:
      return "the text starts or ends with a space";
    case TParseError::NoDigits:
      return "a digit is missing";
    case TParseError::Trailing:
      return "something follows the number";
    case TParseError::OutOfRange:
      return "the number is too large or too small";
    case TParseError::TooManyPlaces:
      return "the number has too many decimal places";
    case TParseError::BadForm:
      return "the text is not of the form YYYY-MM-DD (THH:MM:SS)";
    case TParseError::NoSuchDate:
      return "there is no such date or time";
  }
  return "";
}

TParseError ParseInt64(const char* text, int64_t& value, TNumberBase base) {
  return ParseAs(text, value, base, Int64Max, Int64Max + 1);
}

TParseError ParseInt32(const char* text, int32_t& value, TNumberBase base) {
  return ParseAs(text, value, base, 0x7FFFFFFF, 0x80000000u);
}

TParseError ParseUInt64(const char* text, uint64_t& value, TNumberBase base) {
  return ParseAs(text, value, base, ~0ull, 0);
}

TParseError ParseUInt32(const char* text, uint32_t& value, TNumberBase base) {
  return ParseAs(text, value, base, 0xFFFFFFFFu, 0);
}

TParseError ParseDecimal(const char* text, int places, int64_t& scaled) {
  const TParseError ends = CheckEnds(text);
  if (ends != TParseError::None) return ends;
  if (places < 0 || places > 18) return TParseError::OutOfRange;
  const char* p = text;
  const bool minus = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const uint64_t limit = minus ? Int64Max + 1 : Int64Max;
  uint64_t m = 0;
  bool within = true;
  const char* digits = p;
  for (int d = DigitOf(*p, 10); d >= 0; d = DigitOf(*++p, 10)) {
    within = within && Push(m, static_cast<unsigned>(d), 10, limit);
  }
  if (p == digits) return TParseError::NoDigits;
  int placed = 0;
  bool extra = false;  // a digit other than 0 past the places
  if (*p == '.') {
    digits = ++p;
    for (int d = DigitOf(*p, 10); d >= 0; d = DigitOf(*++p, 10)) {
      if (placed < places) {
        within = within && Push(m, static_cast<unsigned>(d), 10, limit);
        ++placed;
      } else if (d) {
        extra = true;
      }
    }
    if (p == digits) return TParseError::NoDigits;
  }
  if (*p) return TParseError::Trailing;
  for (; placed < places; ++placed) within = within && Push(m, 0, 10, limit);
  if (extra) return TParseError::TooManyPlaces;
  if (!within) return TParseError::OutOfRange;
  scaled = Signed(minus, m);
  return TParseError::None;
}
