// Tooltips on real windows: one tooltip window per top-level window, owned by it, whatever
// control asks; a tip added, replaced, removed; controls without a window; a control freed (its
// window keeps its tip) or destroyed (its tool goes); the top-level window destroyed with tools
// set (the tooltip window goes, nothing of the layer is left); and the tip shown when the mouse,
// moved by real input, rests on the control.
#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

typedef ControlTest ToolTip;

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

TTTOOLINFOW ToolInfo(HWND tool, wchar_t* text) {
  TTTOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = text;
  return info;
}

// The tip tool has in tip (UTF-8), as the tooltip window reads it back.
std::string TipText(HWND tip, HWND tool) {
  wchar_t text[INFOTIPSIZE] = {};
  TTTOOLINFOW info = ToolInfo(tool, text);
  (void)SendMessageW(tip, TTM_GETTEXTW, INFOTIPSIZE, reinterpret_cast<LPARAM>(&info));
  char utf8[4 * INFOTIPSIZE] = {};
  (void)WideToUtf8(text, lstrlenW(text), utf8, sizeof(utf8));
  return utf8;
}

int ToolCount(HWND tip) { return static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)); }

TEST_F(ToolTip, OneTooltipWindowPerTopLevelWindowAddsReplacesAndRemovesTips) {
  HWND p = Parent();
  TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Button", nullptr);
  TAPIEdit* edit = CreateEdit(p, 10, 40, 80, 22, "", nullptr);
  TAPIStatusBar* bar = CreateStatusBar(p);
  EXPECT_EQ(ToolTipWindowOf(p), nullptr) << "none before the first tip";

  EXPECT_TRUE(SetToolTip(button, "Speichern \xE2\x80\x94 \xC3\xBC"));
  const HWND tip = ToolTipWindowOf(p);
  ASSERT_TRUE(IsWindow(tip));
  char cls[64] = {};
  (void)GetClassNameA(tip, cls, sizeof(cls));
  EXPECT_STREQ(cls, TOOLTIPS_CLASSA);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), p) << "owned by the top-level window";
  EXPECT_NE(GetWindowLongPtrW(tip, GWL_STYLE) & TTS_ALWAYSTIP, 0);
  EXPECT_EQ(ToolTipWindowOf(button->Handle), tip) << "found from a control too";
  EXPECT_EQ(TipText(tip, button->Handle), "Speichern \xE2\x80\x94 \xC3\xBC");

  const struct {
    const char* Case;
    TSelfSubClass* Control;
    const char* Text;
    int Tools;
    const char* ButtonTip;
  } steps[] = {
      {"set twice: replaced, still one tool", button, "Zweimal", 1, "Zweimal"},
      {"another control: the same tooltip window", edit, "Text", 2, "Zweimal"},
      {"a common control", bar, "Status", 3, "Zweimal"},
      {"an empty text removes it", button, "", 2, ""},
      {"removed again: nothing to do", button, nullptr, 2, ""},
      {"and back", button, "Wieder", 3, "Wieder"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Case);
    EXPECT_TRUE(SetToolTip(s.Control, s.Text));
    EXPECT_EQ(ToolTipWindowOf(p), tip);
    EXPECT_EQ(ToolCount(tip), s.Tools);
    EXPECT_EQ(TipText(tip, button->Handle), s.ButtonTip);
  }
  EXPECT_EQ(TipText(tip, edit->Handle), "Text");
  // A text of a megabyte is cut to what the tooltip reads back.
  const std::string big(1 << 20, 'x');
  EXPECT_TRUE(SetToolTip(edit, big.c_str()));
  EXPECT_EQ(TipText(tip, edit->Handle), std::string(INFOTIPSIZE - 1, 'x'));
}

