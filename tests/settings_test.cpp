// Settings per user (Settings/Settings.h) on real files in a folder of each test's own and in the
// prefix's application data folder, and the window's place (Settings/WindowPlace.h) on real
// windows: the conversions as tables with work areas that do not start at 0,0 (Wine's is the
// whole screen), a place from off the screen brought back onto it, and a place saved at 96 DPI
// restored at the prefix's DPI (registered once at 96 DPI and once, as settings_test.dpi144, at
// 144).
#include <gtest/gtest.h>
#include <limits.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "Layout/Dpi.h"
#include "Settings/CommandLine.h"
#include "Settings/Settings.h"
#include "Settings/WindowPlace.h"
#include "tests/settings_example.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wide.h"
#include "tests/support/WinTest.h"

namespace {

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// A folder of the test's own under the temporary folder, removed afterwards with all in it.
class SettingsTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = MakeTestFolder("apio-settings-test");
    ASSERT_FALSE(Folder.empty()) << "a folder of the test's own";
  }
  void TearDown() override { RemoveTree(Folder); }
  std::string Path(const std::string& name) const { return Folder + "\\" + name; }

  std::string Folder;
};

// A 64 KB value of every byte that needs no escape, and the ones that do, outside ASCII too.
std::string LongValue() {
  std::string value;
  while (value.size() < 65536) value += "a=b\\c\nd\re\t \xC3\xA9\xF0\x9D\x84\x9E";
  return value;
}

// Every escape in names and values, "=" in both, non-ASCII, empty values, integers at their
// limits and a 64 KB value: written as the format says, read back the same, written again the
// same bytes; nothing of the layer's heap left.
TEST_F(SettingsTest, RoundTripByteForByte) {
  const TLeakCheck leaks;
  const std::string file = Path("p.settings");
  const std::string big = LongValue();
  struct TText {
    const char* Name;
    std::string Value;
  };
  const std::vector<TText> texts = {
      {"plain", "value"},
      {"a=b", "c=d=e"},
      {"#hash", "#not a comment"},
      {"in#side", "x"},
      {"back\\slash", "C:\\Users\\x"},
      {"line\nfeed", "two\nlines\r\nand CR\r"},
      {" spaced ", " kept "},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "\xE4\xBE\xA1\xE6\xA0\xBC \xF0\x9D\x84\x9E"},
      {"empty", ""},
      {"big", big},
  };
  {
    TSettings settings;
    ASSERT_TRUE(settings.LoadFrom(file.c_str())) << "a missing file is a first run";
    EXPECT_EQ(settings.Count(), 0);
    for (const TText& t : texts) ASSERT_TRUE(settings.SetText(t.Name, t.Value.c_str())) << t.Name;
    ASSERT_TRUE(settings.SetInteger("int min", INT_MIN));
    ASSERT_TRUE(settings.SetInteger("int max", INT_MAX));
    ASSERT_TRUE(settings.SetInteger64("long min", LLONG_MIN));
    ASSERT_TRUE(settings.SetInteger64("long max", LLONG_MAX));
    ASSERT_TRUE(settings.SetInteger("zero", 0));
    ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  }
  const std::string bytes = ReadBytes(file);
  const std::string head =
      "plain=value\r\n"
      "a\\=b=c=d=e\r\n"
      "\\#hash=#not a comment\r\n"
      "in#side=x\r\n"
      "back\\\\slash=C:\\\\Users\\\\x\r\n"
      "line\\nfeed=two\\nlines\\r\\nand CR\\r\r\n"
      " spaced = kept \r\n"
      "Gr\xC3\xB6\xC3\x9F"
      "e=\xE4\xBE\xA1\xE6\xA0\xBC \xF0\x9D\x84\x9E\r\n"
      "empty=\r\n"
      "big=";
  EXPECT_EQ(bytes.substr(0, head.size()), head)
      << "UTF-8 without a byte-order mark, escaped, CR LF";
  EXPECT_NE(bytes.find("\r\nint min=-2147483648\r\nint max=2147483647\r\n"
                       "long min=-9223372036854775808\r\nlong max=9223372036854775807\r\n"
                       "zero=0\r\n"),
            std::string::npos);

  {
    TSettings settings;
    ASSERT_TRUE(settings.LoadFrom(file.c_str())) << Describe(settings.Status);
    EXPECT_EQ(settings.Count(), static_cast<int>(texts.size()) + 5);
    for (const TText& t : texts) EXPECT_EQ(settings.GetText(t.Name, "<none>"), t.Value) << t.Name;
    EXPECT_EQ(settings.GetInteger("int min", 1), INT_MIN);
    EXPECT_EQ(settings.GetInteger("int max", 1), INT_MAX);
    EXPECT_EQ(settings.GetInteger64("long min", 1), LLONG_MIN);
    EXPECT_EQ(settings.GetInteger64("long max", 1), LLONG_MAX);
    EXPECT_EQ(settings.GetInteger("zero", 1), 0);
    EXPECT_EQ(settings.GetInteger("long max", 7), 7) << "beyond 32 bits: the fallback";
    EXPECT_EQ(settings.GetInteger64("int min", 7), INT_MIN) << "a 32-bit value read as 64";
    EXPECT_STREQ(settings.GetText("missing", "fallback"), "fallback");
    EXPECT_EQ(settings.GetText("missing"), std::string());
    ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
    EXPECT_EQ(ReadBytes(file), bytes) << "loaded and saved again, the same bytes";
    ASSERT_TRUE(settings.LoadFrom(Path("other.settings").c_str()));
    EXPECT_EQ(settings.Count(), 0) << "another file: the first one's settings are gone";
  }
  EXPECT_EQ(leaks.Leaked(), 0) << "layer blocks left by the settings";
}

