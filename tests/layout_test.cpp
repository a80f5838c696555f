// Anchors and the minimum client size on real windows: the children's rectangles after a resize
// for every kind of anchor, the one DeferWindowPos batch, the program's own WM_SIZE hook, the
// minimum track size, a control freed before its window, and no leak.
#include <gtest/gtest.h>
#include <string.h>

#include "APIControl/ComboBox.h"
#include "APIControl/Edit.h"
#include "Layout/Anchors.h"
#include "Layout/Dpi.h"
#include "tests/ControlFixtures.h"
#include "tests/support/TestAllocator.h"

// The guide's example, in tests/layout_form.cpp.
void MakeForm(TSDIMainWindow* w);

namespace {

// The client area every case starts from, and the one it is resized to.
const int StartW = 400, StartH = 300;
const int GrownW = 500, GrownH = 360;

// Resizes wnd so that its client area is width x height, by SetWindowPos of the outer size.
void SetClientSize(HWND wnd, int width, int height) {
  RECT r = {0, 0, width, height};
  (void)AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(wnd, GWL_STYLE)),
                           GetMenu(wnd) != nullptr,
                           static_cast<DWORD>(GetWindowLongPtrA(wnd, GWL_EXSTYLE)));
  (void)SetWindowPos(wnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE ClientSize(HWND wnd) {
  RECT r = {};
  (void)GetClientRect(wnd, &r);
  return {r.right, r.bottom};
}

// How the window is resized: by its outer size, or by a WM_SIZE sent as the platform sends it.
enum TResize { BySetWindowPos, BySentSize };
void Resize(TResize how, HWND wnd, int width, int height) {
  if (how == BySetWindowPos)
    SetClientSize(wnd, width, height);
  else
    (void)SendMessageA(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

// A main window of its own class with a 400 x 300 client area; the fixture destroys it and
// checks that no layer block is left.
class LayoutTest : public ControlTest {
protected:
  TSDIMainWindow* MakeWindow(const char* title) {
    auto* w = new TSDIMainWindow;
    w->Create(nullptr, title);
    EXPECT_TRUE(w->Show());
    Windows.push_back(w->Handle);
    SetClientSize(w->Handle, StartW, StartH);
    const SIZE s = ClientSize(w->Handle);
    EXPECT_EQ(s.cx, StartW);
    EXPECT_EQ(s.cy, StartH);
    return w;
  }
};

// Every combination of edges, one button each at 40, 30, 100 x 40 in the 400 x 300 client area,
// and where it is once the client area is 500 x 360. Distances: 260 to the right, 230 to the
// bottom; the centre (90, 50) keeps its proportion when no edge of an axis holds it.
struct TAnchorCase {
  const char* Name;
  UINT Edges;
  TBox Grown;
};
const TAnchorCase AnchorCases[] = {
    {"left|top (default)", AnchorLeft | AnchorTop, {40, 30, 100, 40}},
    {"left|right|top", AnchorLeft | AnchorRight | AnchorTop, {40, 30, 200, 40}},
    {"right|top", AnchorRight | AnchorTop, {140, 30, 100, 40}},
    {"right|bottom", AnchorRight | AnchorBottom, {140, 90, 100, 40}},
    {"left|bottom", AnchorLeft | AnchorBottom, {40, 90, 100, 40}},
    {"left|top|bottom", AnchorLeft | AnchorTop | AnchorBottom, {40, 30, 100, 100}},
    {"all four", AnchorAll, {40, 30, 200, 100}},
    // 90 * 500 / 400 = 112.5, rounded to 113, less half the width; 50 * 360 / 300 = 60.
    {"none", AnchorNone, {63, 40, 100, 40}},
    {"top only", AnchorTop, {63, 30, 100, 40}},
    {"left|right only", AnchorLeft | AnchorRight, {40, 40, 200, 40}},
};
const int CaseCount = sizeof(AnchorCases) / sizeof(AnchorCases[0]);
const TBox Start = {40, 30, 100, 40};

TEST_F(LayoutTest, AnchoredControlsKeepTheirDistancesWhenTheWindowIsResized) {
  for (TResize how : {BySetWindowPos, BySentSize}) {
    SCOPED_TRACE(how == BySetWindowPos ? "resized by SetWindowPos" : "WM_SIZE sent");
    TSDIMainWindow* w = MakeWindow(how == BySetWindowPos ? "LayoutTable1" : "LayoutTable2");
    TAPIButton* buttons[CaseCount];
    for (int i = 0; i < CaseCount; ++i) {
      buttons[i] =
          CreateButton(w->Handle, Start.X, Start.Y, Start.Width, Start.Height, "b", nullptr);
      ASSERT_TRUE(Anchor(buttons[i], AnchorCases[i].Edges)) << AnchorCases[i].Name;
    }
    Resize(how, w->Handle, GrownW, GrownH);
    for (int i = 0; i < CaseCount; ++i) {
      EXPECT_EQ(PlaceInParent(buttons[i]->Handle), AnchorCases[i].Grown)
          << AnchorCases[i].Name << " after growing to " << GrownW << " x " << GrownH;
      EXPECT_EQ(AnchorsOf(buttons[i]), AnchorCases[i].Edges) << AnchorCases[i].Name;
    }
    // Back to the first size: the distances were kept, not worn down by the steps.
    Resize(how, w->Handle, StartW, StartH);
    for (int i = 0; i < CaseCount; ++i)
      EXPECT_EQ(PlaceInParent(buttons[i]->Handle), Start) << AnchorCases[i].Name << " back";
    // Narrower than the distances allow (sent: the platform keeps a window larger): a stretched
    // control is 0 wide, not negative.
    Resize(BySentSize, w->Handle, 100, 60);
    EXPECT_EQ(PlaceInParent(buttons[6]->Handle).Width, 0) << "all four, in 100 x 60";
    EXPECT_EQ(PlaceInParent(buttons[6]->Handle).Height, 0) << "all four, in 100 x 60";
    EXPECT_EQ(PlaceInParent(buttons[3]->Handle), (TBox{-260, -210, 100, 40}))
        << "right|bottom, in 100 x 60";
  }
}

TEST_F(LayoutTest, MinimisingMovesNothingAndRestoringLaysOutAgain) {
  TSDIMainWindow* w = MakeWindow("LayoutMinimise");
  TAPIButton* b = CreateButton(w->Handle, 40, 30, 100, 40, "b", nullptr);
  ASSERT_TRUE(Anchor(b, AnchorAll));
  (void)ShowWindow(w->Handle, SW_MINIMIZE);
  PumpMessages();
  EXPECT_EQ(PlaceInParent(b->Handle), Start) << "minimised";
  (void)ShowWindow(w->Handle, SW_RESTORE);
  PumpMessages();
  const SIZE s = ClientSize(w->Handle);
  EXPECT_EQ(PlaceInParent(b->Handle), (TBox{40, 30, s.cx - 300, s.cy - 260})) << "restored";
}

// Anchored while the window is minimised (its client area is empty then): the distances are the
// ones to the client area the window has once restored, so restoring moves nothing and growing
// moves each kind of anchor as it would without the minimise.
TEST_F(LayoutTest, AnchorsTakenWhileMinimisedCountFromTheRestoredClientArea) {
  TSDIMainWindow* w = MakeWindow("LayoutAnchorMinimised");
  TAPIButton* buttons[CaseCount];
  for (int i = 0; i < CaseCount; ++i)
    buttons[i] = CreateButton(w->Handle, Start.X, Start.Y, Start.Width, Start.Height, "b", nullptr);
  (void)ShowWindow(w->Handle, SW_MINIMIZE);
  PumpMessages();
  ASSERT_TRUE(IsIconic(w->Handle));
  for (int i = 0; i < CaseCount; ++i)
    ASSERT_TRUE(Anchor(buttons[i], AnchorCases[i].Edges)) << AnchorCases[i].Name;
  (void)ShowWindow(w->Handle, SW_RESTORE);
  PumpMessages();
  ASSERT_EQ(ClientSize(w->Handle).cx, StartW) << "restored to its size";
  for (int i = 0; i < CaseCount; ++i)
    EXPECT_EQ(PlaceInParent(buttons[i]->Handle), Start) << AnchorCases[i].Name << " restored";
  SetClientSize(w->Handle, GrownW, GrownH);
  for (int i = 0; i < CaseCount; ++i)
    EXPECT_EQ(PlaceInParent(buttons[i]->Handle), AnchorCases[i].Grown)
        << AnchorCases[i].Name << " after growing to " << GrownW << " x " << GrownH;
  // Recaptured while minimised: the same.
  (void)ShowWindow(w->Handle, SW_MINIMIZE);
  PumpMessages();
  RecaptureAnchors(w->Handle);
  (void)ShowWindow(w->Handle, SW_RESTORE);
  PumpMessages();
  SetClientSize(w->Handle, StartW, StartH);
  for (int i : {1, 3, 6})
    EXPECT_EQ(PlaceInParent(buttons[i]->Handle), Start)
        << AnchorCases[i].Name << ", recaptured in 500 x 360 while minimised, back in 400 x 300";
}

// One resize moves every anchored child in one DeferWindowPos batch: each gets exactly one
// WM_WINDOWPOSCHANGED, all of them inside the parent's WM_SIZE, and the default anchor none.
TEST_F(LayoutTest, OneResizeMovesTheChildrenInOneBatch) {
  TSDIMainWindow* w = MakeWindow("LayoutBatch");
  const int n = 12;
  TAPIButton* moving[n];
  for (int i = 0; i < n; ++i) {
    moving[i] = CreateButton(w->Handle, 10 + 20 * i, 10, 18, 20, "m", nullptr);
    ASSERT_TRUE(Anchor(moving[i], i % 2 ? AnchorRight | AnchorTop : AnchorAll));
  }
  TAPIButton* still = CreateButton(w->Handle, 10, 200, 50, 20, "s", nullptr);
  ASSERT_TRUE(Anchor(still, AnchorLeft | AnchorTop));
  TMessageLog log;
  SetClientSize(w->Handle, GrownW, GrownH);
  int sizeStart = -1, sizeEnd = -1;
  const std::vector<TLoggedMessage>& e = log.Entries();
  for (int i = 0; i < static_cast<int>(e.size()); ++i) {
    if (e[i].Wnd != w->Handle || e[i].Msg != WM_SIZE) continue;
    if (!e[i].Returned && sizeStart < 0) sizeStart = i;
    if (e[i].Returned) sizeEnd = i;
  }
  ASSERT_GE(sizeStart, 0) << "the window got WM_SIZE";
  ASSERT_GT(sizeEnd, sizeStart);
  for (int k = 0; k < n; ++k) {
    int seen = 0;
    for (int i = 0; i < static_cast<int>(e.size()); ++i) {
      if (e[i].Wnd != moving[k]->Handle || e[i].Msg != WM_WINDOWPOSCHANGED || e[i].Returned)
        continue;
      ++seen;
      EXPECT_TRUE(i > sizeStart && i < sizeEnd) << "child " << k << " moved outside WM_SIZE";
    }
    EXPECT_EQ(seen, 1) << "WM_WINDOWPOSCHANGED of child " << k;
  }
  EXPECT_EQ(log.Count(still->Handle, WM_WINDOWPOSCHANGED), 0) << "the left|top child";
  const TLayout* layout = LayoutOf(w->Handle);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->LastPass.Moved, n);
  EXPECT_TRUE(layout->LastPass.Deferred) << "moved by DeferWindowPos, not one by one";
}

// The program's own WM_SIZE entry still runs, once per resize, and sees the children where they
// were before the layout moves them.
TMsgRecord SizeSeen;
int SizeHookCalls = 0;
TBox PlaceSeenByHook;
HWND Watched = nullptr;
void ProgramSizeHook(TMsgRecord& msg) {
  ++SizeHookCalls;
  SizeSeen = msg;
  PlaceSeenByHook = PlaceInParent(Watched);
}

TEST_F(LayoutTest, TheProgramsOwnSizeHandlerStillRunsFirst) {
  SizeHookCalls = 0;
  TSDIMainWindow* w = MakeWindow("LayoutProgramHook");
  w->AddHandler(WM_SIZE, ProgramSizeHook);
  TAPIButton* b = CreateButton(w->Handle, 40, 30, 100, 40, "b", nullptr);
  Watched = b->Handle;
  ASSERT_TRUE(Anchor(b, AnchorRight | AnchorBottom));
  SizeHookCalls = 0;
  SetClientSize(w->Handle, GrownW, GrownH);
  EXPECT_EQ(SizeHookCalls, 1);
  EXPECT_EQ(SizeSeen.LParam, MAKELPARAM(GrownW, GrownH)) << "the hook's record is the message's";
  EXPECT_EQ(PlaceSeenByHook, Start) << "the hook ran before the layout";
  EXPECT_EQ(PlaceInParent(b->Handle), (TBox{140, 90, 100, 40}));
}

// The minimum client size, in 96-DPI units, is the window's minimum track size through
// AdjustWindowRectEx of its styles and menu; SetWindowPos cannot go below it.
TEST_F(LayoutTest, TheMinimumClientSizeLimitsTheWindow) {
  for (bool withMenu : {false, true}) {
    SCOPED_TRACE(withMenu ? "with a menu bar" : "without a menu");
    TSDIMainWindow* w = MakeWindow(withMenu ? "LayoutMinMenu" : "LayoutMin");
    HMENU menu = nullptr;
    if (withMenu) {
      menu = CreateMenu();
      (void)AppendMenuA(menu, MF_STRING, 100, "&File");
      ASSERT_TRUE(SetMenu(w->Handle, menu));
    }
    ASSERT_TRUE(SetMinClientSize(w, 320, 200));
    const HDC dc = GetDC(w->Handle);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    (void)ReleaseDC(w->Handle, dc);
    RECT want = {0, 0, MulDiv(320, dpi, 96), MulDiv(200, dpi, 96)};
    (void)AdjustWindowRectEx(&want, static_cast<DWORD>(GetWindowLongPtrA(w->Handle, GWL_STYLE)),
                             withMenu,
                             static_cast<DWORD>(GetWindowLongPtrA(w->Handle, GWL_EXSTYLE)));
    MINMAXINFO info = {};
    (void)SendMessageA(w->Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, want.right - want.left);
    EXPECT_EQ(info.ptMinTrackSize.y, want.bottom - want.top);
    // A smaller limit of the platform's is raised, a larger one kept.
    info.ptMinTrackSize.x = 5000;
    info.ptMinTrackSize.y = 1;
    (void)SendMessageA(w->Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 5000) << "a larger limit stays";
    EXPECT_EQ(info.ptMinTrackSize.y, want.bottom - want.top);

    (void)SetWindowPos(w->Handle, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT r = {};
    (void)GetWindowRect(w->Handle, &r);
    EXPECT_EQ(r.right - r.left, want.right - want.left) << "SetWindowPos to 50 x 50";
    EXPECT_EQ(r.bottom - r.top, want.bottom - want.top) << "SetWindowPos to 50 x 50";
    const SIZE s = ClientSize(w->Handle);
    EXPECT_EQ(s.cx, MulDiv(320, dpi, 96));
    EXPECT_EQ(s.cy, MulDiv(200, dpi, 96));
    // At another DPI (WM_DPICHANGED sent in-process: Wine never sends it) the minimum is scaled
    // by the window's new DPI.
    const int other = dpi * 3 / 2;
    (void)SendMessageA(w->Handle, WM_DPICHANGED, MAKEWPARAM(other, other), 0);
    RECT scaled = {0, 0, MulDiv(320, other, 96), MulDiv(200, other, 96)};
    (void)AdjustWindowRectEx(&scaled, static_cast<DWORD>(GetWindowLongPtrA(w->Handle, GWL_STYLE)),
                             withMenu,
                             static_cast<DWORD>(GetWindowLongPtrA(w->Handle, GWL_EXSTYLE)));
    info = {};
    (void)SendMessageA(w->Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, scaled.right - scaled.left) << "at " << other << " DPI";
    EXPECT_EQ(info.ptMinTrackSize.y, scaled.bottom - scaled.top) << "at " << other << " DPI";
    (void)SendMessageA(w->Handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
    // 0 x 0 takes the limit away again.
    ASSERT_TRUE(SetMinClientSize(w, 0, 0));
    SetClientSize(w->Handle, 150, 100);
    EXPECT_EQ(ClientSize(w->Handle).cx, 150) << "no minimum any more";
  }
}

TEST_F(LayoutTest, BadArgumentsAreRefusedAndChangeNothing) {
  TSDIMainWindow* w = MakeWindow("LayoutBad");
  TAPIButton* b = CreateButton(w->Handle, 40, 30, 100, 40, "b", nullptr);
  EXPECT_FALSE(Anchor(nullptr, AnchorAll));
  EXPECT_FALSE(Anchor(b, 16)) << "an edge flag beyond the four";
  EXPECT_EQ(LayoutOf(w->Handle), nullptr) << "a refused anchor makes no layout";
  EXPECT_TRUE(Anchor(b, AnchorLeft | AnchorTop)) << "the default anchor is accepted";
  EXPECT_EQ(LayoutOf(w->Handle), nullptr) << "... and needs no layout";
  EXPECT_FALSE(SetMinClientSize(nullptr, 10, 10));
  EXPECT_FALSE(SetMinClientSize(w, -1, 10));
  auto* unshown = new TSDIMainWindow;
  unshown->Create(nullptr, "LayoutUnshown");
  EXPECT_FALSE(SetMinClientSize(unshown, 10, 10)) << "no window yet";
  delete unshown;
  RecaptureAnchors(w->Handle);  // no layout: nothing happens
  RecaptureAnchors(nullptr);
  EXPECT_EQ(AnchorsOf(nullptr), static_cast<UINT>(AnchorLeft | AnchorTop));
  // Anchored again: the new edges replace the old ones; left|top again takes it out.
  ASSERT_TRUE(Anchor(b, AnchorRight));
  ASSERT_TRUE(Anchor(b, AnchorAll));
  ASSERT_NE(LayoutOf(w->Handle), nullptr);
  EXPECT_EQ(LayoutOf(w->Handle)->Count, 1);
  EXPECT_EQ(AnchorsOf(b), static_cast<UINT>(AnchorAll));
  ASSERT_TRUE(Anchor(b, AnchorLeft | AnchorTop));
  EXPECT_EQ(LayoutOf(w->Handle)->Count, 0);
  SetClientSize(w->Handle, GrownW, GrownH);
  EXPECT_EQ(PlaceInParent(b->Handle), Start) << "no longer anchored";
}

// Controls re-laid out by the program (as for another DPI) keep their new places' distances once
// they are recaptured.
TEST_F(LayoutTest, RecapturedAnchorsTakeTheNewPlaces) {
  TSDIMainWindow* w = MakeWindow("LayoutRecapture");
  TAPIButton* b = CreateButton(w->Handle, 40, 30, 100, 40, "b", nullptr);
  ASSERT_TRUE(Anchor(b, AnchorRight | AnchorBottom));
  ASSERT_TRUE(b->SetBounds(20, 20, 60, 30));
  RecaptureAnchors(w->Handle);
  SetClientSize(w->Handle, GrownW, GrownH);
  EXPECT_EQ(PlaceInParent(b->Handle), (TBox{120, 80, 60, 30}));
}

// A DPI change (sent as the platform sends it, with a suggested rectangle twice as large) scales
// the children and then resizes the window: the layout keeps the scaled distances, not the ones
// recorded at the old DPI.
TEST_F(LayoutTest, ADpiChangeKeepsTheScaledDistances) {
  TSDIMainWindow* w = MakeWindow("LayoutDpi");
  TAPIButton* corner = CreateButton(w->Handle, 40, 30, 100, 40, "corner", nullptr);
  TAPIButton* wide = CreateButton(w->Handle, 40, 30, 100, 40, "wide", nullptr);
  ASSERT_TRUE(Anchor(corner, AnchorRight | AnchorBottom));
  ASSERT_TRUE(Anchor(wide, AnchorLeft | AnchorRight | AnchorTop));
  RECT r;
  ASSERT_TRUE(GetWindowRect(w->Handle, &r));
  RECT suggested = {r.left, r.top, r.left + 2 * (r.right - r.left), r.top + 2 * (r.bottom - r.top)};
  (void)SendMessageA(w->Handle, WM_DPICHANGED, MAKEWPARAM(192, 192),
                     reinterpret_cast<LPARAM>(&suggested));
  const SIZE c = ClientSize(w->Handle);
  // At 96 DPI: 260 to the right, 230 to the bottom; doubled.
  EXPECT_EQ(PlaceInParent(corner->Handle), (TBox{c.cx - 520 - 200, c.cy - 460 - 80, 200, 80}));
  EXPECT_EQ(PlaceInParent(wide->Handle), (TBox{80, 60, c.cx - 80 - 520, 80}));
  // And the next resize goes on from there.
  SetClientSize(w->Handle, c.cx + 100, c.cy + 50);
  EXPECT_EQ(PlaceInParent(corner->Handle),
            (TBox{c.cx + 100 - 520 - 200, c.cy + 50 - 460 - 80, 200, 80}));
  (void)SendMessageA(w->Handle, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&r));
}

// Through 96 -> 144 -> 120 -> 96 DPI (each WM_DPICHANGED suggesting the client area scaled by
// the units rule) every control is where the rule puts its place at each DPI, whatever its
// anchor: a 75 x 25 button is 113 x 38 at 144 DPI. Back at 96, every pixel is where it was, also
// after a resize at another DPI.
TEST_F(LayoutTest, DpiChangesScaleFromThePlacesInUnitsAndComeBackExactly) {
  TSDIMainWindow* w = MakeWindow("LayoutDpiRoundTrip");
  const TBox place = {11, 121, 75, 25};
  TAPIButton* buttons[CaseCount];
  for (int i = 0; i < CaseCount; ++i) {
    buttons[i] = CreateButton(w->Handle, place.X, place.Y, place.Width, place.Height, "b", nullptr);
    ASSERT_TRUE(Anchor(buttons[i], AnchorCases[i].Edges)) << AnchorCases[i].Name;
  }
  const UINT dpi = WindowDpi(w->Handle);
  ASSERT_EQ(dpi, 96u) << "layout_test runs in the 96-DPI prefix";
  // WM_DPICHANGED to d, suggesting the outer rectangle whose client area is StartW x StartH in
  // units at d.
  auto changeTo = [&](UINT d) {
    RECT outer, client;
    (void)GetWindowRect(w->Handle, &outer);
    (void)GetClientRect(w->Handle, &client);
    const RECT s = {outer.left, outer.top, outer.right + ScaleToDpi(StartW, d) - client.right,
                    outer.bottom + ScaleToDpi(StartH, d) - client.bottom};
    (void)SendMessageA(w->Handle, WM_DPICHANGED, MAKEWPARAM(d, d), reinterpret_cast<LPARAM>(&s));
    const SIZE c = ClientSize(w->Handle);
    EXPECT_EQ(c.cx, ScaleToDpi(StartW, d)) << "the suggested client width at " << d;
    EXPECT_EQ(c.cy, ScaleToDpi(StartH, d)) << "the suggested client height at " << d;
  };
  for (UINT d : {144u, 120u, 96u, 192u, 144u, 96u}) {
    changeTo(d);
    const TBox want = {ScaleToDpi(place.X, d), ScaleToDpi(place.Y, d), ScaleToDpi(place.Width, d),
                       ScaleToDpi(place.Height, d)};
    for (int i = 0; i < CaseCount; ++i)
      EXPECT_EQ(PlaceInParent(buttons[i]->Handle), want) << AnchorCases[i].Name << " at " << d;
  }
  EXPECT_EQ(PlaceInParent(buttons[0]->Handle), place);
  // A resize at 144 DPI, then back to 96: the anchored distances of the 96-DPI record hold.
  changeTo(144);
  SetClientSize(w->Handle, ScaleToDpi(StartW, 144) + 31, ScaleToDpi(StartH, 144) + 17);
  EXPECT_EQ(PlaceInParent(buttons[3]->Handle), (TBox{17 + 31, 182 + 17, 113, 38}))
      << "right|bottom, grown at 144 DPI";
  changeTo(96);
  for (int i = 0; i < CaseCount; ++i)
    EXPECT_EQ(PlaceInParent(buttons[i]->Handle), place) << AnchorCases[i].Name << " back at 96";
}

// A window with a layout clips its children and its class no longer redraws the whole client
// area at each step of a resize; a window without one keeps the layer's class and styles.
TEST_F(LayoutTest, ALayoutWindowClipsItsChildrenAndSkipsTheFullRedraw) {
  TSDIMainWindow* plain = MakeWindow("LayoutPlainClass");
  const ULONG_PTR redraw = CS_HREDRAW | CS_VREDRAW;
  EXPECT_EQ(GetClassLongPtrA(plain->Handle, GCL_STYLE) & redraw, redraw);
  EXPECT_EQ(GetWindowLongPtrA(plain->Handle, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  TSDIMainWindow* w = MakeWindow("LayoutClipClass");
  TAPIButton* b = CreateButton(w->Handle, 40, 30, 100, 40, "b", nullptr);
  ASSERT_TRUE(Anchor(b, AnchorAll));
  EXPECT_EQ(GetClassLongPtrA(w->Handle, GCL_STYLE) & redraw, 0u);
  EXPECT_NE(GetWindowLongPtrA(w->Handle, GWL_STYLE) & WS_CLIPCHILDREN, 0);
  EXPECT_EQ(GetClassLongPtrA(plain->Handle, GCL_STYLE) & redraw, redraw) << "other classes";
}

// A control freed before its window drops out of the layout: whether its window was destroyed
// (which frees the object) or its owner deleted the object (the window stays, unbound). The
// next resize reads nothing of the freed object; the test allocator ends the program (exit 99)
// if it does. The others are still laid out, and the layout goes with the window.
TEST_F(LayoutTest, AControlFreedBeforeItsWindowDropsOutOfTheLayout) {
  for (bool windowDestroyed : {true, false}) {
    SCOPED_TRACE(windowDestroyed ? "its window destroyed" : "its object deleted");
    TSDIMainWindow* w = MakeWindow(windowDestroyed ? "LayoutFreed1" : "LayoutFreed2");
    TAPIButton* keep1 = CreateButton(w->Handle, 40, 30, 100, 40, "1", nullptr);
    TAPIButton* gone = CreateButton(w->Handle, 40, 80, 100, 40, "2", nullptr);
    TAPIButton* keep2 = CreateButton(w->Handle, 40, 130, 100, 40, "3", nullptr);
    for (TAPIButton* b : {keep1, gone, keep2}) ASSERT_TRUE(Anchor(b, AnchorRight | AnchorTop));
    const HWND goneWnd = gone->Handle;
    if (windowDestroyed) {
      ASSERT_TRUE(DestroyWindow(goneWnd));
    } else {
      delete gone;
    }
    ASSERT_TRUE(IsFreedBlock(gone)) << "the control's object was freed";
    SetClientSize(w->Handle, GrownW, GrownH);
    EXPECT_EQ(PlaceInParent(keep1->Handle), (TBox{140, 30, 100, 40}));
    EXPECT_EQ(PlaceInParent(keep2->Handle), (TBox{140, 130, 100, 40}));
    if (!windowDestroyed) {
      EXPECT_EQ(PlaceInParent(goneWnd), (TBox{40, 80, 100, 40})) << "the unbound window stays";
    }
    ASSERT_NE(LayoutOf(w->Handle), nullptr);
    EXPECT_EQ(LayoutOf(w->Handle)->Count, 2);
    EXPECT_EQ(LayoutOf(w->Handle)->LastPass.Moved, 2);
    const HWND wnd = w->Handle;
    ASSERT_TRUE(DestroyWindow(wnd));
    EXPECT_EQ(LayoutOf(wnd), nullptr) << "the layout went with its window";
  }
}

// The guide's example (tests/layout_form.cpp): the list grows with the window, the buttons keep
// to the bottom right corner, and the window keeps its minimum.
TEST_F(LayoutTest, TheReadmesFormFollowsTheWindow) {
  TSDIMainWindow* w = MakeWindow("LayoutReadmeForm");
  MakeForm(w);
  HWND list = GetWindow(w->Handle, GW_CHILD);
  HWND ok = GetWindow(list, GW_HWNDNEXT);
  HWND cancel = GetWindow(ok, GW_HWNDNEXT);
  ASSERT_TRUE(list && ok && cancel);
  SetClientSize(w->Handle, GrownW, GrownH);
  // Recorded in 400 x 300: the list 110 from the right and 140 from the bottom, the buttons 195
  // and 110 from the right, 105 from the bottom.
  EXPECT_EQ(PlaceInParent(list), (TBox{10, 10, 380, 210})) << "list";
  EXPECT_EQ(PlaceInParent(ok), (TBox{230, 230, 75, 25})) << "OK";
  EXPECT_EQ(PlaceInParent(cancel), (TBox{315, 230, 75, 25})) << "Cancel";
  const HDC dc = GetDC(w->Handle);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  (void)ReleaseDC(w->Handle, dc);
  (void)SetWindowPos(w->Handle, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  const SIZE s = ClientSize(w->Handle);
  EXPECT_EQ(s.cx, MulDiv(300, dpi, 96)) << "the minimum client width";
  EXPECT_EQ(s.cy, MulDiv(200, dpi, 96)) << "the minimum client height";
}

// The window destroyed during its own resize, by the program's WM_SIZE handler (before the layout
// runs) or by a child as the batch moves it (the layout is freed while it moves the children): no
// freed block is touched afterwards (the test allocator would end the program with exit 99), and
// the window and everything of it are gone.
HWND Doomed = nullptr;
WNDPROC BelowChild = nullptr;
void DestroyingSizeHook(TMsgRecord&) { (void)DestroyWindow(Doomed); }
LRESULT CALLBACK DestroyingChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT r = CallWindowProcA(BelowChild, wnd, msg, wParam, lParam);
  if (msg == WM_WINDOWPOSCHANGED && Doomed) {
    const HWND top = Doomed;
    Doomed = nullptr;
    (void)DestroyWindow(top);
  }
  return r;
}

TEST_F(LayoutTest, AWindowDestroyedDuringItsOwnResize) {
  for (bool byChild : {false, true}) {
    SCOPED_TRACE(byChild ? "by a child being moved" : "by the program's WM_SIZE handler");
    TSDIMainWindow* w = MakeWindow(byChild ? "LayoutDoomed2" : "LayoutDoomed1");
    TAPIButton* first = CreateButton(w->Handle, 40, 30, 100, 40, "1", nullptr);
    TAPIButton* second = CreateButton(w->Handle, 40, 80, 100, 40, "2", nullptr);
    ASSERT_TRUE(Anchor(first, AnchorRight | AnchorTop));
    ASSERT_TRUE(Anchor(second, AnchorAll));
    ASSERT_TRUE(SetMinClientSize(w, 100, 100));
    Doomed = w->Handle;
    if (byChild) {
      BelowChild = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
          first->Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DestroyingChildProc)));
    } else {
      w->AddHandler(WM_SIZE, DestroyingSizeHook);
    }
    const HWND wnd = w->Handle;
    SetClientSize(wnd, GrownW, GrownH);
    PumpMessages();
    EXPECT_FALSE(IsWindow(wnd)) << "the window went during its resize";
    EXPECT_EQ(LayoutOf(wnd), nullptr);
    Doomed = nullptr;
  }
}

// The screen's pixels in r (screen coordinates), row by row.
std::vector<COLORREF> ScreenPixels(const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<COLORREF> px(static_cast<size_t>(w * h));
  const HDC screen = GetDC(nullptr);
  const HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(mem, bmp);
  (void)BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  memcpy(px.data(), bits, px.size() * sizeof(COLORREF));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return px;
}

// A drag with the left button from (x, y) by (dx, dy), in steps, through the input queue: the
// events come from a thread of their own while this one runs the platform's sizing loop.
struct TDrag {
  int X, Y, Dx, Dy;
};
DWORD WINAPI DragThread(void* param) {
  const TDrag& d = *static_cast<const TDrag*>(param);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const int steps = 8;
  for (int k = -1; k <= steps + 1; ++k) {
    const int i = k < 0 ? 0 : (k > steps ? steps : k);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = ((d.X + d.Dx * i / steps) * 65536 + sw - 1) / sw;
    in.mi.dy = ((d.Y + d.Dy * i / steps) * 65536 + sh - 1) / sh;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (k == 0) in.mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    if (k == steps + 1) in.mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    (void)SendInput(1, &in, sizeof(INPUT));
    Sleep(30);
  }
  return 0;
}
void DragBy(int x, int y, int dx, int dy) {
  TDrag d = {x, y, dx, dy};
  const HANDLE t = CreateThread(nullptr, 0, DragThread, &d, 0, nullptr);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 500; ++i) {
    PumpMessages();
    if (MsgWaitForMultipleObjects(1, &t, FALSE, 10, QS_ALLINPUT) == WAIT_OBJECT_0) break;
  }
  (void)WaitForSingleObject(t, 5000);
  CloseHandle(t);
  for (int i = 0; i < 10; ++i) {
    PumpMessages();
    Sleep(10);
  }
}

// A text box and a drop-down list anchored right|top, the window resized by its lower right
// corner with the mouse: the screen in each control's rectangle is what the control paints after
// a forced full repaint (under Wine the moved controls' old bits were copied where the drop-down
// went, and stayed there until it was clicked).
TEST_F(LayoutTest, AMouseResizeLeavesEveryAnchoredControlPainted) {
  TSDIMainWindow* w = MakeWindow("LayoutPaint");
  SetClientSize(w->Handle, 560, 400);
  (void)SetWindowPos(w->Handle, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  TAPIEdit* edit = CreateEdit(w->Handle, 340, 28, 80, 23, "12.50", nullptr);
  TAPIComboBox* combo = CreateComboBox(w->Handle, 430, 28, 110, 23, nullptr);
  ASSERT_EQ(combo->AddItem("Food"), 0);
  combo->SetText("Food");
  ASSERT_TRUE(Anchor(edit, AnchorRight | AnchorTop));
  ASSERT_TRUE(Anchor(combo, AnchorRight | AnchorTop));
  (void)SetFocus(w->Handle);  // no caret, no highlighted field
  PumpMessages();
  RECT outer;
  ASSERT_TRUE(GetWindowRect(w->Handle, &outer));
  DragBy(outer.right - 2, outer.bottom - 2, 207, 161);
  const SIZE s = ClientSize(w->Handle);
  ASSERT_EQ(s.cx, 560 + 207) << "the drag resized the window";
  ASSERT_EQ(s.cy, 400 + 161);
  EXPECT_EQ(PlaceInParent(edit->Handle).X, 340 + 207);
  for (HWND c : {edit->Handle, combo->Handle}) {
    const char* name = c == edit->Handle ? "text box" : "drop-down list";
    RECT r;
    ASSERT_TRUE(GetWindowRect(c, &r));
    const std::vector<COLORREF> shown = ScreenPixels(r);
    (void)RedrawWindow(c, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    const std::vector<COLORREF> painted = ScreenPixels(r);
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != painted[i];
    EXPECT_EQ(wrong, 0) << "pixels of the " << name << " that its own repaint changes";
  }
}
}  // namespace
