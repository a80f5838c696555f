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

// Writes value's decimal digits backwards from end (exclusive), at least min of them (zeros
// before), and answers where they start.
char* DigitsBefore(char* end, uint64_t value, int min) {
  char* p = end;
  while (value || min > 0) {
    const uint64_t q = value / 10;
    *--p = static_cast<char>('0' + static_cast<int>(value - q * 10));
    value = q;
    --min;
  }
  return p;
}

// Copies [from, end) and a terminator to out; answers the length.
int CopyOut(const char* from, const char* end, char* out) {
  int n = 0;
  while (from < end) out[n++] = *from++;
  out[n] = 0;
  return n;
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

int FormatUInt64(uint64_t value, char* out) {
  char digits[NumberTextSize];
  char* end = digits + sizeof(digits);
  return CopyOut(DigitsBefore(end, value, 1), end, out);
}

int FormatInt64(int64_t value, char* out) {
  const uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (value >= 0) return FormatUInt64(m, out);
  out[0] = '-';
  return 1 + FormatUInt64(m, out + 1);
}

int FormatHex(uint64_t value, int width, bool upper, char* out) {
  const char* const set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[16];
  int n = 0;
  do {
    digits[n++] = set[value & 15];
    value >>= 4;
  } while (value);
  if (width > 16) width = 16;
  int length = 0;
  for (; length < width - n; ++length) out[length] = '0';
  while (n) out[length++] = digits[--n];
  out[length] = 0;
  return length;
}

int FormatDecimal(int64_t scaled, int places, char* out) {
  if (places < 0 || places > 18) {
    out[0] = 0;
    return -1;
  }
  const uint64_t m = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  char digits[NumberTextSize] = {};
  char* const end = digits + sizeof(digits);
  // At least one digit before the point: 0.05, not .05.
  const char* p = DigitsBefore(end, m, places + 1);
  const char* const point = end - places;
  int n = 0;
  if (scaled < 0) out[n++] = '-';
  while (p < point) out[n++] = *p++;
  if (places) out[n++] = '.';
  while (p < end) out[n++] = *p++;
  out[n] = 0;
  return n;
}
