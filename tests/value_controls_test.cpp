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
  EXPECT_EQ(ud->GetPosition(), 0) << "GetPosition reads the number in the buddy";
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

// Creation that fails: on a parent that is not a window (never one, or one destroyed), and on a
// live parent that refuses the control's window (the platform's CBT hook). Nothing crashes or
// leaks; no hook runs for a notification from no window; the object is its creator's to delete
// where no WM_DESTROY will come, else freed with the parent.

// Refuses the creation of every window of class name while it lives.
class TRefuseClass {
public:
  explicit TRefuseClass(const char* name) {
    Name = name;
    Hook = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
  }
  ~TRefuseClass() { (void)UnhookWindowsHookEx(Hook); }

private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      char cls[64] = {};
      (void)GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof(cls));
      if (lstrcmpiA(cls, Name) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static const char* Name;
  HHOOK Hook;
};
const char* TRefuseClass::Name = "";

int HookCalls = 0;
void CountCall(TMsgRecord&) { ++HookCalls; }

TEST_F(ValueControls, CreationThatFailsLeavesAnObjectThatHearsNothingAndLeaksNothing) {
  HWND stale = CreatePlainWindow(nullptr, "Gone");
  (void)DestroyWindow(stale);
  const struct {
    const char* Name;
    const char* Class;
    TCommonControl* (*Make)(HWND parent);
  } kinds[] = {
      {"track bar", TRACKBAR_CLASSA,
       [](HWND parent) -> TCommonControl* {
         return CreateTrackBar(parent, 10, 10, 100, 30, 0, 10, CountCall);
       }},
      {"up-down", UPDOWN_CLASSA,
       [](HWND parent) -> TCommonControl* {
         // A buddy only on a window, which frees it.
         TAPIEdit* buddy =
             IsWindow(parent) ? CreateEdit(parent, 10, 10, 60, 22, "", nullptr) : nullptr;
         TAPIUpDown* arrows = CreateUpDown(parent, buddy, 0, 10, CountCall);
         arrows->OnChanging = CountCall;
         return arrows;
       }},
      {"date and time picker", DATETIMEPICK_CLASSA,
       [](HWND parent) -> TCommonControl* {
         TAPIDateTimePicker* picker = CreateDateTimePicker(parent, 10, 10, 100, 24, TimeOfDay);
         picker->OnChange = CountCall;
         return picker;
       }},
  };
  for (const auto& k : kinds) {
    for (HWND parent : {NotAWindow(), stale, static_cast<HWND>(nullptr)}) {
      const bool live = parent == nullptr;
      SCOPED_TRACE(std::string(k.Name) + (live              ? " on a live parent that refuses it"
                                          : parent == stale ? " on a destroyed parent"
                                                            : " on no window"));
      TLeakCheck leak;
      TCommonControl* control = nullptr;
      HWND host = live ? Parent() : parent;
      {
        TRefuseClass refuse(k.Class);
        control = k.Make(host);
      }
      EXPECT_EQ(control->Handle, nullptr);
      if (live) {
        // The scroll messages of the parent's own scroll bars, a WM_NOTIFY from no window.
        HookCalls = 0;
        (void)SendMessageA(host, WM_HSCROLL, TB_LINEDOWN, 0);
        (void)SendMessageA(host, WM_VSCROLL, SB_THUMBPOSITION, 0);
        NMHDR none = {nullptr, 0, UDN_DELTAPOS};
        (void)SendMessageW(host, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&none));
        EXPECT_EQ(HookCalls, 0);
        TLiveGuard guard(*control);
        (void)DestroyWindow(host);
        EXPECT_TRUE(guard.Freed()) << "freed with its parent";
      } else {
        delete control;  // only its creator can
      }
      EXPECT_EQ(leak.Leaked(), 0);
    }
  }
}

