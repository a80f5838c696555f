// The status bar on real comctl32 windows: its place at the bottom edge, full width, at every
// resize, maximised and restored, with the last part springing; the anchored controls laid out
// above it (also those anchored before it came, and again when it is hidden or gone); its
// operations live and without a window; the parts at another DPI (WM_DPICHANGED sent in-process,
// with and without a new window size); OnClick from real clicks, with hooks that destroy; and
// creations that fail.
#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"
#include "tests/status_form.h"

namespace {

typedef ControlTest StatusBar;

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

RECT ClientOf(HWND wnd) {
  RECT r = {};
  (void)GetClientRect(wnd, &r);
  return r;
}

int HeightOf(HWND wnd) {
  RECT r = {};
  (void)GetWindowRect(wnd, &r);
  return r.bottom - r.top;
}

// The right edges SB_GETPARTS answers, in pixels ("-1" for one that reaches the end).
std::string Edges(HWND bar) {
  int edges[8] = {};
  const int n =
      static_cast<int>(SendMessageW(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(edges[i]);
  return s;
}

// Each part's left and right edge as the bar lays them out (SB_GETRECT, the bar's pixels).
std::vector<RECT> PartRects(HWND bar) {
  std::vector<RECT> rects;
  const int n = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
  for (int i = 0; i < n; ++i) {
    RECT r = {};
    (void)SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    rects.push_back(r);
  }
  return rects;
}

// Resizes top-level wnd's outer size to width x height pixels (its WM_SIZE comes at once).
void Resize(HWND wnd, int width, int height) {
  (void)SetWindowPos(wnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

// The bar is where it belongs for its parent's client area now: along the bottom, full width.
void ExpectDocked(const TAPIStatusBar& bar) {
  const RECT c = ClientOf(bar.Parent);
  const int h = HeightOf(bar.Handle);
  EXPECT_GT(h, 0);
  EXPECT_EQ(PlaceInParent(bar.Handle), (TBox{0, c.bottom - h, c.right, h}))
      << "at the bottom edge, full width, in a client area of " << c.right << " x " << c.bottom;
}

TEST_F(StatusBar, KeepsToTheBottomEdgeAtEveryResizeWithTheLastPartSpringing) {
  HWND p = Parent();
  const int widths[] = {120, 60, 0};
  TAPIStatusBar* bar = CreateStatusBar(p, widths, 3);
  ASSERT_TRUE(bar->HasWindow());
  const UINT dpi = LayoutDpi(p);
  const std::string edges =
      std::to_string(ScaleToDpi(120, dpi)) + " " + std::to_string(ScaleToDpi(180, dpi)) + " -1";
  const struct {
    const char* Case;
    int Width, Height;  // outer size, pixels; 0: maximised
  } sizes[] = {{"as made", -1, -1}, {"larger", 700, 500}, {"narrow", 320, 200},
               {"maximised", 0, 0}, {"restored", -1, -1}, {"wide", 900, 260}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.Case);
    if (s.Width > 0) Resize(p, s.Width, s.Height);
    if (s.Width == 0) (void)ShowWindow(p, SW_MAXIMIZE);
    if (std::string(s.Case) == "restored") (void)ShowWindow(p, SW_RESTORE);
    ExpectDocked(*bar);
    EXPECT_EQ(Edges(bar->Handle), edges) << "the parts in pixels at " << dpi << " DPI";
    // The last part springs: it ends where the bar's client area does, however wide.
    const std::vector<RECT> parts = PartRects(bar->Handle);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].right, ScaleToDpi(120, dpi));
    EXPECT_EQ(parts[1].right, ScaleToDpi(180, dpi));
    EXPECT_EQ(parts[2].right, ClientOf(bar->Handle).right);
  }
}

TEST_F(StatusBar, AnchoredControlsLayOutAboveIt) {
  HWND p = Parent();
  Resize(p, 500, 360);
  const RECT c = ClientOf(p);
  // Anchored before the bar came: it keeps its distance to the bottom of the area above the bar,
  // and moves as soon as the bar is there.
  TAPIButton* early = CreateButton(p, 10, 0, 80, 30, "Early", nullptr);
  (void)SetWindowPos(early->Handle, nullptr, 10, c.bottom - 40, 80, 30, SWP_NOZORDER);
  ASSERT_TRUE(Anchor(early, AnchorLeft | AnchorBottom));
  TAPIStatusBar* bar = CreateStatusBar(p);
  const int band = HeightOf(bar->Handle);
  EXPECT_EQ(PlaceInParent(early->Handle).Y, c.bottom - band - 40) << "moved above the bar at once";
  EXPECT_EQ(LayoutOf(p)->BottomBand(), band);
  // Placed for the area above the bar, pixels as made.
  TAPIListBox* list = CreateListBox(p, 0, 0, 10, 10, nullptr);
  (void)SetWindowPos(list->Handle, nullptr, 10, 10, c.right - 20, c.bottom - band - 60,
                     SWP_NOZORDER);
  TAPIButton* ok = CreateButton(p, 0, 0, 10, 10, "OK", nullptr);
  (void)SetWindowPos(ok->Handle, nullptr, c.right - 90, c.bottom - band - 40, 80, 30, SWP_NOZORDER);
  ASSERT_TRUE(Anchor(list, AnchorAll));
  ASSERT_TRUE(Anchor(ok, AnchorRight | AnchorBottom));
  const auto expectAbove = [&](int bandNow) {
    const RECT r = ClientOf(p);
    const int above = r.bottom - bandNow;
    EXPECT_EQ(PlaceInParent(list->Handle), (TBox{10, 10, r.right - 20, above - 60}));
    EXPECT_EQ(PlaceInParent(ok->Handle), (TBox{r.right - 90, above - 40, 80, 30}));
    EXPECT_EQ(PlaceInParent(early->Handle), (TBox{10, above - 40, 80, 30}));
  };
  for (const SIZE s : {SIZE{640, 480}, SIZE{400, 300}, SIZE{520, 420}}) {
    SCOPED_TRACE(std::to_string(s.cx) + " x " + std::to_string(s.cy));
    Resize(p, s.cx, s.cy);
    ExpectDocked(*bar);
    expectAbove(HeightOf(bar->Handle));
    const TBox okBox = PlaceInParent(ok->Handle);
    EXPECT_LE(okBox.Y + okBox.Height, PlaceInParent(bar->Handle).Y) << "the button stays above";
  }
  // Hidden, the bar takes no band; shown again, it does; both at once.
  bar->SetVisible(false);
  expectAbove(0);
  bar->SetVisible(true);
  expectAbove(band);
  // Gone, the area is the whole client area again.
  (void)DestroyWindow(bar->Handle);
  Resize(p, 560, 400);
  expectAbove(0);
  EXPECT_EQ(LayoutOf(p)->BottomBand(), 0);
}

std::string Read(const TAPIStatusBar& bar, int part, int size = 64) {
  char text[64] = {};
  const int n = bar.GetPartText(part, text, size);
  return std::to_string(n) + ":" + text;
}

TEST_F(StatusBar, OperationsActLiveAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPIStatusBar* bars[] = {CreateStatusBar(p), CreateStatusBar(NotAWindow())};
  const char* const expected[] = {
      "parts 1 1 3 refused 00000 3 text 1 12:Zeile \xC3\xBC \xE2\x82\xAC 12 8:Zeile \xC3\xBC "
      "6:Zeile  "
      "bad 0000 0:0: kept 1 2 12:Zeile \xC3\xBC \xE2\x82\xAC empty 1 0 long 1 65535 window 1 "
      "5:Erste "
      "height 1",
      "parts 0 0 0 refused 00000 0 text 0 0: 0 0: 0: bad 0000 0:0: kept 0 0 0: empty 0 0 long 0 0 "
      "window 0 0: height 0"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPIStatusBar& bar = *bars[i];
    std::string seen = "parts " + std::to_string(bar.GetPartCount());
    const int widths[] = {100, 50, 0};
    seen += " " + std::to_string(bar.SetParts(widths, 3));
    seen += " " + std::to_string(bar.GetPartCount());
    // Refused, nothing changed: no array, no parts, too many, a negative or too large width.
    const int negative[] = {-1, 0};
    const int large[] = {40000, 0};
    seen += " refused ";
    for (const bool set :
         {bar.SetParts(nullptr, 2), bar.SetParts(widths, 0), bar.SetParts(widths, 257),
          bar.SetParts(negative, 2), bar.SetParts(large, 2)})
      seen += std::to_string(set);
    seen += " " + std::to_string(bar.GetPartCount());
    // A text beyond ASCII, read whole, its length in bytes, and cut at a character's start.
    seen += " text " + std::to_string(bar.SetPartText(1, "Zeile \xC3\xBC \xE2\x82\xAC"));
    seen += " " + Read(bar, 1);
    seen += " " + std::to_string(bar.GetPartTextLength(1));
    seen += " " + Read(bar, 1, 9);
    seen += " " + Read(bar, 1, 8);
    // Parts that do not exist, and a buffer of no size.
    char none[4] = {'#', '#', '#', '#'};
    seen += " bad ";
    for (const int n :
         {static_cast<int>(bar.SetPartText(3, "x")), static_cast<int>(bar.SetPartText(-1, "x")),
          bar.GetPartTextLength(7), bar.GetPartText(1, none, 0)})
      seen += std::to_string(n);
    seen += " " + Read(bar, -1);
    seen += Read(bar, 3);
    EXPECT_EQ(std::string(none, 4), "####") << "nothing written to a buffer of size 0";
    // Fewer parts: the texts of those that remain stay.
    const int two[] = {100, 0};
    seen += " kept " + std::to_string(bar.SetParts(two, 2));
    seen += " " + std::to_string(bar.GetPartCount());
    seen += " " + Read(bar, 1);
    seen += " empty " + std::to_string(bar.SetPartText(1, nullptr));
    seen += " " + std::to_string(bar.GetPartTextLength(1));
    // A megabyte is cut to what the platform can answer the length of.
    const std::string big(1 << 20, 'a');
    seen += " long " + std::to_string(bar.SetPartText(0, big.c_str()));
    seen += " " + std::to_string(bar.GetPartTextLength(0));
    // The window text is the first part's.
    seen += " window " + std::to_string(bar.SetText("Erste"));
    seen += " " + Read(bar, 0);
    seen += " height " + std::to_string(bar.GetHeight() > 10);
    EXPECT_EQ(seen, expected[i]);
  }
  delete bars[1];
}

TEST_F(StatusBar, TheSizeGripIsAnOptionAndSetBoundsDocksAgain) {
  HWND p = Parent();
  TAPIStatusBar* grip = CreateStatusBar(p);
  TAPIStatusBar* plain = CreateStatusBar(p, nullptr, 0, false);
  EXPECT_NE(GetWindowLongPtrA(grip->Handle, GWL_STYLE) & SBARS_SIZEGRIP, 0);
  EXPECT_EQ(GetWindowLongPtrA(plain->Handle, GWL_STYLE) & SBARS_SIZEGRIP, 0);
  // The platform's bar docks itself at every change of its size, a program's SetBounds too.
  EXPECT_TRUE(grip->SetBounds(5, 6, 70, 20));
  ExpectDocked(*grip);
}

void LogClick(TMsgRecord& msg) { Events().push_back("click " + std::to_string(ClickedPart(msg))); }

TEST_F(StatusBar, ARealClickReachesOnClickWithThePart) {
  HWND p = Parent();
  const int widths[] = {100, 50, 0};
  TAPIStatusBar* bar = CreateStatusBar(p, widths, 3);
  bar->OnClick = LogClick;
  const UINT dpi = LayoutDpi(p);
  RECT r = {};
  (void)GetWindowRect(bar->Handle, &r);
  const int y = (r.top + r.bottom) / 2;
  for (const int x : {r.left + ScaleToDpi(50, dpi), r.left + ScaleToDpi(125, dpi), r.right - 60})
    ClickAt(x, y);
  EXPECT_EQ(Events(), (TEvents{"click 0", "click 1", "click 2"}));
  // A notification with a part beyond the bar's: -1, nothing read out of range.
  Events().clear();
  for (const DWORD_PTR part : {static_cast<DWORD_PTR>(9999), static_cast<DWORD_PTR>(-5)}) {
    NMMOUSE mouse = {};
    mouse.hdr = {bar->Handle, static_cast<UINT_PTR>(bar->ID), static_cast<UINT>(NM_CLICK)};
    mouse.dwItemSpec = part;
    (void)SendMessageW(p, WM_NOTIFY, static_cast<WPARAM>(bar->ID),
                       reinterpret_cast<LPARAM>(&mouse));
  }
  EXPECT_EQ(Events(), (TEvents{"click -1", "click -1"}));
}

TEST_F(StatusBar, AnOnClickHookMayDestroyTheParentOrFreeTheBar) {
  const THook hooks[] = {[](TMsgRecord& msg) {
                           Events().push_back("destroy the parent");
                           (void)DestroyWindow(SenderOf<TAPIStatusBar>(msg)->Parent);
                         },
                         [](TMsgRecord& msg) {
                           Events().push_back("free the bar");
                           delete SenderOf<TAPIStatusBar>(msg);
                         }};
  for (const THook hook : hooks) {
    Events().clear();
    HWND p = Parent();
    TAPIStatusBar* bar = CreateStatusBar(p);
    bar->OnClick = hook;
    const HWND wnd = bar->Handle;
    ClickWindow(wnd);
    ASSERT_EQ(Events().size(), 1u);
    SCOPED_TRACE(Events()[0]);
    if (IsWindow(p)) {
      // Freed by its owner, the window works on as a plain bar and the layout forgets it.
      EXPECT_TRUE(IsWindow(wnd));
      Resize(p, 450, 330);
      EXPECT_EQ(LayoutOf(p)->BottomBand(), 0);
      ClickWindow(wnd);
      EXPECT_EQ(Events().size(), 1u) << "no hook of a freed bar";
    }
  }
}

TEST_F(StatusBar, ThePartsFollowTheDpiWithOrWithoutANewWindowSize) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "StatusBarDpi");
  w->Show();
  HWND p = w->Handle;
  Windows.push_back(p);
  const int widths[] = {100, 50, 0};
  TAPIStatusBar* bar = CreateStatusBar(p, widths, 3);
  TAPIButton* ok = CreateButton(p, 0, 0, 10, 10, "OK", nullptr);
  const RECT c = ClientOf(p);
  const int band = HeightOf(bar->Handle);
  (void)SetWindowPos(ok->Handle, nullptr, 10, c.bottom - band - 40, 80, 30, SWP_NOZORDER);
  ASSERT_TRUE(Anchor(ok, AnchorLeft | AnchorBottom));
  const UINT start = LayoutDpi(p);
  const UINT other = start == 96 ? 144 : 96;
  const auto edgesAt = [](UINT dpi) {
    return std::to_string(ScaleToDpi(100, dpi)) + " " + std::to_string(ScaleToDpi(150, dpi)) +
           " -1";
  };
  EXPECT_EQ(Edges(bar->Handle), edgesAt(start));
  // The window stays (no suggested rectangle): the bar, moved with the children, docks itself
  // and takes its parts at the new DPI.
  (void)SendMessageA(p, WM_DPICHANGED, MAKEWPARAM(other, other), 0);
  EXPECT_EQ(Edges(bar->Handle), edgesAt(other)) << "at " << other << " DPI";
  ExpectDocked(*bar);
  // Back, with a suggested rectangle of another size: the parent's WM_SIZE lays out again.
  RECT r = {};
  (void)GetWindowRect(p, &r);
  const RECT suggested = {r.left, r.top, r.right + 40, r.bottom + 30};
  (void)SendMessageA(p, WM_DPICHANGED, MAKEWPARAM(start, start),
                     reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(Edges(bar->Handle), edgesAt(start)) << "back at " << start << " DPI";
  ExpectDocked(*bar);
  const RECT now = ClientOf(p);
  EXPECT_EQ(PlaceInParent(ok->Handle), (TBox{10, now.bottom - HeightOf(bar->Handle) - 40, 80, 30}))
      << "the anchored button above the bar";
}

// The page's form: the bar along the bottom, the controls above it with their tips, and again so
// once the window is larger.
TEST_F(StatusBar, ThePagesFormLaysItsControlsOutAboveTheBar) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "StatusFormTest");
  w->Show();
  Windows.push_back(w->Handle);
  w->SetClientWidth(300);
  w->SetClientHeight(240);
  MakeStatusForm(w);
  const HWND bar = FindWindowExA(w->Handle, nullptr, STATUSCLASSNAMEA, nullptr);
  const HWND add = FindWindowExA(w->Handle, nullptr, "Button", "Add");
  ASSERT_TRUE(bar && add);
  const auto* object = static_cast<TAPIStatusBar*>(GetPropA(bar, "OBJECT"));
  ASSERT_NE(object, nullptr);
  char text[16] = {};
  EXPECT_EQ(object->GetPartCount(), 3);
  (void)object->GetPartText(1, text, sizeof(text));
  EXPECT_STREQ(text, "3 lines");
  EXPECT_EQ(SendMessageW(ToolTipWindowOf(w->Handle), TTM_GETTOOLCOUNT, 0, 0), 3);
  const int gap = PlaceInParent(bar).Y - (PlaceInParent(add).Y + PlaceInParent(add).Height);
  EXPECT_EQ(gap, ScaleToDpi(8, LayoutDpi(w->Handle))) << "Add 8 units above the bar";
  RECT r = {};
  (void)GetWindowRect(w->Handle, &r);
  Resize(w->Handle, r.right - r.left + 100, r.bottom - r.top + 60);
  ExpectDocked(*object);
  EXPECT_EQ(PlaceInParent(bar).Y - (PlaceInParent(add).Y + PlaceInParent(add).Height), gap);
}

