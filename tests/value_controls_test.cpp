// The track bar, the up-down and the date and time picker on real comctl32 windows: their
// operations live and without a window, and their hooks reached as the user reaches them (keys and
// mouse buttons sent to the control's window), each once per change, refusals included.
#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

typedef ControlTest ValueControls;

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

std::string Str(int n) { return std::to_string(n); }

void Key(HWND wnd, WPARAM key) {
  (void)SendMessageW(wnd, WM_KEYDOWN, key, 1);
  (void)SendMessageW(wnd, WM_KEYUP, key, 0xC0000001);
}

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  return t;
}

std::string Date(const SYSTEMTIME& t) {
  return Str(t.wYear) + "-" + Str(t.wMonth) + "-" + Str(t.wDay) + " " + Str(t.wHour) + ":" +
         Str(t.wMinute);
}

TEST_F(ValueControls, TheTrackBarActsLiveAndAnswersFailureWithoutAWindow) {
  HWND p = Parent();
  TAPITrackBar* bars[] = {CreateTrackBar(p, 10, 10, 200, 30, -5, 50, nullptr),
                          CreateTrackBar(NotAWindow(), 10, 10, 200, 30, -5, 50, nullptr)};
  const char* const expected[] = {
      "at -5 range 1 0 0 100 pos 1 20 100 0 page 1 0 7 line 1 0 ticks 1 6 1 0",
      "at 0 range 0 0 0 0 pos 0 0 0 0 page 0 0 0 line 0 0 ticks 0 0 0 0"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPITrackBar& bar = *bars[i];
    std::string seen = "at " + Str(bar.GetPosition());
    seen += " range " + Str(bar.SetRange(0, 100));
    seen += " " + Str(bar.SetRange(9, 9));  // refused: nothing changes
    int min = 1, max = 1;
    bar.GetRange(min, max);
    seen += " " + Str(min) + " " + Str(max);
    seen += " pos " + Str(bar.SetPosition(20));
    seen += " " + Str(bar.GetPosition());
    (void)bar.SetPosition(500);  // kept within the range
    seen += " " + Str(bar.GetPosition());
    (void)bar.SetRange(-10, 0);  // the position follows into the new range
    seen += " " + Str(bar.GetPosition());
    (void)bar.SetRange(0, 100);
    seen += " page " + Str(bar.SetPageSize(7));
    seen += " " + Str(bar.SetPageSize(0));
    seen += " " + Str(bar.GetPageSize());
    seen += " line " + Str(bar.SetLineSize(3));
    seen += " " + Str(bar.SetLineSize(0));
    const auto ticks = [&] {
      return bar.Handle ? static_cast<int>(SendMessageA(bar.Handle, TBM_GETNUMTICS, 0, 0)) : 0;
    };
    // Every 20 from 0 to 100: 0, 20 ... 100, the ends counted once.
    seen += " ticks " + Str(bar.SetTickFrequency(20));
    seen += " " + Str(ticks());
    seen += " " + Str(bar.SetTickFrequency(0));
    seen += " " + Str(bar.SetTickFrequency(-1));
    EXPECT_EQ(seen, expected[i]);
  }
  delete bars[1];
}

TEST_F(ValueControls, TheUpDownActsLiveAndAnswersFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIEdit* buddy = CreateEdit(p, 10, 10, 80, 22, "", nullptr);
  TAPIUpDown* arrows[] = {CreateUpDown(p, buddy, -5, 50, nullptr),
                          CreateUpDown(NotAWindow(), nullptr, -5, 50, nullptr)};
  const char* const expected[] = {
      "at -5 '-5' range 1 0 -100000 100000 pos 1 20000 '20000' 100000 -3 buddy 1",
      "at 0 '' range 0 0 0 0 pos 0 0 '' 0 0 buddy 1"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPIUpDown& ud = *arrows[i];
    const auto text = [&] { return "'" + (i == 0 ? WindowText(buddy->Handle) : "") + "'"; };
    std::string seen = "at " + Str(ud.GetPosition());
    seen += " " + text();
    seen += " range " + Str(ud.SetRange(-100000, 100000));
    seen += " " + Str(ud.SetRange(9, 9));  // refused: nothing changes
    int min = 1, max = 1;
    ud.GetRange(min, max);
    seen += " " + Str(min) + " " + Str(max);
    // Beyond 16 bits, and no thousands separator in the buddy.
    seen += " pos " + Str(ud.SetPosition(20000));
    seen += " " + Str(ud.GetPosition());
    seen += " " + text();
    (void)ud.SetPosition(5000000);  // kept within the range
    seen += " " + Str(ud.GetPosition());
    (void)ud.SetRange(-10, -3);  // the position follows into the new range
    seen += " " + Str(ud.GetPosition());
    seen += " buddy " + Str(ud.GetBuddy() == (i == 0 ? buddy->Handle : nullptr));
    EXPECT_EQ(seen, expected[i]);
  }
  // The arrows sit at the buddy's right edge, as high as it; the buddy narrowed to make room.
  const TBox box = PlaceInParent(buddy->Handle), at = PlaceInParent(arrows[0]->Handle);
  EXPECT_LT(box.Width, 80);
  EXPECT_EQ(at.Y, box.Y);
  EXPECT_EQ(at.Height, box.Height);
  EXPECT_GE(at.X, box.X + box.Width - 2);
  EXPECT_LE(at.X + at.Width, 10 + 80 + 2);
  delete arrows[1];
}