// Places are 96-DPI units scaled to the parent's DPI (this program runs at 96 and at 144 DPI);
// the up-down takes its buddy's place and height.
TEST_F(ValueControls, CreationPlacesTheControlsInUnitsOfTheParentsDpi) {
  HWND p = Parent();
  const UINT dpi = WindowDpi(p);
  const auto scaled = [dpi](int x, int y, int width, int height) {
    return TBox{ScaleToDpi(x, dpi), ScaleToDpi(y, dpi), ScaleToDpi(width, dpi),
                ScaleToDpi(height, dpi)};
  };
  EXPECT_EQ(PlaceInParent(CreateTrackBar(p, 10, 20, 200, 30, 0, 10, nullptr)->Handle),
            scaled(10, 20, 200, 30));
  EXPECT_EQ(PlaceInParent(CreateVerticalTrackBar(p, 220, 20, 30, 150, 0, 10, nullptr)->Handle),
            scaled(220, 20, 30, 150));
  EXPECT_EQ(PlaceInParent(CreateDateTimePicker(p, 10, 60, 150, 24, LongDate)->Handle),
            scaled(10, 60, 150, 24));
  TAPIEdit* buddy = CreateEdit(p, 10, 100, 80, 24, "", nullptr);
  const TBox arrows = PlaceInParent(CreateUpDown(p, buddy, 0, 9, nullptr)->Handle);
  const TBox box = PlaceInParent(buddy->Handle);
  // The arrows sit at the buddy's right edge, as high as it; the buddy narrowed to make room.
  EXPECT_EQ(box.Y, ScaleToDpi(100, dpi));
  EXPECT_EQ(arrows.Y, box.Y);
  EXPECT_EQ(arrows.Height, ScaleToDpi(24, dpi));
  EXPECT_LT(box.Width, ScaleToDpi(80, dpi));
  // The buddy and the arrows share its width (Wine overlaps the two by a border's width or not).
  EXPECT_GT(arrows.Width, 0);
  EXPECT_GE(arrows.X, box.X + box.Width - 2);
  EXPECT_LE(arrows.X + arrows.Width, ScaleToDpi(10, dpi) + ScaleToDpi(80, dpi) + 2);
}

// The controls' generic operations (TAPIControl's) on a live one and on one without a window. Not
// in control_state_test's table: the track bar and the up-down keep no font (WM_GETFONT answers
// 0 on the platform), and the picker's text is the value it shows, which WM_SETTEXT does not set.
TEST_F(ValueControls, TheGenericOperationsActLiveAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIControl* controls[][2] = {
      {CreateTrackBar(p, 10, 10, 100, 30, 0, 10, nullptr),
       CreateTrackBar(NotAWindow(), 10, 10, 100, 30, 0, 10, nullptr)},
      {CreateUpDown(p, CreateEdit(p, 10, 50, 80, 22, "", nullptr), 0, 10, nullptr),
       CreateUpDown(NotAWindow(), nullptr, 0, 10, nullptr)},
      {CreateDateTimePicker(p, 10, 80, 120, 24, ShortDate),
       CreateDateTimePicker(NotAWindow(), 10, 10, 120, 24, ShortDate)},
  };
  SetForegroundWindow(p);
  for (auto& pair : controls) {
    for (int i = 0; i < 2; ++i) {
      TAPIControl& c = *pair[i];
      SCOPED_TRACE(std::string(c.GetClassTag().Control->ClassName) +
                   (i ? " without a window" : ""));
      std::string seen = Str(c.HasWindow());
      c.Enable(false);
      seen += Str(c.IsEnabled());
      c.Enable(true);
      seen += Str(c.IsEnabled());
      c.SetVisible(false);
      seen += Str(c.IsVisible());
      c.SetVisible(true);
      seen += Str(c.IsVisible());
      seen += Str(c.Focus());
      seen += Str(c.Handle && GetFocus() == c.Handle);
      seen += Str(c.SetBounds(5, 6, 70, 20));
      const TBox want = {ScaleToDpi(5, WindowDpi(p)), ScaleToDpi(6, WindowDpi(p)),
                         ScaleToDpi(70, WindowDpi(p)), ScaleToDpi(20, WindowDpi(p))};
      seen += Str(c.Handle && PlaceInParent(c.Handle) == want);
      EXPECT_EQ(seen, i ? "000000000" : "101011111");
    }
    delete pair[1];
  }
}

}  // namespace
