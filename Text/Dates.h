// Dates and times: the local time now, and ISO 8601 dates ("2026-12-26") and date-times
// ("2026-12-26T13:05:09") formatted and parsed, checked against the Gregorian calendar.
//
// The parsers take exactly the form: four digits of year (0001 to 9999), "-", two of month, "-",
// two of day; a date-time then "T" (upper case only), two digits each of hour (00 to 23), minute
// and second (00 to 59), separated by ":". No time zone, no fraction of a second, no leap second,
// no spaces (Space before or after, as for numbers). A text of another form is BadForm (Trailing
// when a whole date is followed by more); the right form naming a date or time that does not exist
// (month 13, 31 April, 29 February of a year that is not leap, hour 24) is NoSuchDate. On an error
// the value is left as it was.
#pragma once
#include "Text/Numbers.h"
#include "Text/StringBuilder.h"

// A date and a time of day, as the calendar counts them: months and days from 1.
struct TDateTime {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;    // 1 to the days of the month
  int Hour = 0;   // 0 to 23
  int Minute = 0;
  int Second = 0;
};

// The local date and time now (GetLocalTime), to the second.
TDateTime LocalNow();
// True for a leap year of the Gregorian calendar: 2024 and 2000, not 2026 nor 1900.
bool IsLeapYear(int year);
// The days of month (1 to 12) in year; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
// True when the date (year 1 to 9999) and the time of day exist.
bool IsValidDateTime(const TDateTime& when);

// "2026-12-26"; the time fields are set to 0.
TParseError ParseIsoDate(const char* text, TDateTime& date);
// "2026-12-26T13:05:09".
TParseError ParseIsoDateTime(const char* text, TDateTime& when);

// Appends the date as "2026-12-26"; a date that does not exist fails the builder (BadValue).
TStringBuilder& AppendIsoDate(TStringBuilder& text, const TDateTime& date);
// Appends "2026-12-26T13:05:09"; a date or time that does not exist fails the builder (BadValue).
TStringBuilder& AppendIsoDateTime(TStringBuilder& text, const TDateTime& when);
