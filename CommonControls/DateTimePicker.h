// TAPIDateTimePicker, a field that shows and takes a date or a time of day, and
// CreateDateTimePicker.
#pragma once
#include "CommonControls/CommonControl.h"

// What a date and time picker shows: a date in the user's short form (with a calendar that drops
// down), the same in the long form, or a time of day (with arrows instead of the calendar).
enum TDateTimeKind { ShortDate, LongDate, TimeOfDay };

// A date and time picker ("SysDateTimePick32"): one value, a date and a time of day as a
// SYSTEMTIME, of which it shows the part its kind says, in the user's form or in the program's
// own (SetFormat). The user changes one field at a time by typing or with the arrow keys, or
// picks a day from the drop-down calendar; each change runs OnChange once, the picker in msg.Msg
// and the NMDATETIMECHANGE in msg.LParam, the new value also read by GetDateTime. The platform
// may report one change more than once (and, closing the calendar, a value that did not change):
// OnChange runs only when the value differs from the one it last told. SetDateTime calls no hook.
// Without a window a call answers failure (false). Freed with its window or its parent window
// (see TSelfSubClass); the caller never frees it.
class TAPIDateTimePicker : public TCommonControl {
public:
  TAPIDateTimePicker() : TCommonControl(ICC_DATE_CLASSES) {}
  // A visible picker and tab stop at 0, 0 with no size, showing the short date.
  static constexpr TControlDescription Kind = {
      DATETIMEPICK_CLASSA,
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT,
      0,
      "",
      0,
      0,
      0,
      0};
  // The description's style for the kind in Shows.
  void FillCreateParams(TAPICreateParams& params) override;
  // DTN_DATETIMECHANGE from this picker's window: OnChange when the value moved.
  void DefaultHandler(TMsgRecord& msg) override;
  // Sets the value (wDayOfWeek is ignored); false for a time that is no calendar's (a 30th of
  // February, a 25th hour...), one outside the range, or without a window: nothing changes then.
  // No hook.
  bool SetDateTime(const SYSTEMTIME& time);
  // Copies the value into time; false without a window (time is then zeroed).
  bool GetDateTime(SYSTEMTIME& time) const;
  // Shows the value in format (UTF-8, the platform's letters: "yyyy'-'MM'-'dd", "HH':'mm",
  // quoted text between them), or in the kind's own form again for null. False without a window.
  bool SetFormat(const char* format);
  // Keeps the value, the user's and SetDateTime's, between min and max (either null: no limit
  // there); false for an invalid time, min after max, or without a window.
  bool SetRange(const SYSTEMTIME* min, const SYSTEMTIME* max);

  THook OnChange = nullptr;
  TDateTimeKind Shows = ShortDate;  // set before Create
  SYSTEMTIME Told = {};             // the value OnChange last told (or the program last set)

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIDateTimePicker TTagged;
};

// A date and time picker on parent at x, y, width by height (96-DPI units) showing what shows
// says, its value now (the platform's starting value).
TAPIDateTimePicker* CreateDateTimePicker(HWND parent, int x, int y, int width, int height,
                                         TDateTimeKind shows);
