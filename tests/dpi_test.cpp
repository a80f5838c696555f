// DPI scaling: the routines of Layout/Dpi.h, the demonstration program's geometry at the DPI of
// the prefix it runs in (registered once at 96 DPI and once, as dpi_test.dpi144, at 144), and
// WM_DPICHANGED, sent in-process with a suggested rectangle (Wine never sends it), read back from
// the window, its children and their fonts. Also the steps of every control's creation routine,
// whose place is scaled to the parent's DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIControl/CheckBox.h"
#include "APIControl/ComboBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "CommonControls/ListView.h"
#include "CommonControls/Tab.h"
#include "CommonControls/TreeView.h"
#include "Layout/Dpi.h"
#include "Layout/Fonts.h"
#include "UtilClass/ControlGroup.h"
#include "UtilFunc/WindowUtil.h"
#include "tests/MainWindowFixture.h"

namespace {

UINT ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// PlaceOf's form for a place in 96-DPI units, scaled to dpi.
std::string Scaled(int x, int y, int width, int height, UINT dpi) {
  return std::to_string(ScaleToDpi(x, dpi)) + "," + std::to_string(ScaleToDpi(y, dpi)) + " " +
         std::to_string(ScaleToDpi(width, dpi)) + "x" + std::to_string(ScaleToDpi(height, dpi));
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

HFONT FontOf(HWND wnd) { return reinterpret_cast<HFONT>(SendMessageA(wnd, WM_GETFONT, 0, 0)); }

LONG HeightOf(HFONT font) {
  LOGFONTA f = {};
  return GetObjectA(font, sizeof(f), &f) ? f.lfHeight : 0;
}

// Sends WM_DPICHANGED as the platform would: the new DPI in both words of wParam, the suggested
// outer rectangle (screen pixels) in lParam; answers the window's answer.
LRESULT SendDpiChanged(HWND wnd, UINT dpi, const RECT* suggested) {
  return SendMessageA(wnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                      reinterpret_cast<LPARAM>(suggested));
}

// ScaleToDpi and UnitsFromDpi round to the nearest integer, halves away from zero; dpi 0 fails.
TEST(DpiRoutines, ScaleAndUnitsRoundToNearest) {
  struct TCase {
    int Value;
    UINT Dpi;
    int Scaled;  // ScaleToDpi(Value, Dpi)
    int Units;   // UnitsFromDpi(Value, Dpi)
  } cases[] = {
      {360, 96, 360, 360}, {360, 144, 540, 240}, {5, 144, 8, 3},      {-5, 144, -8, -3},
      {2, 120, 3, 2},      {3, 120, 4, 2},       {1, 120, 1, 1},      {7, 144, 11, 5},
      {8, 144, 12, 5},     {0, 144, 0, 0},       {100, 192, 200, 50}, {26, 144, 39, 17},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ScaleToDpi(c.Value, c.Dpi), c.Scaled) << c.Value << " units at " << c.Dpi;
    EXPECT_EQ(UnitsFromDpi(c.Value, c.Dpi), c.Units) << c.Value << " pixels at " << c.Dpi;
  }
  EXPECT_EQ(ScaleToDpi(10, 0), 0) << "nothing at dpi 0";
  EXPECT_EQ(UnitsFromDpi(10, 0), -1) << "dpi 0 is a failure, not a division by zero";
  EXPECT_EQ(UnitsFromDpi(ScaleToDpi(260, 144), 144), 260) << "a round trip at 144 DPI";
}

// Wine gives every program the prefix's DPI; a window answers it, no window the system's.
TEST(DpiRoutines, WindowDpiIsTheScreensWithOrWithoutAWindow) {
  const UINT screen = ScreenDpi();
  HWND wnd = CreatePlainWindow();
  EXPECT_EQ(WindowDpi(wnd), screen);
  EXPECT_EQ(WindowDpi(nullptr), screen) << "no window: the system DPI";
  DestroyWindow(wnd);
  EXPECT_EQ(WindowDpi(wnd), screen) << "a window that is gone: the system DPI";
}

// The main window, and the DPI of the prefix it runs in.
class DpiApp : public MainWindowTest {
protected:
  void SetUp() override {
    Dpi = ScreenDpi();
    MainWindowTest::SetUp();
  }
  UINT Dpi = 96;
};

// The main window at the prefix's DPI: 360 by 260 units of client area, its two controls in
// proportion, the readers in units with their extra one.
TEST_F(DpiApp, MainWindowGeometryFollowsTheDpi) {
  RECT client;
  GetClientRect(Main, &client);
  EXPECT_EQ(client.right, ScaleToDpi(360, Dpi)) << "at " << Dpi << " DPI";
  EXPECT_EQ(client.bottom, ScaleToDpi(260, Dpi)) << "at " << Dpi << " DPI";
  if (Dpi == 144) {
    EXPECT_EQ(Rect(client), "0,0,540,390");
  }
  EXPECT_EQ(PlaceOf(MainListBox->Handle), Scaled(10, 10, 150, 100, Dpi));
  EXPECT_EQ(PlaceOf(TestFocusButton->Handle), Scaled(10, 120, 150, 30, Dpi));
  EXPECT_EQ(MainWindow->GetClientWidth(), 361) << "units, one more, at any DPI";
  EXPECT_EQ(MainWindow->GetClientHeight(), 261);
  RECT outer;
  GetWindowRect(Main, &outer);
  EXPECT_EQ(MainWindow->GetWidth(), UnitsFromDpi(outer.right - outer.left, Dpi) + 1);
  EXPECT_EQ(MainWindow->GetHeight(), UnitsFromDpi(outer.bottom - outer.top, Dpi) + 1);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2)
      << "still centred";
}

