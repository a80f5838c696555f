// The list file format, saving without loss and the file dialogs, on real files in a folder of
// each test's own and through the platform's own dialogs.
#include <windows.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/FileDialog.h"
#include "Files/ListFile.h"
#include "Files/MappedFile.h"
#include "Files/SafeFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wide.h"
#include "tests/support/WinTest.h"

namespace {

// The size of a file as its folder lists it (also for a file opened without sharing).
unsigned long long ListedSize(const std::string& path) {
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(Long(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A folder of the test's own under the temporary folder, removed afterwards with all in it.
class FileTest : public testing::Test {
protected:
  void SetUp() override {
    Folder = MakeTestFolder("apio-file-test");
    ASSERT_FALSE(Folder.empty()) << "a folder of the test's own";
  }
  void TearDown() override { RemoveTree(Folder); }
  std::string Path(const std::string& name) const { return Folder + "\\" + name; }
  // Only the named files are in the folder: no temporary file was left behind.
  void ExpectOnly(std::vector<std::string> names) const {
    std::vector<std::string> found = Names(Folder);
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names) << "in " << Folder;
  }

  std::string Folder;
};

typedef std::vector<std::vector<std::string>> TLines;

std::string Format(const TLines& lines) {
  TListWriter writer;
  for (const std::vector<std::string>& line : lines) {
    std::vector<const char*> fields;
    for (const std::string& f : line) fields.push_back(f.c_str());
    EXPECT_TRUE(writer.AddLine(fields.data(), static_cast<int>(fields.size())))
        << Describe(writer.Status);
  }
  return std::string(writer.Bytes.Data ? writer.Bytes.Data : "", writer.Bytes.Size);
}

TLines Lines(const TListReader& reader) {
  TLines lines;
  for (int i = 0; i < reader.LineCount(); ++i) {
    std::vector<std::string> line;
    for (int f = 0; f < reader.FieldCount(i); ++f) {
      line.push_back(
          std::string(reader.Field(i, f), static_cast<size_t>(reader.FieldLength(i, f))));
      EXPECT_EQ(line.back(), reader.Field(i, f)) << "the field is terminated at its length";
    }
    lines.push_back(line);
  }
  return lines;
}

// Every escape, text outside the ANSI code page and outside the basic plane, empty fields.
const TLines Sample = {
    {"2", "0", "Buy milk"},
    {"1", "x",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE4\xBE\xA1\xE6\xA0\xBC \xF0\x9D\x84\x9E"},
    {"tab\there", "line\nfeed", "carriage\rreturn", "back\\slash", "\\t is not a tab"},
    {"", "", ""},
    {"\\"},
    {"ends with CR LF\r\n"},
};

const char SampleBytes[] =
    "2\t0\tBuy milk\r\n"
    "1\tx\tGr\xC3\xB6\xC3\x9F"
    "e \xE4\xBE\xA1\xE6\xA0\xBC \xF0\x9D\x84\x9E\r\n"
    "tab\\there\tline\\nfeed\tcarriage\\rreturn\tback\\\\slash\t\\\\t is not a tab\r\n"
    "\t\t\r\n"
    "\\\\\r\n"
    "ends with CR LF\\r\\n\r\n";

TEST_F(FileTest, RoundTripByteForByte) {
  const TLeakCheck leaks;
  const std::string bytes = Format(Sample);
  EXPECT_EQ(bytes, SampleBytes) << "UTF-8 without a byte-order mark, escaped, CR LF";
  TFileStatus status;
  ASSERT_TRUE(SaveFile(Path("a.todo").c_str(), bytes.data(), bytes.size(), &status))
      << Describe(status);
  EXPECT_EQ(ReadBytes(Path("a.todo")), bytes);
  ExpectOnly({"a.todo"});

  TListReader reader;
  ASSERT_TRUE(reader.Load(Path("a.todo").c_str())) << Describe(reader.Status);
  EXPECT_EQ(Lines(reader), Sample);
  EXPECT_EQ(Format(Lines(reader)), bytes) << "written again, the same bytes";
  EXPECT_EQ(reader.FieldCount(reader.LineCount()), 0) << "a line out of range";
  EXPECT_STREQ(reader.Field(0, 3), "") << "a field out of range";
  reader = TListReader();
  EXPECT_EQ(leaks.Leaked(), 0) << "layer blocks left by the save and the read";
}

TEST_F(FileTest, ReadsByteOrderMarkAndBareLineFeeds) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    TLines Lines;
  } cases[] = {
      {"byte-order mark, CR LF",
       "\xEF\xBB\xBF"
       "a\tb\r\nc\r\n",
       {{"a", "b"}, {"c"}}},
      {"line feeds", "a\tb\nc\n", {{"a", "b"}, {"c"}}},
      {"no break after the last line", "a\r\nb", {{"a"}, {"b"}}},
      {"empty lines", "\r\n\n", {{""}, {""}}},
      {"empty file", "", {}},
      {"byte-order mark alone", "\xEF\xBB\xBF", {}},
  };
  for (const TCase& c : cases) {
    TListReader reader;
    EXPECT_TRUE(reader.Parse(c.Bytes.data(), c.Bytes.size()))
        << c.Name << ": " << Describe(reader.Status);
    EXPECT_EQ(Lines(reader), c.Lines) << c.Name;
  }
}

// U+FEFF at the start of the first field is data, not the file's mark: the file then starts
// with a mark of its own, and every such field reads back byte for byte.
TEST_F(FileTest, LeadingU_FEFFReadsBack) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string full = mark + std::string(static_cast<size_t>(MaxListLineBytes) - 3, 'a');
  const struct {
    const char* Name;
    TLines Lines;
    std::string Bytes;
  } cases[] = {
      {"the mark alone", {{mark}}, mark + mark + "\r\n"},
      {"twice, then text", {{mark + mark + "a", "b"}}, mark + mark + mark + "a\tb\r\n"},
      {"on the first line and the second",
       {{mark + "a"}, {mark + "c"}},
       mark + mark + "a\r\n" + mark + "c\r\n"},
      {"in a later field only", {{"a", mark}}, "a\t" + mark + "\r\n"},
      {"a line of 1 MiB beginning with it", {{full}}, mark + full + "\r\n"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Format(c.Lines);
    EXPECT_TRUE(bytes == c.Bytes) << c.Name << ": the bytes written";
    TFileStatus status;
    ASSERT_TRUE(SaveFile(Path("mark.todo").c_str(), bytes.data(), bytes.size(), &status))
        << Describe(status);
    TListReader reader;
    ASSERT_TRUE(reader.Load(Path("mark.todo").c_str()))
        << c.Name << ": " << Describe(reader.Status);
    EXPECT_TRUE(Lines(reader) == c.Lines) << c.Name << ": the fields read back";
  }
}

TEST_F(FileTest, BadTextIsRefusedWholeNamingTheLine) {
  const std::string longLine(static_cast<size_t>(MaxListLineBytes) + 1, 'x');
  struct TCase {
    const char* Name;
    std::string Bytes;
    TFileError Error;
    int Line;
  } cases[] = {
      {"stray continuation byte", "ok\r\nbad \x80\r\n", FileBadUtf8, 2},
      {"overlong form", "\xC0\xAF", FileBadUtf8, 1},
      {"overlong three bytes", "a\n\xE0\x80\xAF", FileBadUtf8, 2},
      {"surrogate", "\xED\xA0\x80", FileBadUtf8, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", FileBadUtf8, 1},
      {"cut short at the end", "a\n\xE4\xBE", FileBadUtf8, 2},
      {"Latin-1 byte", "caf\xE9\r\n", FileBadUtf8, 1},
      {"unknown escape", "a\nb\nc\\x\n", FileBadEscape, 3},
      {"backslash at the line's end", "a\\\r\nb", FileBadEscape, 1},
      {"backslash at the file's end", "a\\", FileBadEscape, 1},
      {"zero byte", std::string("a\0b", 3), FileBadText, 1},
      {"carriage return alone", "a\rb\r\n", FileBadText, 1},
      {"a line of 1 MiB and a byte", "a\r\n" + longLine + "\r\nb", FileLineTooLong, 2},
  };
  for (const TCase& c : cases) {
    TListReader reader;
    ASSERT_TRUE(reader.Parse("x\ty\r\n", 5));
    EXPECT_FALSE(reader.Parse(c.Bytes.data(), c.Bytes.size())) << c.Name;
    EXPECT_EQ(reader.Status.Error, c.Error) << c.Name << ": " << Describe(reader.Status);
    EXPECT_EQ(reader.Status.Line, c.Line) << c.Name;
    EXPECT_EQ(reader.LineCount(), 0) << c.Name << ": no partial list, nor the one before";
    EXPECT_EQ(Describe(reader.Status).find("line " + std::to_string(c.Line) + ": "), 0u)
        << c.Name << ": " << Describe(reader.Status);
  }
}

TEST_F(FileTest, LineLimitHoldsForWritingAndReading) {
  // A line of exactly 1 MiB as stored is written and read back.
  const std::string full(static_cast<size_t>(MaxListLineBytes) - 2, 'a');
  TListWriter writer;
  const char* fields[] = {full.c_str(), "b"};
  ASSERT_TRUE(writer.AddLine(fields, 2)) << Describe(writer.Status);
  ASSERT_TRUE(writer.Save(Path("long.todo").c_str())) << Describe(writer.Status);
  TListReader reader;
  ASSERT_TRUE(reader.Load(Path("long.todo").c_str())) << Describe(reader.Status);
  ASSERT_EQ(reader.LineCount(), 1);
  EXPECT_EQ(reader.FieldLength(0, 0), MaxListLineBytes - 2);
  EXPECT_STREQ(reader.Field(0, 1), "b");

  // The writer refuses what it could not read back, whole, and keeps the lines before.
  const std::string tabs(static_cast<size_t>(MaxListLineBytes) / 2 + 1, '\t');  // escaped: 2x
  const char bad[] = "caf\xE9";
  const struct {
    const char* Name;
    const char* Field;
    TFileError Error;
  } refused[] = {
      {"a line longer than 1 MiB once escaped", tabs.c_str(), FileLineTooLong},
      {"a field that is not UTF-8", bad, FileBadUtf8},
  };
  for (const auto& r : refused) {
    const size_t before = writer.Bytes.Size;
    const char* line[] = {"1", r.Field};
    EXPECT_FALSE(writer.AddLine(line, 2)) << r.Name;
    EXPECT_EQ(writer.Status.Error, r.Error) << r.Name;
    EXPECT_EQ(writer.Status.Line, 2) << r.Name;
    EXPECT_EQ(writer.Bytes.Size, before) << r.Name << ": nothing of it appended";
    EXPECT_EQ(writer.Lines, 1) << r.Name;
  }
}

TEST_F(FileTest, HundredThousandLines) {
  TListWriter writer;
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    (void)wsprintfA(text, "item %d\twith a tab", i);
    const char* fields[] = {i % 3 == 0 ? "2" : "1", i % 2 ? "x" : "", text};
    ASSERT_TRUE(writer.AddLine(fields, 3));
  }
  ASSERT_TRUE(writer.Save(Path("many.todo").c_str())) << Describe(writer.Status);
  TListReader reader;
  ASSERT_TRUE(reader.Load(Path("many.todo").c_str())) << Describe(reader.Status);
  ASSERT_EQ(reader.LineCount(), 100000);
  for (int i = 0; i < 100000; ++i) {
    (void)wsprintfA(text, "item %d\twith a tab", i);
    ASSERT_EQ(reader.FieldCount(i), 3) << "line " << i + 1;
    ASSERT_STREQ(reader.Field(i, 0), i % 3 == 0 ? "2" : "1") << "line " << i + 1;
    ASSERT_STREQ(reader.Field(i, 1), i % 2 ? "x" : "") << "line " << i + 1;
    ASSERT_STREQ(reader.Field(i, 2), text) << "line " << i + 1;
  }
  ExpectOnly({"many.todo"});
}

TEST_F(FileTest, FailedSavesAndReadsLoseNothing) {
  const TLeakCheck leaks;
  const std::string old = "old\r\n";
  ASSERT_TRUE(WriteBytes(Path("locked.todo"), old));
  ASSERT_TRUE(SetFileAttributesW(Long(Path("locked.todo")).c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateDirectoryW(Long(Path("folder.todo")).c_str(), nullptr));
  const std::string bytes = "new\r\n";
  const struct {
    const char* Name;
    std::string Path;
    TFileError Error;
  } saves[] =
      {
          {"a read-only target", Path("locked.todo"), FileReadOnly},
          {"a folder", Path("folder.todo"), FileIsFolder},
          {"a folder that does not exist", Path("none\\a.todo"), FileNotFound},
          {"an empty path", "", FileBadPath},
      },
    loads[] = {
        {"a folder", Path("folder.todo"), FileIsFolder},
        {"a missing file", Path("missing.todo"), FileNotFound},
        {"a folder that does not exist", Path("none\\a.todo"), FileNotFound},
        {"an empty path", "", FileBadPath},
    };
  for (const auto& s : saves) {
    TFileStatus status;
    EXPECT_FALSE(SaveFile(s.Path.c_str(), bytes.data(), bytes.size(), &status)) << s.Name;
    EXPECT_EQ(status.Error, s.Error) << s.Name << ": " << Describe(status);
    EXPECT_NE(std::string(FileErrorText(status.Error)), "") << s.Name;
  }
  EXPECT_EQ(ReadBytes(Path("locked.todo")), old) << "the read-only file is as it was";
  EXPECT_EQ(Describe({FileReadOnly, 0, 0}), "the file is read-only: it was not replaced");
  ExpectOnly({"folder.todo", "locked.todo"});
  EXPECT_EQ(Names(Path("folder.todo")).size(), 0u);

  for (const auto& l : loads) {
    TListReader reader;
    ASSERT_TRUE(reader.Parse("x\r\n", 3));
    EXPECT_FALSE(reader.Load(l.Path.c_str())) << l.Name;
    EXPECT_EQ(reader.Status.Error, l.Error) << l.Name << ": " << Describe(reader.Status);
    EXPECT_EQ(reader.LineCount(), 0) << l.Name;
  }
  // Invalid UTF-8 read from a file says so and changes nothing.
  ASSERT_TRUE(WriteBytes(Path("latin1.todo"), "caf\xE9\r\n"));
  TListReader reader;
  EXPECT_FALSE(reader.Load(Path("latin1.todo").c_str()));
  EXPECT_EQ(Describe(reader.Status), "line 1: the text is not valid UTF-8");
  EXPECT_EQ(ReadBytes(Path("latin1.todo")), "caf\xE9\r\n");
  reader = TListReader();
  EXPECT_EQ(leaks.Leaked(), 0) << "layer blocks left by the failed saves and reads";
}

TEST_F(FileTest, PathLongerThanMaxPath) {
  // Folders of 100 characters (one with non-ASCII names) until the path is past 400 characters.
  std::string folder = Folder;
  for (int i = 0; folder.size() < 400; ++i) {
    folder += "\\" + std::string(90, static_cast<char>('a' + i)) + "\xC3\xA4" + std::to_string(i);
    ASSERT_TRUE(CreateDirectoryW(Long(folder).c_str(), nullptr)) << folder.size();
  }
  const std::string path = folder + "\\list.todo";
  ASSERT_GT(Wide(path).size(), static_cast<size_t>(MAX_PATH));
  const std::string bytes = Format(Sample);
  for (int round = 0; round < 2; ++round) {  // a new file, then replacing it
    TFileStatus status;
    ASSERT_TRUE(SaveFile(path.c_str(), bytes.data(), bytes.size(), &status)) << Describe(status);
    TListReader reader;
    ASSERT_TRUE(reader.Load(path.c_str())) << Describe(reader.Status);
    EXPECT_EQ(Lines(reader), Sample);
  }
  EXPECT_EQ(Names(folder), std::vector<std::string>{"list.todo"});

  // A relative path and a network path take the \\?\ forms.
  wchar_t buffer[600];
  ASSERT_GT(LongPathOf("\\\\server\\share\\a.todo", buffer, 600), 0);
  EXPECT_EQ(std::wstring(buffer), L"\\\\?\\UNC\\server\\share\\a.todo");
  ASSERT_GT(LongPathOf("\\\\?\\C:\\x.todo", buffer, 600), 0);
  EXPECT_EQ(std::wstring(buffer), L"\\\\?\\C:\\x.todo");
  wchar_t current[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
  ASSERT_GT(LongPathOf("a.todo", buffer, 600), 0);
  std::wstring expected = L"\\\\?\\" + std::wstring(current, n);
  if (expected.back() != L'\\') expected += L"\\";
  EXPECT_EQ(std::wstring(buffer), expected + L"a.todo");
  EXPECT_EQ(LongPathOf("a.todo", buffer, 5), 0) << "a buffer too small";
}

TEST(LongPath, TheLongestPathFitsAndOneUnitMoreDoesNot) {
  // A path already in the \\?\ form is taken as it is, so its length is exactly the case's.
  // The limit leaves 8 units of room (for ".tmp" and ".bak" beside the target).
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
  struct Case {
    const char* name;
    int ascii;     // units of 'a' after the prefix
    bool pair;     // and then a surrogate pair
    int expected;  // the units answered, 0 for too long
  };
  const int longest = PathUnits - 9;
  const Case cases[] = {
      {"the longest path", longest - 7, false, longest},
      {"one unit longer", longest - 6, false, 0},
      {"a pair ending at the longest", longest - 9, true, longest},
      {"a pair one unit past it", longest - 8, true, 0},
      {"a pair two units past it", longest - 7, true, 0},
  };
  std::vector<wchar_t> buffer(PathUnits);
  for (const Case& c : cases) {
    const std::string path =
        "\\\\?\\C:\\" + std::string(static_cast<size_t>(c.ascii), 'a') + (c.pair ? emoji : "");
    const int n = LongPathOf(path.c_str(), buffer.data(), PathUnits);
    EXPECT_EQ(n, c.expected) << c.name;
    if (n > 0) EXPECT_EQ(std::wstring(buffer.data(), static_cast<size_t>(n)), Wide(path)) << c.name;
  }
}

const DWORD HiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

TEST_F(FileTest, ReplacingKeepsTheTargetsAttributes) {
  const struct {
    const char* Name;
    DWORD Attributes;
  } cases[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},
      {"hidden and system", HiddenSystem},
  };
  for (const auto& c : cases) {
    const std::wstring path = Long(Path("kept.todo"));
    ASSERT_TRUE(WriteBytes(Path("kept.todo"), "old\r\n"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.Attributes));
    ASSERT_EQ(GetFileAttributesW(path.c_str()) & HiddenSystem, c.Attributes) << c.Name;
    TFileStatus status;
    ASSERT_TRUE(SaveFile(Path("kept.todo").c_str(), "new\r\n", 5, &status))
        << c.Name << ": " << Describe(status);
    EXPECT_EQ(ReadBytes(Path("kept.todo")), "new\r\n") << c.Name;
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & HiddenSystem, c.Attributes) << c.Name;
    ExpectOnly({"kept.todo"});
    (void)SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    (void)DeleteFileW(path.c_str());
  }
}

// A name of 245 to 255 characters (the limit of one name) is saved, new and replaced: the
// temporary file's name does not grow from the target's.
TEST_F(FileTest, NamesUpToTheLimitOfANameAreSaved) {
  for (size_t length = 245; length <= 255; ++length) {
    const std::string name = std::string(length - 5, 'n') + ".todo";
    for (const char* bytes : {"new\r\n", "replaced\r\n"}) {
      TFileStatus status;
      EXPECT_TRUE(SaveFile(Path(name).c_str(), bytes, strlen(bytes), &status))
          << length << " characters: " << Describe(status);
      EXPECT_EQ(ReadBytes(Path(name)), bytes) << length << " characters";
    }
    ExpectOnly({name});
    (void)DeleteFileW(Long(Path(name)).c_str());
  }
}

// A replace the platform refuses (another program holds the target open without sharing): the
// save fails, the old file is as it was and the temporary file is gone.
TEST_F(FileTest, RefusedReplaceKeepsTheOldFile) {
  ASSERT_TRUE(WriteBytes(Path("held.todo"), "old\r\n"));
  const HANDLE held = CreateFileW(Long(Path("held.todo")).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  TFileStatus status;
  EXPECT_FALSE(SaveFile(Path("held.todo").c_str(), "new\r\n", 5, &status));
  CloseHandle(held);
  EXPECT_NE(status.Error, FileOk);
  EXPECT_NE(status.SystemError, 0u) << Describe(status);
  EXPECT_EQ(ReadBytes(Path("held.todo")), "old\r\n");
  ExpectOnly({"held.todo"});
}

// Points this program's import of a kernel32 function at another function while it lives. The
// layer is linked into the program, so its calls go through these entries: this is how a test
// makes the platform answer a failure Wine never gives.
class ImportPatch {
public:
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ImportPatch(const char* name, ULONG_PTR replacement)
      : Real(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         Real && d->Name && !Slot; ++d)
      for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t)
        if (t->u1.Function == reinterpret_cast<ULONG_PTR>(Real)) Slot = &t->u1.Function;
    if (Slot) Set(replacement);
  }
  ~ImportPatch() {
    if (Slot) Set(reinterpret_cast<ULONG_PTR>(Real));
  }
  bool Patched() const { return Slot != nullptr; }
  template <class T>
  T RealAs() const {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(Real));
  }

private:
  void Set(ULONG_PTR value) {
    DWORD old = 0;
    (void)VirtualProtect(Slot, sizeof(*Slot), PAGE_READWRITE, &old);
    *Slot = value;
    (void)VirtualProtect(Slot, sizeof(*Slot), old, &old);
  }
  FARPROC Real;
  ULONG_PTR* Slot = nullptr;
};

