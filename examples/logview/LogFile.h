// The log viewer's model, without windows: a file mapped read-only (a UTF-16 file decoded once to
// UTF-8 in private memory), an index of line starts, the fields of a CSV or tab-separated line,
// the filter's test and the order of a column. The viewer, its bench helper and its test compile
// these files directly.
//
// The file's rules:
// - UTF-8, its byte-order mark skipped; UTF-16 LE or BE with a byte-order mark, decoded to UTF-8
//   (an odd last byte and a lone surrogate show as U+FFFD).
// - A line ends at CR LF, LF or a lone CR; the last line needs no end.
// - The first line (its first 4,096 bytes) decides the columns: a tab in it makes the file
//   tab-separated, else a comma (outside quotes) makes it CSV, else each line is one text. Its
//   fields name the columns (it is also the first row); at most LogMaxFields columns, fields
//   past them are not shown. A CSV
//   field may be quoted ("a, b"), with "" for a quote inside.
// - What a cell shows: invalid UTF-8 and control characters as U+FFFD, a tab as a space, at most
//   LogCellChars characters (cut at a character).
// - A 32-bit process maps files up to LogSizeLimit32 and refuses a larger one (TooLarge); a
//   64-bit one maps any size. At most LogMaxLines lines are indexed (the list view's limit).
#pragma once
#include "APIObjects.h"

// Why Open (or Decode) failed.
enum class TLogError {
  None,
  CannotOpen,  // no such file, or no access (Code() says which)
  TooLarge,    // a 32-bit process and a file over LogSizeLimit32
  CannotMap,   // the platform refused the mapping (address space, Code())
  NoMemory,    // no room to decode a UTF-16 file
};

// How a file's lines are split into columns (decided by the first line).
enum TLogFormat { LogText, LogCsv, LogTabs };

// The largest file a 32-bit process opens: 1 GiB, so that the view fits its 2 GiB of address
// space beside the index, the program and a UTF-16 file's decoded text.
const unsigned long long LogSizeLimit32 = MaxMappedBytes32;
// The most lines indexed: the most rows a virtual list view takes.
const int LogMaxLines = 100000000;
// The most fields shown as columns.
const int LogMaxFields = 32;
// The most characters a cell shows.
const int LogCellChars = 256;

// One file, open or not. Open and Close run on the window's thread; Decode and ScanLines may run
// on a job's thread while the window's thread reads nothing of the file (LineCount is 0 until
// AddLines). Not copyable.
class TLogFile {
public:
  TLogFile() = default;
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;
  ~TLogFile() { Close(); }

  // Opens path (UTF-8) and maps it read-only, and decides the columns from the first line; no
  // line indexed yet. False with Error() set (the file before is closed either way). An empty
  // file opens (0 lines).
  bool Open(const char* path);
  // The heavy part of opening: a byte-order mark skipped, UTF-16 decoded. False (Error NoMemory)
  // when a UTF-16 file's text finds no room; false (Error None, no text) when cancelled, asked
  // between pieces of 65,536 units, answers true.
  bool Decode(bool (*cancelled)(void*) = nullptr, void* context = nullptr);
  // Finds the starts of up to room lines from pos on (pos moves past them); answers how many.
  int ScanLines(size_t& pos, size_t* starts, int room) const;
  // Appends count line starts (ScanLines'); end is where the last one's line ends (its pos after
  // the scan). False when the index finds no room or LogMaxLines is reached (what fits is kept).
  bool AddLines(const size_t* starts, int count, size_t end);
  // Decode, then every line indexed at once (for tests and the bench).
  bool IndexAll();
  // Unmaps and forgets the file.
  void Close();

  TLogError Error() const { return Why; }
  DWORD Code() const { return WhyCode; }  // the platform's error code for Error()
  unsigned long long FileSize() const { return RawSize; }
  size_t TextSize() const { return Size; }  // the UTF-8 text's bytes (after Decode)
  TLogFormat Format() const { return Kind; }
  bool IsUtf16() const { return Decoded != nullptr; }

  int LineCount() const { return Starts.Count(); }
  // Line's bytes (UTF-8 as the file has them, maybe invalid), without its end; null and 0 bytes
  // for no such line.
  const char* LineText(int line, int& bytes) const;
  // The number of fields (columns besides the line number): 1 for a text file.
  int FieldCount() const { return Fields; }
  // A column's title: field of the first line as a cell shows it (at most 24 characters), or
  // "Field 1" and on where the first line has none.
  void ColumnTitle(int field, TStringBuilder& out) const;
  // Field's text as a cell shows it (see the rules above) into out, at most size - 1 bytes, cut
  // at a character and terminated; maxChars limits the characters (LogCellChars for a cell).
  // Answers the bytes written; an empty text for a field the line lacks.
  int FieldText(int line, int field, char* out, int size, int maxChars = LogCellChars) const;
  // The bytes FieldText may need for a whole field of line (nothing cut), terminator included.
  int FieldRoom(int line) const;
  // True when line holds text (UTF-8 bytes), ASCII letters matched without case; an empty text
  // is in every line.
  bool LineHas(int line, const char* text, int bytes) const;
  // Orders two lines by field (-1: by line number): below 0, 0 or above 0. Fields of digits alone
  // compare as numbers and go before the others, which compare by their bytes; a missing field
  // goes first; equal fields keep the file's order.
  int Compare(int a, int b, int field) const;

private:
  // Where field of a line lies (quotes included); false when the line has fewer fields.
  bool FieldSpan(const char* line, int bytes, int field, int& start, int& length) const;
  bool Fail(TLogError why, DWORD code);
  // The first line (its first bytes, UTF-8) into First, and the columns it makes.
  void ReadFirstLine();

  TMappedFile Mapped;
  const char* View = nullptr;  // the mapped file (Mapped's bytes)
  unsigned long long RawSize = 0;
  char* Decoded = nullptr;     // a UTF-16 file's text (LayerAlloc)
  const char* Data = nullptr;  // the UTF-8 text: in View past a byte-order mark, or Decoded
  size_t Size = 0;
  size_t End = 0;  // where the last indexed line ends
  TArray<size_t> Starts;
  TLogFormat Kind = LogText;
  int Fields = 1;
  char First[4096 + 4] = {};
  int FirstBytes = 0;
  TLogError Why = TLogError::None;
  DWORD WhyCode = 0;
};

// Sorts count lines in place by field (-1: line number), ascending or not: a stable merge sort
// with a buffer of count ints (false, nothing changed, when there is no room). cancelled, when not
// null, is asked between passes: true stops the sort (the lines then in no useful order).
bool SortLines(const TLogFile& file, int* lines, int count, int field, bool ascending,
               bool (*cancelled)(void*) = nullptr, void* context = nullptr);
