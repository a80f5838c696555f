// Radio groups on real windows: layout, growing and shrinking, identifiers, captions, real
// clicks through the registry's WM_COMMAND route, and the group's lifetime on its parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "UtilClass/ControlGroup.h"
#include "UtilFunc/WindowUtil.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Every call of the click hook, as it was received.
std::vector<TMsgRecord> Clicks;
void RecordClick(TMsgRecord& msg) { Clicks.push_back(msg); }
// Destroys the group's parent window from inside the click.
void DestroyParentOnClick(TMsgRecord& msg) {
  Clicks.push_back(msg);
  (void)DestroyWindow(reinterpret_cast<TRadioGroup*>(msg.Msg)->Parent);
}

HWND Item(const TRadioGroup* g, int i) { return reinterpret_cast<HWND>(g->ItemHandles.Get(i)); }

// x, y, width, height of a rectangle in the parent's client coordinates.
struct TBox {
  int X, Y, W, H;
};
TBox BoxOf(HWND child) {
  const RECT r = ChildRect(child);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Items 0 ... n-1 of the group against the expected boxes, in order.
void ExpectLayout(const TRadioGroup* g, const std::vector<TBox>& expected, int n) {
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const TBox b = BoxOf(Item(g, i));
    const TBox& e = expected[i];
    EXPECT_EQ(e.X, b.X);
    EXPECT_EQ(e.Y, b.Y);
    EXPECT_EQ(e.W, b.W);
    EXPECT_EQ(e.H, b.H);
  }
}

// Checked items as a string of '0' and '1', one per item: "00100".
std::string Checks(const TRadioGroup* g) {
  std::string s;
  for (int i = 0; i < g->ItemCount; ++i)
    s += SendMessageA(Item(g, i), BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
  return s;
}

std::string TextOf(HWND wnd) {
  char text[64] = {};
  (void)GetWindowTextA(wnd, text, sizeof(text));
  return text;
}

// The parents a group can live on.
enum TParentKind { MainWindowParent, DialogParent, PlainParent };
const char* KindName(TParentKind k) {
  return k == MainWindowParent ? "main window"
         : k == DialogParent   ? "modeless dialog"
                               : "plain window";
}

// Each test has the layer's main window as owner; the layer's blocks return to the baseline
// once every window is gone.
class RadioGroupTest : public ::testing::Test {
protected:
  void SetUp() override {
    Clicks.clear();
    auto* main = new TSDIMainWindow;
    main->Create(nullptr, "RadioGroupTestOwner");
    main->Show();
    Owner = main->Handle;
    ASSERT_TRUE(IsWindow(Owner));
    (void)SetWindowPos(Owner, nullptr, 100, 80, 500, 400, SWP_NOZORDER);
    PumpMessages();
  }
  void TearDown() override {
    for (HWND w : Others)
      if (IsWindow(w)) (void)DestroyWindow(w);
    if (IsWindow(Owner)) (void)DestroyWindow(Owner);
    EXPECT_EQ(0, Leaks.Leaked()) << "layer blocks still live after all windows are gone";
  }
  // A parent of the given kind, over the owner, with room for a group at (10, 10) of 100 by 140.
  HWND NewParent(TParentKind kind) {
    HWND wnd = Owner;
    if (kind == DialogParent) {
      auto* d = new TModelessDialog;
      d->Create(Owner, "RadioGroupTestDLG");
      d->ClientWidth = 200;
      d->ClientHeight = 200;
      d->Left = 40;
      d->Top = 30;
      wnd = d->Show();
    } else if (kind == PlainParent) {
      wnd = CreatePlainWindow(nullptr, "Plain parent");
    }
    if (wnd != Owner) Others.push_back(wnd);
    PumpMessages();
    return wnd;
  }

  TLeakCheck Leaks;  // first member: the baseline is taken before any window exists
  HWND Owner = nullptr;
  std::vector<HWND> Others;
};

TEST_F(RadioGroupTest, CreatedGroupHasItsDefaultsAndNothingChecked) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, RecordClick);
  EXPECT_EQ(Owner, g->Parent);
  EXPECT_TRUE(g->Vertical);
  EXPECT_EQ(2, g->Spacing);
  EXPECT_EQ(nullptr, g->Font);
  EXPECT_EQ(5, g->ItemCount);
  EXPECT_EQ(5, g->ItemHandles.Count());
  EXPECT_EQ(10, g->ItemHandles.Delta) << "handles list grows by 10";
  EXPECT_EQ(0, g->ItemIndex);
  EXPECT_EQ("00000", Checks(g));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const HWND item = Item(g, i);
    EXPECT_EQ(Owner, GetParent(item));
    char cls[16] = {};
    (void)GetClassNameA(item, cls, sizeof(cls));
    EXPECT_STREQ("Button", cls);
    EXPECT_EQ(0x50010004u, static_cast<DWORD>(GetWindowLongPtrA(item, GWL_STYLE)));
  }
}

