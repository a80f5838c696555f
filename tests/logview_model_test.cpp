// The log viewer's model (examples/logview/LogFile), compiled from the example's sources: files
// of every shape open with the lines and cells a user would see, and none crashes it; the filter's
// test, the order of a column, the 32-bit size policy.
#include <windows.h>
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogFile.h"
#include "support/TestFiles.h"

namespace {

const std::string Fffd = "\xEF\xBF\xBD";

// A file's bytes and what opening it shows: the format, the column titles, every line's cells
// (a cell a line lacks is empty).
struct TFileCase {
  const char* Name;
  std::string Bytes;
  TLogFormat Format;
  std::vector<std::string> Titles;
  std::vector<std::vector<std::string>> Lines;
};

std::string Cell(const TLogFile& file, int line, int field, int maxChars = LogCellChars) {
  std::string out(static_cast<size_t>(file.FieldRoom(line)) + 1, '\0');
  const int bytes = file.FieldText(line, field, &out[0], static_cast<int>(out.size()), maxChars);
  out.resize(static_cast<size_t>(bytes));
  return out;
}

std::string Title(const TLogFile& file, int field) {
  TStringBuilder title;
  file.ColumnTitle(field, title);
  return title.c_str();
}

class LogModel : public testing::Test {
protected:
  void SetUp() override {
    Folder = MakeTestFolder("logview");
    ASSERT_FALSE(Folder.empty());
  }
  void TearDown() override { RemoveTree(Folder); }
  // A file of bytes in the test's folder; its path.
  std::string Make(const char* name, const std::string& bytes) {
    const std::string path = Folder + "\\" + name;
    EXPECT_TRUE(WriteBytes(path, bytes)) << path;
    return path;
  }
  std::string Folder;
};

TEST_F(LogModel, FilesOpenWithTheLinesAndCellsShown) {
  const std::string longLine(10 * 1024 * 1024, 'x');
  const std::vector<TFileCase> cases = {
      {"empty", "", LogText, {}, {}},
      {"one 10 MB line cut for display", longLine, LogText, {}, {{std::string(256, 'x')}}},
      {"binary with NULs and controls",
       std::string("ab\0c\x01\n\x80\x90\xFF", 9),
       LogText,
       {},
       {{"ab" + Fffd + "c" + Fffd}, {Fffd + Fffd + Fffd}}},
      {"UTF-16 LE with a byte-order mark",
       std::string("\xFF\xFEh\0i\0\r\0\n\0\xDC\0", 12),
       LogText,
       {},
       {{"hi"}, {"\xC3\x9C"}}},
      {"UTF-16 BE, a pair and a lone surrogate",
       std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0\n\xDC\x00\0b", 14),
       LogText,
       {},
       {{"a\xF0\x9F\x98\x80"}, {Fffd + "b"}}},
      {"UTF-16 with an odd last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       LogText,
       {},
       {{"a" + Fffd}}},
      {"UTF-8 byte-order mark skipped",
       "\xEF\xBB\xBFhello\nworld",
       LogText,
       {},
       {{"hello"}, {"world"}}},
      {"invalid UTF-8",
       "a\xC3(b\xE2\x82\n\xED\xA0\x80|\xF4\x90\x80\x80|\xC0\xAF",
       LogText,
       {},
       {{"a" + Fffd + "(b" + Fffd + Fffd},
        {Fffd + Fffd + Fffd + "|" + Fffd + Fffd + Fffd + Fffd + "|" + Fffd + Fffd}}},
      {"CR LF, LF and a lone CR",
       "a\r\nb\nc\rd\r\r\ne",
       LogText,
       {},
       {{"a"}, {"b"}, {"c"}, {"d"}, {""}, {"e"}}},
      {"a final line end makes no line", "x\ny\n", LogText, {}, {{"x"}, {"y"}}},
      {"only line ends", "\n\r\n\r", LogText, {}, {{""}, {""}, {""}}},
      {"CSV with quotes",
       "name,note\n\"Smith, J\",\"said \"\"hi\"\"\"\nplain,\nlone\n",
       LogCsv,
       {"name", "note"},
       {{"name", "note"}, {"Smith, J", "said \"hi\""}, {"plain", ""}, {"lone", ""}}},
      {"CSV: a comma inside quotes on the first line is no column",
       "\"a,b\"\n\"c,d\"",
       LogText,
       {},
       {{"\"a,b\""}, {"\"c,d\""}}},
      {"tab-separated",
       "a\tb\tc\n1\t2\n\t\t\t4",
       LogTabs,
       {"a", "b", "c"},
       {{"a", "b", "c"}, {"1", "2", ""}, {"", "", ""}}},
      {"a tab in a text line shows as a space", "plain\nx\ty", LogText, {}, {{"plain"}, {"x y"}}},
  };
  for (const TFileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLogFile file;
    ASSERT_TRUE(file.Open(Make("case.log", c.Bytes).c_str()));
    ASSERT_TRUE(file.IndexAll());
    EXPECT_EQ(c.Format, file.Format());
    ASSERT_EQ(static_cast<int>(c.Lines.size()), file.LineCount());
    for (size_t t = 0; t < c.Titles.size(); ++t)
      EXPECT_EQ(c.Titles[t], Title(file, static_cast<int>(t))) << "title " << t;
    for (size_t line = 0; line < c.Lines.size(); ++line)
      for (size_t f = 0; f < c.Lines[line].size(); ++f)
        EXPECT_EQ(c.Lines[line][f], Cell(file, static_cast<int>(line), static_cast<int>(f)))
            << "line " << line << ", field " << f;
    // A field past the file's and a line past the end are empty, not read.
    EXPECT_EQ("", Cell(file, 0, file.FieldCount()));
    EXPECT_EQ("", Cell(file, file.LineCount(), 0));
    file.Close();  // the file is free again: the next case writes it anew
  }
}

// The whole of a cell, as Ctrl+C copies it, and the cut at a character for display.
TEST_F(LogModel, CellsAreCutAtACharacterForDisplayOnly) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += "\xC3\xA9";  // é, 2 bytes
  TLogFile file;
  ASSERT_TRUE(file.Open(Make("long.log", line).c_str()));
  ASSERT_TRUE(file.IndexAll());
  EXPECT_EQ(line, Cell(file, 0, 0, 0x7FFFFFFF));
  EXPECT_EQ(line.substr(0, 2 * LogCellChars), Cell(file, 0, 0));
  char small[6];
  EXPECT_EQ(4, file.FieldText(0, 0, small, sizeof(small)));  // 2 characters, not 2.5
  EXPECT_EQ(std::string("\xC3\xA9\xC3\xA9"), small);
}