// The colour dialog: its client area, place, group box, Close button and the radio column laid
// out in pixels from the scaled group bounds and spacing.
TEST_F(DpiApp, ColourDialogGeometryFollowsTheDpi) {
  OpenColorDialog(Main);
  PumpMessages(&DialogHandle);
  HWND dialog = ColorDialog->Handle;
  ASSERT_TRUE(IsWindow(dialog));
  RECT client, outer;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &outer);
  EXPECT_EQ(client.right, ScaleToDpi(130, Dpi));
  EXPECT_EQ(client.bottom, ScaleToDpi(230, Dpi));
  const POINT origin = ClientOrigin(Main);
  EXPECT_EQ(outer.left - origin.x, ScaleToDpi(200, Dpi));
  EXPECT_EQ(outer.top - origin.y, ScaleToDpi(5, Dpi));
  EXPECT_EQ(ColorDialog->GetClientWidth(), 130) << "the dialog's readers answer units";
  EXPECT_EQ(ColorDialog->GetClientHeight(), 230);
  EXPECT_EQ(PlaceOf(ColorGroupBox->Handle), Scaled(10, 10, 100, 170, Dpi));
  EXPECT_EQ(PlaceOf(CloseButton->Handle), Scaled(10, 190, 100, 30, Dpi));
  const int spacing = ScaleToDpi(2, Dpi);
  const int height = (ScaleToDpi(140, Dpi) - 4 * spacing) / 5;
  for (int i = 0; i < 5; ++i) {
    const std::string want = std::to_string(ScaleToDpi(25, Dpi)) + "," +
                             std::to_string(ScaleToDpi(30, Dpi) + i * (height + spacing)) + " " +
                             std::to_string(ScaleToDpi(80, Dpi)) + "x" + std::to_string(height);
    EXPECT_EQ(PlaceOf(reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(i))), want)
        << "radio item " << i;
  }
  if (Dpi == 144) {
    EXPECT_EQ(PlaceOf(reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(1))), "38,87 120x39");
  }
}