TEST_F(RadioGroupTest, ItemsAreLaidOutEvenlyWithTruncatedSizes) {
  struct TCase {
    const char* Name;
    bool Vertical;
    int L, T, W, H, Count;
    std::vector<TBox> Expected;
  };
  const TCase cases[] = {
      {"vertical 5 in 80 by 140",
       true,
       25,
       30,
       80,
       140,
       5,
       {{25, 30, 80, 26},
        {25, 58, 80, 26},
        {25, 86, 80, 26},
        {25, 114, 80, 26},
        {25, 142, 80, 26}}},
      {"horizontal 3 in 100",
       false,
       10,
       20,
       100,
       24,
       3,
       {{10, 20, 32, 24}, {44, 20, 32, 24}, {78, 20, 32, 24}}},
      // (8 - 4*2) / 5 = 0: every item 0 high, 2 apart.
      {"vertical, the gaps take all the room",
       true,
       25,
       30,
       80,
       8,
       5,
       {{25, 30, 80, 0}, {25, 32, 80, 0}, {25, 34, 80, 0}, {25, 36, 80, 0}, {25, 38, 80, 0}}},
      // (0 - 8) / 5 = -1 truncated toward zero (not -2): items 1 apart; the platform shows a
      // negative height as 0.
      {"vertical, the gaps exceed the room",
       true,
       25,
       30,
       80,
       0,
       5,
       {{25, 30, 80, 0}, {25, 31, 80, 0}, {25, 32, 80, 0}, {25, 33, 80, 0}, {25, 34, 80, 0}}},
      // (2 - 4) / 3 = 0 truncated toward zero (not -1).
      {"horizontal, the gaps exceed the room",
       false,
       10,
       20,
       2,
       24,
       3,
       {{10, 20, 0, 24}, {12, 20, 0, 24}, {14, 20, 0, 24}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRadioGroup* g = CreateRadioGroup(Owner, c.Vertical, c.L, c.T, c.W, c.H, c.Count, nullptr);
    ASSERT_EQ(c.Count, g->ItemCount);
    for (int i = 0; i < c.Count; ++i) ASSERT_TRUE(IsWindow(Item(g, i))) << "item " << i;
    ExpectLayout(g, c.Expected, c.Count);
    delete g;
  }
}

TEST_F(RadioGroupTest, SetCountGrowsShrinksAndEmpties) {
  struct TCase {
    const char* Name;
    bool Vertical;
    int Count;
    std::vector<TBox> Expected;  // the layout afterwards
  };
  // Vertical groups at (25, 30) of 80 by 140, horizontal ones at (25, 30) of 100 by 26; 5 items.
  const TCase cases[] = {
      {"vertical 3 of 5: taller", true, 3, {{25, 30, 80, 45}, {25, 77, 80, 45}, {25, 124, 80, 45}}},
      {"horizontal 3 of 5: wider",
       false,
       3,
       {{25, 30, 32, 26}, {59, 30, 32, 26}, {93, 30, 32, 26}}},
      {"vertical 7 of 5",
       true,
       7,
       {{25, 30, 80, 18},
        {25, 50, 80, 18},
        {25, 70, 80, 18},
        {25, 90, 80, 18},
        {25, 110, 80, 18},
        {25, 130, 80, 18},
        {25, 150, 80, 18}}},
      {"0 empties", true, 0, {}},
      {"-1 empties", true, -1, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int first = NextRadioID;
    TRadioGroup* g = c.Vertical ? CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, nullptr)
                                : CreateRadioGroup(Owner, false, 25, 30, 100, 26, 5, nullptr);
    HWND before[5];
    for (int i = 0; i < 5; ++i) before[i] = Item(g, i);

    g->SetCount(c.Count);
    const int n = c.Count > 0 ? c.Count : 0;
    EXPECT_EQ(n, g->ItemCount);
    EXPECT_EQ(n, g->ItemHandles.Count());
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      if (i < n) {
        EXPECT_EQ(before[i], Item(g, i)) << "kept items keep their windows";
        EXPECT_EQ(first + i, GetDlgCtrlID(before[i])) << "and their identifiers";
      } else {
        EXPECT_FALSE(IsWindow(before[i])) << "items beyond the count are destroyed";
      }
    }
    for (int i = 5; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(IsWindow(Item(g, i)));
      EXPECT_EQ(first + i, GetDlgCtrlID(Item(g, i))) << "new items take the next identifiers";
      EXPECT_EQ("GroupRadio", TextOf(Item(g, i)));
    }
    EXPECT_EQ(first + (n > 5 ? n : 5), NextRadioID);
    ExpectLayout(g, c.Expected, n);
    delete g;
  }
}

TEST_F(RadioGroupTest, SetCountWithTheCurrentCountDoesNotLayOutAgain) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, nullptr);
  const HWND first = Item(g, 0);
  (void)MoveWindow(first, 300, 5, 40, 10, TRUE);
  g->SetCount(5);
  EXPECT_EQ(first, Item(g, 0));
  const TBox b = BoxOf(first);
  EXPECT_EQ(300, b.X) << "the moved item was not laid out again";
  EXPECT_EQ(5, b.Y);
  EXPECT_EQ(5, g->ItemCount);
}