typedef BOOL(WINAPI* TMoveFileExW)(LPCWSTR, LPCWSTR, DWORD);
typedef BOOL(WINAPI* TReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

// A read that fails half way leaves the buffer empty, not holding the part read before. (Wine
// does not refuse a read of a range another handle has locked: the failure is the patched
// import's.)
int ReadsLeft = 0;
TReadFile RealRead = nullptr;

BOOL WINAPI FailingRead(HANDLE file, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED over) {
  if (ReadsLeft-- > 0) return RealRead(file, data, size, read, over);
  SetLastError(ERROR_LOCK_VIOLATION);
  return FALSE;
}

TEST_F(FileTest, FailedReadLeavesNothing) {
  const size_t mib = static_cast<size_t>(1) << 20;
  ASSERT_TRUE(WriteBytes(Path("big.todo"), std::string(3 * mib, 'x')));
  TByteBuffer out;
  out.Append("before", 6);
  TFileStatus status;
  bool loaded = false;
  {
    const ImportPatch read("ReadFile", reinterpret_cast<ULONG_PTR>(&FailingRead));
    ASSERT_TRUE(read.Patched());
    RealRead = read.RealAs<TReadFile>();
    ReadsLeft = 2;  // 1 MiB each
    loaded = LoadFile(Path("big.todo").c_str(), out, &status);
  }
  EXPECT_FALSE(loaded);
  EXPECT_EQ(status.Error, FileReadFailed) << Describe(status);
  EXPECT_EQ(status.SystemError, static_cast<DWORD>(ERROR_LOCK_VIOLATION)) << Describe(status);
  EXPECT_EQ(out.Size, 0u) << "nothing of the 2 MiB read before the failure";
  EXPECT_TRUE(LoadFile(Path("big.todo").c_str(), out, &status)) << Describe(status);
  EXPECT_EQ(out.Size, 3 * mib);
}

// A file mapped read-only: its bytes in place, each failure named and nothing left open (the file
// can be deleted afterwards), the file before closed by the next Open, a long path, a file that
// another program goes on writing.
TEST_F(FileTest, MappedFileReadsInPlaceAndNamesEachFailure) {
  ASSERT_TRUE(WriteBytes(Path("log.txt"), "one\r\ntwo\n"));
  ASSERT_TRUE(WriteBytes(Path("empty.txt"), ""));
  ASSERT_TRUE(CreateDirectoryW(Long(Path("folder")).c_str(), nullptr));
  const std::string deep = Folder + "\\" + std::string(200, 'd') + "\\" + std::string(200, 'e');
  ASSERT_TRUE(CreateDirectoryW(Long(Folder + "\\" + std::string(200, 'd')).c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(deep, "deep"));
  struct TCase {
    std::string Path;
    unsigned long long Max;
    TFileError Error;
    std::string Bytes;  // what Data() holds when it opens
    unsigned long long Size;
  };
  const TCase cases[] = {
      {Path("log.txt"), 0, FileOk, "one\r\ntwo\n", 9},
      {Path("log.txt"), 9, FileOk, "one\r\ntwo\n", 9},
      {Path("log.txt"), 8, FileTooLarge, "", 9},  // the size kept for the message
      {Path("empty.txt"), 0, FileOk, "", 0},
      {deep, 0, FileOk, "deep", 4},
      {Path("missing.txt"), 0, FileNotFound, "", 0},
      {Path("nofolder\\log.txt"), 0, FileNotFound, "", 0},
      {Path("folder"), 0, FileIsFolder, "", 0},
      {"", 0, FileBadPath, "", 0},
  };
  TMappedFile file;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path.substr(0, 80) + " max " + std::to_string(c.Max));
    const bool ok = file.Open(c.Path.c_str(), c.Max);
    EXPECT_EQ(ok, c.Error == FileOk);
    EXPECT_EQ(file.Status.Error, c.Error) << Describe(file.Status);
    EXPECT_EQ(file.IsOpen(), ok);
    EXPECT_EQ(file.Size(), c.Size);
    const std::string bytes = file.Data() ? std::string(file.Data(), file.Size()) : "";
    EXPECT_EQ(bytes, c.Bytes);
    EXPECT_EQ(file.Data() == nullptr, c.Bytes.empty()) << "an empty file has no view";
  }
  // The last Open failed: nothing of the long path's file is held.
  EXPECT_TRUE(DeleteFileW(Long(deep).c_str()));
  // Another program may go on writing a mapped file, and what it writes shows in the view.
  ASSERT_TRUE(file.Open(Path("log.txt").c_str()));
  const HANDLE writer = CreateFileW(Long(Path("log.txt")).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE) << "the file is shared for writing";
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(writer, "ONE", 3, &written, nullptr));
  CloseHandle(writer);
  EXPECT_EQ(std::string(file.Data(), 3), "ONE");
  // Open closes the file before; Close lets the file go.
  ASSERT_TRUE(file.Open(Path("empty.txt").c_str()));
  EXPECT_TRUE(DeleteFileW(Long(Path("log.txt")).c_str())) << "the file before is closed";
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(DeleteFileW(Long(Path("empty.txt")).c_str()));
}

