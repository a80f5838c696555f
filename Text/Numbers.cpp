#include "Text/Numbers.h"

namespace {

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
