// Numbers as text and back, without the C runtime and without the locale: integers of 32 and 64
// bits in decimal and hex, and fixed-point decimals (an integer scaled by 10^places: cents).
//
// What the parsers accept, from the first byte to the last: an optional sign ("+", or "-"; "-0"
// is 0 for the unsigned ones too), then ASCII digits. Hex: hex digits in either case after an
// optional "0x" or "0X" (after the sign). Decimals: digits, then optionally "." and at least one
// digit; digits past the places asked for must be zeros (1.50 for 1 place is 1.5; 1.55 is
// TooManyPlaces: no rounding). No spaces around or inside, no thousands separators, no "," for
// the point, no exponent: a number is the whole text or an error. On an error the value is left
// as it was.
#pragma once
#include <stdint.h>

// Why a text is not what was asked for.
enum class TParseError {
  None,
  Empty,          // no text (null or "")
  Space,          // a space, tab or line break before or after the text
  NoDigits,       // no digit where one must be: "-", "0x", "abc", "1."
  Trailing,       // something after the number: "12a", "1 000", "1,5", "2026-12-26x"
  OutOfRange,     // beyond the type's range (or places outside 0..18)
  TooManyPlaces,  // a decimal with more places than asked for, not all zeros
  BadForm,        // a date or time not of the form YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS
  NoSuchDate,     // a month, day, hour, minute or second that does not exist: 2026-02-29
};

// The bases a parser takes: decimal, hex (an optional 0x), or either ("0x" makes it hex).
enum class TNumberBase { Decimal, Hex, Either };

// A phrase that says why, for a message ("the number is too large or too small"); "" for None.
const char* ParseErrorText(TParseError error);

TParseError ParseInt32(const char* text, int32_t& value, TNumberBase base = TNumberBase::Decimal);
TParseError ParseInt64(const char* text, int64_t& value, TNumberBase base = TNumberBase::Decimal);
TParseError ParseUInt32(const char* text, uint32_t& value, TNumberBase base = TNumberBase::Decimal);
TParseError ParseUInt64(const char* text, uint64_t& value, TNumberBase base = TNumberBase::Decimal);
// A decimal as an integer scaled by 10^places (0 to 18): "123.45" with 2 places is 12345.
TParseError ParseDecimal(const char* text, int places, int64_t& scaled);

// The size of a buffer that holds any of the texts below with its terminator.
const int NumberTextSize = 32;
// Each writes the text and a terminator into out (NumberTextSize bytes) and answers its length.
int FormatInt64(int64_t value, char* out);
int FormatUInt64(uint64_t value, char* out);
// Hex digits, zeros before them up to width (at most 16).
int FormatHex(uint64_t value, int width, bool upper, char* out);
// scaled / 10^places with places decimals: (12345, 2) "123.45", (-5, 2) "-0.05", (0, 2) "0.00";
// -1 and "" for places outside 0..18.
int FormatDecimal(int64_t scaled, int places, char* out);