// ReplaceFileW failing half way, as Windows documents it can and Wine never does: the patched
// ReplaceFileW puts the files where Windows leaves them, then answers the error; the patched
// MoveFileExW may refuse to move the temporary file or the backup. Where the old file is left:
enum TOldFile { OldInPlace, OldGone, OldAsBackup };

struct THalfwayPlan {
  DWORD Error = 0;
  TOldFile Old = OldInPlace;
  bool TempMoveFails = false;    // a move of the temporary file answers ERROR_ACCESS_DENIED
  bool BackupMoveFails = false;  // and so does one of the backup
  TMoveFileExW RealMove = nullptr;
  std::wstring Backup;  // the backup name the layer gave
} Plan;

bool EndsWith(const std::wstring& text, const wchar_t* end) {
  const size_t n = wcslen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

BOOL WINAPI HalfwayReplace(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
  Plan.Backup = backup ? backup : L"";
  if (Plan.Old == OldGone) (void)DeleteFileW(replaced);
  if (Plan.Old == OldAsBackup)
    (void)Plan.RealMove(replaced, backup ? backup : (std::wstring(replaced) + L".old").c_str(), 0);
  SetLastError(Plan.Error);
  return FALSE;
}

BOOL WINAPI RefusingMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if ((Plan.TempMoveFails && EndsWith(from, L".tmp")) ||
      (Plan.BackupMoveFails && EndsWith(from, L".bak"))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return Plan.RealMove(from, to, flags);
}

TEST_F(FileTest, ReplaceFailingHalfWayLosesNothing) {
  const DWORD gone = ERROR_UNABLE_TO_MOVE_REPLACEMENT;     // 1176
  const DWORD moved = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;  // 1177
  const struct {
    const char* Name;
    DWORD Error;
    TOldFile Old;
    bool TempMoveFails, BackupMoveFails;
    TFileError Answer;
    const char* Target;  // the target's bytes afterwards
    const char* Kept;    // the extensions of the files kept beside it: "", "tmp", "tmp bak"
  } cases[] = {
      // The temporary file is moved into place.
      {"1176, the old file gone", gone, OldGone, false, false, FileOk, "new", ""},
      {"1176, both under their names", gone, OldInPlace, false, false, FileOk, "new", ""},
      {"1177, the old file as the backup", moved, OldAsBackup, false, false, FileOk, "new", ""},
      // That move fails: the old file is in place, or put back.
      {"1176, both under their names, no move", gone, OldInPlace, true, false, FileWriteFailed,
       "old", ""},
      {"1177, no move: the backup put back", moved, OldAsBackup, true, false, FileWriteFailed,
       "old", ""},
      // Nothing can be put in place: every copy stays.
      {"1176, the old file gone, no move", gone, OldGone, true, false, FileKeptNew, "<missing>",
       "tmp"},
      {"1177, no move at all", moved, OldAsBackup, true, true, FileKeptBoth, "<missing>",
       "tmp bak"},
  };
  const std::string target = Path("list.todo");
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteBytes(target, "old"));
    ASSERT_TRUE(SetFileAttributesW(Long(target).c_str(), HiddenSystem));
    Plan = THalfwayPlan();
    Plan.Error = c.Error;
    Plan.Old = c.Old;
    Plan.TempMoveFails = c.TempMoveFails;
    Plan.BackupMoveFails = c.BackupMoveFails;
    TFileStatus status;
    bool saved = false;
    {
      const ImportPatch move("MoveFileExW", reinterpret_cast<ULONG_PTR>(&RefusingMove));
      const ImportPatch replace("ReplaceFileW", reinterpret_cast<ULONG_PTR>(&HalfwayReplace));
      ASSERT_TRUE(move.Patched() && replace.Patched()) << "the program imports both";
      Plan.RealMove = move.RealAs<TMoveFileExW>();
      saved = SaveFile(target.c_str(), "new", 3, &status);
    }
    EXPECT_EQ(saved, c.Answer == FileOk) << c.Name << ": " << Describe(status);
    EXPECT_EQ(status.Error, c.Answer) << c.Name << ": " << Describe(status);
    EXPECT_EQ(ReadBytes(target), c.Target) << c.Name;
    if (c.Answer == FileOk) {
      EXPECT_EQ(GetFileAttributesW(Long(target).c_str()) & HiddenSystem, HiddenSystem)
          << c.Name << ": the attributes kept";
    }
    if (c.Answer == FileWriteFailed) {
      EXPECT_NE(Describe(status).find("the old file is unchanged"), std::string::npos) << c.Name;
    }
    // The backup the layer named: in the target's folder, short.
    const std::wstring folder = Long(Folder) + L"\\";
    EXPECT_EQ(Plan.Backup.compare(0, folder.size(), folder), 0) << c.Name;
    EXPECT_LT(Plan.Backup.size() - folder.size(), 20u) << c.Name;

    std::vector<std::string> kept;
    const std::string stem = status.Kept;
    std::string extensions;
    for (const char* extension : {"tmp", "bak"}) {
      const std::string name = stem + "." + extension;
      if (stem.empty() || ReadBytes(Path(name)) == "<missing>") continue;
      kept.push_back(name);
      extensions += (extensions.empty() ? "" : " ") + std::string(extension);
      EXPECT_EQ(ReadBytes(Path(name)), *extension == 't' ? "new" : "old") << c.Name << ": " << name;
      EXPECT_NE(Describe(status).find(name), std::string::npos)
          << c.Name << ": " << Describe(status);
    }
    EXPECT_EQ(extensions, c.Kept) << c.Name << ": " << Describe(status);
    if (c.Target[0] != '<') kept.push_back("list.todo");
    ExpectOnly(kept);
    RemoveTree(Folder);
    ASSERT_TRUE(CreateDirectoryW(Long(Folder).c_str(), nullptr));
  }
}