// Set replaces in place and appends what is new; Remove takes a setting out; the settings read
// from a file, changed and saved, keep every line that is no setting where it was.
TEST_F(SettingsTest, LinesThatAreNoSettingAreKept) {
  const std::string file = Path("p.settings");
  ASSERT_TRUE(WriteBytes(file,
                         "\xEF\xBB\xBF# made by hand\n"
                         "width=640\n"
                         "\n"
                         "no equals sign\r\n"
                         "=no name\r\n"
                         "bad\\escape=1\r\n"
                         "value=bad \\x escape\r\n"
                         "not utf8=\xC3\x28\r\n"
                         "lone=CR\rinside\r\n"
                         "width=320\r\n"
                         "height=480\r\n"
                         "gone=soon\r\n"
                         "last=no line break"));
  TSettings settings;
  ASSERT_TRUE(settings.LoadFrom(file.c_str())) << Describe(settings.Status);
  EXPECT_EQ(settings.Count(), 4) << "width, height, gone, last";
  EXPECT_EQ(settings.GetInteger("width", 0), 640) << "the first of two lines of one name";
  EXPECT_EQ(settings.GetInteger("height", 0), 480);
  EXPECT_STREQ(settings.GetText("last"), "no line break");
  for (const char* name : {"no equals sign", "", "bad\\escape", "value", "not utf8", "lone"})
    EXPECT_STREQ(settings.GetText(name, "<none>"), "<none>") << name;
  EXPECT_TRUE(settings.SetInteger("height", 500));
  EXPECT_TRUE(settings.SetText("new", "one"));
  EXPECT_TRUE(settings.Remove("gone"));
  EXPECT_FALSE(settings.Remove("gone")) << "removed already";
  ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  EXPECT_EQ(ReadBytes(file),
            "# made by hand\r\n"
            "width=640\r\n"
            "\r\n"
            "no equals sign\r\n"
            "=no name\r\n"
            "bad\\escape=1\r\n"
            "value=bad \\x escape\r\n"
            "not utf8=\xC3\x28\r\n"
            "lone=CR\rinside\r\n"
            "width=320\r\n"
            "height=500\r\n"
            "last=no line break\r\n"
            "new=one\r\n");
}

// A file of 200,000 lines, every name twice, is read in linear time (one pass over the names
// seen before, not one per line), and written back the same.
TEST_F(SettingsTest, ManyLinesReadInLinearTime) {
  const std::string file = Path("p.settings");
  std::string bytes;
  for (int i = 0; i < 100000; ++i)
    bytes += "name " + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  bytes += bytes;
  ASSERT_TRUE(WriteBytes(file, bytes));
  TSettings settings;
  const DWORD began = GetTickCount();
  ASSERT_TRUE(settings.LoadFrom(file.c_str())) << Describe(settings.Status);
  EXPECT_LT(GetTickCount() - began, 5000u) << "read in linear time";
  EXPECT_EQ(settings.Count(), 100000) << "the second line of each name is kept, no setting";
  EXPECT_EQ(settings.GetInteger("name 99999", -1), 99999);
  ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  EXPECT_TRUE(ReadBytes(file) == bytes) << "written back the same";
}