TEST_F(ValueControls, ThePickerActsLiveAndAnswersFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIDateTimePicker* pickers[] = {CreateDateTimePicker(p, 10, 10, 200, 24, ShortDate),
                                   CreateDateTimePicker(NotAWindow(), 10, 10, 200, 24, ShortDate)};
  const char* const expected[] = {
      "set 1 2024-2-29 13:45 refused 0000 2024-2-29 13:45 format 1 '2024-02-29' 1 range 1 0 0 0 1 "
      "2024-3-10 0:0 0 0 2024-3-10 0:0",
      "set 0 0-0-0 0:0 refused 0000 0-0-0 0:0 format 0 '' 0 range 0 0 0 0 0 0-0-0 0:0 0 0 0-0-0 "
      "0:0"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPIDateTimePicker& picker = *pickers[i];
    SYSTEMTIME now;
    std::string seen = "set " + Str(picker.SetDateTime(Time(2024, 2, 29, 13, 45)));
    (void)picker.GetDateTime(now);
    seen += " " + Date(now) + " refused ";
    // No 30th of February, no 13th month, no 24th hour, no year 0: the value stays.
    for (const SYSTEMTIME& bad :
         {Time(2024, 2, 30), Time(2023, 13, 1), Time(2024, 1, 1, 24), Time(0, 1, 1)})
      seen += Str(picker.SetDateTime(bad));
    (void)picker.GetDateTime(now);
    seen += " " + Date(now);
    seen += " format " + Str(picker.SetFormat("yyyy'-'MM'-'dd"));
    seen += " '" + (i == 0 ? WindowText(picker.Handle) : "") + "'";
    seen += " " + Str(picker.SetFormat(nullptr));
    const SYSTEMTIME low = Time(2024, 3, 1), high = Time(2024, 3, 31), bad = Time(2024, 4, 31);
    seen += " range " + Str(picker.SetRange(&low, &high));
    seen += " " + Str(picker.SetRange(&high, &low));  // refused: the range stays
    seen += " " + Str(picker.SetRange(&low, &bad));
    seen += " " + Str(picker.SetDateTime(Time(2024, 4, 1)));  // beyond the range
    seen += " " + Str(picker.SetDateTime(Time(2024, 3, 10)));
    (void)picker.GetDateTime(now);
    seen += " " + Date(now);
    seen += " " + Str(picker.SetDateTime(Time(2024, 2, 1)));
    seen += " " + Str(picker.SetDateTime(Time(2024, 4, 1)));
    (void)picker.GetDateTime(now);
    seen += " " + Date(now);
    EXPECT_EQ(seen, expected[i]);
  }
  delete pickers[1];
}

// Hooks that log what they saw.
void LogTrack(TMsgRecord& msg) {
  Events().push_back("change " + Str(SenderOf<TAPITrackBar>(msg)->GetPosition()));
}

