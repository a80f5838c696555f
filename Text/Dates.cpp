/*
 * Converts between TDateTime and fixed-width ISO text, and reads the local clock. Parsing has two
 * stages: ReadIso checks positions, separators and length, then ParseIso asks IsValidDateTime
 * whether the calendar has such a moment. The appenders make that same check before they format,
 * so the text they append parses back to the same fields. No state is kept between calls.
 */
#include "Text/Dates.h"

#include <windows.h>

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The number of count digits at text, or -1 when one of them is no digit.
int DigitsAt(const char* text, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// Reads the date, and the time when withTime, into fields; the form is checked, not the values.
TParseError ReadIso(const char* text, bool withTime, TDateTime& fields) {
  if (!text || !*text) return TParseError::Empty;
  const char* last = text;
  while (last[1]) ++last;
  // Tested before the form, so " 2026-12-26" answers Space and not BadForm.
  if (IsSpace(*text) || IsSpace(*last)) return TParseError::Space;
  // Each field: its offset and width; each separator: its offset and character.
  static const struct {
    int At, Width;
  } parts[] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
  static const struct {
    int At;
    char C;
  } marks[] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}};
  const int length = withTime ? 19 : 10;
  for (int i = 0; i < length; ++i) {
    if (!text[i]) return TParseError::BadForm;  // shorter than the form: no byte read past the end
  }
  int values[6] = {};
  const int fieldCount = withTime ? 6 : 3;
  for (int i = 0; i < fieldCount; ++i) {
    values[i] = DigitsAt(text + parts[i].At, parts[i].Width);
    if (values[i] < 0) return TParseError::BadForm;
  }
  // One separator fewer than fields: a date checks the first 2 marks, a date-time all 5.
  for (int i = 0; i < fieldCount - 1; ++i) {
    if (text[marks[i].At] != marks[i].C) return TParseError::BadForm;
  }
  // Reached only once the form has matched: a whole date-time given to ParseIsoDate ends here, as
  // its "T" follows the tenth character.
  if (text[length]) return TParseError::Trailing;
  fields.Year = values[0];
  fields.Month = values[1];
  fields.Day = values[2];
  // For a date alone, values[3] to values[5] are still 0, which makes the time midnight.
  fields.Hour = values[3];
  fields.Minute = values[4];
  fields.Second = values[5];
  return TParseError::None;
}

TParseError ParseIso(const char* text, bool withTime, TDateTime& out) {
  // Read into a local first, so that neither a bad form nor an impossible date touches out.
  TDateTime read;
  const TParseError e = ReadIso(text, withTime, read);
  if (e != TParseError::None) return e;
  if (!IsValidDateTime(read)) return TParseError::NoSuchDate;
  out = read;
  return TParseError::None;
}

}  // namespace

TDateTime LocalNow() {
  SYSTEMTIME t = {};
  GetLocalTime(&t);
  TDateTime now;
  now.Year = t.wYear;
  now.Month = t.wMonth;
  now.Day = t.wDay;
  now.Hour = t.wHour;
  now.Minute = t.wMinute;
  now.Second = t.wSecond;
  return now;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Also keeps the index into days within the table.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Month needs no test of its own: DaysInMonth answers 0 for month 13, and no Day of at least 1 is
// within 0.
bool IsValidDateTime(const TDateTime& when) {
  return when.Year >= 1 && when.Year <= 9999 && when.Day >= 1 &&
         when.Day <= DaysInMonth(when.Year, when.Month) && when.Hour >= 0 && when.Hour <= 23 &&
         when.Minute >= 0 && when.Minute <= 59 && when.Second >= 0 && when.Second <= 59;
}

TParseError ParseIsoDate(const char* text, TDateTime& date) { return ParseIso(text, false, date); }

TParseError ParseIsoDateTime(const char* text, TDateTime& when) {
  return ParseIso(text, true, when);
}

TStringBuilder& AppendIsoDate(TStringBuilder& text, const TDateTime& date) {
  TDateTime day = date;
  day.Hour = day.Minute = day.Second = 0;  // the time is not written, so not checked
  if (!IsValidDateTime(day)) return text.Fail(TBuildError::BadValue);
  return text.Format("{04}-{02}-{02}", date.Year, date.Month, date.Day);
}

TStringBuilder& AppendIsoDateTime(TStringBuilder& text, const TDateTime& when) {
  if (!IsValidDateTime(when)) return text.Fail(TBuildError::BadValue);
  // The zero-padded widths keep each field at its fixed offset: year 987 is written as 0987.
  return text.Format("{04}-{02}-{02}T{02}:{02}:{02}", when.Year, when.Month, when.Day, when.Hour,
                     when.Minute, when.Second);
}