// A value set from the object's own texts (GetText's) is copied before they move; a value
// replaced again and again leaves the settings right through every compaction of their block.
TEST_F(SettingsTest, ValuesFromItsOwnTextsAndManyReplacements) {
  const TLeakCheck leaks;
  {
    TSettings settings;
    ASSERT_TRUE(settings.LoadFrom(Path("p.settings").c_str()));
    const std::string big = LongValue();
    ASSERT_TRUE(settings.SetText("a", big.c_str()));
    ASSERT_TRUE(settings.SetText("b", "kept"));
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(settings.SetText("copy", settings.GetText("a")));
      ASSERT_TRUE(settings.SetText("a", settings.GetText("copy")));
      ASSERT_TRUE(settings.SetText(settings.GetText("b"), std::to_string(i).c_str()))
          << "a name that is the object's own text";
    }
    EXPECT_EQ(settings.GetText("a"), big);
    EXPECT_EQ(settings.GetText("copy"), big);
    EXPECT_STREQ(settings.GetText("b"), "kept");
    EXPECT_EQ(settings.GetInteger("kept", -1), 199);
    EXPECT_EQ(settings.Count(), 4);
    ASSERT_TRUE(settings.Remove("copy"));
    ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  }
  EXPECT_EQ(leaks.Leaked(), 0);
}

// A first name that begins with U+FEFF is not taken for the byte-order mark.
TEST_F(SettingsTest, NameStartingWithByteOrderMark) {
  const std::string file = Path("p.settings");
  TSettings settings;
  ASSERT_TRUE(settings.LoadFrom(file.c_str()));
  ASSERT_TRUE(settings.SetText("\xEF\xBB\xBFname", "v"));
  ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF\xEF\xBB\xBFname=v\r\n");
  TSettings again;
  ASSERT_TRUE(again.LoadFrom(file.c_str()));
  EXPECT_STREQ(again.GetText("\xEF\xBB\xBFname", "<none>"), "v");
}

// What cannot be stored is refused and changes nothing; a text that is no integer, or none in
// the type's range, reads as the fallback.
TEST_F(SettingsTest, BadInputIsRefused) {
  TSettings settings;
  ASSERT_TRUE(settings.LoadFrom(Path("p.settings").c_str()));
  ASSERT_TRUE(settings.SetText("kept", "old"));
  EXPECT_FALSE(settings.SetText(nullptr, "x"));
  EXPECT_FALSE(settings.SetText("", "x"));
  EXPECT_FALSE(settings.SetText("bad\xC3", "x")) << "a name that is no UTF-8";
  EXPECT_FALSE(settings.SetText("kept", "\xED\xA0\x80")) << "an encoded surrogate";
  EXPECT_FALSE(settings.SetText("kept", "\xC0\xAF")) << "an overlong form";
  EXPECT_EQ(settings.Count(), 1);
  EXPECT_STREQ(settings.GetText("kept"), "old");
  EXPECT_TRUE(settings.SetText("null", nullptr));
  EXPECT_STREQ(settings.GetText("null", "<none>"), "");

  struct TCase {
    const char* Text;
    long long Value;  // 7: the fallback
  };
  const TCase cases[] = {
      {"", 7},
      {"-", 7},
      {"+1", 7},
      {" 1", 7},
      {"1 ", 7},
      {"12a", 7},
      {"0x10", 7},
      {"1.5", 7},
      {"--1", 7},
      {"9223372036854775808", 7},
      {"-9223372036854775809", 7},
      {"99999999999999999999", 7},
      {"007", 7 /* leading zeros are digits: 7 either way */},
      {"-0", 0},
      {"42", 42},
      {"-9223372036854775808", LLONG_MIN},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(settings.SetText("n", c.Text));
    EXPECT_EQ(settings.GetInteger64("n", 7), c.Value) << '"' << c.Text << '"';
    long long parsed = 7;
    EXPECT_EQ(ParseInteger64(c.Text, parsed), c.Value != 7 || std::string(c.Text) == "007")
        << '"' << c.Text << '"';
  }
  ASSERT_TRUE(settings.SetText("n", "2147483648"));
  EXPECT_EQ(settings.GetInteger("n", 7), 7) << "beyond an int";
  ASSERT_TRUE(settings.SetText("n", "-2147483649"));
  EXPECT_EQ(settings.GetInteger("n", 7), 7) << "below an int";
}