TEST_F(RadioGroupTest, IdentifiersContinueAcrossGroupsAndWindows) {
  const int first = NextRadioID;  // program-wide: earlier tests have used some
  TRadioGroup* a = CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, nullptr);
  const HWND plain = NewParent(PlainParent);
  TRadioGroup* b = CreateRadioGroup(plain, false, 10, 10, 200, 30, 3, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(first + i, GetDlgCtrlID(Item(a, i))) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first + 5 + i, GetDlgCtrlID(Item(b, i))) << i;
  EXPECT_EQ(first + 8, NextRadioID);
  a->SetCount(0);
  a->SetCount(1);
  EXPECT_EQ(first + 8, GetDlgCtrlID(Item(a, 0))) << "identifiers are never reused";
}

TEST_F(RadioGroupTest, ItemsShowGroupRadioUntilSetItemCaption) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ("GroupRadio", TextOf(Item(g, i))) << i;
  g->SetItemCaption(1, "&Green");
  g->SetItemCaption(-1, "below");
  g->SetItemCaption(5, "beyond");
  EXPECT_EQ("GroupRadio", TextOf(Item(g, 0)));
  EXPECT_EQ("&Green", TextOf(Item(g, 1)));
  for (int i = 2; i < 5; ++i) EXPECT_EQ("GroupRadio", TextOf(Item(g, i))) << i;
}

TEST_F(RadioGroupTest, OutOfRangeSetItemIndexKeepsTheCheckMark) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 25, 30, 80, 140, 5, nullptr);
  g->SetItemIndex(3);
  EXPECT_EQ("00010", Checks(g));
  g->SetItemIndex(1);
  EXPECT_EQ("01000", Checks(g)) << "one item checked at a time";
  for (int index : {-1, 5, 100}) {
    SCOPED_TRACE(index);
    g->SetItemIndex(index);
    EXPECT_EQ("01000", Checks(g));
    EXPECT_EQ(1, g->ItemIndex);
  }
  g->UncheckAll();
  EXPECT_EQ("00000", Checks(g));
  EXPECT_EQ(1, g->ItemIndex) << "unchecking does not change ItemIndex";
}