TEST_F(ToolTip, AControlWithoutAWindowAnswersFalseAndRemovingMakesNothing) {
  HWND p = Parent();
  TAPIButton* dead = CreateButton(NotAWindow(), 10, 10, 80, 24, "Dead", nullptr);
  EXPECT_FALSE(SetToolTip(dead, "x"));
  EXPECT_FALSE(SetToolTip(nullptr, "x"));
  EXPECT_EQ(ToolTipWindowOf(NotAWindow()), nullptr);
  TAPIButton* button = CreateButton(p, 10, 10, 80, 24, "Button", nullptr);
  EXPECT_TRUE(SetToolTip(button, nullptr));
  EXPECT_EQ(ToolTipWindowOf(p), nullptr) << "removing a tip that is not there makes no window";
  delete dead;
}

TEST_F(ToolTip, AFreedControlKeepsItsTipADestroyedOneTakesItsToolAlong) {
  HWND p = Parent();
  TAPIButton* freed = CreateButton(p, 10, 10, 80, 24, "Freed", nullptr);
  TAPIButton* destroyed = CreateButton(p, 10, 40, 80, 24, "Destroyed", nullptr);
  ASSERT_TRUE(SetToolTip(freed, "one"));
  ASSERT_TRUE(SetToolTip(destroyed, "two"));
  const HWND tip = ToolTipWindowOf(p);
  const HWND freedWnd = freed->Handle;
  delete freed;  // the window works on as a plain button, with its tip
  EXPECT_EQ(ToolCount(tip), 2);
  EXPECT_EQ(TipText(tip, freedWnd), "one");
  (void)DestroyWindow(destroyed->Handle);
  EXPECT_EQ(ToolCount(tip), 1) << "the destroyed control's tool is gone";
  (void)DestroyWindow(freedWnd);
  EXPECT_EQ(ToolCount(tip), 0);
}

TEST_F(ToolTip, TheTopLevelWindowTakesItsTooltipWindowAlong) {
  for (const bool child : {false, true}) {
    SCOPED_TRACE(child ? "a control on a child window" : "a control on the window");
    const TLeakCheck leak;
    HWND p = MakeMainWindow("ToolTipTop");
    HWND host = p;
    if (child)
      host = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, p, nullptr,
                             nullptr, nullptr);
    TAPIButton* a = CreateButton(host, 10, 10, 80, 24, "A", nullptr);
    TAPIButton* b = CreateButton(host, 10, 40, 80, 24, "B", nullptr);
    ASSERT_TRUE(SetToolTip(a, "a"));
    ASSERT_TRUE(SetToolTip(b, "b"));
    const HWND tip = ToolTipWindowOf(host);
    EXPECT_EQ(tip, ToolTipWindowOf(p)) << "one per top-level window";
    EXPECT_EQ(GetWindow(tip, GW_OWNER), p);
    (void)DestroyWindow(p);
    EXPECT_FALSE(IsWindow(tip));
    PumpMessages();
    EXPECT_EQ(leak.Leaked(), 0) << "layer blocks left once the window is gone";
  }
}

TEST_F(ToolTip, TheMouseRestingOnAControlShowsItsTip) {
  HWND p = Parent();
  TAPIButton* button = CreateButton(p, 40, 40, 120, 30, "Hover", nullptr);
  ASSERT_TRUE(SetToolTip(button, "Hover tip"));
  const HWND tip = ToolTipWindowOf(p);
  (void)SetForegroundWindow(p);
  RECT r = {};
  (void)GetWindowRect(button->Handle, &r);
  // Real moves through the input queue, then the rest the tooltip waits for (bounded).
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  for (int step = 0; step < 3; ++step) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = ((r.left + 20 + step * 10) * 65536 + w - 1) / w;
    in.mi.dy = (((r.top + r.bottom) / 2) * 65536 + h - 1) / h;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    (void)SendInput(1, &in, sizeof(INPUT));
    PumpMessages();
    Sleep(20);
  }
  for (int i = 0; i < 300 && !IsWindowVisible(tip); ++i) {
    PumpMessages();
    Sleep(10);
  }
  EXPECT_TRUE(IsWindowVisible(tip)) << "shown within three seconds";
  wchar_t text[INFOTIPSIZE] = {};
  TTTOOLINFOW info = ToolInfo(button->Handle, text);
  info.uId = 0;
  EXPECT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(button->Handle)) << "the button's tip";
  EXPECT_EQ(TipText(tip, button->Handle), "Hover tip");
}

}  // namespace
