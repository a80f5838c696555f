// Text and numbers: the string builder (appends, padding, Format, failure), the number parsers on
// good and bad input at the types' limits, and ISO dates against the calendar.
#include <windows.h>
#include <gtest/gtest.h>

#include <stdint.h>

#include <ostream>
#include <string>

#include "Text/Dates.h"
#include "Text/Numbers.h"
#include "Text/StringBuilder.h"
#include "tests/ControlFixtures.h"
#include "tests/support/TestAllocator.h"
#include "tests/text_example.h"

// For the checks on dates: found by argument-dependent lookup, so beside TDateTime.
bool operator==(const TDateTime& a, const TDateTime& b) {
  // Compares field by field, so two dates that differ just in their time are different.
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
         a.Minute == b.Minute && a.Second == b.Second;
}

// Lets the test library print a date when a check fails. Fields come without leading zeros, such
// as 2026-2-3, so this is not the ISO form the builder writes.
std::ostream& operator<<(std::ostream& out, const TDateTime& d) {
  return out << d.Year << "-" << d.Month << "-" << d.Day << " " << d.Hour << ":" << d.Minute << ":"
             << d.Second;
}

namespace {

const int64_t Int64Min = INT64_MIN;
const int64_t Int64Max = INT64_MAX;
const uint64_t UInt64Max = UINT64_MAX;

// One text built by a few calls, and what it must read.
struct TBuildCase {
  // Used as the message on each check, because the loops over the tables do not stop at a failing
  // row.
  const char* Name;
  // A plain function pointer, so the lambdas in the tables cannot capture anything. A case that
  // needs a local variable has to be checked outside its table.
  void (*Build)(TStringBuilder&);
  // The tables of failing cases leave this empty and do not look at it.
  const char* Expected;
};

// Gives each row a fresh builder, so no text or failure carries over to the next. Besides the text
// it checks that Length counts bytes without the terminator.
void CheckBuilt(const TBuildCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TBuildCase& c = cases[i];
    TStringBuilder b;
    c.Build(b);
    EXPECT_FALSE(b.Failed()) << c.Name;
    EXPECT_EQ(std::string(b.c_str()), c.Expected) << c.Name;
    EXPECT_EQ(b.Length(), static_cast<int>(strlen(c.Expected))) << c.Name;
  }
}

