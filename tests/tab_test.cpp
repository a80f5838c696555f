// The tab control on real comctl32 windows: its operations live and without a window, each
// page's windows shown and the others hidden on SelectPage, on a click on a tab and on Ctrl+Tab
// and Ctrl+Shift+Tab in the windows loop (wrapping round, only in the focus's top-level window,
// gone with the last tab), a page window destroyed while on a page, and the page area.
#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

// What the hooks saw, apart from the parent's own log of commands.
TEvents& Log() {
  static TEvents log;
  return log;
}

class Tab : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Log().clear();
  }
};

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

// A real press of vk with Ctrl held (and Shift with shift), then the loop's handling.
void PressWithCtrl(WORD vk, bool shift) {
  INPUT in[6] = {};
  int n = 0;
  const auto key = [&](WORD k, bool up) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = k;
    in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++n;
  };
  key(VK_CONTROL, false);
  if (shift) key(VK_SHIFT, false);
  key(vk, false);
  key(vk, true);
  if (shift) key(VK_SHIFT, true);
  key(VK_CONTROL, true);
  (void)SendInput(static_cast<UINT>(n), in, sizeof(INPUT));
  PumpAsWindowsLoop();
}

// Which of the windows are shown, "101".
std::string Shown(std::initializer_list<HWND> windows) {
  std::string seen;
  for (HWND w : windows) seen += IsWindowVisible(w) ? '1' : '0';
  return seen;
}

void LogPage(TMsgRecord& msg) {
  Log().push_back("page " + std::to_string(SenderOf<TAPITab>(msg)->GetPage()));
}

TEST_F(Tab, OperationsActOnALiveTabAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPITab* tabs[] = {CreateTab(p, 10, 10, 300, 200), CreateTab(NotAWindow(), 10, 10, 300, 200)};
  TAPIButton* button = CreateButton(p, 20, 40, 80, 24, "On 1", nullptr);
  const char* const expected[] = {"add 0 1 count 2 page 0 to 1 0 0 select 1 1 0 step 1 0",
                                  "add -1 -1 count 0 page -1 to 0 0 0 select 0 -1 0 step 0 -1"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPITab& t = *tabs[i];
    // One step a statement: the order of the calls is the order written.
    std::string seen = "add";
    const auto add = [&seen](const std::string& value) { seen += " " + value; };
    add(std::to_string(t.AddPage("Eins")));
    add(std::to_string(t.AddPage(nullptr)));
    add("count " + std::to_string(t.GetPageCount()));
    add("page " + std::to_string(t.GetPage()));
    // Out of range, or a handle that is no window, is refused.
    add("to " + std::to_string(t.AddToPage(1, button)));
    add(std::to_string(t.AddToPage(2, button->Handle)));
    add(std::to_string(t.AddToPage(0, NotAWindow())));
    add("select " + std::to_string(t.SelectPage(1)));
    add(std::to_string(t.GetPage()));
    add(std::to_string(t.SelectPage(5)));
    add("step " + std::to_string(t.StepPage(1)));
    add(std::to_string(t.GetPage()));
    EXPECT_EQ(seen, expected[i]);
  }
  const RECT dead = tabs[1]->GetPageArea();
  EXPECT_EQ(dead.left | dead.top | dead.right | dead.bottom, 0);
  delete tabs[1];
}

TEST_F(Tab, EachPageShowsItsOwnWindowsBySelectPageAndByAClick) {
  HWND p = Parent();
  SetForegroundWindow(p);
  TAPITab* t = CreateTab(p, 10, 10, 300, 200);
  t->OnPageChange = LogPage;
  ASSERT_EQ(t->AddPage("One"), 0);
  ASSERT_EQ(t->AddPage("Two"), 1);
  const RECT area = t->GetPageArea();
  TAPIButton* a = CreateButton(p, area.left, area.top, 80, 24, "A", nullptr);
  TAPIEdit* b = CreateEdit(p, area.left, area.top + 30, 80, 24, "B", nullptr);
  TAPIButton* c = CreateButton(p, area.left, area.top, 80, 24, "C", nullptr);
  TAPILabel* outside = CreateLabel(p, 320, 10, 60, 20, "Out");
  ASSERT_TRUE(t->AddToPage(0, a));
  ASSERT_TRUE(t->AddToPage(0, b));
  ASSERT_TRUE(t->AddToPage(1, c));
  EXPECT_EQ(Shown({a->Handle, b->Handle, c->Handle, outside->Handle}), "1101") << "page 0 first";
  ASSERT_TRUE(t->SelectPage(1));
  EXPECT_EQ(Shown({a->Handle, b->Handle, c->Handle, outside->Handle}), "0011");
  // A window moved to the other page follows it.
  ASSERT_TRUE(t->AddToPage(1, b));
  EXPECT_EQ(Shown({a->Handle, b->Handle, c->Handle}), "011");
  ASSERT_TRUE(t->AddToPage(0, b));
  EXPECT_EQ(Log(), TEvents{}) << "SelectPage calls no hook";

  // A real click on the first tab.
  RECT tab = {};
  ASSERT_TRUE(SendMessageW(t->Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab)));
  POINT at = {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  ClientToScreen(t->Handle, &at);
  ClickAt(at.x, at.y);
  EXPECT_EQ(t->GetPage(), 0);
  EXPECT_EQ(Shown({a->Handle, b->Handle, c->Handle}), "110");
  EXPECT_EQ(Log(), TEvents{"page 0"});
}

