#include "CommonControls/DateTimePicker.h"

#include "Diagnostics/Misuse.h"

const TClassTag TAPIDateTimePicker::ClassTag(&TCommonControl::ClassTag, "TAPIDateTimePicker",
                                             &TAPIDateTimePicker::Kind);

namespace {

// The time as a count (FILETIME's); false for a time that is no calendar's.
bool TimeCount(const SYSTEMTIME& time, ULONGLONG& count) {
  FILETIME file;
  if (!SystemTimeToFileTime(&time, &file)) return false;
  count = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return true;
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

}  // namespace

void TAPIDateTimePicker::FillCreateParams(TAPICreateParams& params) {
  TCommonControl::FillCreateParams(params);
  if (Shows == LongDate) params.Style |= DTS_LONGDATEFORMAT;
  if (Shows == TimeOfDay) params.Style |= DTS_TIMEFORMAT;
}

void TAPIDateTimePicker::DefaultHandler(TMsgRecord& msg) {
  // Windows' picker reports the value also when its calendar closes on the day it had; compared
  // with the value last told, that gives no second call, on Windows as under Wine.
  if (!IsNotify(msg, DTN_DATETIMECHANGE)) return;
  const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(msg.LParam);
  if (change->dwFlags != GDT_VALID || SameTime(change->st, Told)) return;
  Told = change->st;
  TMsgRecord copy = msg;
  (void)CallObjectHook(OnChange, *this, copy);  // nothing of the picker is read afterwards
}

bool TAPIDateTimePicker::SetDateTime(const SYSTEMTIME& time) {
  CheckLive(this, "TAPIDateTimePicker", "SetDateTime");
  // A time that is no calendar's never reaches the platform.
  ULONGLONG count = 0;
  if (!Handle || !TimeCount(time, count)) return false;
  // Outside the range Windows' picker answers success and keeps its value: refused here instead.
  SYSTEMTIME range[2] = {};
  const LRESULT ends = SendMessageA(Handle, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range));
  ULONGLONG end = 0;
  if ((ends & GDTR_MIN) && TimeCount(range[0], end) && count < end) return false;
  if ((ends & GDTR_MAX) && TimeCount(range[1], end) && count > end) return false;
  SYSTEMTIME copy = time;
  if (!SendMessageA(Handle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&copy)))
    return false;
  (void)GetDateTime(Told);
  return true;
}

bool TAPIDateTimePicker::GetDateTime(SYSTEMTIME& time) const {
  CheckLive(this, "TAPIDateTimePicker", "GetDateTime");
  time = SYSTEMTIME{};
  return Handle &&
         SendMessageA(Handle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID;
}

bool TAPIDateTimePicker::SetFormat(const char* format) {
  CheckLive(this, "TAPIDateTimePicker", "SetFormat");
  if (!Handle) return false;
  if (!format) return SendMessageW(Handle, DTM_SETFORMATW, 0, 0) != 0;
  return SendText(DTM_SETFORMATW, 0, format) != 0;
}

bool TAPIDateTimePicker::SetRange(const SYSTEMTIME* min, const SYSTEMTIME* max) {
  CheckLive(this, "TAPIDateTimePicker", "SetRange");
  ULONGLONG low = 0, high = 0;
  if (!Handle || (min && !TimeCount(*min, low)) || (max && !TimeCount(*max, high))) return false;
  if (min && max && low > high) return false;
  SYSTEMTIME range[2] = {};
  if (min) range[0] = *min;
  if (max) range[1] = *max;
  const WPARAM ends = (min ? GDTR_MIN : 0) | (max ? GDTR_MAX : 0);
  return SendMessageA(Handle, DTM_SETRANGE, ends, reinterpret_cast<LPARAM>(range)) != 0;
}

TAPIDateTimePicker* CreateDateTimePicker(HWND parent, int x, int y, int width, int height,
                                         TDateTimeKind shows) {
  auto* picker = new TAPIDateTimePicker;
  picker->Shows = shows;
  (void)CreateControl(picker, parent, x, y, width, height);
  (void)picker->GetDateTime(picker->Told);
  return picker;
}