// The rest of the layer's geometry at the prefix's DPI: a dialog's stored sizes and place, a
// control's default place and its bounds setters, a combo box's closed field.
TEST_F(DpiApp, DialogAndControlGeometryIsInUnits) {
  struct TCase {
    const char* Name;
    int Width, Height, ClientWidth, ClientHeight;  // the stored sizes; 0: not set
    int WantOuterWidth, WantOuterHeight;           // units; -1: given by the client size
    int WantClientWidth, WantClientHeight;         // units; -1: given by the outer size
  } cases[] = {
      {"no size", 0, 0, 0, 0, 100, 100, -1, -1},
      {"outer width alone", 300, 0, 0, 0, 300, 100, -1, -1},
      {"outer size", 300, 150, 0, 0, 300, 150, -1, -1},
      {"client size beats outer size", 300, 150, 130, 230, -1, -1, 130, 230},
  };
  for (const TCase& c : cases) {
    auto* d = new TModelessDialog;
    d->Create(Main, "DpiDialog");
    d->Width = c.Width;
    d->Height = c.Height;
    d->ClientWidth = c.ClientWidth;
    d->ClientHeight = c.ClientHeight;
    d->Left = 40;
    d->Top = 20;
    HWND wnd = d->Show();
    ASSERT_TRUE(wnd) << c.Name;
    RECT outer, client;
    GetWindowRect(wnd, &outer);
    GetClientRect(wnd, &client);
    if (c.WantOuterWidth >= 0) {
      EXPECT_EQ(outer.right - outer.left, ScaleToDpi(c.WantOuterWidth, Dpi)) << c.Name;
      EXPECT_EQ(outer.bottom - outer.top, ScaleToDpi(c.WantOuterHeight, Dpi)) << c.Name;
      EXPECT_EQ(d->GetWidth(), c.WantOuterWidth) << c.Name << ": the reader in units";
    } else {
      EXPECT_EQ(client.right, ScaleToDpi(c.WantClientWidth, Dpi)) << c.Name;
      EXPECT_EQ(client.bottom, ScaleToDpi(c.WantClientHeight, Dpi)) << c.Name;
      EXPECT_EQ(d->GetClientHeight(), c.WantClientHeight) << c.Name << ": the reader in units";
    }
    const POINT origin = ClientOrigin(Main);
    EXPECT_EQ(outer.left - origin.x, ScaleToDpi(40, Dpi)) << c.Name << ": Left";
    EXPECT_EQ(outer.top - origin.y, ScaleToDpi(20, Dpi)) << c.Name << ": Top";
    d->Close();
  }

  // A control made without bounds takes its class's default place, scaled.
  auto* box = new TAPIGroupBox;
  box->Create(Main);
  EXPECT_EQ(PlaceOf(box->Handle), Scaled(50, 50, 150, 32, Dpi)) << "the group box's default";
  EXPECT_TRUE(box->SetBounds(20, 30, 110, 60));
  EXPECT_EQ(PlaceOf(box->Handle), Scaled(20, 30, 110, 60, Dpi)) << "SetBounds(x, y, w, h)";
  box->SetBounds(MakeRect(5, 7, 33, 21));
  EXPECT_EQ(PlaceOf(box->Handle), Scaled(5, 7, 33, 21, Dpi)) << "SetBounds(RECT)";
  TAPIComboBox* combo = CreateComboBox(Main, 200, 10, 120, 24, nullptr);
  const RECT field = ChildRect(combo->Handle);
  EXPECT_EQ(std::to_string(field.left) + "," + std::to_string(field.top) + " " +
                std::to_string(field.right - field.left),
            std::to_string(ScaleToDpi(200, Dpi)) + "," + std::to_string(ScaleToDpi(10, Dpi)) + " " +
                std::to_string(ScaleToDpi(120, Dpi)))
      << "the combo box's closed field (its height is the font's)";
}

// The steps the window of a control went through while its creation routine ran, in order:
// "create" (WM_CREATE), "font" (WM_SETFONT), "place" (a WM_WINDOWPOSCHANGED that moved it to
// Place: the combo box's own resizing is not counted), "text" (WM_SETTEXT) and "hook" (the
// routine's hook called). Recorded by a hook on the thread's sent messages for the first window
// made on Parent.
struct TStepLog {
  HWND Parent;
  POINT Place;  // pixels in the parent
  HWND Control;
  std::string Steps;
};
TStepLog* StepLog = nullptr;

void LogStep(const char* step) {
  if (!StepLog) return;
  if (!StepLog->Steps.empty()) StepLog->Steps += " ";
  StepLog->Steps += step;
}