// A file that cannot be read is answered as a failure and is not replaced by a later Save; a
// failed save leaves the file as it was.
TEST_F(SettingsTest, FailuresLeaveTheFileAlone) {
  const std::string file = Path("p.settings");
  const std::string original = "a=1\r\nb=2\r\n";
  ASSERT_TRUE(WriteBytes(file, original));
  {
    // Held open without sharing by another handle.
    const HANDLE held =
        CreateFileW(Wide(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TSettings settings;
    EXPECT_FALSE(settings.LoadFrom(file.c_str()));
    EXPECT_EQ(settings.Status.Error, FileAccessDenied) << Describe(settings.Status);
    EXPECT_EQ(settings.Count(), 0);
    CloseHandle(held);
    EXPECT_TRUE(settings.SetText("a", "changed"));
    EXPECT_FALSE(settings.Save()) << "after a Load that failed";
    EXPECT_EQ(settings.Status.Error, FileAccessDenied) << Describe(settings.Status);
    EXPECT_EQ(ReadBytes(file), original);
  }
  {
    TSettings settings;
    EXPECT_FALSE(settings.LoadFrom(Folder.c_str()));
    EXPECT_EQ(settings.Status.Error, FileIsFolder) << Describe(settings.Status);
    EXPECT_FALSE(settings.Save());
  }
  {
    TSettings settings;
    EXPECT_FALSE(settings.LoadFrom(""));
    EXPECT_EQ(settings.Status.Error, FileBadPath);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.Status.Error, FileBadPath);
  }
  {
    TSettings settings;
    ASSERT_TRUE(settings.LoadFrom(file.c_str()));
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(settings.SetText("a", "changed"));
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.Status.Error, FileReadOnly) << Describe(settings.Status);
    EXPECT_EQ(ReadBytes(file), original);
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(settings.Save()) << "the same object, once the file may be written";
    EXPECT_EQ(ReadBytes(file), "a=changed\r\nb=2\r\n");
  }
}

// Load finds the file by the program's name in the user's application data folder and makes the
// program's folder there on the first save; a name that cannot name a file is refused.
TEST_F(SettingsTest, FileInApplicationDataFolder) {
  wchar_t expected[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, expected)));
  const std::string appData = Utf8(expected);
  EXPECT_EQ(ApplicationDataFolder().c_str(), appData);

  const std::string program = "apio-settings-test-" + std::to_string(GetCurrentProcessId());
  const std::string folder = appData + "\\" + program;
  RemoveTree(folder);
  {
    TSettings settings;
    ASSERT_TRUE(settings.Load(program.c_str())) << Describe(settings.Status);
    EXPECT_EQ(settings.Path(), folder + "\\" + program + ".settings");
    ASSERT_TRUE(settings.SetText("last file", "C:\\t\xC3\xA4sks.todo"));
    ASSERT_TRUE(settings.Save()) << Describe(settings.Status);
  }
  EXPECT_EQ(ReadBytes(folder + "\\" + program + ".settings"),
            "last file=C:\\\\t\xC3\xA4sks.todo\r\n");
  {
    TSettings settings;
    ASSERT_TRUE(settings.Load(program.c_str()));
    EXPECT_STREQ(settings.GetText("last file"), "C:\\t\xC3\xA4sks.todo");
  }
  RemoveTree(folder);

  TSettings own;
  ASSERT_TRUE(own.Load()) << "named for the executable";
  EXPECT_EQ(own.Path(), appData + "\\settings_test\\settings_test.settings");

  for (const char* bad :
       {"", ".", "..", "a\\b", "a/b", "c:", "a*", "a?", "a\"b", "a<b", "a>b", "a|b", "tab\there"}) {
    TSettings settings;
    EXPECT_FALSE(settings.Load(bad)) << '"' << bad << '"';
    EXPECT_EQ(settings.Status.Error, FileBadPath) << '"' << bad << '"';
    EXPECT_STREQ(settings.Path(), "") << '"' << bad << '"';
    EXPECT_FALSE(settings.Save()) << '"' << bad << '"';
  }
  EXPECT_STREQ(SettingsFileIn("D:\\data\\", "p").c_str(), "D:\\data\\p\\p.settings");
  EXPECT_STREQ(SettingsFileIn("", "p").c_str(), "");
}

