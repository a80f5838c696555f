// Texts beyond ASCII under the program manifest's UTF-8 code page: what the layer's calls set
// (UTF-8 through the ...A calls of ANSI windows, converted for Unicode ones) reads back byte for
// byte, and as the right UTF-16 through the W calls; the screen shows the same glyphs as a twin
// window whose text was set with the W calls; typed characters reach the layer's texts.
#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

// A fixture whose main window the test also holds as an object, for its caption.
class Utf8Texts : public ControlTest {
protected:
  TSDIMainWindow* MainWindow() {
    auto* w = new TSDIMainWindow;  // freed by its window
    w->Create(nullptr, "Utf8TestParent");
    (void)w->Show();
    Windows.push_back(w->Handle);
    return w;
  }
};

// German with its sharp s, and two CJK characters: none of it in the Western code page whole.
const char* const Text =
    "Gr\xC3\xB6\xC3\x9F"
    "e \xE4\xBE\xA1\xE6\xA0\xBC";
const wchar_t* const WideText = L"Gr\u00F6\u00DFe \u4FA1\u683C";

std::wstring WindowWide(HWND wnd) {
  std::wstring w(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
  w.resize(static_cast<size_t>(GetWindowTextW(wnd, &w[0], static_cast<int>(w.size()))));
  return w;
}

std::string WindowBytes(HWND wnd) {
  char text[256] = {};
  (void)GetWindowTextA(wnd, text, sizeof(text));
  return text;
}

std::string TextOf(const TAPIControl& c) {
  std::string text(static_cast<size_t>(c.GetTextLength()) + 1, '\0');
  text.resize(static_cast<size_t>(c.GetText(&text[0], static_cast<int>(text.size()))));
  return text;
}

TEST(Utf8CodePage, TheManifestMakesUtf8TheAnsiCodePage) {
  EXPECT_EQ(GetACP(), 65001u) << "the test program's manifest sets activeCodePage UTF-8";
}

TEST_F(Utf8Texts, CaptionListItemAndEditTextRoundTrip) {
  TSDIMainWindow* window = MainWindow();
  HWND p = window->Handle;
  ASSERT_TRUE(window->SetCaption(Text));
  EXPECT_EQ(WindowWide(p), WideText) << "the caption as UTF-16";
  EXPECT_EQ(WindowBytes(p), Text) << "the caption as the A calls give it";

  TAPIListBox* list = CreateListBox(p, 10, 10, 200, 100, nullptr);
  ASSERT_EQ(list->AddItem(Text), 0);
  wchar_t item[64] = {};
  (void)SendMessageW(list->Handle, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item));
  EXPECT_EQ(std::wstring(item), WideText) << "the list item as UTF-16";
  char bytes[64] = {};
  EXPECT_EQ(list->GetItemText(0, bytes, sizeof(bytes)), static_cast<int>(strlen(Text)));
  EXPECT_EQ(std::string(bytes), Text) << "the list item through the layer's reader";

  TAPIEdit* edit = CreateEdit(p, 10, 120, 200, 22, Text, nullptr);
  EXPECT_EQ(WindowWide(edit->Handle), WideText) << "the edit text as UTF-16";
  EXPECT_EQ(TextOf(*edit), Text) << "the edit text through the layer's reader";

  TAPILabel* label = CreateLabel(p, 10, 150, 200, 20, Text);
  EXPECT_EQ(WindowWide(label->Handle), WideText) << "the label as UTF-16";
  EXPECT_EQ(TextOf(*label), Text) << "the label through the layer's reader";
}