LRESULT CALLBACK StepHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && StepLog) {
    // CREATESTRUCTA and CREATESTRUCTW hold the parent at the same place.
    if (!StepLog->Control && m->message == WM_NCCREATE &&
        reinterpret_cast<const CREATESTRUCTA*>(m->lParam)->hwndParent == StepLog->Parent)
      StepLog->Control = m->hwnd;
    if (m->hwnd == StepLog->Control) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(m->lParam);
      if (m->message == WM_CREATE) LogStep("create");
      if (m->message == WM_SETFONT) LogStep("font");
      if (m->message == WM_WINDOWPOSCHANGED && !(pos->flags & SWP_NOMOVE) &&
          pos->x == StepLog->Place.x && pos->y == StepLog->Place.y)
        LogStep("place");
      if (m->message == WM_SETTEXT) LogStep("text");
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Every creation routine makes its control the same way: the window of the class's description
// (with the layer's control font), then placed in units scaled to the parent's DPI, then given
// its text where the routine takes one, with the next identifier; the hook it takes is set and
// not called meanwhile.
TEST_F(DpiApp, EveryCreationRoutineCreatesPlacesThenCaptionsItsControl) {
  const THook hook = [](TMsgRecord&) { LogStep("hook"); };
  struct TCase {
    const char* Name;
    TAPIControl* (*Make)(HWND parent, THook hook);  // at 20, 30, 110 by 40 units
    THook (*HookOf)(TAPIControl& control);          // null: the routine takes none
    const char* Steps;
    const char* Text;
  } cases[] = {
      {"button",
       [](HWND p, THook h) -> TAPIControl* {
         return CreateButton(p, 20, 30, 110, 40, "Caption", h);
       },
       [](TAPIControl& c) { return static_cast<TAPIButton&>(c).OnClick; }, "create font place text",
       "Caption"},
      {"group box",
       [](HWND p, THook) -> TAPIControl* { return CreateGroupBox(p, 20, 30, 110, 40, "Caption"); },
       nullptr, "create font place text", "Caption"},
      {"list box",
       [](HWND p, THook h) -> TAPIControl* { return CreateListBox(p, 20, 30, 110, 40, h); },
       [](TAPIControl& c) { return static_cast<TAPIListBox&>(c).OnSelChange; }, "create font place",
       "APIListBox"},
      {"label",
       [](HWND p, THook) -> TAPIControl* { return CreateLabel(p, 20, 30, 110, 40, "Caption"); },
       nullptr, "create font place text", "Caption"},
      {"check box",
       [](HWND p, THook h) -> TAPIControl* {
         return CreateCheckBox(p, 20, 30, 110, 40, "Caption", h);
       },
       [](TAPIControl& c) { return static_cast<TAPICheckBox&>(c).OnClick; },
       "create font place text", "Caption"},
      {"edit",
       [](HWND p, THook h) -> TAPIControl* { return CreateEdit(p, 20, 30, 110, 40, "Caption", h); },
       [](TAPIControl& c) { return static_cast<TAPIEdit&>(c).OnChange; }, "create font place text",
       "Caption"},
      {"multi-line edit",
       [](HWND p, THook h) -> TAPIControl* {
         return CreateMultiLineEdit(p, 20, 30, 110, 40, "Caption", h);
       },
       [](TAPIControl& c) { return static_cast<TAPIEdit&>(c).OnChange; }, "create font place text",
       "Caption"},
      {"combo box",
       [](HWND p, THook h) -> TAPIControl* { return CreateComboBox(p, 20, 30, 110, 40, h); },
       [](TAPIControl& c) { return static_cast<TAPIComboBox&>(c).OnSelChange; },
       "create font place", ""},
      {"tree view",
       [](HWND p, THook) -> TAPIControl* { return CreateTreeView(p, 20, 30, 110, 40); }, nullptr,
       "create font place", ""},
      {"tab", [](HWND p, THook) -> TAPIControl* { return CreateTab(p, 20, 30, 110, 40); }, nullptr,
       "create font place", ""},
      {"list view",
       [](HWND p, THook) -> TAPIControl* {
         return CreateListView(p, 20, 30, 110, 40, ListGridLines);
       },
       nullptr, "create font place", ""},
  };
  SetDefaultControlFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  HHOOK watch = SetWindowsHookExA(WH_CALLWNDPROC, StepHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(watch);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStepLog log = {Main, {ScaleToDpi(20, Dpi), ScaleToDpi(30, Dpi)}, nullptr, ""};
    StepLog = &log;
    const int id = NextControlID;
    TAPIControl* control = c.Make(Main, hook);
    StepLog = nullptr;
    ASSERT_TRUE(control->HasWindow());
    EXPECT_EQ(control->Handle, log.Control);
    EXPECT_EQ(log.Steps, c.Steps);
    EXPECT_EQ(GetDlgCtrlID(control->Handle), id);
    EXPECT_EQ(control->ID, id);
    EXPECT_EQ(NextControlID, id + 1);
    char text[64] = {};
    (void)control->GetText(text, sizeof(text));
    EXPECT_STREQ(text, c.Text);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control->Handle, WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
    if (c.HookOf) EXPECT_EQ(c.HookOf(*control), hook);
    // A drop-down list keeps its closed field as high as its font needs.
    const std::string place = PlaceOf(control->Handle);
    const std::string want = Scaled(20, 30, 110, 40, Dpi);
    if (control->IsKindOf(TAPIComboBox::ClassTag))
      EXPECT_EQ(place.substr(0, place.find('x')), want.substr(0, want.find('x')));
    else
      EXPECT_EQ(place, want);
    (void)DestroyWindow(control->Handle);
  }
  (void)UnhookWindowsHookEx(watch);
  SetDefaultControlFont(nullptr);
}

// WM_DPICHANGED on a window of the layer with its own controls and the message font.
class DpiChange : public testing::Test {
protected:
  void SetUp() override {
    Dpi = ScreenDpi();
    Font = UseMessageFont();
    ASSERT_TRUE(Font);
    Window = new TSDIMainWindow;
    Window->Create(nullptr, "DpiChangeTest");
    ASSERT_TRUE(Window->Show());
    Wnd = Window->Handle;
    Button = CreateButton(Wnd, 10, 120, 150, 30, "Button", nullptr);
    List = CreateListBox(Wnd, 10, 10, 150, 100, nullptr);
    Combo = CreateComboBox(Wnd, 170, 10, 120, 24, nullptr);
    Radios = CreateRadioGroup(Wnd, true, 170, 50, 80, 60, 2, nullptr);
    Own = CreateButton(Wnd, 170, 120, 80, 30, "Own", nullptr);
    OwnFont = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    Own->SetFont(OwnFont);
    Window->SetClientWidth(400);
    Window->SetClientHeight(200);
    PumpMessages();
  }
  void TearDown() override {
    if (IsWindow(Wnd)) DestroyWindow(Wnd);
    PumpMessages();
    DeleteObject(OwnFont);
    SetDefaultControlFont(nullptr);
  }
  // Every child's place. The combo box sizes its closed field after its font (under Wine its
  // list too), so only its x, y and width are compared: its height is 0 here.
  std::vector<RECT> Places() {
    std::vector<RECT> places;
    for (HWND c : Children(Wnd)) {
      RECT r = ChildRect(c);
      if (c == Combo->Handle) r.bottom = r.top;
      places.push_back(r);
    }
    return places;
  }
  UINT Dpi = 96;
  HFONT Font = nullptr;
  HFONT OwnFont = nullptr;
  TSDIMainWindow* Window = nullptr;
  HWND Wnd = nullptr;
  TAPIButton* Button = nullptr;
  TAPIListBox* List = nullptr;
  TAPIComboBox* Combo = nullptr;
  TRadioGroup* Radios = nullptr;
  TAPIButton* Own = nullptr;
};

// The window takes the suggested rectangle, every child is scaled from old to new DPI through
// 96-DPI units (x, y, width, height, the combo box with its list), the message font is replaced by
// a taller one for the new DPI, a font of the caller's own stays; the message is answered 0.
TEST_F(DpiChange, WindowMovesAndChildrenScaleAndFontsFollow) {
  const UINT to = Dpi * 2;
  const std::vector<RECT> before = Places();
  ASSERT_EQ(before.size(), 6u) << "button, list box, combo box, two radio items, own button";
  for (HWND c : Children(Wnd)) {
    if (c != Own->Handle) {
      EXPECT_EQ(FontOf(c), Font) << "the message font before the change";
    }
  }
  const RECT suggested = {50, 40, 50 + 900, 40 + 500};
  EXPECT_EQ(SendDpiChanged(Wnd, to, &suggested), 0);
  RECT now;
  GetWindowRect(Wnd, &now);
  EXPECT_EQ(Rect(now), Rect(suggested)) << "the suggested rectangle";
  const std::vector<RECT> after = Places();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const RECT& b = before[i];
    // Through 96-DPI units, position and size each.
    auto at = [&](LONG v) { return std::to_string(ScaleToDpi(UnitsFromDpi(v, Dpi), to)); };
    const std::string want =
        at(b.left) + "," + at(b.top) + " " + at(b.right - b.left) + "x" + at(b.bottom - b.top);
    const RECT& a = after[i];
    EXPECT_EQ(std::to_string(a.left) + "," + std::to_string(a.top) + " " +
                  std::to_string(a.right - a.left) + "x" + std::to_string(a.bottom - a.top),
              want)
        << "child " << i << " scaled from " << Dpi << " to " << to << " DPI";
  }
  const HFONT larger = FontOf(Button->Handle);
  EXPECT_NE(larger, Font) << "a font made for the new DPI";
  EXPECT_LT(HeightOf(larger), HeightOf(Font)) << "taller (a more negative character height)";
  EXPECT_NEAR(HeightOf(larger), 2 * HeightOf(Font), 1);
  for (HWND c : Children(Wnd)) {
    if (c != Own->Handle) {
      EXPECT_EQ(FontOf(c), larger) << "every child with the message font";
    }
  }
  EXPECT_EQ(FontOf(Own->Handle), OwnFont) << "a font the caller chose stays";
  EXPECT_EQ(GetObjectType(Font), static_cast<DWORD>(OBJ_FONT)) << "the system DPI's font stays";

  // On to a third DPI: the font of the second is used by nothing any more and is freed; back at
  // the first, the children have the first font again.
  const RECT third = {60, 50, 60 + 1300, 50 + 700};
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi * 3, &third), 0);
  const HFONT largest = FontOf(Button->Handle);
  EXPECT_LT(HeightOf(largest), HeightOf(larger));
  EXPECT_EQ(GetObjectType(larger), 0u) << "the second DPI's font is freed once unused";
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi, &suggested), 0);
  EXPECT_EQ(FontOf(Button->Handle), Font) << "back at the system DPI";
  EXPECT_EQ(GetObjectType(largest), 0u);
  EXPECT_EQ(PlaceOf(Button->Handle), Scaled(10, 120, 150, 30, Dpi)) << "back where it was";
  EXPECT_EQ(PlaceOf(List->Handle), Scaled(10, 10, 150, 100, Dpi));
}