// A save ended by TerminateProcess while it writes its temporary file: the old file is found
// whole, and the next save still works.
TEST_F(FileTest, InterruptedSaveLeavesTheOldFileWhole) {
  const std::string target = Path("list.todo");
  const std::string old = Format(Sample);
  ASSERT_TRUE(WriteBytes(target, old));
  const std::string event = "apio-save-probe-" + std::to_string(GetCurrentProcessId());
  const HANDLE half = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
  ASSERT_NE(half, nullptr);
  const std::string exe = BinDir() + "SaveProbe.exe";
  std::string cmd = "\"" + exe + "\" \"" + target + "\" " + event;
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(
      CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  const HANDLE both[] = {half, pi.hProcess};
  const DWORD woke = WaitForMultipleObjects(2, both, FALSE, 20000);
  EXPECT_EQ(woke, WAIT_OBJECT_0) << "the probe signalled half way (not ended or hung)";
  // The temporary file is there, half written, when the probe is ended.
  const std::vector<std::string> during = Names(Folder);
  std::string temp;
  for (const std::string& name : during)
    if (name != "list.todo") temp = name;
  const unsigned long long written = temp.empty() ? 0 : ListedSize(Path(temp));
  EXPECT_TRUE(TerminateProcess(pi.hProcess, 9));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(half);
  ASSERT_EQ(during.size(), 2u) << "the target and the temporary file";
  EXPECT_TRUE(temp.size() > 5 && temp[0] == '~' && temp.compare(temp.size() - 4, 4, ".tmp") == 0)
      << temp;
  EXPECT_GT(written, 1000000u) << "a large part written";

  EXPECT_EQ(ReadBytes(target), old) << "the old file is whole";
  TListReader reader;
  ASSERT_TRUE(reader.Load(target.c_str())) << Describe(reader.Status);
  EXPECT_EQ(Lines(reader), Sample);
  // The next save replaces it; the killed process's temporary file is not taken for its own.
  TFileStatus status;
  ASSERT_TRUE(SaveFile(target.c_str(), "next\r\n", 6, &status)) << Describe(status);
  EXPECT_EQ(ReadBytes(target), "next\r\n");
}

// The file dialogs, driven as a user would: a thread finds the dialog (an owned #32770 window of
// this thread), notes whether its owner is disabled, types the name into the name field and
// presses Enter, or presses Esc.
class FileDialogTest : public FileTest {
protected:
  struct TDriver {
    DWORD Thread = 0;
    HWND Owner = nullptr;
    std::wstring Name;  // empty: Esc
    bool Found = false;
    bool OwnerDisabled = false;
    bool Closed = true;  // the key closed the dialog
  };

  static BOOL CALLBACK FindDialog(HWND wnd, LPARAM param) {
    HWND* found = reinterpret_cast<HWND*>(param);
    char name[16];
    if (IsWindowVisible(wnd) && GetClassNameA(wnd, name, sizeof(name)) &&
        strcmp(name, "#32770") == 0) {
      *found = wnd;
      return FALSE;
    }
    return TRUE;
  }

  // The name field: the edit edt1 (0x480), or the edit inside the combo box cmb13 (0x47C), which
  // Wine makes a ComboBoxEx32 holding a ComboBox holding the Edit, all three 0x47C.
  static BOOL CALLBACK FindNameEdit(HWND wnd, LPARAM param) {
    char name[16];
    const int id = GetDlgCtrlID(wnd);
    if ((id == 0x480 || id == 0x47C) && GetClassNameA(wnd, name, sizeof(name)) &&
        _stricmp(name, "Edit") == 0) {
      *reinterpret_cast<HWND*>(param) = wnd;
      return FALSE;
    }
    return TRUE;
  }
  static HWND NameField(HWND dialog) {
    HWND edit = nullptr;
    (void)EnumChildWindows(dialog, FindNameEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
  }

  static HWND FindOwnedDialog(const TDriver& d) {
    HWND dialog = nullptr;
    (void)EnumThreadWindows(d.Thread, FindDialog, reinterpret_cast<LPARAM>(&dialog));
    return dialog && GetWindow(dialog, GW_OWNER) == d.Owner ? dialog : nullptr;
  }

  static DWORD WINAPI Drive(void* param) {
    TDriver* d = static_cast<TDriver*>(param);
    HWND dialog = nullptr;
    HWND edit = nullptr;
    for (int i = 0; i < 500 && !edit; ++i) {
      Sleep(20);
      dialog = FindOwnedDialog(*d);
      if (dialog) edit = NameField(dialog);
    }
    if (!edit) {
      fprintf(stderr, "driver: no dialog with a name field (dialog %p)\n",
              static_cast<void*>(dialog));
      if (dialog) (void)PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    d->Found = true;
    d->OwnerDisabled = !IsWindowEnabled(d->Owner);
    Sleep(100);  // the dialog settles (its first folder listing)
    if (!d->Name.empty())
      (void)SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(d->Name.c_str()));
    PressKeyInput(d->Name.empty() ? VK_ESCAPE : VK_RETURN);
    // Bounded: a dialog that is still open after 5 s is cancelled, and the test fails.
    for (int i = 0; i < 250 && IsWindow(dialog); ++i) Sleep(20);
    if (IsWindow(dialog)) {
      d->Closed = false;
      wchar_t focus[64] = L"";
      GUITHREADINFO info = {};
      info.cbSize = sizeof(info);
      if (GetGUIThreadInfo(d->Thread, &info)) (void)GetClassNameW(info.hwndFocus, focus, 64);
      fprintf(stderr, "driver: the key did not close the dialog (focus in %ls)\n", focus);
      (void)PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
  }

  // Runs the dialog with the driver on another thread; answers the dialog's answer.
  bool Run(bool save, TFileDialogOptions& options, const std::string& typed, TString& path) {
    TDriver d;
    d.Thread = GetCurrentThreadId();
    d.Owner = options.Owner;
    d.Name = Wide(typed);
    const HANDLE thread = CreateThread(nullptr, 0, Drive, &d, 0, nullptr);
    const bool chosen = save ? ChooseFileToSave(options, path) : ChooseFileToOpen(options, path);
    EXPECT_EQ(WaitForSingleObject(thread, 15000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(d.Found) << "the dialog opened, owned by the window";
    EXPECT_TRUE(d.Closed) << "the key closed it";
    EXPECT_TRUE(d.OwnerDisabled) << "the owner was disabled while the dialog was open";
    EXPECT_TRUE(IsWindowEnabled(options.Owner)) << "and is enabled again";
    return chosen;
  }
};

const TFileFilter Filters[] = {{"To-do lists (*.todo)", "*.todo"}, {"All files", "*.*"}};

TEST_F(FileDialogTest, OpenSaveAndCancel) {
  const HWND owner = CreatePlainWindow(nullptr, "Owner");
  ASSERT_NE(owner, nullptr);
  // A folder outside the ANSI code page.
  const std::string folder = Path(
      "Gr\xC3\xB6\xC3\x9F"
      "e \xE4\xBE\xA1\xE6\xA0\xBC");
  ASSERT_TRUE(CreateDirectoryW(Long(folder).c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(folder + "\\old.todo", "a\r\n"));
  TFileDialogOptions options;
  options.Owner = owner;
  options.Filters = Filters;
  options.FilterCount = 2;
  options.DefaultExtension = "todo";
  options.InitialFolder = folder.c_str();
  options.Title = "Open a list";

  TString path;
  EXPECT_TRUE(Run(false, options, folder + "\\old.todo", path));
  EXPECT_EQ(Wide(path.c_str()), Wide(folder + "\\old.todo")) << path.c_str();

  // Save: a bare new name takes the default extension.
  options.Title = "Save the list";
  path.Assign("unchanged");
  EXPECT_TRUE(Run(true, options, folder + "\\new", path));
  EXPECT_EQ(Wide(path.c_str()), Wide(folder + "\\new.todo")) << path.c_str();

  // Esc: no answer, the path untouched, and no error.
  path.Assign("unchanged");
  EXPECT_FALSE(Run(false, options, "", path));
  EXPECT_STREQ(path.c_str(), "unchanged");
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel, not an error";
  DestroyWindow(owner);
  PumpMessages();
}

}  // namespace
