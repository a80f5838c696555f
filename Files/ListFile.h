// The list file: a text file of items, one a line, each item a few fields separated by tabs.
//
//   UTF-8 without a byte-order mark (one is skipped on reading), but for a file whose first field
//   begins with U+FEFF: it starts with a mark, so that the field keeps its own. Lines end with
//   CR LF (LF alone is read too); a tab, a line feed, a carriage return or a backslash inside a
//   field is written \t, \n, \r or \\, and any other backslash sequence is an error. A line
//   holds at most MaxListLineBytes bytes as stored (escapes counted, its line break not), no zero
//   byte and no carriage return but in its line break. An empty line is an item of one empty
//   field; a last line without a line break is read as any other.
//
// TListWriter makes the bytes of a file (SaveFile writes them without loss); TListReader takes
// them apart, all or nothing: a file with one bad line gives no items and says which line.
#pragma once
#include "Files/Buffer.h"
#include "Files/SafeFile.h"

// The most bytes of one line as stored: 1 MiB.
const int MaxListLineBytes = 1 << 20;

// Collects lines in Bytes. A line that cannot be written is refused whole.
class TListWriter {
public:
  // Appends a line of count fields (UTF-8, terminated; a null field is empty), escaped and ended
  // with CR LF. Answers false, and appends nothing, when a field is not valid UTF-8, the line
  // would be longer than MaxListLineBytes or the file than MaxLoadBytes: Status says which, with
  // the line's number.
  bool AddLine(const char* const* fields, int count);
  // Saves Bytes as the file path (SaveFile).
  bool Save(const char* path) { return SaveFile(path, Bytes.Data, Bytes.Size, &Status); }
  // Forgets the lines and the status.
  void Clear();

  TByteBuffer Bytes;
  TFileStatus Status;
  int Lines = 0;
};

// The items of a list file, parsed whole. The fields' texts stay until the next Parse or Load.
class TListReader {
public:
  // Takes the bytes apart (at most MaxLoadBytes). On a bad line it holds no items and Status
  // names the line.
  bool Parse(const char* data, size_t size);
  // Reads the file path (LoadFile) and parses it.
  bool Load(const char* path);

  // The number of lines (items).
  int LineCount() const { return Lines; }
  // The number of fields of line (at least 1); 0 for a line out of range.
  int FieldCount(int line) const;
  // The field's text, unescaped and terminated; "" for a line or field out of range.
  const char* Field(int line, int field) const;
  // The field's length in bytes; 0 out of range.
  int FieldLength(int line, int field) const;

  TFileStatus Status;

private:
  bool Fail(TFileError error, int line);
  bool ParseText();
  int FieldStart(int index) const;

  TByteBuffer Text;    // every field unescaped, each followed by a zero byte
  TByteBuffer Starts;  // int: where each field starts in Text, plus the end of Text
  TByteBuffer Firsts;  // int: the index of each line's first field, plus the number of fields
  int Lines = 0;
};