// A real mouse click on an item, on each kind of parent the group can live on.
TEST_F(RadioGroupTest, ClickChecksTheItemAloneAndCallsOnClick) {
  for (TParentKind kind : {MainWindowParent, DialogParent, PlainParent}) {
    SCOPED_TRACE(KindName(kind));
    Clicks.clear();
    const HWND parent = NewParent(kind);
    ASSERT_TRUE(IsWindow(parent));
    TRadioGroup* g = CreateRadioGroup(parent, true, 10, 10, 100, 140, 5, RecordClick);
    g->SetItemIndex(0);
    PumpMessages();

    ClickWindow(Item(g, 3));
    EXPECT_EQ("00010", Checks(g));
    EXPECT_EQ(3, g->ItemIndex);
    ASSERT_EQ(1u, Clicks.size());
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(g), Clicks[0].Msg) << "the group in the first field";
    EXPECT_EQ(3u, Clicks[0].WParam) << "the index in WParam";
    EXPECT_EQ(reinterpret_cast<LPARAM>(Item(g, 3)), Clicks[0].LParam) << "the clicked button";
    EXPECT_EQ(0, Clicks[0].Result);

    // A second click at the same spot would be a double click (BN_DOUBLECLICKED): click 30
    // pixels to the right, inside the same button.
    RECT r;
    (void)GetWindowRect(Item(g, 3), &r);
    ClickAt((r.left + r.right) / 2 + 30, (r.top + r.bottom) / 2);
    EXPECT_EQ(2u, Clicks.size()) << "clicking the checked item reports it again";
    EXPECT_EQ("00010", Checks(g));
    ClickWindow(Item(g, 1));
    EXPECT_EQ("01000", Checks(g));
    EXPECT_EQ(1, g->ItemIndex);
    EXPECT_EQ(3u, Clicks.size());
    if (parent != Owner) (void)DestroyWindow(parent);
  }
}

TEST_F(RadioGroupTest, ClickWithoutOnClickOnlyChecks) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 10, 10, 100, 140, 5, nullptr);
  ClickWindow(Item(g, 2));
  EXPECT_EQ("00100", Checks(g));
  EXPECT_EQ(2, g->ItemIndex);
}

// Clicks and notifications that are not BN_CLICKED from one of the group's own items change
// nothing; the group never answers, so a later group on the same window still hears its clicks.
TEST_F(RadioGroupTest, OtherControlsAndOtherNotificationsChangeNothing) {
  TRadioGroup* a = CreateRadioGroup(Owner, true, 10, 10, 100, 140, 5, RecordClick);
  TRadioGroup* b = CreateRadioGroup(Owner, true, 150, 10, 100, 140, 3, RecordClick);
  const HWND push =
      CreateWindowExA(0, "BUTTON", "Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 10, 80, 30,
                      Owner, reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
  a->SetItemIndex(1);
  PumpMessages();
  const int id3 = GetDlgCtrlID(Item(a, 3));

  struct TCase {
    const char* Name;
    WPARAM WParam;
    LPARAM LParam;
  };
  const TCase sent[] = {
      {"BN_DOUBLECLICKED from an item", MAKEWPARAM(id3, BN_DOUBLECLICKED),
       reinterpret_cast<LPARAM>(Item(a, 3))},
      {"BN_SETFOCUS from an item", MAKEWPARAM(id3, BN_SETFOCUS),
       reinterpret_cast<LPARAM>(Item(a, 3))},
      {"a menu command with an item's identifier", MAKEWPARAM(id3, 0), 0},
      {"BN_CLICKED from the push button", MAKEWPARAM(77, BN_CLICKED),
       reinterpret_cast<LPARAM>(push)},
  };
  for (const TCase& c : sent) {
    SCOPED_TRACE(c.Name);
    (void)SendMessageA(Owner, WM_COMMAND, c.WParam, c.LParam);
    EXPECT_EQ("01000", Checks(a));
    EXPECT_EQ(1, a->ItemIndex);
    EXPECT_TRUE(Clicks.empty());
  }
  {
    SCOPED_TRACE("a real click on the push button");
    ClickWindow(push);
    EXPECT_EQ("01000", Checks(a));
    EXPECT_TRUE(Clicks.empty());
  }
  {
    SCOPED_TRACE("a real click on the second group's item");
    ClickWindow(Item(b, 2));
    EXPECT_EQ("01000", Checks(a)) << "the first group ignores it";
    EXPECT_EQ(1, a->ItemIndex);
    EXPECT_EQ("001", Checks(b)) << "the second group, routed later, still hears it";
    ASSERT_EQ(1u, Clicks.size());
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(b), Clicks[0].Msg);
  }
}