// A command line split by the platform's rule: blanks, quotes, backslashes before a quote,
// UTF-8 beyond the code page and the basic plane; no line, no arguments; this process's own.
TEST(CommandLine, SplitsByThePlatformsRuleInUtf8) {
  struct TCase {
    const char* Line;
    std::vector<std::string> Args;
  };
  const TCase cases[] = {
      {"prog.exe", {"prog.exe"}},
      {"\"C:\\Program Files\\LogView.exe\" log.txt", {"C:\\Program Files\\LogView.exe", "log.txt"}},
      {"prog  a\t\"b c\"  d", {"prog", "a", "b c", "d"}},
      {"prog \"say \\\"hi\\\"\" C:\\dir\\ \"C:\\dir two\\\\\"",
       {"prog", "say \"hi\"", "C:\\dir\\", "C:\\dir two\\"}},
      {"prog \"\"", {"prog", ""}},
      {"prog Gr\xC3\xB6\xC3\x9F"
       "e \xF0\x9D\x84\x9E",
       {"prog",
        "Gr\xC3\xB6\xC3\x9F"
        "e",
        "\xF0\x9D\x84\x9E"}},
      {"", {}},
      {nullptr, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line ? c.Line : "(null)");
    const TCommandLine line(c.Line);
    std::vector<std::string> args;
    for (int i = 0; i < line.Count(); ++i) args.emplace_back(line.Arg(i));
    EXPECT_EQ(args, c.Args);
    EXPECT_STREQ(line.Arg(line.Count()), "");
    EXPECT_STREQ(line.Arg(-1), "");
  }
  const TCommandLine own;
  ASSERT_GE(own.Count(), 1);
  EXPECT_NE(std::string(own.Arg(0)).find("settings_test"), std::string::npos) << own.Arg(0);
}

TEST(SettingsIntegers, TextOfEveryWidth) {
  const long long values[] = {0,         1,       -1,      9,         10,       -10,
                              123456789, INT_MIN, INT_MAX, LLONG_MIN, LLONG_MAX};
  for (long long v : values) {
    char text[24];
    const int n = IntegerText(v, text);
    EXPECT_EQ(std::string(text), std::to_string(v));
    EXPECT_EQ(n, static_cast<int>(std::to_string(v).size()));
    long long back = 0;
    EXPECT_TRUE(ParseInteger64(text, back)) << text;
    EXPECT_EQ(back, v);
  }
}

// GetWindowPlacement's workspace coordinates are relative to the monitor's work area: a taskbar
// on the left or at the top of the primary monitor, and monitors left of and beside it.
TEST(WindowPlaceRoutines, WorkspaceAndScreen) {
  struct TCase {
    const char* Name;
    RECT Monitor;
    RECT Work;
    RECT Workspace;
    RECT Screen;
  };
  const TCase cases[] = {
      {"whole screen",
       {0, 0, 1024, 768},
       {0, 0, 1024, 768},
       {10, 20, 410, 320},
       {10, 20, 410, 320}},
      {"taskbar left",
       {0, 0, 1920, 1080},
       {60, 0, 1920, 1080},
       {10, 20, 410, 320},
       {70, 20, 470, 320}},
      {"taskbar top", {0, 0, 1920, 1080}, {0, 40, 1920, 1080}, {0, 0, 400, 300}, {0, 40, 400, 340}},
      {"right monitor, taskbar top",
       {1920, 0, 3840, 1080},
       {1920, 48, 3840, 1080},
       {2020, 100, 2420, 400},
       {2020, 148, 2420, 448}},
      {"left monitor, taskbar left",
       {-1280, -200, 0, 824},
       {-1220, -200, 0, 824},
       {-1270, 5, -870, 305},
       {-1210, 5, -810, 305}},
      {"above the workspace",
       {0, 0, 1920, 1080},
       {0, 40, 1920, 1080},
       {5, -40, 405, 260},
       {5, 0, 405, 300}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Rect(ScreenFromWorkspace(c.Workspace, c.Monitor, c.Work)), Rect(c.Screen)) << c.Name;
    EXPECT_EQ(Rect(WorkspaceFromScreen(c.Screen, c.Monitor, c.Work)), Rect(c.Workspace)) << c.Name;
  }
}