// The one conversion every W call of the layer takes its text from: whole, on the stack and past
// it, and cut to a limit at a character's start (never half a surrogate pair).
TEST(WideText, ConvertsWholeOrCutAtACharacter) {
  const std::string longText(300, 'x');  // more than the stack buffer holds
  const std::wstring longWide(300, L'x');
  struct Case {
    const char* name;
    const char* text;
    int limit;
    std::wstring expected;
  };
  const Case cases[] = {
      {"null", nullptr, -1, L""},
      {"empty", "", -1, L""},
      {"beyond ASCII", Text, -1, WideText},
      {"past the stack buffer", longText.c_str(), -1, longWide},
      {"cut past the stack buffer", longText.c_str(), 280, longWide.substr(0, 280)},
      {"a limit it fits", Text, 9, WideText},
      {"cut to the limit", Text, 3, L"Gr\u00F6"},
      {"cut to nothing", Text, 0, L""},
      {"a pair whole", "a\xF0\x9F\x98\x80", 3, L"a\U0001F600"},
      {"a pair not halved", "a\xF0\x9F\x98\x80", 2, L"a"},
      {"bytes that are no UTF-8", "a\xFF", -1, L"a\uFFFD"},
  };
  for (const Case& c : cases) {
    const TWideText wide(c.text, c.limit);
    EXPECT_EQ(wide.Units, static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(std::wstring(wide.Data), c.expected) << c.name;
  }
}

// What a window shows as ink: true for each pixel of its client area that differs from the
// colour of its top-left client pixel (the background), read from the screen.
std::vector<bool> Ink(HWND wnd, int width, int height) {
  (void)RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC screen = GetDC(wnd);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  (void)BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  (void)GdiFlush();
  std::vector<bool> ink(static_cast<size_t>(width * height));
  const auto* px = static_cast<const DWORD*>(bits);
  for (int i = 0; i < width * height; ++i) ink[static_cast<size_t>(i)] = px[i] != px[0];
  (void)SelectObject(memory, old);
  (void)DeleteObject(bitmap);
  (void)DeleteDC(memory);
  (void)ReleaseDC(wnd, screen);
  return ink;
}

long InkCount(const std::vector<bool>& ink) {
  long n = 0;
  for (bool b : ink) n += b ? 1 : 0;
  return n;
}

long Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  long n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// A window of the same class, styles, size and font as control, beside it, whose text is set
// by the W call (SetWindowTextW, LB_ADDSTRING as W) to text.
HWND Twin(HWND control, int dy, const wchar_t* text, bool listBox) {
  wchar_t cls[64] = {};
  (void)GetClassNameW(control, cls, 64);
  RECT r = ChildRect(control);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
  HWND twin = CreateWindowExW(exStyle, cls, listBox ? L"" : text, style, r.left, r.top + dy,
                              r.right - r.left, r.bottom - r.top, GetParent(control), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  (void)SendMessageW(twin, WM_SETFONT, static_cast<WPARAM>(SendMessageW(control, WM_GETFONT, 0, 0)),
                     TRUE);
  if (listBox) (void)SendMessageW(twin, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  return twin;
}

TEST_F(Utf8Texts, TheScreenShowsTheTextAsTheWCallsDrawIt) {
  HWND p = Parent();
  (void)SetWindowPos(p, HWND_TOPMOST, 50, 50, 520, 420, SWP_SHOWWINDOW);
  PumpMessages();
  TAPIListBox* list = CreateListBox(p, 10, 10, 220, 40, nullptr);
  ASSERT_EQ(list->AddItem(Text), 0);
  TAPIEdit* edit = CreateEdit(p, 250, 10, 220, 24, Text, nullptr);
  TAPILabel* label = CreateLabel(p, 250, 130, 220, 20, Text);
  // The same bytes read in the Western code page: what a program without the manifest shows.
  const wchar_t* const misread =
      L"Gr\u00C3\u00B6\u00C3\u0178e \u00E4\u00BE\u00A1\u00E6\u00A0\u00BC";
  const struct {
    const char* Name;
    HWND Control;
    bool ListBox;
  } cases[] = {{"list item", list->Handle, true},
               {"edit text", edit->Handle, false},
               {"label", label->Handle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND same = Twin(c.Control, 50, WideText, c.ListBox);
    HWND other = Twin(c.Control, 100, misread, c.ListBox);
    RECT client;
    (void)GetClientRect(c.Control, &client);
    const int w = client.right, h = client.bottom;
    PumpMessages();
    const std::vector<bool> shown = Ink(c.Control, w, h);
    EXPECT_GT(InkCount(shown), 20) << "the text is drawn";
    EXPECT_EQ(Differences(shown, Ink(same, w, h)), 0) << "the same glyphs as the W text";
    EXPECT_GT(Differences(shown, Ink(other, w, h)), 20) << "unlike the bytes read as Western";
    (void)DestroyWindow(same);
    (void)DestroyWindow(other);
  }
}

TEST_F(Utf8Texts, TypedTextReachesTheLayerAsUtf8) {
  TSDIMainWindow* window = MainWindow();
  HWND p = window->Handle;
  TAPIEdit* edit = CreateEdit(p, 10, 10, 300, 22, nullptr, nullptr);
  (void)SetWindowPos(p, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW);
  (void)SetForegroundWindow(p);
  (void)SetFocus(edit->Handle);
  PumpMessages(&p);
  ASSERT_EQ(GetFocus(), edit->Handle);
  TypeUnicode(WideText);
  for (int i = 0; i < 200 && TextOf(*edit).size() < strlen(Text); ++i) {
    PumpMessages(&p);
    Sleep(10);
  }
  EXPECT_EQ(TextOf(*edit), Text) << "typed characters as UTF-8";
  // Handed on through an A call, the typed text stays whole.
  ASSERT_TRUE(window->SetCaption(TextOf(*edit).c_str()));
  EXPECT_EQ(WindowWide(p), WideText);
}

// A debug build of the layer says at its first window when the code page is not UTF-8, and only
// then: MisuseProbeDebug.exe runs under its manifest, CodePageProbe.exe (the same program without
// a manifest) under the prefix's Western code page.
TEST(Utf8CodePage, DebugBuildsSayWhenTheCodePageIsNotUtf8) {
  const char* const notice = "texts beyond ASCII need the UTF-8 code page";
  std::string output;
  EXPECT_EQ(RunChildProcess("MisuseProbeDebug.exe", "none", output), 0u) << output;
  EXPECT_EQ(output.find(notice), std::string::npos) << output;
  EXPECT_EQ(RunChildProcess("CodePageProbe.exe", "none", output), 0u) << output;
  const size_t at = output.find(notice);
  EXPECT_NE(at, std::string::npos) << output;
  EXPECT_NE(output.find("the ANSI code page is 1252, not UTF-8 (65001)"), std::string::npos)
      << output;
  EXPECT_EQ(output.find(notice, at + 1), std::string::npos) << "said once: " << output;
}

}  // namespace