// Refuses, through the platform's CBT hook, every status bar window while it lives.
class TRefuseBars {
public:
  TRefuseBars() : Hook(SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId())) {}
  ~TRefuseBars() { (void)UnhookWindowsHookEx(Hook); }
  TRefuseBars(const TRefuseBars&) = delete;
  TRefuseBars& operator=(const TRefuseBars&) = delete;

private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      const char* cls = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->lpszClass;
      if (!IS_INTRESOURCE(cls) && lstrcmpiA(cls, STATUSCLASSNAMEA) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK Hook;
};

TEST_F(StatusBar, ACreationThatFailsLeavesNothingBehind) {
  const HWND stale = CreatePlainWindow(nullptr, "Gone");
  (void)DestroyWindow(stale);
  const struct {
    const char* Case;
    HWND Parent;
  } parents[] = {{"a parent that is not a window", NotAWindow()},
                 {"a parent already destroyed", stale},
                 {"a live parent that refuses it", nullptr}};
  for (const auto& c : parents) {
    SCOPED_TRACE(c.Case);
    const HWND p = c.Parent ? c.Parent : Parent();
    const int widths[] = {100, 0};
    TAPIStatusBar* bar = nullptr;
    {
      TRefuseBars refuse;
      bar = CreateStatusBar(p, widths, 2);
    }
    EXPECT_EQ(bar->Handle, nullptr);
    EXPECT_EQ(bar->Widths, nullptr) << "no parts kept";
    EXPECT_EQ(LayoutOf(p), nullptr) << "no layout made for a bar that is not there";
    if (c.Parent) {
      delete bar;  // only its creator can: its parent will never be destroyed
      continue;
    }
    TLiveGuard guard(*bar);
    (void)DestroyWindow(p);
    EXPECT_TRUE(guard.Freed()) << "the parent's registration freed it";
  }
}

}  // namespace