// A place is moved into the work area, cut to its size where larger; its DPI scales the size,
// not the corner.
TEST(WindowPlaceRoutines, KeptInWorkAreaAndScaled) {
  struct TCase {
    const char* Name;
    RECT Place;
    RECT Work;
    RECT Kept;
  };
  const TCase cases[] = {
      {"inside", {10, 20, 410, 320}, {0, 0, 1024, 768}, {10, 20, 410, 320}},
      {"off the right and bottom",
       {900, 700, 1300, 1000},
       {0, 0, 1024, 768},
       {624, 468, 1024, 768}},
      {"off the left and top", {-500, -90, -100, 210}, {0, 0, 1024, 768}, {0, 0, 400, 300}},
      {"a monitor that is gone", {3000, 100, 3400, 400}, {0, 0, 1024, 768}, {624, 100, 1024, 400}},
      {"larger", {-10, -10, 2000, 1500}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
      {"offset work area", {0, 0, 400, 300}, {60, 40, 1920, 1080}, {60, 40, 460, 340}},
      {"monitor on the left", {-2000, 50, -1600, 350}, {-1280, 0, 0, 1024}, {-1280, 50, -880, 350}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Rect(KeepInWorkArea(c.Place, c.Work)), Rect(c.Kept)) << c.Name;

  struct TScale {
    RECT Place;
    UINT From;
    UINT To;
    RECT Scaled;
  };
  const TScale scales[] = {
      {{100, 50, 500, 350}, 96, 144, {100, 50, 700, 500}},
      {{100, 50, 700, 500}, 144, 96, {100, 50, 500, 350}},
      {{-30, 7, 371, 308}, 96, 96, {-30, 7, 371, 308}},
      {{0, 0, 401, 301}, 96, 120, {0, 0, 501, 376}},
  };
  for (const TScale& s : scales)
    EXPECT_EQ(Rect(ScaleSavedPlace(s.Place, s.From, s.To)), Rect(s.Scaled))
        << s.From << " to " << s.To;
}

RECT WorkArea() {
  RECT work = {};
  (void)SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

RECT WindowRect(HWND wnd) {
  RECT r = {};
  (void)GetWindowRect(wnd, &r);
  return r;
}

std::string PlaceText(int left, int top, int right, int bottom, UINT dpi, int maximized) {
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
         std::to_string(bottom) + " " + std::to_string(dpi) + " " + std::to_string(maximized);
}

std::wstring TitleOf(HWND wnd) {
  wchar_t text[256] = {};
  (void)GetWindowTextW(wnd, text, 256);
  return text;
}

// The page's example: moved, given a file and closed by WM_CLOSE, it opens again where it was,
// with that file's name in its title; the first time, where the platform puts it, titled "Notes".
TEST_F(SettingsTest, ExampleRemembersPlaceAndLastFile) {
  const std::string file = Path("notes.settings");
  const std::string lastFile = "C:\\lists\\h\xC3\xA9\xE4\xBE\xA1.todo";
  UINT dpi = 96;
  {
    TNotes notes;
    ASSERT_TRUE(notes.Settings.LoadFrom(file.c_str()));
    TSDIMainWindow* window = OpenNotesWindow(&notes);
    ASSERT_TRUE(window);
    const HWND wnd = window->Handle;
    EXPECT_EQ(TitleOf(wnd), L"Notes");
    dpi = WindowDpi(wnd);
    ASSERT_TRUE(MoveWindow(wnd, 150, 90, 420, 310, TRUE));
    notes.LastFile.Assign(lastFile.c_str());
    SendMessageW(wnd, WM_CLOSE, 0, 0);
    PumpMessages();
    ASSERT_FALSE(IsWindow(wnd));
  }
  const std::string bytes = ReadBytes(file);
  EXPECT_EQ(bytes, "window=" + PlaceText(150, 90, 570, 400, dpi, 0) +
                       "\r\nlast file=C:\\\\lists\\\\h\xC3\xA9\xE4\xBE\xA1.todo\r\n");
  TNotes notes;
  ASSERT_TRUE(notes.Settings.LoadFrom(file.c_str()));
  TSDIMainWindow* window = OpenNotesWindow(&notes);
  ASSERT_TRUE(window);
  const HWND wnd = window->Handle;
  EXPECT_EQ(Rect(WindowRect(wnd)), "150,90,570,400");
  EXPECT_EQ(TitleOf(wnd), Wide(lastFile));
  DestroyWindow(wnd);
  PumpMessages();
}

class WindowPlaceTest : public testing::Test {
protected:
  void SetUp() override {
    Wnd = CreatePlainWindow();
    ASSERT_TRUE(Wnd);
    Dpi = WindowDpi(Wnd);
    wchar_t temp[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, temp);
    ASSERT_GT(n, 0u);
    File = Utf8(std::wstring(temp, n)) + "apio-place-test-" +
           std::to_string(GetCurrentProcessId()) + ".settings";
    ASSERT_TRUE(Settings.LoadFrom(File.c_str()));
  }
  void TearDown() override {
    DestroyWindow(Wnd);
    PumpMessages();
    (void)DeleteFileW(Wide(File).c_str());
  }

  HWND Wnd = nullptr;
  UINT Dpi = 96;
  TSettings Settings;
  std::string File;
};

// Saved, moved away and restored: the same pixels; maximised, the state and the normal place
// under it.
TEST_F(WindowPlaceTest, SavedAndRestored) {
  ASSERT_TRUE(MoveWindow(Wnd, 123, 77, 400, 300, TRUE));
  ASSERT_TRUE(SaveWindowPlace(Wnd, Settings));
  EXPECT_EQ(Settings.GetText("window"), PlaceText(123, 77, 523, 377, Dpi, 0));
  ASSERT_TRUE(MoveWindow(Wnd, 10, 10, 200, 150, TRUE));
  ASSERT_TRUE(RestoreWindowPlace(Wnd, Settings));
  EXPECT_EQ(Rect(WindowRect(Wnd)), "123,77,523,377");
  EXPECT_FALSE(IsZoomed(Wnd));

  ShowWindow(Wnd, SW_MAXIMIZE);
  PumpMessages();
  ASSERT_TRUE(IsZoomed(Wnd));
  ASSERT_TRUE(SaveWindowPlace(Wnd, Settings, "main"));
  EXPECT_EQ(Settings.GetText("main"), PlaceText(123, 77, 523, 377, Dpi, 1))
      << "the normal place under the maximised window";
  ShowWindow(Wnd, SW_MINIMIZE);
  PumpMessages();
  ASSERT_TRUE(SaveWindowPlace(Wnd, Settings, "minimised"));
  EXPECT_EQ(Settings.GetText("minimised"), PlaceText(123, 77, 523, 377, Dpi, 1))
      << "minimised from maximised: restored maximised";

  const HWND other = CreatePlainWindow();
  ASSERT_TRUE(RestoreWindowPlace(other, Settings, "main"));
  PumpMessages();
  EXPECT_TRUE(IsZoomed(other));
  EXPECT_TRUE(IsWindowVisible(other));
  ShowWindow(other, SW_RESTORE);
  PumpMessages();
  EXPECT_EQ(Rect(WindowRect(other)), "123,77,523,377") << "restored from maximised";
  DestroyWindow(other);

  ASSERT_TRUE(Settings.Save()) << Describe(Settings.Status);
  TSettings again;
  ASSERT_TRUE(again.LoadFrom(Settings.Path()));
  ASSERT_TRUE(MoveWindow(Wnd, 10, 10, 200, 150, TRUE));
  ShowWindow(Wnd, SW_RESTORE);
  ASSERT_TRUE(RestoreWindowPlace(Wnd, again));
  EXPECT_EQ(Rect(WindowRect(Wnd)), "123,77,523,377") << "through the file";
}

// A place saved on a screen that is gone comes back onto the work area, its size kept where it
// fits; one larger than the work area fills it.
TEST_F(WindowPlaceTest, OffTheScreenComesBack) {
  const RECT work = WorkArea();
  const int w = work.right - work.left;
  const int h = work.bottom - work.top;
  struct TCase {
    const char* Name;
    std::string Saved;
    RECT Expected;
  };
  const TCase cases[] = {
      {"a monitor on the right",
       PlaceText(work.right + 500, 100, work.right + 500 + 400, 400, Dpi, 0),
       {work.right - 400, 100, work.right, 400}},
      {"a monitor above and left",
       PlaceText(-3000, -2000, -3000 + 300, -2000 + 200, Dpi, 0),
       {work.left, work.top, work.left + 300, work.top + 200}},
      {"half off the bottom",
       PlaceText(50, work.bottom - 100, 450, work.bottom + 200, Dpi, 0),
       {50, work.bottom - 300, 450, work.bottom}},
      {"larger than the screen",
       PlaceText(-10, -10, w * 2, h * 2, Dpi, 0),
       {work.left, work.top, work.right, work.bottom}},
  };
  for (const TCase& c : cases) {
    ASSERT_TRUE(Settings.SetText("window", c.Saved.c_str()));
    ASSERT_TRUE(RestoreWindowPlace(Wnd, Settings)) << c.Name;
    EXPECT_EQ(Rect(WindowRect(Wnd)), Rect(c.Expected)) << c.Name << ", saved " << c.Saved;
  }
}

// Saved at 96 DPI (in pixels of 96 DPI), restored at the window's DPI: 144 in the 144-DPI prefix,
// the size one and a half times, the corner where it was. And saved at 144, restored here.
TEST_F(WindowPlaceTest, SavedAtOtherDpi) {
  HDC screen = GetDC(nullptr);
  const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(static_cast<int>(Dpi), screenDpi) << "the window's DPI is the prefix's";

  ASSERT_TRUE(Settings.SetText("window", "100 60 500 360 96 0"));
  ASSERT_TRUE(RestoreWindowPlace(Wnd, Settings));
  EXPECT_EQ(Rect(WindowRect(Wnd)),
            Rect({100, 60, 100 + ScaleToDpi(400, Dpi), 60 + ScaleToDpi(300, Dpi)}));
  if (Dpi == 144) {
    EXPECT_EQ(Rect(WindowRect(Wnd)), "100,60,700,510");
  }

  ASSERT_TRUE(Settings.SetText("window", "100 60 700 510 144 0"));
  ASSERT_TRUE(RestoreWindowPlace(Wnd, Settings));
  EXPECT_EQ(Rect(WindowRect(Wnd)),
            Rect({100, 60, 100 + PixelsAtDpi(600, 144, Dpi), 60 + PixelsAtDpi(450, 144, Dpi)}));
  if (Dpi == 96) {
    EXPECT_EQ(Rect(WindowRect(Wnd)), "100,60,500,360");
  }

  ASSERT_TRUE(SaveWindowPlace(Wnd, Settings));
  EXPECT_EQ(Settings.GetText("window"), PlaceText(100, 60, 100 + PixelsAtDpi(600, 144, Dpi),
                                                  60 + PixelsAtDpi(450, 144, Dpi), Dpi, 0))
      << "saved at the window's DPI";
}

// A setting that is no place, or a window that is no top-level one, is refused and moves
// nothing.
TEST_F(WindowPlaceTest, BadPlacesAreRefused) {
  ASSERT_TRUE(MoveWindow(Wnd, 30, 40, 300, 200, TRUE));
  const std::string before = Rect(WindowRect(Wnd));
  EXPECT_FALSE(RestoreWindowPlace(Wnd, Settings)) << "no setting";
  const char* bad[] = {
      "",
      "1 2 300 400",
      "1 2 300 400 96",
      "1 2 300 400 96 0 7",
      "1 2 300 400 96 0 ",
      " 1 2 300 400 96 0",
      "1  2 300 400 96 0",
      "a b c d e f",
      "10 10 5 400 96 0",
      "10 10 300 10 96 0",
      "1 2 300 400 0 0",
      "1 2 300 400 -96 0",
      "1 2 300 400 4801 0",
      "1 2 300 400 96 2",
      "1 2 300 400 96 -1",
      "1 2 3000000000 400 96 0",
      "1 2 300 400 96 0x1",
  };
  for (const char* text : bad) {
    ASSERT_TRUE(Settings.SetText("window", text));
    EXPECT_FALSE(RestoreWindowPlace(Wnd, Settings)) << '"' << text << '"';
    EXPECT_EQ(Rect(WindowRect(Wnd)), before) << '"' << text << '"';
  }

  const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, Wnd,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(child);
  ASSERT_TRUE(Settings.SetText("window", "1 2 300 400 96 0"));
  EXPECT_FALSE(RestoreWindowPlace(child, Settings));
  EXPECT_FALSE(SaveWindowPlace(child, Settings, "child"));
  EXPECT_FALSE(SaveWindowPlace(nullptr, Settings, "none"));
  EXPECT_STREQ(Settings.GetText("child", "<none>"), "<none>");
  EXPECT_FALSE(RestoreWindowPlace(nullptr, Settings));
}

}  // namespace
