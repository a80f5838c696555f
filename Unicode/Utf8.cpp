#include "Unicode/Utf8.h"

#include <string.h>

int WideLength(const char* text) {
  return text && *text ? MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0) - 1 : 0;
}

int Utf8Length(const wchar_t* text, int units) {
  return units > 0 ? WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
}

int Utf8Cut(const char* text, int length, int limit) {
  if (length <= limit) return length;
  int n = limit < 0 ? 0 : limit;
  // Back to the lead byte of the sequence the limit falls in (continuation bytes are 10xxxxxx).
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

int Utf8ToWide(const char* text, wchar_t* buffer, int size) {
  if (size < 1) return 0;
  const int need = WideLength(text);
  int n = need < size ? need : size - 1;
  if (n > 0) {
    if (n == need) {
      (void)MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, size);
    } else {
      // The whole text does not fit: convert it into a scratch block and keep what fits, less a
      // high surrogate at the cut, which would leave half a character.
      TScratch<wchar_t, 256> all(need + 1);
      (void)MultiByteToWideChar(CP_UTF8, 0, text, -1, all.Data, need + 1);
      if (all.Data[n - 1] >= 0xD800 && all.Data[n - 1] < 0xDC00) --n;
      memcpy(buffer, all.Data, static_cast<size_t>(n) * sizeof(wchar_t));
    }
  }
  buffer[n] = 0;
  return n;
}

namespace {
// The units of text's UTF-16 form, at most limit when limit >= 0.
int UnitsWithin(const char* text, int limit) {
  const int need = WideLength(text);
  return limit >= 0 && need > limit ? limit : need;
}
}  // namespace

TWideText::TWideText(const char* text, int limit)
    : TWideText(text, UnitsWithin(text, limit), true) {}

TWideText::TWideText(const char* text, int units, bool)
    : TScratch(units + 1), Units(Utf8ToWide(text, Data, units + 1)) {}

int WideToUtf8(const wchar_t* text, int units, char* buffer, int size) {
  if (!buffer || size < 1) return 0;
  const int need = Utf8Length(text, units);
  int n = 0;
  if (need > 0 && need < size) {
    n = WideCharToMultiByte(CP_UTF8, 0, text, units, buffer, size - 1, nullptr, nullptr);
  } else if (need > 0) {
    TScratch<char, 512> all(need);
    (void)WideCharToMultiByte(CP_UTF8, 0, text, units, all.Data, need, nullptr, nullptr);
    n = Utf8Cut(all.Data, need, size - 1);
    memcpy(buffer, all.Data, static_cast<size_t>(n));
  }
  buffer[n] = 0;
  return n;
}