// UTF-16 is decoded in pieces of 65,536 units: a pair across two pieces stays one character.
TEST_F(LogModel, Utf16PiecesKeepAPairWhole) {
  std::string bytes = "\xFF\xFE";
  for (int i = 0; i < 65535; ++i) bytes += std::string("a\0", 2);
  bytes += std::string("\x3D\xD8\x00\xDE\n\0z\0", 8);  // U+1F600 at units 65,535 and 65,536
  TLogFile file;
  ASSERT_TRUE(file.Open(Make("pair.log", bytes).c_str()));
  ASSERT_TRUE(file.IndexAll());
  ASSERT_EQ(2, file.LineCount());
  EXPECT_EQ(std::string(65535, 'a') + "\xF0\x9F\x98\x80", Cell(file, 0, 0, 0x7FFFFFFF));
  EXPECT_EQ("z", Cell(file, 1, 0));
  EXPECT_EQ(static_cast<size_t>(65535 + 4 + 1 + 1), file.TextSize());
  // Asked to stop between two pieces, it keeps no text and says no failure.
  int asked = 0;
  auto second = [](void* count) { return ++*static_cast<int*>(count) == 2; };
  ASSERT_TRUE(file.Open(Make("pair-again.log", bytes).c_str()));
  EXPECT_FALSE(file.Decode(second, &asked));
  EXPECT_EQ(2, asked);
  EXPECT_EQ(TLogError::None, file.Error());
  EXPECT_EQ(0u, file.TextSize());
  EXPECT_FALSE(file.IsUtf16());
}

TEST_F(LogModel, FilterMatchesASubstringWithoutCase) {
  TLogFile file;
  ASSERT_TRUE(
      file.Open(Make("f.log", "Error: disk\nwarning\nERROR again\n\xC3\xA9t\xC3\xA9\n").c_str()));
  ASSERT_TRUE(file.IndexAll());
  struct {
    const char* Text;
    std::vector<int> Lines;
  } cases[] = {{"error", {0, 2}},  {"ERROR A", {2}}, {"", {0, 1, 2, 3}},
               {"\xC3\xA9t", {3}}, {"disk\n", {}},   {"warnings", {}}};
  for (const auto& c : cases) {
    std::vector<int> found;
    for (int line = 0; line < file.LineCount(); ++line)
      if (file.LineHas(line, c.Text, static_cast<int>(strlen(c.Text)))) found.push_back(line);
    EXPECT_EQ(c.Lines, found) << "filter \"" << c.Text << "\"";
  }
}