// Through 144, 120, 96 and 192 DPI and back, each child is at each DPI where the units rule puts
// its place (a 75 x 25 button at 11, 121 is 113 x 38 at 144), and back at the first DPI every
// pixel of every child is where it was, the radio items laid out in pixels too. A child the
// program moved meanwhile goes on from its new place.
TEST_F(DpiChange, GoingBackToADpiRestoresEveryPixel) {
  TAPIButton* odd = CreateButton(Wnd, 11, 121, 75, 25, "Odd", nullptr);
  const std::vector<RECT> before = Places();
  for (UINT d : {144u, 120u, 96u, 192u, 120u}) {
    if (d == Dpi) continue;  // no change
    EXPECT_EQ(SendDpiChanged(Wnd, d, nullptr), 0);
    EXPECT_EQ(PlaceOf(odd->Handle), Scaled(11, 121, 75, 25, d)) << "at " << d << " DPI";
    EXPECT_EQ(PlaceOf(Button->Handle), Scaled(10, 120, 150, 30, d)) << "at " << d << " DPI";
  }
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi, nullptr), 0);
  const std::vector<RECT> after = Places();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(Rect(after[i]), Rect(before[i])) << "child " << i << " back at " << Dpi << " DPI";

  // Moved by the program at 144 DPI (in pixels, off the units grid): from there on that place.
  EXPECT_EQ(SendDpiChanged(Wnd, 144, nullptr), 0);
  ASSERT_TRUE(MoveWindow(odd->Handle, 31, 47, 101, 29, TRUE));
  EXPECT_EQ(SendDpiChanged(Wnd, 120, nullptr), 0);
  EXPECT_EQ(PlaceOf(odd->Handle), Scaled(UnitsFromDpi(31, 144), UnitsFromDpi(47, 144),
                                         UnitsFromDpi(101, 144), UnitsFromDpi(29, 144), 120));
  EXPECT_EQ(SendDpiChanged(Wnd, 144, nullptr), 0);
  EXPECT_EQ(PlaceOf(odd->Handle), "31,47 101x29") << "the program's own pixels, back at 144";
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi, nullptr), 0);
}