// The lost fault: a click hook that destroys the parent window, and with it the group, while the
// group is handling the click. Nothing of the group may be read afterwards (the test allocator
// ends the program with exit code 99 if it is).
TEST_F(RadioGroupTest, OnClickDestroyingTheParentLeavesNothingBehind) {
  for (TParentKind kind : {DialogParent, MainWindowParent}) {
    SCOPED_TRACE(KindName(kind));
    Clicks.clear();
    const HWND parent = NewParent(kind);
    TRadioGroup* g = CreateRadioGroup(parent, true, 10, 10, 100, 140, 5, DestroyParentOnClick);
    HWND items[5];
    for (int i = 0; i < 5; ++i) items[i] = Item(g, i);
    PumpMessages();
    ClickWindow(items[2]);
    ASSERT_EQ(1u, Clicks.size());
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_TRUE(IsFreedBlock(g)) << "the registry freed the group with its parent";
    for (HWND item : items) EXPECT_FALSE(IsWindow(item));
  }
}

TEST_F(RadioGroupTest, GroupGoesWithItsParentOrWhenItsOwnerDeletesIt) {
  {
    SCOPED_TRACE("parent destroyed");
    const HWND parent = NewParent(DialogParent);
    TRadioGroup* g = CreateRadioGroup(parent, true, 10, 10, 100, 140, 5, RecordClick);
    (void)DestroyWindow(parent);
    EXPECT_TRUE(IsFreedBlock(g));
  }
  {
    // The program's colour dialog: IDCANCEL (Esc) reaches the dialog through the registry's
    // procedure, the dialog closes itself, and the registry frees the group meanwhile.
    SCOPED_TRACE("dialog closed by IDCANCEL");
    const HWND parent = NewParent(DialogParent);
    const void* dialog = GetPropA(parent, "OBJECT");  // the dialog object
    TRadioGroup* g = CreateRadioGroup(parent, true, 10, 10, 100, 140, 5, RecordClick);
    (void)SendMessageA(parent, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_TRUE(IsFreedBlock(dialog));
    EXPECT_TRUE(IsFreedBlock(g));
    EXPECT_TRUE(Clicks.empty());
  }
  {
    SCOPED_TRACE("deleted by its owner");
    TRadioGroup* g = CreateRadioGroup(Owner, true, 10, 10, 100, 140, 5, RecordClick);
    const HWND item = Item(g, 0);
    const int id = GetDlgCtrlID(item);
    delete g;
    EXPECT_FALSE(IsWindow(item)) << "its items are destroyed with it";
    // Its route is gone too: a click notification naming the old item reaches no freed group.
    (void)SendMessageA(Owner, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(item));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_TRUE(IsWindow(Owner));
  }
}

TEST_F(RadioGroupTest, FontGoesToItemsCreatedAfterItIsSet) {
  TRadioGroup* g = CreateRadioGroup(Owner, true, 10, 10, 100, 140, 2, nullptr);
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  g->Font = font;
  g->SetCount(4);
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(reinterpret_cast<LRESULT>(font), SendMessageA(Item(g, i), WM_GETFONT, 0, 0)) << i;
  for (int i = 2; i < 4; ++i)
    EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageA(Item(g, i), WM_GETFONT, 0, 0)) << i;
}

}  // namespace