TEST(StringBuilder, IntegersAtTheirLimitsAndHex) {
  // The smallest values have no positive counterpart in their own type: -2147483648 negated does
  // not fit an int, so the digits cannot come from simply changing the sign. For hex the width is
  // a minimum, which pads 255 to "00ff" at width 4 but leaves 0x12345 whole at width 2.
  const TBuildCase cases[] = {
      {"int 0", [](TStringBuilder& b) { b.AppendInt(0); }, "0"},
      {"int min", [](TStringBuilder& b) { b.AppendInt(INT32_MIN); }, "-2147483648"},
      {"int max", [](TStringBuilder& b) { b.AppendInt(INT32_MAX); }, "2147483647"},
      {"unsigned max", [](TStringBuilder& b) { b.AppendUInt(UINT32_MAX); }, "4294967295"},
      {"int64 min", [](TStringBuilder& b) { b.AppendInt64(INT64_MIN); }, "-9223372036854775808"},
      {"int64 max", [](TStringBuilder& b) { b.AppendInt64(INT64_MAX); }, "9223372036854775807"},
      {"uint64 max", [](TStringBuilder& b) { b.AppendUInt64(UINT64_MAX); }, "18446744073709551615"},
      {"a DWORD", [](TStringBuilder& b) { b.AppendUInt(static_cast<DWORD>(1234567890)); },
       "1234567890"},
      {"hex 0", [](TStringBuilder& b) { b.AppendHex(0); }, "0"},
      {"hex with a width", [](TStringBuilder& b) { b.AppendHex(255, 4); }, "00ff"},
      {"hex upper case", [](TStringBuilder& b) { b.AppendHex(0xBEEF, 8, true); }, "0000BEEF"},
      {"hex wider than the width", [](TStringBuilder& b) { b.AppendHex(0x12345, 2); }, "12345"},
      {"hex of uint64 max", [](TStringBuilder& b) { b.AppendHex(UINT64_MAX); }, "ffffffffffffffff"},
      {"hex wider than 16", [](TStringBuilder& b) { b.AppendHex(1, 20); }, "00000000000000000001"},
      {"chained", [](TStringBuilder& b) { b.Append("n=").AppendInt(-7).AppendChar(';'); }, "n=-7;"},
  };
  CheckBuilt(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(StringBuilder, FixedPointDecimals) {
  // The number is an integer and the second argument says how many of its digits stand behind the
  // point. For -5 with two places the whole part is -5 / 100 = 0, which has lost its sign, so the
  // minus must be written separately to get "-0.05". With 18 places the largest int64 keeps a
  // single digit before the point.
  const TBuildCase cases[] = {
      {"cents", [](TStringBuilder& b) { b.AppendDecimal(12345, 2); }, "123.45"},
      {"negative cents", [](TStringBuilder& b) { b.AppendDecimal(-12345, 2); }, "-123.45"},
      {"less than one", [](TStringBuilder& b) { b.AppendDecimal(-5, 2); }, "-0.05"},
      {"zero", [](TStringBuilder& b) { b.AppendDecimal(0, 2); }, "0.00"},
      {"whole", [](TStringBuilder& b) { b.AppendDecimal(100, 2); }, "1.00"},
      {"no places", [](TStringBuilder& b) { b.AppendDecimal(-42, 0); }, "-42"},
      {"one place", [](TStringBuilder& b) { b.AppendDecimal(-1, 1); }, "-0.1"},
      {"int64 min", [](TStringBuilder& b) { b.AppendDecimal(INT64_MIN, 2); },
       "-92233720368547758.08"},
      {"int64 max, 18 places", [](TStringBuilder& b) { b.AppendDecimal(INT64_MAX, 18); },
       "9.223372036854775807"},
      {"int64 min, 18 places", [](TStringBuilder& b) { b.AppendDecimal(INT64_MIN, 18); },
       "-9.223372036854775808"},
      {"the smallest, 18 places", [](TStringBuilder& b) { b.AppendDecimal(1, 18); },
       "0.000000000000000001"},
  };
  CheckBuilt(cases, sizeof(cases) / sizeof(cases[0]));
}

// Characters in, UTF-8 out; padding counts characters, not bytes.
TEST(StringBuilder, CharactersAndPadding) {
  // A surrogate or a value past U+10FFFF is replaced by U+FFFD, the bytes EF BF BD, and does not
  // fail the builder. A text already wider than the width is kept whole, and a null text pads like
  // an empty one.
  const TBuildCase cases[] = {
      {"ASCII", [](TStringBuilder& b) { b.AppendCodePoint('A'); }, "A"},
      {"two bytes", [](TStringBuilder& b) { b.AppendCodePoint(0xE9); }, "\xC3\xA9"},
      {"three bytes", [](TStringBuilder& b) { b.AppendCodePoint(0x20AC); }, "\xE2\x82\xAC"},
      {"four bytes", [](TStringBuilder& b) { b.AppendCodePoint(0x1F600); }, "\xF0\x9F\x98\x80"},
      {"a surrogate", [](TStringBuilder& b) { b.AppendCodePoint(0xD800); }, "\xEF\xBF\xBD"},
      {"past U+10FFFF", [](TStringBuilder& b) { b.AppendCodePoint(0x110000); }, "\xEF\xBF\xBD"},
      {"left-aligned", [](TStringBuilder& b) { b.AppendPadded("ab", 5).Append("|"); }, "ab   |"},
      {"right-aligned", [](TStringBuilder& b) { b.AppendPadded("ab", 5, TAlign::Right); }, "   ab"},
      {"another fill", [](TStringBuilder& b) { b.AppendPadded("ab", 4, TAlign::Left, '.'); },
       "ab.."},
      {"wider than the width", [](TStringBuilder& b) { b.AppendPadded("abcdef", 3); }, "abcdef"},
      {"null padded", [](TStringBuilder& b) { b.AppendPadded(nullptr, 2); }, "  "},
      // Größe: 5 characters in 7 bytes, padded to 7 characters.
      {"UTF-8 counted by characters",
       [](TStringBuilder& b) {
         // The literal is split before the "e" because a hex escape takes in every hex digit that
         // follows; written together, the last escape would swallow the letter.
         b.AppendPadded(
              "Gr\xC3\xB6\xC3\x9F"
              "e",
              7)
             .Append("|");
       },
       "Gr\xC3\xB6\xC3\x9F"
       "e  |"},
      {"a number aligned",
       [](TStringBuilder& b) {
         b.Append("[");
         // The position is taken before the number goes in, so PadFrom widens just what was
         // appended after it. "-42" gets three spaces to reach six, and the bracket in front stays
         // where it is.
         const int mark = b.Length();
         b.AppendInt(-42).PadFrom(mark, 6).Append("]");
       },
       "[   -42]"},
      {"zeros after the sign",
       [](TStringBuilder& b) { b.AppendInt(-42).PadFrom(0, 6, TAlign::Right, '0'); }, "-00042"},
      {"padded on the right",
       [](TStringBuilder& b) { b.AppendInt(7).PadFrom(0, 3, TAlign::Left, '_'); }, "7__"},
  };
  CheckBuilt(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(StringBuilder, FormatDirectives) {
  // A local object cannot get into the table's lambdas, so its case is checked below the table.
  const TString name("list");
  // Without a sign for the side, numbers go to the right and texts to the left: "{6}" gives "
  // 42" but "ab    ". Zeros go between the sign and the digits, and the width counts the sign and
  // the point, so "{07.2}" turns -5 into the seven characters "-000.05". Hex shows a negative
  // number in its own type's width: eight digits for an int, sixteen for a 64-bit one.
  const TBuildCase cases[] = {
      {"text only", [](TStringBuilder& b) { b.Format("no directive"); }, "no directive"},
      {"counts", [](TStringBuilder& b) { b.Format("{} of {} done", 3, 5); }, "3 of 5 done"},
      {"the kinds",
       [](TStringBuilder& b) {
         // Six argument types in one call, with the limits of the 64-bit ones, to show that none
         // is narrowed on its way through Format.
         b.Format("{}|{}|{}|{}|{}|{}", -1, 2u, INT64_MIN, UINT64_MAX, 'c', "t");
       },
       "-1|2|-9223372036854775808|18446744073709551615|c|t"},
      {"a long and an unsigned long", [](TStringBuilder& b) { b.Format("{} {}", -5L, 5UL); },
       "-5 5"},
      {"a null text",
       [](TStringBuilder& b) { b.Format("[{}]", static_cast<const char*>(nullptr)); }, "[]"},
      {"cents", [](TStringBuilder& b) { b.Format("{.2}", 12345); }, "123.45"},
      {"less than one", [](TStringBuilder& b) { b.Format("{.2}", -5); }, "-0.05"},
      {"an unsigned decimal", [](TStringBuilder& b) { b.Format("{.3}", 1500u); }, "1.500"},
      {"right-aligned number", [](TStringBuilder& b) { b.Format("{6}|", 42); }, "    42|"},
      {"left-aligned number", [](TStringBuilder& b) { b.Format("{<6}|", 42); }, "42    |"},
      {"left-aligned text", [](TStringBuilder& b) { b.Format("{6}|", "ab"); }, "ab    |"},
      {"right-aligned text", [](TStringBuilder& b) { b.Format("{>6}|", "ab"); }, "    ab|"},
      {"zeros", [](TStringBuilder& b) { b.Format("{04}-{02}", 2026, 7); }, "2026-07"},
      {"zeros and places", [](TStringBuilder& b) { b.Format("{07.2}", -5); }, "-000.05"},
      {"a column of amounts", [](TStringBuilder& b) { b.Format("{10.2}", -123456); }, "  -1234.56"},
      {"hex", [](TStringBuilder& b) { b.Format("{x} {X}", 255, 255u); }, "ff FF"},
      {"hex with zeros", [](TStringBuilder& b) { b.Format("0x{08X}", 0xBEEFu); }, "0x0000BEEF"},
      {"hex of a negative int", [](TStringBuilder& b) { b.Format("{x}", -1); }, "ffffffff"},
      {"hex of a negative int64", [](TStringBuilder& b) { b.Format("{x}", -1LL); },
       "ffffffffffffffff"},
      {"braces", [](TStringBuilder& b) { b.Format("{{{}}}", 1); }, "{1}"},
      {"UTF-8 text padded", [](TStringBuilder& b) { b.Format("{4}|", "\xE2\x82\xAC"); },
       "\xE2\x82\xAC   |"},
      {"appends to what is there", [](TStringBuilder& b) { b.Append("a").Format("{}", 1); }, "a1"},
  };
  CheckBuilt(cases, sizeof(cases) / sizeof(cases[0]));
  TStringBuilder b;
  b.Format("{} ({})", name, 2);
  EXPECT_EQ(std::string(b.c_str()), "list (2)") << "a TString argument";
}

// A pattern that does not fit its arguments appends nothing, fails the builder and hands over no
// text; the text from before stays for Length, not for c_str.
TEST(StringBuilder, BadPatternsFailWithoutACutText) {
  // The limits stand one step past what is allowed: 19 places where 18 is the most, and a width of
  // 100001. Some directives are well formed but do not suit their argument, such as places on a
  // text or hex of a char. Those count as a bad pattern too.
  const TBuildCase cases[] = {
      {"a brace left open", [](TStringBuilder& b) { b.Format("a {", 1); }, ""},
      {"a directive left open", [](TStringBuilder& b) { b.Format("a {.2", 1); }, ""},
      {"a lone closing brace", [](TStringBuilder& b) { b.Format("a } {}", 1); }, ""},
      {"an unknown directive", [](TStringBuilder& b) { b.Format("{d}", 1); }, ""},
      {"another style", [](TStringBuilder& b) { b.Format("%d", 1); }, ""},
      {"zeros on the left", [](TStringBuilder& b) { b.Format("{<08}", 1); }, ""},
      {"a point without places", [](TStringBuilder& b) { b.Format("{.}", 1); }, ""},
      {"19 places", [](TStringBuilder& b) { b.Format("{.19}", 1); }, ""},
      {"places and hex", [](TStringBuilder& b) { b.Format("{.2x}", 1); }, ""},
      {"a width past 100000", [](TStringBuilder& b) { b.Format("{100001}", 1); }, ""},
      {"no argument", [](TStringBuilder& b) { b.Format("{}"); }, ""},
      {"one too few", [](TStringBuilder& b) { b.Format("{} {}", 1); }, ""},
      {"one too many", [](TStringBuilder& b) { b.Format("{}", 1, 2); }, ""},
      {"an argument without directive", [](TStringBuilder& b) { b.Format("x", 1); }, ""},
      {"places on a text", [](TStringBuilder& b) { b.Format("{.2}", "1"); }, ""},
      {"hex of a text", [](TStringBuilder& b) { b.Format("{x}", "1"); }, ""},
      {"zeros before a text", [](TStringBuilder& b) { b.Format("{05}", "1"); }, ""},
      {"hex of a char", [](TStringBuilder& b) { b.Format("{x}", 'c'); }, ""},
  };
  for (const TBuildCase& c : cases) {
    TStringBuilder b;
    // Five bytes that must survive the failure; the length is compared with them further down.
    b.Append("kept ");
    c.Build(b);
    EXPECT_TRUE(b.Failed()) << c.Name;
    EXPECT_EQ(b.Error(), TBuildError::BadPattern) << c.Name;
    EXPECT_STREQ(b.c_str(), "") << c.Name << ": no text handed over";
    // This also covers "{} {}" with one argument: the first directive could be served, yet nothing
    // of it may stay behind.
    EXPECT_EQ(b.Length(), 5) << c.Name << ": the pattern appended nothing";
    TString out("before");
    // The return value is the sign of failure, since the target keeps its old text and looks
    // valid.
    EXPECT_FALSE(b.ToString(out)) << c.Name;
    EXPECT_STREQ(out.c_str(), "before") << c.Name << ": the string is left as it was";
    b.Append("more");
    // The failure sticks: later appends are ignored, so a caller may chain calls and ask once at
    // the end.
    EXPECT_EQ(b.Length(), 5) << c.Name << ": a failed builder appends nothing";
  }
}

TEST(StringBuilder, BadValuesFail) {
  // Here the calls are well formed and the value is what does not fit. Starts for PadFrom run from
  // 0 to the length, so with the five bytes of "kept " the first one too far is 6. A zero byte is
  // refused because it would end the text early for readers of c_str. Decimals are held as int64,
  // so an unsigned value beyond that range fails instead of turning negative.
  const TBuildCase cases[] = {
      {"19 places", [](TStringBuilder& b) { b.AppendDecimal(1, 19); }, ""},
      {"places below 0", [](TStringBuilder& b) { b.AppendDecimal(1, -1); }, ""},
      {"a width below 0", [](TStringBuilder& b) { b.AppendPadded("a", -1); }, ""},
      {"a hex width below 0", [](TStringBuilder& b) { b.AppendHex(1, -1); }, ""},
      {"a start before the text", [](TStringBuilder& b) { b.PadFrom(-1, 3); }, ""},
      {"a start past the text", [](TStringBuilder& b) { b.PadFrom(6, 3); }, ""},
      {"a fill beyond ASCII", [](TStringBuilder& b) { b.PadFrom(0, 9, TAlign::Left, '\xC3'); }, ""},
      {"a zero byte", [](TStringBuilder& b) { b.Append("a\0b", 3); }, ""},
      {"a zero char", [](TStringBuilder& b) { b.AppendChar('\0'); }, ""},
      {"U+0000", [](TStringBuilder& b) { b.AppendCodePoint(0); }, ""},
      {"a zero char argument", [](TStringBuilder& b) { b.Format("{}", '\0'); }, ""},
      {"an unsigned past int64 as a decimal",
       [](TStringBuilder& b) { b.Format("{.2}", UINT64_MAX); }, ""},
      {"no such date",
       [](TStringBuilder& b) {
         // 2026 is no leap year, so this day does not exist and the builder has to refuse it.
         TDateTime d;
         d.Year = 2026;
         d.Month = 2;
         d.Day = 29;
         AppendIsoDate(b, d);
       },
       ""},
  };
  for (const TBuildCase& c : cases) {
    TStringBuilder b;
    b.Append("kept ");
    c.Build(b);
    // A different error from the one for patterns, so a caller can tell a wrong format string from
    // wrong data.
    EXPECT_EQ(b.Error(), TBuildError::BadValue) << c.Name;
    EXPECT_STREQ(b.c_str(), "") << c.Name;
    EXPECT_EQ(b.Length(), 5) << c.Name << ": nothing appended";
  }
}

// A builder with a limit: what fits is appended whole, what does not fails the builder and is
// not cut; Clear makes it usable again.
TEST(StringBuilder, TheLimitFailsWithoutCutting) {
  // The limit counts the bytes of the text and not the terminator, so ten characters fit exactly.
  TStringBuilder full(10);
  full.Append("12345").Append("12345");
  EXPECT_FALSE(full.Failed()) << "exactly the limit fits";
  EXPECT_STREQ(full.c_str(), "1234512345");
  full.AppendChar('x');
  EXPECT_EQ(full.Error(), TBuildError::TooLong);
  EXPECT_EQ(full.Length(), 10) << "the byte past the limit was not appended";
  EXPECT_STREQ(full.c_str(), "") << "a failed builder hands over no text";
  TString out("old");
  EXPECT_FALSE(full.ToString(out));
  EXPECT_STREQ(out.c_str(), "old");

  // Drops the text and the error together; without it the builder would go on ignoring appends.
  full.Clear();
  EXPECT_FALSE(full.Failed());
  EXPECT_EQ(full.Length(), 0);
  full.AppendInt(42);
  EXPECT_STREQ(full.c_str(), "42") << "a cleared builder appends again";
  struct Case {
    const char* Name;
    void (*Build)(TStringBuilder&);
  } const past[] = {
      {"a text", [](TStringBuilder& b) { b.Append("12345678"); }},
      {"a number", [](TStringBuilder& b) { b.AppendInt64(INT64_MIN); }},
      {"a decimal", [](TStringBuilder& b) { b.AppendDecimal(123456789, 2); }},
      {"padding", [](TStringBuilder& b) { b.AppendPadded("a", 8); }},
      {"padding of a number", [](TStringBuilder& b) { b.AppendInt(1).PadFrom(3, 8); }},
      {"a pattern", [](TStringBuilder& b) { b.Format("{} and {}!", 1, 2); }},
      {"a pattern's padding", [](TStringBuilder& b) { b.Format("{8}", 1); }},
      {"a date", [](TStringBuilder& b) { AppendIsoDate(b, LocalNow()); }},
  };
  for (const Case& c : past) {
    // Three bytes are in use, so seven are left. Several rows need exactly eight, one too many:
    // the text, both paddings, and the pattern, which gives "1 and 2!". The date needs ten.
    TStringBuilder small(10);
    small.Append("abc");
    c.Build(small);
    EXPECT_EQ(small.Error(), TBuildError::TooLong) << c.Name;
    // An upper bound and not 3, because a row may append something that fits before the part that
    // fails: in the padding of a number, the "1" goes in first and makes the length 4.
    EXPECT_LE(small.Length(), 10) << c.Name << ": never past the limit";
    EXPECT_STREQ(small.c_str(), "") << c.Name;
  }
}

// Growth keeps every byte, also when the text appended is the builder's own; the block is freed.
TEST(StringBuilder, GrowsAndFreesItsBlock) {
  // Taken outside the inner block, whose end destroys the builders and strings. The count is
  // compared after that, when their memory must be back.
  const long before = LiveBlocks();
  {
    TStringBuilder b;
    std::string expected;
    // About 109,000 bytes in small steps, so the block has to grow many times. Comparing the whole
    // text shows any byte lost or changed on the way.
    for (int i = 0; i < 20000; ++i) {
      b.AppendInt(i).AppendChar(',');
      expected += std::to_string(i) + ",";
    }
    ASSERT_FALSE(b.Failed());
    EXPECT_EQ(std::string(b.c_str()), expected);
    TStringBuilder twice;
    twice.Append("abc");
    // The source lies inside the builder's own block. When the block grows, the old bytes must
    // still be readable while they are copied, or the appended half would come from freed memory.
    // Twelve doublings of three bytes give 12,288.
    for (int i = 0; i < 12; ++i) twice.Append(twice.c_str(), twice.Length());  // 3 * 4096 bytes
    EXPECT_EQ(twice.Length(), 3 * 4096);
    EXPECT_EQ(std::string(twice.c_str()), [] {
      std::string s;
      for (int i = 0; i < 4096; ++i) s += "abc";
      return s;
    }());
    // The cast to an rvalue reference does what std::move does, so this calls the move
    // constructor.
    TStringBuilder moved(static_cast<TStringBuilder&&>(b));
    EXPECT_EQ(std::string(moved.c_str()), expected) << "the text moved";
    EXPECT_EQ(b.Length(), 0) << "the source is left empty";
    // Moves into a builder that has itself been moved from, which must still accept a new text.
    b = static_cast<TStringBuilder&&>(twice);
    EXPECT_EQ(b.Length(), 3 * 4096);
    // ToString gives the string its own copy, while the builder keeps its text until it is
    // destroyed.
    TString out;
    ASSERT_TRUE(moved.ToString(out));
    EXPECT_EQ(std::string(out.c_str()), expected);
  }
  EXPECT_EQ(LiveBlocks(), before) << "every block freed";
}

// Parsing: good and bad inputs, the limits and one past them. On an error the value stays.
template <typename T>
struct TParseCase {
  // May be null, which the parsers answer like an empty text.
  const char* Text;
  TNumberBase Base;
  TParseError Error;
  // Looked at just when Error is None; the failing rows put 0 here as a filler.
  T Value;
};

// The parser comes as a pointer with all three parameters, since default arguments are not part of
// a function's type. The sentinel must differ from the values the good rows expect, or a parser
// that reports success without writing anything would pass unnoticed.
template <typename T>
void CheckParses(const char* type, TParseError (*parse)(const char*, T&, TNumberBase),
                 const TParseCase<T>* cases, size_t count, T sentinel) {
  for (size_t i = 0; i < count; ++i) {
    const TParseCase<T>& c = cases[i];
    // Set anew for each row, so a value written by mistake on an error is seen in the row that
    // caused it.
    T value = sentinel;
    const char* shown = c.Text ? c.Text : "(null)";
    EXPECT_EQ(parse(c.Text, value, c.Base), c.Error) << type << " \"" << shown << "\"";
    EXPECT_EQ(value, c.Error == TParseError::None ? c.Value : sentinel)
        << type << " \"" << shown << "\"";
  }
}

// Short names that keep a table row on one line.
const TNumberBase Dec = TNumberBase::Decimal;
const TNumberBase Hex = TNumberBase::Hex;
const TNumberBase Either = TNumberBase::Either;
const TParseError Ok = TParseError::None;

TEST(ParseNumbers, Int64) {
  // Bad form wins over bad range: digits too many for the type followed by "x" are Trailing, so
  // the scan goes on to the end after overflowing. Spaces in front or behind have their own error,
  // while "1 000" is Trailing. Hex is a magnitude with a sign and not a bit pattern:
  // 0x8000000000000000 is out of range, but with a minus it is the smallest value. Either reads
  // hex just after a 0x prefix, so "ff" has no digits there.
  const TParseCase<int64_t> cases[] = {
      {"0", Dec, Ok, 0},
      {"-0", Dec, Ok, 0},
      {"+7", Dec, Ok, 7},
      {"007", Dec, Ok, 7},
      {"-123", Dec, Ok, -123},
      {"9223372036854775807", Dec, Ok, Int64Max},
      {"-9223372036854775808", Dec, Ok, Int64Min},
      {"9223372036854775808", Dec, TParseError::OutOfRange, 0},
      {"-9223372036854775809", Dec, TParseError::OutOfRange, 0},
      {"99999999999999999999999", Dec, TParseError::OutOfRange, 0},
      {"99999999999999999999999x", Dec, TParseError::Trailing, 0},
      {"", Dec, TParseError::Empty, 0},
      {nullptr, Dec, TParseError::Empty, 0},
      {"-", Dec, TParseError::NoDigits, 0},
      {"+", Dec, TParseError::NoDigits, 0},
      {"--1", Dec, TParseError::NoDigits, 0},
      {"abc", Dec, TParseError::NoDigits, 0},
      {"\xEF\xBC\x91", Dec, TParseError::NoDigits, 0},  // a full-width 1
      {" 1", Dec, TParseError::Space, 0},
      {"1 ", Dec, TParseError::Space, 0},
      {"\t1", Dec, TParseError::Space, 0},
      {"1\n", Dec, TParseError::Space, 0},
      {"1 000", Dec, TParseError::Trailing, 0},
      {"1,000", Dec, TParseError::Trailing, 0},
      {"1.000", Dec, TParseError::Trailing, 0},
      {"12a", Dec, TParseError::Trailing, 0},
      {"1e3", Dec, TParseError::Trailing, 0},
      {"0x10", Dec, TParseError::Trailing, 0},
      {"ff", Hex, Ok, 255},
      {"FF", Hex, Ok, 255},
      {"0x7fffffffffffffff", Hex, Ok, Int64Max},
      {"-0x8000000000000000", Hex, Ok, Int64Min},
      {"0x8000000000000000", Hex, TParseError::OutOfRange, 0},
      {"0x", Hex, TParseError::NoDigits, 0},
      {"0xg", Hex, TParseError::NoDigits, 0},
      {"0XfF", Either, Ok, 255},
      {"-0x10", Either, Ok, -16},
      {"10", Either, Ok, 10},
      {"ff", Either, TParseError::NoDigits, 0},
  };
  CheckParses<int64_t>("int64", ParseInt64, cases, sizeof(cases) / sizeof(cases[0]), 77);
}

TEST(ParseNumbers, UInt64) {
  // A minus is understood and judged by the value: "-1" is out of range, not malformed, and "-0"
  // is simply 0. The hex digit 1 followed by sixteen zeros is 2 to the power of 64, one past the
  // largest value.
  const TParseCase<uint64_t> cases[] = {
      {"0", Dec, Ok, 0},
      {"18446744073709551615", Dec, Ok, UInt64Max},
      {"18446744073709551616", Dec, TParseError::OutOfRange, 0},
      {"-1", Dec, TParseError::OutOfRange, 0},
      {"-0", Dec, Ok, 0},
      {"+5", Dec, Ok, 5},
      {"0xffffffffffffffff", Hex, Ok, UInt64Max},
      {"ffffffffffffffff", Hex, Ok, UInt64Max},
      {"0x10000000000000000", Either, TParseError::OutOfRange, 0},
      {"1 ", Dec, TParseError::Space, 0},
      {"", Dec, TParseError::Empty, 0},
  };
  CheckParses<uint64_t>("uint64", ParseUInt64, cases, sizeof(cases) / sizeof(cases[0]), 77);
}

TEST(ParseNumbers, Int32AndUInt32) {
  // The limits are those of 32 bits although the digits would fit a wider type: 0x80000000 is
  // 2147483648 and refused, while the same digits with a minus are the smallest int32.
  const TParseCase<int32_t> signedCases[] = {
      {"2147483647", Dec, Ok, INT32_MAX},
      {"-2147483648", Dec, Ok, INT32_MIN},
      {"2147483648", Dec, TParseError::OutOfRange, 0},
      {"-2147483649", Dec, TParseError::OutOfRange, 0},
      {"0x7fffffff", Hex, Ok, INT32_MAX},
      {"0x80000000", Hex, TParseError::OutOfRange, 0},
      {"-0x80000000", Either, Ok, INT32_MIN},
      {"-", Dec, TParseError::NoDigits, 0},
  };
  CheckParses<int32_t>("int32", ParseInt32, signedCases,
                       sizeof(signedCases) / sizeof(signedCases[0]), 77);
  // 4294967296 and 0x100000000 are the same number, one past the largest, in both bases.
  const TParseCase<uint32_t> unsignedCases[] = {
      {"4294967295", Dec, Ok, UINT32_MAX},     {"4294967296", Dec, TParseError::OutOfRange, 0},
      {"0xffffffff", Either, Ok, UINT32_MAX},  {"0x100000000", Hex, TParseError::OutOfRange, 0},
      {"-1", Dec, TParseError::OutOfRange, 0}, {"42x", Dec, TParseError::Trailing, 0},
  };
  CheckParses<uint32_t>("uint32", ParseUInt32, unsignedCases,
                        sizeof(unsignedCases) / sizeof(unsignedCases[0]), 77);
}

TEST(ParseNumbers, Decimals) {
  // The value comes back scaled by the places: "12.5" with two places is 1250, and "12" is 1200.
  // Extra digits are accepted as long as they are zeros, so "1.500000" is 150 but "1.001" has too
  // many places. Scaling can overflow by itself: "10" with 18 places would be 10 to the power of
  // 19, more than int64 holds. A point needs digits on both sides, and places outside 0 to 18 are
  // reported as out of range.
  const struct {
    const char* Text;
    int Places;
    TParseError Error;
    int64_t Value;
  } cases[] = {
      {"123.45", 2, Ok, 12345},
      {"-0.05", 2, Ok, -5},
      {"0", 2, Ok, 0},
      {"-0", 2, Ok, 0},
      {"12", 2, Ok, 1200},
      {"12.5", 2, Ok, 1250},
      {"-12.5", 2, Ok, -1250},
      {"+1.00", 2, Ok, 100},
      {"1.50", 1, Ok, 15},
      {"1.500000", 2, Ok, 150},
      {"1.234", 2, TParseError::TooManyPlaces, 0},
      {"1.001", 2, TParseError::TooManyPlaces, 0},
      {"5", 0, Ok, 5},
      {"5.0", 0, Ok, 5},
      {"5.5", 0, TParseError::TooManyPlaces, 0},
      {"92233720368547758.07", 2, Ok, Int64Max},
      {"-92233720368547758.08", 2, Ok, Int64Min},
      {"92233720368547758.070", 2, Ok, Int64Max},
      {"92233720368547758.08", 2, TParseError::OutOfRange, 0},
      {"-92233720368547758.09", 2, TParseError::OutOfRange, 0},
      {"92233720368547759", 2, TParseError::OutOfRange, 0},
      {"9.223372036854775807", 18, Ok, Int64Max},
      {"-9.223372036854775808", 18, Ok, Int64Min},
      {"10", 18, TParseError::OutOfRange, 0},
      {"0.000000000000000001", 18, Ok, 1},
      {"1", 19, TParseError::OutOfRange, 0},
      {"1", -1, TParseError::OutOfRange, 0},
      {".5", 2, TParseError::NoDigits, 0},
      {"5.", 2, TParseError::NoDigits, 0},
      {"-", 2, TParseError::NoDigits, 0},
      {"-.", 2, TParseError::NoDigits, 0},
      {"1,5", 2, TParseError::Trailing, 0},
      {"1.2.3", 2, TParseError::Trailing, 0},
      {"1 000.00", 2, TParseError::Trailing, 0},
      {"1.5e2", 2, TParseError::Trailing, 0},
      {"1.5\xE2\x82\xAC", 2, TParseError::Trailing, 0},  // with a euro sign
      {" 1.5", 2, TParseError::Space, 0},
      {"1.5 ", 2, TParseError::Space, 0},
      {"", 2, TParseError::Empty, 0},
      {nullptr, 2, TParseError::Empty, 0},
  };
  for (const auto& c : cases) {
    // None of the good rows expects 77, so success without a written value is caught as well.
    int64_t value = 77;
    const char* shown = c.Text ? c.Text : "(null)";
    EXPECT_EQ(ParseDecimal(c.Text, c.Places, value), c.Error) << shown << " (" << c.Places << ")";
    EXPECT_EQ(value, c.Error == Ok ? c.Value : 77) << shown << " (" << c.Places << ")";
  }
}

// What the builder writes the parsers read back, at the limits and between them.
TEST(ParseNumbers, ReadBackWhatTheBuilderWrites) {
  // Both ends of the range, a neighbour of the lowest value, and small numbers whose whole part is
  // 0 once places are applied.
  const int64_t values[] = {Int64Min, Int64Min + 1, -1000001, -1, 0, 1, 99, 12345, Int64Max};
  // Up to 18, the most places that the builder and the parser accept.
  const int places[] = {0, 1, 2, 9, 17, 18};
  for (int64_t v : values) {
    TStringBuilder b;
    b.AppendInt64(v);
    int64_t back = 0;
    EXPECT_EQ(ParseInt64(b.c_str(), back), Ok) << b.c_str();
    EXPECT_EQ(back, v) << b.c_str();
    b.Clear();
    // A negative value goes out as its bit pattern, sixteen digits for -1. That is above the
    // largest int64, so the unsigned parser has to read it back.
    b.AppendHex(static_cast<uint64_t>(v));
    uint64_t bits = 0;
    // AppendHex writes no 0x prefix, and the Hex base reads the digits without one. With Either, a
    // text such as "ff" would be refused.
    EXPECT_EQ(ParseUInt64(b.c_str(), bits, Hex), Ok) << b.c_str();
    EXPECT_EQ(bits, static_cast<uint64_t>(v)) << b.c_str();
    for (int p : places) {
      // The builder appends, so without this the next number would be written behind the last.
      b.Clear();
      b.AppendDecimal(v, p);
      // Wipes the value of the previous round; otherwise a parser that wrote nothing would still
      // seem to have read v.
      back = 0;
      EXPECT_EQ(ParseDecimal(b.c_str(), p, back), Ok) << b.c_str() << " (" << p << ")";
      EXPECT_EQ(back, v) << b.c_str() << " (" << p << ")";
    }
  }
}

TEST(ParseNumbers, EachErrorSaysWhy) {
  // Listed by hand, so a new kind of error is checked here just when it is added to this array.
  const TParseError errors[] = {TParseError::Empty,      TParseError::Space,
                                TParseError::NoDigits,   TParseError::Trailing,
                                TParseError::OutOfRange, TParseError::TooManyPlaces,
                                TParseError::BadForm,    TParseError::NoSuchDate};
  EXPECT_STREQ(ParseErrorText(TParseError::None), "");
  for (size_t i = 0; i < sizeof(errors) / sizeof(errors[0]); ++i) {
    // Asks for a real text without fixing its wording; an empty or very short reason fails.
    EXPECT_GT(strlen(ParseErrorText(errors[i])), 5u) << "error " << i;
    // Compares with the earlier entries alone, which covers each pair once: 28 pairs for the eight
    // errors.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_STRNE(ParseErrorText(errors[i]), ParseErrorText(errors[j])) << i << " and " << j;
    }
  }
}

// Does no checking, so tests can also build moments that do not exist, such as hour 24, and hand
// them to the code under test.
TDateTime DateOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TDateTime d;
  d.Year = year;
  d.Month = month;
  d.Day = day;
  d.Hour = hour;
  d.Minute = minute;
  d.Second = second;
  return d;
}

TEST(Dates, TheCalendar) {
  // The years cover each branch of the rule: divisible by 4, not divisible, a century that is no
  // leap year (1900, 2100) and one divisible by 400 that is (2000, 2400).
  const struct {
    int Year;
    bool Leap;
  } years[] = {{2024, true},  {2026, false}, {2000, true}, {1900, false},
               {2100, false}, {2400, true},  {1, false},   {4, true}};
  for (const auto& y : years) {
    EXPECT_EQ(IsLeapYear(y.Year), y.Leap) << y.Year;
    EXPECT_EQ(DaysInMonth(y.Year, 2), y.Leap ? 29 : 28) << y.Year;
  }
  const int days2026[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2026, m), days2026[m - 1]) << "month " << m;
  // A month outside 1 to 12 has no days. Callers can use the 0 as a refusal, since no day from 1
  // on fits into it.
  EXPECT_EQ(DaysInMonth(2026, 0), 0);
  EXPECT_EQ(DaysInMonth(2026, 13), 0);
}

TEST(Dates, ParseDates) {
  // The form is judged before the calendar. Fields of the wrong width, a sign or other separators
  // are BadForm; a text of the right shape that names no day is NoSuchDate, including day 0, month
  // 0 and year 0. A correct date with a time behind it is Trailing here.
  const struct {
    const char* Text;
    TParseError Error;
    TDateTime Value;
  } cases[] = {
      {"2026-12-26", Ok, DateOf(2026, 12, 26)},
      {"2024-02-29", Ok, DateOf(2024, 2, 29)},
      {"2000-02-29", Ok, DateOf(2000, 2, 29)},
      {"2026-04-30", Ok, DateOf(2026, 4, 30)},
      {"0001-01-01", Ok, DateOf(1, 1, 1)},
      {"9999-12-31", Ok, DateOf(9999, 12, 31)},
      {"1900-02-29", TParseError::NoSuchDate, {}},
      {"2026-02-29", TParseError::NoSuchDate, {}},
      {"2026-13-01", TParseError::NoSuchDate, {}},
      {"2026-00-10", TParseError::NoSuchDate, {}},
      {"2026-04-31", TParseError::NoSuchDate, {}},
      {"2026-12-32", TParseError::NoSuchDate, {}},
      {"2026-12-00", TParseError::NoSuchDate, {}},
      {"0000-01-01", TParseError::NoSuchDate, {}},
      {"2026-1-05", TParseError::BadForm, {}},
      {"26-12-26", TParseError::BadForm, {}},
      {"2026/12/26", TParseError::BadForm, {}},
      {"2026-12-2", TParseError::BadForm, {}},
      {"+026-12-26", TParseError::BadForm, {}},
      {"2026-12-26x", TParseError::Trailing, {}},
      {"2026-12-26T13:05:09", TParseError::Trailing, {}},
      {" 2026-12-26", TParseError::Space, {}},
      {"2026-12-26 ", TParseError::Space, {}},
      {"", TParseError::Empty, {}},
      {nullptr, TParseError::Empty, {}},
  };
  // A valid date that no row expects, with a time that is not midnight. Successful rows expect
  // hour, minute and second 0, so the date parser must reset the time and not leave the nines
  // standing.
  const TDateTime sentinel = DateOf(1999, 9, 9, 9, 9, 9);
  for (const auto& c : cases) {
    TDateTime d = sentinel;
    const char* shown = c.Text ? c.Text : "(null)";
    EXPECT_EQ(ParseIsoDate(c.Text, d), c.Error) << shown;
    EXPECT_EQ(d, c.Error == Ok ? c.Value : sentinel) << shown;
  }
}

TEST(Dates, ParseDateTimes) {
  // The time is required and has a fixed shape: a capital T, colons and two digits per field. A
  // text that stops early is BadForm, one that goes on after the seconds is Trailing, even for a
  // zone letter or a fraction. Hour 24 and second 60 have the right form but are refused as no
  // such moment.
  const struct {
    const char* Text;
    TParseError Error;
    TDateTime Value;
  } cases[] = {
      {"2026-12-26T13:05:09", Ok, DateOf(2026, 12, 26, 13, 5, 9)},
      {"2026-12-26T00:00:00", Ok, DateOf(2026, 12, 26)},
      {"2024-02-29T23:59:59", Ok, DateOf(2024, 2, 29, 23, 59, 59)},
      {"2026-02-29T10:00:00", TParseError::NoSuchDate, {}},
      {"2026-12-26T24:00:00", TParseError::NoSuchDate, {}},
      {"2026-12-26T12:60:00", TParseError::NoSuchDate, {}},
      {"2026-12-26T12:00:60", TParseError::NoSuchDate, {}},
      {"2026-12-26 13:05:09", TParseError::BadForm, {}},
      {"2026-12-26t13:05:09", TParseError::BadForm, {}},
      {"2026-12-26T13:05", TParseError::BadForm, {}},
      {"2026-12-26T13-05-09", TParseError::BadForm, {}},
      {"2026-12-26", TParseError::BadForm, {}},
      {"2026-12-26T13:05:09Z", TParseError::Trailing, {}},
      {"2026-12-26T13:05:09.5", TParseError::Trailing, {}},
  };
  const TDateTime sentinel = DateOf(1999, 9, 9, 9, 9, 9);
  for (const auto& c : cases) {
    TDateTime d = sentinel;
    EXPECT_EQ(ParseIsoDateTime(c.Text, d), c.Error) << c.Text;
    // On an error the whole old value stays, so fields that were read before the bad one must not
    // be written to the target.
    EXPECT_EQ(d, c.Error == Ok ? c.Value : sentinel) << c.Text;
  }
}

TEST(Dates, FormatAndReadBack) {
  TStringBuilder b;
  AppendIsoDate(b, DateOf(2026, 12, 26, 13, 5, 9));
  // The time in the value is left out here, while the same value gives the full form below.
  EXPECT_STREQ(b.c_str(), "2026-12-26");
  b.Clear();
  AppendIsoDateTime(b, DateOf(2026, 12, 26, 13, 5, 9));
  EXPECT_STREQ(b.c_str(), "2026-12-26T13:05:09");
  b.Clear();
  AppendIsoDate(b, DateOf(1, 2, 3));
  // The year is filled up to four digits, which the parser demands: a shorter one would be refused
  // on reading.
  EXPECT_STREQ(b.c_str(), "0001-02-03");
  b.Clear();
  AppendIsoDateTime(b, DateOf(2026, 12, 26, 24, 0, 0));
  EXPECT_EQ(b.Error(), TBuildError::BadValue) << "hour 24";

  // Every day of a leap year and of a common one: written, read back, one after the other.
  for (int year : {2024, 2026}) {
    int days = 0;
    for (int m = 1; m <= 12; ++m) {
      // Goes to 31 in each month, so days that do not exist are tried as well and must be refused.
      for (int d = 1; d <= 31; ++d) {
        // The time changes with the day to vary all fields: the 26th gets 02:02:38, from 26 % 24,
        // 182 % 60 and 338 % 60. The remainders keep it inside the valid range.
        const TDateTime day = DateOf(year, m, d, d % 24, (d * 7) % 60, (d * 13) % 60);
        // Also takes back the failure left by a day that does not exist; without it the days after
        // 30 February would fail too.
        b.Clear();
        AppendIsoDateTime(b, day);
        TDateTime back;
        const TParseError e = ParseIsoDateTime(b.c_str(), back);
        // For such a day the builder hands over an empty text, so the parser's answer says nothing
        // and is skipped.
        if (d > DaysInMonth(year, m)) {
          EXPECT_TRUE(b.Failed()) << day;
          continue;
        }
        // Counts the days that passed as real, so the total below would show a month cut short or
        // too long.
        ++days;
        EXPECT_EQ(e, Ok) << b.c_str();
        EXPECT_EQ(back, day) << b.c_str();
      }
    }
    EXPECT_EQ(days, IsLeapYear(year) ? 366 : 365) << year;
  }
}

TEST(Dates, LocalNowIsTheLocalTime) {
  SYSTEMTIME before = {};
  SYSTEMTIME after = {};
  // The call is enclosed by two readings of the system clock, so the test holds even if a second
  // passes in between. It does rely on the clock not being set back meanwhile.
  GetLocalTime(&before);
  const TDateTime now = LocalNow();
  GetLocalTime(&after);
  // Packs the fields into one number that grows with time. Factors 13 and 32 are larger than any
  // month or day, so a later date gets the larger key: up to the day, 31 December 2026 gives
  // 843231 and 1 January 2027 gives 843265. The keys are good for comparing, not for measuring
  // time. 13LL makes the arithmetic 64 bits wide, as the seconds would overflow an int.
  auto key = [](int y, int mo, int d, int h, int mi, int s) {
    return ((((y * 13LL + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s;
  };
  const long long at = key(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
  EXPECT_GE(at, key(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute,
                    before.wSecond));
  EXPECT_LE(at,
            key(after.wYear, after.wMonth, after.wDay, after.wHour, after.wMinute, after.wSecond));
  EXPECT_TRUE(IsValidDateTime(now)) << now;
}

// The example on real windows: the title and the list lines it builds read back as shown (the
// padding counts characters, so the columns of a line with an umlaut stay in place), and what a
// user typed into an edit read as cents, or refused with its reason.
class TextExample : public ControlTest {};

TEST_F(TextExample, TitleLinesAndAmountsOnRealWindows) {
  auto* window = new TSDIMainWindow;  // freed by its window
  window->Create(nullptr, "TextExample");
  ASSERT_TRUE(window->Show());
  Windows.push_back(window->Handle);
  // 1250 + 11095 - 500 = 11845 cents, so the title must say 118.45. The negative amount checks
  // that the sum and the column both take a sign.
  const TExpense items[] = {{DateOf(2026, 12, 24), "K\xC3\xA4se", 1250},
                            {DateOf(2026, 12, 26), "Lunch", 11095},
                            {DateOf(2026, 12, 27), "Refund", -500}};
  ShowTotal(window, items, 3);
  EXPECT_EQ(WindowText(window->Handle), "Expenses: 3 items, 118.45 in all");
  // The same array with a count of 1: just the first amount is added, and the noun changes to the
  // singular.
  ShowTotal(window, items, 1);
  EXPECT_EQ(WindowText(window->Handle), "Expenses: 1 item, 12.50 in all");

  TAPIListBox* list = CreateListBox(window->Handle, 10, 10, 300, 100, nullptr);
  for (const TExpense& item : items) AddLine(list, item);
  // The name fills 16 characters and the amount is right-aligned in 9, with one space between. The
  // first name has four characters in five bytes and needs 12 spaces; padding by bytes would give
  // 11 and shift its amount. "12.50" then has four spaces of padding and the separating one.
  const std::string lines[] = {
      "2026-12-24  K\xC3\xA4se" + std::string(12, ' ') + "     12.50",
      "2026-12-26  Lunch" + std::string(11, ' ') + "    110.95",
      "2026-12-27  Refund" + std::string(10, ' ') + "     -5.00",
  };
  // Ends the test if a line is missing, as the loop below reads three of them.
  ASSERT_EQ(list->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    char text[128] = {};
    (void)list->GetItemText(i, text, sizeof(text));
    EXPECT_EQ(std::string(text), lines[i]) << "line " << i;
  }

  TAPIEdit* edit = CreateEdit(window->Handle, 10, 120, 200, 22, "", nullptr);
  // What follows shows a refusal for each kind of slip a user can make, with the reason that goes
  // with it. The amount in such a row is not used.
  const struct {
    const wchar_t* Typed;
    bool Read;
    int64_t Cents;
    TParseError Why;
  } typed[] = {
      {L"12.50", true, 1250, Ok},
      {L"-0.05", true, -5, Ok},
      {L"12,50", false, 0, TParseError::Trailing},
      {L"12.505", false, 0, TParseError::TooManyPlaces},
      {L"", false, 0, TParseError::Empty},
      {L" 12", false, 0, TParseError::Space},
      {L"\xFF11\xFF12", false, 0, TParseError::NoDigits},  // full-width digits
      {L"12\x20AC", false, 0, TParseError::Trailing},      // with a euro sign
      // Longer than the example's stack buffer: read whole, so the x at the end is seen.
      {L"00000000000000000000000000000000000000000000000000000000000000000000000001.5x", false, 0,
       TParseError::Trailing},
  };
  for (size_t i = 0; i < sizeof(typed) / sizeof(typed[0]); ++i) {
    // Sets the text through Win32 as UTF-16, past the wrapper, so ReadAmount has to do the
    // conversion to UTF-8 on its own way in.
    ASSERT_TRUE(SetWindowTextW(edit->Handle, typed[i].Typed));
    int64_t cents = 77;
    const char* why = nullptr;
    EXPECT_EQ(ReadAmount(edit, cents, why), typed[i].Read) << "typed " << i;
    // A refused text must leave the caller's amount alone, so 77 has to survive.
    EXPECT_EQ(cents, typed[i].Read ? typed[i].Cents : 77) << "typed " << i;
    // The reason starts out null, so it must be set on success too, where it is the empty text.
    EXPECT_STREQ(why, ParseErrorText(typed[i].Why)) << "typed " << i;
  }
}

}  // namespace