// Bad input loses nothing: a DPI of 0 moves no child (the window still takes the rectangle), no
// rectangle leaves the window where it is (the children still scale).
TEST_F(DpiChange, ZeroDpiOrNoRectangleDoOnlyTheirPart) {
  const std::vector<RECT> before = Places();
  RECT outer;
  GetWindowRect(Wnd, &outer);
  const RECT suggested = {30, 30, 630, 430};
  EXPECT_EQ(SendMessageA(Wnd, WM_DPICHANGED, 0, reinterpret_cast<LPARAM>(&suggested)), 0);
  RECT now;
  GetWindowRect(Wnd, &now);
  EXPECT_EQ(Rect(now), Rect(suggested));
  EXPECT_EQ(PlaceOf(Button->Handle), Scaled(10, 120, 150, 30, Dpi)) << "DPI 0: no child moves";
  EXPECT_EQ(FontOf(Button->Handle), Font);

  EXPECT_EQ(SendDpiChanged(Wnd, Dpi * 2, nullptr), 0);
  GetWindowRect(Wnd, &now);
  EXPECT_EQ(Rect(now), Rect(suggested)) << "no rectangle: the window stays";
  EXPECT_EQ(PlaceOf(Button->Handle), Scaled(20, 240, 300, 60, Dpi)) << "the children scale";
  (void)before;
}

