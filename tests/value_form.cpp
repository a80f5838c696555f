// The common controls page's example (docs/common-controls.md), built into ValueForm.exe
// (tests/support) and used by real input in tests/e2e/value_scenarios.py.
#include "tests/value_form.h"

#include "APIControl/Label.h"
#include "CommonControls/DateTimePicker.h"
#include "CommonControls/TrackBar.h"
#include "CommonControls/UpDown.h"

namespace {

// Each control keeps its label in UserData.
void ShowVolume(TMsgRecord& msg) {
  TAPITrackBar* bar = SenderOf<TAPITrackBar>(msg);
  // wsprintfA takes no buffer size, so the text must fit: the longest int, -2147483648, makes 19
  // characters plus the terminator.
  char text[32];
  (void)wsprintfA(text, "Volume: %d", bar->GetPosition());
  (void)bar->UserDataAs<TAPILabel>()->SetText(text);
}

void ShowCopies(TMsgRecord& msg) {
  TAPIUpDown* arrows = SenderOf<TAPIUpDown>(msg);
  char text[32];
  (void)wsprintfA(text, "Copies: %d", arrows->GetPosition());
  (void)arrows->UserDataAs<TAPILabel>()->SetText(text);
}

void ShowDate(TMsgRecord& msg) {
  TAPIDateTimePicker* picker = SenderOf<TAPIDateTimePicker>(msg);
  SYSTEMTIME day;
  // Without a value to read, the label keeps the last date shown.
  if (!picker->GetDateTime(day)) return;
  char text[32];
  (void)wsprintfA(text, "Due: %04d-%02d-%02d", day.wYear, day.wMonth, day.wDay);
  (void)picker->UserDataAs<TAPILabel>()->SetText(text);
}

}  // namespace

void MakeValueForm(TSDIMainWindow* w) {  // after w->Show()
  HWND p = w->Handle;
  TAPITrackBar* volume = CreateTrackBar(p, 10, 10, 200, 30, 0, 20, ShowVolume);
  (void)volume->SetPageSize(5);  // PgUp and PgDn
  // The first text is written by hand, since ShowVolume runs on the user's moves and not at
  // creation; 0 is the range's minimum, where a new bar starts.
  volume->UserData = CreateLabel(p, 220, 15, 120, 20, "Volume: 0");

  TAPIEdit* count = CreateEdit(p, 10, 55, 80, 24, "", nullptr);
  // The edit starts empty; the up-down writes its starting position, the minimum 1, into it.
  TAPIUpDown* copies = CreateUpDown(p, count, 1, 99, ShowCopies);  // arrows at its right edge
  copies->UserData = CreateLabel(p, 220, 58, 120, 20, "Copies: 1");

  TAPIDateTimePicker* due = CreateDateTimePicker(p, 10, 95, 200, 24, ShortDate);
  (void)due->SetFormat("yyyy'-'MM'-'dd");
  // Zeroed so the time is 0:00; SetDateTime refuses a value with a field out of range, such as
  // hour 24.
  SYSTEMTIME day = {};
  day.wYear = 2024;
  day.wMonth = 3;
  day.wDay = 10;
  (void)due->SetDateTime(day);
  due->OnChange = ShowDate;
  // ShowDate writes to this label, so it must be set before the user can change the date.
  due->UserData = CreateLabel(p, 220, 98, 120, 20, "Due: 2024-03-10");
}
