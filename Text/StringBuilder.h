// TStringBuilder: a UTF-8 text built piece by piece (texts, characters, integers, hex, fixed-point
// decimals, padding, Format) on the layer's heap, without the C runtime's formatting.
//
// Format's directives, each between braces and taking the next argument in order:
//   {}        the argument as it is: an integer in decimal, a text as its bytes, a char as itself
//   {8}       padded to at least 8 characters: numbers on the left (right-aligned), texts on the
//             right (left-aligned)
//   {<8} {>8} padded on the right (left-aligned) or on the left (right-aligned)
//   {08}      a number padded with zeros after its sign: -0042 (not with <)
//   {.2}      an integer as a fixed-point decimal of 2 places: 12345 -> 123.45 (0 to 18 places)
//   {x} {X}   an integer in hex, lower or upper case; a negative one as its two's complement in
//             its own width (an int -1 is ffffffff); with a width, {08x}
//   {{ }}     a brace
// Width, alignment and zeros come in that order: {<8}, {>08x}, {12.2}. A pattern with another
// directive, a brace left open, or more or fewer directives than arguments fails the builder
// (BadPattern).
#pragma once
#include <stdint.h>

#include "UtilClass/Str.h"

// Why a builder failed. The first failure sticks until Clear.
enum class TBuildError {
  None,
  TooLong,     // the text would have passed the builder's limit
  BadPattern,  // Format: a directive it does not know, or not one directive per argument
  // places outside 0..18, a width below 0, a start outside the text, a fill past ASCII, a zero
  // byte, a date that does not exist
  BadValue,
};

// Where padding goes: Left-aligned text is padded on its right, Right-aligned on its left.
enum class TAlign { Left, Right };

// One argument of Format: an integer (with its width in bits, for hex), a text or a character.
// Made implicitly from the argument; valid while the argument is.
class TFormatArg {
public:
  enum TKind { None, Signed, Unsigned, Text, Char };

  TFormatArg() = default;
  // NOLINTBEGIN(google-explicit-constructor): made implicitly from Format's arguments
  TFormatArg(int v) : Kind(Signed), Bits(32), Int(v) {}
  TFormatArg(long v) : Kind(Signed), Bits(static_cast<unsigned>(8 * sizeof(long))), Int(v) {}
  TFormatArg(long long v) : Kind(Signed), Bits(64), Int(v) {}
  TFormatArg(unsigned v) : Kind(Unsigned), Bits(32), UInt(v) {}
  TFormatArg(unsigned long v)
      : Kind(Unsigned), Bits(static_cast<unsigned>(8 * sizeof(long))), UInt(v) {}
  TFormatArg(unsigned long long v) : Kind(Unsigned), Bits(64), UInt(v) {}
  TFormatArg(char c) : Kind(Char), Bits(8), UInt(static_cast<unsigned char>(c)) {}
  TFormatArg(const char* text) : Kind(Text), Str(text) {}
  TFormatArg(const TString& text) : Kind(Text), Str(text.c_str()) {}
  // NOLINTEND(google-explicit-constructor)

  TKind Kind = None;
  unsigned Bits = 0;
  int64_t Int = 0;
  uint64_t UInt = 0;
  const char* Str = nullptr;  // null: empty
};

// Owns its block (the layer's heap; none until the first byte). Every call appends whole or not
// at all: a call that would pass the limit, or is given a bad value, appends nothing, and marks
// the builder failed; later calls append nothing until Clear. A failed builder hands over no text:
// c_str() is "" and ToString answers false, so a cut text never passes for the whole one. (The
// layer's heap ends the program when memory runs out, as everywhere in the layer: the limit is
// what fails here.) Padding and widths count characters (Unicode code points: each byte that does
// not continue a UTF-8 sequence), not bytes nor columns on screen. Not copyable, only movable.
class TStringBuilder {
public:
  // The most bytes a text may hold unless the builder is given a smaller limit.
  static constexpr int MaxLength = 0x7FFFFFFE;