TEST_F(Tab, CtrlTabSwitchesPagesInTheLoopAndWrapsRound) {
  HWND p = Parent();
  HWND other = Parent("OtherTop");
  SetForegroundWindow(p);
  TAPITab* t = CreateTab(p, 10, 10, 300, 200);
  t->OnPageChange = LogPage;
  HWND page[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(t->AddPage(("P" + std::to_string(i)).c_str()), i);
    page[i] = CreateEdit(p, 20, 50, 100, 24, "", nullptr)->Handle;
    ASSERT_TRUE(t->AddToPage(i, page[i]));
  }
  (void)SetFocus(page[0]);
  const struct {
    bool Shift;
    int Page;
    const char* Shown;
  } steps[] = {
      {false, 1, "010"}, {false, 2, "001"}, {false, 0, "100"}, {true, 2, "001"}, {true, 1, "010"}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.Shift ? "Ctrl+Shift+Tab to " : "Ctrl+Tab to ") +
                 std::to_string(s.Page));
    PressWithCtrl(VK_TAB, s.Shift);
    EXPECT_EQ(t->GetPage(), s.Page);
    EXPECT_EQ(Shown({page[0], page[1], page[2]}), s.Shown);
    EXPECT_TRUE(GetFocus() == t->Handle || GetFocus() == page[s.Page])
        << "the focus left the hidden page for the tab";
  }
  EXPECT_EQ(Log(), (TEvents{"page 1", "page 2", "page 0", "page 2", "page 1"}));

  // The focus in another top-level window: the tab stays.
  Log().clear();
  SetForegroundWindow(other);
  (void)SetFocus(other);
  PressWithCtrl(VK_TAB, false);
  EXPECT_EQ(t->GetPage(), 1);
  EXPECT_EQ(Log(), TEvents{});
}

// A filter after the tab's: it hears the key unless the tab's filter took it.
bool HeardTab = false;
bool HearTab(MSG& msg, void*) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) HeardTab = true;
  return false;
}

TEST_F(Tab, TheKeysGoWithTheLastTabAndAFreedPageWindowIsForgotten) {
  HWND p = Parent();
  SetForegroundWindow(p);
  TAPITab* first = CreateTab(p, 10, 10, 300, 200);
  TAPITab* second = CreateTab(p, 10, 220, 300, 100);
  ASSERT_TRUE(AddLoopFilter(HearTab, nullptr));
  for (TAPITab* t : {first, second}) {
    (void)t->AddPage("A");
    (void)t->AddPage("B");
  }
  // Destroyed while on page 1, and a freed control object whose window stays: the switches
  // go on, the gone window forgotten, the remaining one still switched.
  HWND gone = CreateButton(p, 20, 50, 80, 24, "Gone", nullptr)->Handle;
  TAPIButton* kept = CreateButton(p, 20, 80, 80, 24, "Kept", nullptr);
  HWND keptWnd = kept->Handle;
  ASSERT_TRUE(second->AddToPage(1, gone));
  ASSERT_TRUE(second->AddToPage(1, kept));
  DestroyWindow(gone);
  delete kept;
  // The focus inside the second tab: that one switches, not the first.
  (void)SetFocus(second->Handle);
  PressWithCtrl(VK_TAB, false);
  EXPECT_EQ(first->GetPage(), 0);
  EXPECT_EQ(second->GetPage(), 1);
  EXPECT_TRUE(IsWindowVisible(keptWnd));
  EXPECT_FALSE(HeardTab) << "the tab's filter took the key";
  (void)second->SelectPage(0);
  EXPECT_FALSE(IsWindowVisible(keptWnd));

  // The focus elsewhere in the window: the window's first tab.
  (void)SetFocus(p);
  PressWithCtrl(VK_TAB, false);
  EXPECT_EQ(first->GetPage(), 1);

  DestroyWindow(first->Handle);
  PressWithCtrl(VK_TAB, false);
  EXPECT_EQ(second->GetPage(), 1) << "the one left takes the keys";
  DestroyWindow(second->Handle);
  HeardTab = false;
  PressWithCtrl(VK_TAB, false);
  EXPECT_TRUE(HeardTab) << "no tab, no filter: the key goes on";
  EXPECT_TRUE(RemoveLoopFilter(HearTab, nullptr));
}

TEST_F(Tab, ThePageAreaLiesInsideTheTabBelowItsTabs) {
  HWND p = Parent();
  TAPITab* t = CreateTab(p, 10, 20, 300, 200);
  (void)t->AddPage("One");
  const RECT area = t->GetPageArea();  // left, top, width, height
  const UINT dpi = WindowDpi(p);
  RECT tabs = {};
  ASSERT_TRUE(SendMessageW(t->Handle, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tabs)));
  EXPECT_GT(area.left, 10);
  EXPECT_GT(area.top, 20 + UnitsFromDpi(tabs.bottom, dpi) - 1) << "below the row of tabs";
  EXPECT_LE(area.left + area.right, 310);
  EXPECT_LE(area.top + area.bottom, 220);
  EXPECT_GT(area.right, 250);
  EXPECT_GT(area.bottom, 120);
  // A control set to it fills it.
  TAPILabel* label = CreateLabel(p, 0, 0, 1, 1, "In");
  label->SetBounds(area);
  const TBox box = PlaceInParent(label->Handle);
  EXPECT_EQ(box, (TBox{ScaleToDpi(area.left, dpi), ScaleToDpi(area.top, dpi),
                       ScaleToDpi(area.right, dpi), ScaleToDpi(area.bottom, dpi)}));
}

}  // namespace