// An object that answers WM_DPICHANGED itself keeps the layer out; one that destroys its window
// there leaves the layer's part acting on a window that is gone, through no freed object (the
// test allocator would report a use of the freed object).
void AnswerDpiChange(TMsgRecord& msg) { msg.Result = 1; }

TEST_F(DpiChange, AnObjectsOwnAnswerOrItsEndWinOverTheLayer) {
  Window->AddHandler(WM_DPICHANGED, AnswerDpiChange);
  RECT outer;
  GetWindowRect(Wnd, &outer);
  const RECT suggested = {30, 30, 630, 430};
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi * 2, &suggested), 1) << "the object's answer";
  RECT now;
  GetWindowRect(Wnd, &now);
  EXPECT_EQ(Rect(now), Rect(outer)) << "the layer did nothing";
  EXPECT_EQ(PlaceOf(Button->Handle), Scaled(10, 120, 150, 30, Dpi));
}

HWND Doomed = nullptr;
void DestroyDoomed(TMsgRecord&) { DestroyWindow(Doomed); }

TEST_F(DpiChange, AnObjectThatDestroysItsWindowThereIsNotUsedAfterwards) {
  Window->AddHandler(WM_DPICHANGED, DestroyDoomed);
  Doomed = Wnd;
  const RECT suggested = {30, 30, 630, 430};
  EXPECT_EQ(SendDpiChanged(Wnd, Dpi * 2, &suggested), 0);
  EXPECT_FALSE(IsWindow(Wnd)) << "the handler destroyed the window, and with it the object";
  Doomed = nullptr;
}

}  // namespace