  TStringBuilder() = default;
  // A builder whose text may hold at most limit bytes (at most MaxLength).
  explicit TStringBuilder(int limit)
      : Limit(limit < 0           ? 0
              : limit > MaxLength ? MaxLength
                                  : limit) {}
  // Take over other's text and state; other is left empty.
  TStringBuilder(TStringBuilder&& other) noexcept;
  TStringBuilder& operator=(TStringBuilder&& other) noexcept;
  TStringBuilder(const TStringBuilder&) = delete;
  TStringBuilder& operator=(const TStringBuilder&) = delete;
  ~TStringBuilder();

  // Appends a text (null: nothing).
  TStringBuilder& Append(const char* text);
  // Appends the first bytes bytes of text (none when bytes <= 0); text may point into the builder.
  // A zero byte among them fails the builder (BadValue): it would cut the text for its readers.
  TStringBuilder& Append(const char* text, int bytes);
  TStringBuilder& Append(const TString& text) { return Append(text.c_str(), text.Length()); }
  // Appends one byte (not 0).
  TStringBuilder& AppendChar(char c) { return Append(&c, 1); }
  // Appends a Unicode character in UTF-8; a surrogate or a value past U+10FFFF as U+FFFD.
  TStringBuilder& AppendCodePoint(uint32_t code);
  // Integers in decimal, "-" before a negative one.
  TStringBuilder& AppendInt(int32_t value) { return AppendInt64(value); }
  TStringBuilder& AppendInt64(int64_t value);
  TStringBuilder& AppendUInt(uint32_t value) { return AppendUInt64(value); }
  TStringBuilder& AppendUInt64(uint64_t value);
  // value in hex digits (a-f, or A-F when upper), zeros before them up to width.
  TStringBuilder& AppendHex(uint64_t value, int width = 0, bool upper = false);
  // scaled / 10^places with places decimals (0 to 18): (12345, 2) -> "123.45", (-5, 2) -> "-0.05".
  TStringBuilder& AppendDecimal(int64_t scaled, int places);
  // Appends text (null: empty) padded with fill to width characters.
  TStringBuilder& AppendPadded(const char* text, int width, TAlign align = TAlign::Left,
                               char fill = ' ');
  // Pads what was appended from byte start on (a Length() taken before) to width characters with
  // fill: AppendInt then PadFrom aligns a number. A fill of '0' on the left of a number goes after
  // its sign. fill is one byte: an ASCII character.
  TStringBuilder& PadFrom(int start, int width, TAlign align = TAlign::Right, char fill = ' ');

  // Appends pattern with each directive replaced by its argument (see the top of this file).
  template <typename... TArgs>
  TStringBuilder& Format(const char* pattern, const TArgs&... args) {
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg()};
    return FormatList(pattern, list, static_cast<int>(sizeof...(TArgs)));
  }
  // Format over count arguments given as a list.
  TStringBuilder& FormatList(const char* pattern, const TFormatArg* args, int count);

  // The text; "" when the builder failed. Valid until the builder changes.
  const char* c_str() const { return Data && Why == TBuildError::None ? Data : ""; }
  // The bytes of the text, without the terminator.
  int Length() const { return Size; }
  // True when a call failed since the builder was made or cleared; Error says why.
  bool Failed() const { return Why != TBuildError::None; }
  // The first failure; None while there is none.
  TBuildError Error() const { return Why; }
  // Copies the text into out and answers true; a failed builder answers false, out unchanged.
  bool ToString(TString& out) const;
  // Forgets the text and the failure; the block stays for reuse.
  void Clear();
  // Marks the builder failed for why, for an appender outside the class (the first failure stays).
  TStringBuilder& Fail(TBuildError why);

private:
  // Room for more bytes past the text and its terminator, answered as the text's end; null (and
  // failed) past the limit.
  char* Room(int more);
  // Append without the check for zero bytes, for the texts the builder makes itself.
  TStringBuilder& Put(const char* text, int bytes);
  // Keeps the first bytes of the text (bytes <= Length()).
  void Cut(int bytes);
  // Appends one directive's argument; false for a directive the argument cannot take.
  bool AppendArg(const TFormatArg& arg, TAlign align, bool aligned, bool zeros, int width,
                 int places, int hex);

  char* Data = nullptr;  // Size bytes and a terminator, in Capacity; null until the first byte
  int Size = 0;
  int Capacity = 0;
  int Limit = MaxLength;
  TBuildError Why = TBuildError::None;
};