TEST_F(LogModel, SortOrdersNumbersAsNumbersAndKeepsTies) {
  TLogFile file;
  ASSERT_TRUE(file.Open(Make("s.csv", "n,name\n10,b\n9,a\n-3,b\nx,a\n10,c\n").c_str()));
  ASSERT_TRUE(file.IndexAll());
  struct {
    int Field;
    bool Ascending;
    std::vector<int> Lines;
  } cases[] = {
      {-1, false, {5, 4, 3, 2, 1, 0}},  // the line number
      {0, true, {3, 2, 1, 5, 0, 4}},    // -3 9 10 10, then the texts "n" "x" by their bytes
      {1, true, {2, 4, 1, 3, 5, 0}},    // a a b b c name: equal names keep the file's order
      {1, false, {0, 5, 3, 1, 4, 2}},
  };
  for (const auto& c : cases) {
    std::vector<int> lines = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(SortLines(file, lines.data(), 6, c.Field, c.Ascending));
    EXPECT_EQ(c.Lines, lines) << "field " << c.Field << (c.Ascending ? " up" : " down");
  }
  // A cancelled sort stops and leaves the lines whole (every one still there once).
  std::vector<int> lines = {0, 1, 2, 3, 4, 5};
  ASSERT_TRUE(SortLines(
      file, lines.data(), 6, 1, true, [](void*) { return true; }, nullptr));
  std::vector<int> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), sorted);
}

TEST_F(LogModel, AMillionShortLinesAreIndexedInParts) {
  std::string bytes;
  for (int i = 0; i < 1000000; ++i) bytes += i % 2 ? "ab\r\n" : "c\n";
  TLogFile file;
  ASSERT_TRUE(file.Open(Make("m.log", bytes).c_str()));
  ASSERT_TRUE(file.Decode());
  // As the load job does: pieces of the index handed over one by one.
  size_t pos = 0;
  std::vector<size_t> starts(4099);
  for (;;) {
    const int count = file.ScanLines(pos, starts.data(), 4099);
    if (count == 0) break;
    ASSERT_TRUE(file.AddLines(starts.data(), count, pos));
  }
  ASSERT_EQ(1000000, file.LineCount());
  EXPECT_EQ("c", Cell(file, 0, 0));
  EXPECT_EQ("ab", Cell(file, 4099, 0));
  EXPECT_EQ("ab", Cell(file, 999999, 0));
}

// The scan passes whole machine words: a line end at every place in a word, of each kind, and a
// file ending inside a word, all found.
TEST_F(LogModel, LineEndsAreFoundAtEveryPlaceInAWord) {
  const char* const ends[] = {"\n", "\r\n", "\r"};
  std::string bytes;
  std::vector<std::string> lines;
  for (int length = 0; length < 40; ++length) {
    for (const char* end : ends) {
      lines.push_back(
          std::string(static_cast<size_t>(length), static_cast<char>('a' + length % 26)));
      bytes += lines.back() + end;
    }
  }
  lines.push_back("end of the file in a word");
  bytes += lines.back();
  TLogFile file;
  ASSERT_TRUE(file.Open(Make("ends.log", bytes).c_str()));
  ASSERT_TRUE(file.IndexAll());
  ASSERT_EQ(static_cast<int>(lines.size()), file.LineCount());
  for (size_t line = 0; line < lines.size(); ++line)
    EXPECT_EQ(lines[line], Cell(file, static_cast<int>(line), 0)) << "line " << line;
}

TEST_F(LogModel, FailuresAreAnsweredAndLeaveNothingOpen) {
  TLogFile file;
  EXPECT_FALSE(file.Open((Folder + "\\missing.log").c_str()));
  EXPECT_EQ(TLogError::CannotOpen, file.Error());
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), file.Code());
  EXPECT_EQ(0, file.LineCount());
  // A file over the 32-bit limit (sparse: made in an instant): refused by a 32-bit process with
  // its size kept for the message; a 64-bit one maps it, past 4 GiB too.
  const std::string path = Make("huge.log", "first line\n");
  const HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  LARGE_INTEGER size;
  const unsigned long long bytes = sizeof(void*) == 4 ? LogSizeLimit32 + 1 : 5ull << 30;
  size.QuadPart = static_cast<LONGLONG>(bytes);
  ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
  const bool opened = file.Open(path.c_str());
  EXPECT_EQ(bytes, file.FileSize());
  if (sizeof(void*) == 4) {
    EXPECT_FALSE(opened);
    EXPECT_EQ(TLogError::TooLarge, file.Error());
  } else {
    EXPECT_TRUE(opened);
    EXPECT_EQ(LogText, file.Format());
    int first = 0;
    EXPECT_EQ(nullptr, file.LineText(0, first)) << "no line before the index";
  }
  file.Close();
  EXPECT_TRUE(DeleteFileW(Long(path).c_str())) << "the file is left open";
}

}  // namespace