TEST_F(ValueControls, TheTrackBarTellsEachMoveByKeysAndDragOnce) {
  HWND p = Parent();
  TAPITrackBar* bar = CreateTrackBar(p, 10, 10, 200, 30, 0, 20, LogTrack);
  (void)bar->SetPageSize(5);
  (void)bar->SetPosition(3);  // no hook
  EXPECT_EQ(Events(), TEvents{});
  for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_NEXT, VK_END, VK_END, VK_RIGHT, VK_PRIOR, VK_HOME})
    Key(bar->Handle, key);
  EXPECT_EQ(Events(),
            (TEvents{"change 4", "change 5", "change 10", "change 20", "change 15", "change 0"}))
      << "at the end, End and Right change nothing: no hook; a key's release tells nothing new";

  // A drag of the thumb: each move that changes the position, then the release tells nothing.
  Events().clear();
  RECT thumb;
  (void)SendMessageA(bar->Handle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const int y = (thumb.top + thumb.bottom) / 2;
  int x = (thumb.left + thumb.right) / 2;
  (void)SendMessageA(bar->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  for (int step : {40, 40, 0, 60}) {
    x += step;
    (void)SendMessageA(bar->Handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  (void)SendMessageA(bar->Handle, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  ASSERT_EQ(Events().size(), 3u) << "three moves that change it, one that does not, the release";
  EXPECT_EQ(Events().back(), "change " + Str(bar->GetPosition()));
  EXPECT_GT(bar->GetPosition(), 10);
}

TEST_F(ValueControls, AVerticalTrackBarHasItsMinimumAtTheTop) {
  HWND p = Parent();
  TAPITrackBar* bar = CreateVerticalTrackBar(p, 10, 10, 30, 200, 0, 10, LogTrack);
  EXPECT_TRUE(GetWindowLongPtrA(bar->Handle, GWL_STYLE) & TBS_VERT);
  Key(bar->Handle, VK_DOWN);
  EXPECT_EQ(Events(), TEvents{"change 1"});
}

bool RefuseSteps = false;
void UpDownChanging(TMsgRecord& msg) {
  const auto* step = reinterpret_cast<const NMUPDOWN*>(msg.LParam);
  Events().push_back("changing " + Str(step->iPos) + " by " + Str(step->iDelta));
  if (RefuseSteps) msg.Answer(1);
}
TAPIEdit* Buddy = nullptr;
void UpDownChange(TMsgRecord& msg) {
  Events().push_back("change " + Str(SenderOf<TAPIUpDown>(msg)->GetPosition()) + " '" +
                     WindowText(Buddy->Handle) + "'");
}

// A click on the up-down's upper (up) or lower (down) arrow.
void ClickArrow(HWND arrows, bool up) {
  RECT r;
  (void)GetClientRect(arrows, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
  (void)SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
  (void)SendMessageA(arrows, WM_LBUTTONUP, 0, at);
}

// The events of the up-down's hooks (the buddy's changes also reach the parent's OnCommand).
TEvents Steps() {
  TEvents steps;
  for (const std::string& e : Events())
    if (e.rfind("parent:", 0) != 0) steps.push_back(e);
  return steps;
}

TEST_F(ValueControls, TheUpDownStepsByArrowsAndKeysOnceEachAndAHookMayRefuse) {
  HWND p = Parent();
  Buddy = CreateEdit(p, 10, 10, 80, 22, "", nullptr);
  TAPIUpDown* ud = CreateUpDown(p, Buddy, 0, 3, UpDownChange);
  ud->OnChanging = UpDownChanging;
  (void)ud->SetPosition(1);  // no hook
  EXPECT_EQ(Steps(), TEvents{});
  ClickArrow(ud->Handle, true);
  Key(Buddy->Handle, VK_UP);
  Key(Buddy->Handle, VK_UP);  // at the end: nothing asked, nothing told
  ClickArrow(ud->Handle, false);
  EXPECT_EQ(Steps(), (TEvents{"changing 1 by 1", "change 2 '2'", "changing 2 by 1", "change 3 '3'",
                              "changing 3 by -1", "change 2 '2'"}));

  // Refused: the position and the buddy stay, and OnChange is not called.
  Events().clear();
  RefuseSteps = true;
  Key(Buddy->Handle, VK_DOWN);
  ClickArrow(ud->Handle, true);
  RefuseSteps = false;
  EXPECT_EQ(Steps(), (TEvents{"changing 2 by -1", "changing 2 by 1"}));
  EXPECT_EQ(ud->GetPosition(), 2);
  EXPECT_EQ(WindowText(Buddy->Handle), "2");

  // A number typed into the buddy is where the next step starts.
  Events().clear();
  EXPECT_TRUE(Buddy->SetText("0"));
  Key(Buddy->Handle, VK_UP);
  EXPECT_EQ(Steps(), (TEvents{"changing 0 by 1", "change 1 '1'"}));
}

void LogPicked(TMsgRecord& msg) {
  SYSTEMTIME now;
  (void)SenderOf<TAPIDateTimePicker>(msg)->GetDateTime(now);
  const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(msg.LParam);
  Events().push_back("change " + Date(now) + " record " + Date(change->st));
}

TEST_F(ValueControls, ThePickerTellsEachChangeOnce) {
  HWND p = Parent();
  TAPIDateTimePicker* picker = CreateDateTimePicker(p, 10, 10, 200, 24, ShortDate);
  picker->OnChange = LogPicked;
  ASSERT_TRUE(picker->SetFormat("yyyy'-'MM'-'dd"));
  ASSERT_TRUE(picker->SetDateTime(Time(2024, 3, 10)));  // no hook
  EXPECT_EQ(Events(), TEvents{});
  SetForegroundWindow(p);
  (void)SetFocus(picker->Handle);
  // A click on the year, the first field, then Up: the year one up.
  // Painted first: Wine finds its fields where it last drew them.
  (void)UpdateWindow(picker->Handle);
  RECT r;
  (void)GetClientRect(picker->Handle, &r);
  (void)SendMessageA(picker->Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, r.bottom / 2));
  (void)SendMessageA(picker->Handle, WM_LBUTTONUP, 0, MAKELPARAM(8, r.bottom / 2));
  Key(picker->Handle, VK_UP);
  ASSERT_EQ(Events(), TEvents{"change 2025-3-10 0:0 record 2025-3-10 0:0"});
  EXPECT_EQ(WindowText(picker->Handle), "2025-03-10");
  // The same value told again (as the platform does when its calendar closes): no second call.
  NMDATETIMECHANGE again = {{picker->Handle, static_cast<UINT_PTR>(picker->ID), DTN_DATETIMECHANGE},
                            GDT_VALID,
                            Time(2025, 3, 10)};
  (void)SendMessageW(p, WM_NOTIFY, picker->ID, reinterpret_cast<LPARAM>(&again));
  EXPECT_EQ(Events().size(), 1u);
}

}  // namespace
