/*
 * Writes rows of text fields as UTF-8 lines, tabs between fields and backslash escapes inside
 * them, and parses such lines back. The reader unescapes everything into one buffer of
 * zero-terminated fields and finds them through two integer indexes: where each field starts, and
 * which field is the first of each line. A failed write drops only its own line; a failed read
 * drops the whole list.
 */
#include "UtilFunc/ListFile.h"

#include <string.h>

namespace {

// The length of the valid UTF-8 sequence of more than one byte at p (n bytes available): 2 to 4,
// or 0 for an invalid one (a stray continuation byte, an overlong form, a surrogate, beyond
// U+10FFFF, cut short).
size_t SequenceLength(const unsigned char* p, size_t n) {
  const unsigned c = p[0];
  size_t k = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (c >= 0xC2 && c <= 0xDF) {
    k = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    k = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong form
    if (c == 0xED) high = 0x9F;  // no surrogate
  } else if (c >= 0xF0 && c <= 0xF4) {
    k = 4;
    if (c == 0xF0) low = 0x90;   // no overlong form
    if (c == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first, so that p[1] is not read past the end. Only the second byte has a
  // narrowed range: E0 9F is refused, E0 A0 goes on.
  if (n < k || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < k; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return k;
}

void AppendInt(TByteBuffer& buffer, int value) {
  memcpy(buffer.Extend(sizeof(int)), &value, sizeof(int));
}

int IntAt(const TByteBuffer& buffer, int index) {
  int value = 0;
  memcpy(&value, buffer.Data + static_cast<size_t>(index) * sizeof(int), sizeof(int));
  return value;
}

}  // namespace

bool TListWriter::AddLine(const char* const* fields, int count) {
  // Where the buffer is cut back to if any field of the line fails.
  const size_t start = Bytes.Size;
  const int line = Lines + 1;
  TFileError error = FileOk;
  // A count below 1 still writes one empty field; the resulting blank line is read back as one
  // empty field.
  for (int f = 0; f < (count < 1 ? 1 : count) && error == FileOk; ++f) {
    if (f > 0) Bytes.Append('\t');
    const unsigned char* p =
        reinterpret_cast<const unsigned char*>(count > 0 && fields[f] ? fields[f] : "");
    const size_t length = strlen(reinterpret_cast<const char*>(p));
    // At most two bytes of output per byte of input.
    Bytes.Reserve(Bytes.Size + 2 * length + 2);
    // Bytes are written past Size into the reserved room; Size catches up after the field.
    char* out = Bytes.Data + Bytes.Size;
    for (size_t i = 0; i < length;) {
      const unsigned char c = p[i];
      if (c < 0x80) {
        const char escaped = c == '\t'   ? 't'
                             : c == '\n' ? 'n'
                             : c == '\r' ? 'r'
                             : c == '\\' ? '\\'
                                         : 0;
        if (escaped) {
          *out++ = '\\';
          *out++ = escaped;
        } else {
          *out++ = static_cast<char>(c);
        }
        ++i;
      } else {
        const size_t k = SequenceLength(p + i, length - i);
        if (k == 0) {
          error = FileBadUtf8;
          break;
        }
        memcpy(out, p + i, k);
        out += k;
        i += k;
      }
    }
    Bytes.Size = static_cast<size_t>(out - Bytes.Data);
    // Tabs and added escape backslashes count towards the limit, the line break does not.
    if (error == FileOk && Bytes.Size - start > static_cast<size_t>(MaxListLineBytes))
      error = FileLineTooLong;
  }
  if (error != FileOk) {
    // Lines is not advanced, so the next attempt gets the same line number.
    Bytes.Size = start;
    Status.Error = error;
    Status.SystemError = 0;
    Status.Line = line;
    return false;
  }
  Bytes.Append("\r\n", 2);
  Lines = line;
  return true;
}

void TListWriter::Clear() {
  Bytes.Clear();
  Status = TFileStatus();
  Lines = 0;
}

// Empties the list before reporting, so that no partly read one can be queried.
bool TListReader::Fail(TFileError error, int line) {
  Text.Clear();
  Starts.Clear();
  Firsts.Clear();
  Lines = 0;
  Status.Error = error;
  Status.SystemError = 0;
  Status.Line = line;
  return false;
}

bool TListReader::Parse(const char* data, size_t size) {
  Text.Clear();
  Starts.Clear();
  Firsts.Clear();
  Lines = 0;
  Status = TFileStatus();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  size_t i = 0;
  if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
  // The unescaped text is never longer than the bytes read: each field's zero byte takes the
  // place of its tab or line break, the last line's perhaps of nothing.
  Text.Reserve(size + 1);
  // Stays valid throughout, since Text was reserved in full and does not grow again.
  char* out = Text.Data;
  int fields = 0;
  // A final line break opens no further line: "a\n" is one line, "a\n\nb" three.
  while (i < size) {
    const size_t lineStart = i;
    const int line = Lines + 1;
    AppendInt(Firsts, fields);
    AppendInt(Starts, static_cast<int>(out - Text.Data));
    ++fields;
    size_t lineEnd = size;
    while (i < size) {
      const unsigned char c = p[i];
      if (c >= 0x80) {
        const size_t k = SequenceLength(p + i, size - i);
        if (k == 0) return Fail(FileBadUtf8, line);
        memcpy(out, p + i, k);
        out += k;
        i += k;
      } else if (c == '\n') {
        lineEnd = i++;
        break;
      } else if (c == '\r') {
        // A carriage return counts only as half of a line break; alone it is refused.
        if (i + 1 >= size || p[i + 1] != '\n') return Fail(FileBadText, line);
        lineEnd = i;
        i += 2;
        break;
      } else if (c == '\t') {
        *out++ = 0;
        AppendInt(Starts, static_cast<int>(out - Text.Data));
        ++fields;
        ++i;
      } else if (c == '\\') {
        // A backslash that is the last byte yields 0 here and is refused as a bad escape.
        const unsigned char e = i + 1 < size ? p[i + 1] : 0;
        const char plain = e == 't'    ? '\t'
                           : e == 'n'  ? '\n'
                           : e == 'r'  ? '\r'
                           : e == '\\' ? '\\'
                                       : 0;
        if (!plain) return Fail(FileBadEscape, line);
        *out++ = plain;
        i += 2;
      } else if (c == 0) {
        // A zero byte would end its field early in Text.
        return Fail(FileBadText, line);
      } else {
        *out++ = static_cast<char>(c);
        ++i;
      }
      // Stops early inside an overlong line; the exact limit is tested once its end is known.
      if (i - lineStart > static_cast<size_t>(MaxListLineBytes) + 1)
        return Fail(FileLineTooLong, line);
    }
    if (lineEnd - lineStart > static_cast<size_t>(MaxListLineBytes))
      return Fail(FileLineTooLong, line);
    *out++ = 0;
    Lines = line;
  }
  Text.Size = static_cast<size_t>(out - Text.Data);
  // Closing entries, so that the last field and line also have a successor to subtract from.
  // "a\tbc\n" gives Starts 0, 2, 5 and Firsts 0, 2.
  AppendInt(Starts, static_cast<int>(Text.Size));
  AppendInt(Firsts, fields);
  return true;
}

bool TListReader::Load(const char* path) {
  TByteBuffer bytes;
  if (!LoadFile(path, bytes, &Status)) {
    // Fail resets SystemError, so the status from LoadFile is saved and put back.
    const TFileStatus status = Status;
    (void)Fail(status.Error, 0);
    Status = status;
    return false;
  }
  return Parse(bytes.Data, bytes.Size);
}

int TListReader::FieldStart(int index) const { return IntAt(Starts, index); }

int TListReader::FieldCount(int line) const {
  if (line < 0 || line >= Lines) return 0;
  return IntAt(Firsts, line + 1) - IntAt(Firsts, line);
}

// The pointer leads into Text and holds only until the next Parse or Load.
const char* TListReader::Field(int line, int field) const {
  if (field < 0 || field >= FieldCount(line)) return "";
  return Text.Data + FieldStart(IntAt(Firsts, line) + field);
}

int TListReader::FieldLength(int line, int field) const {
  if (field < 0 || field >= FieldCount(line)) return 0;
  const int index = IntAt(Firsts, line) + field;
  // The 1 is the field's zero byte: for "bc" above, 5 - 2 - 1 = 2.
  return FieldStart(index + 1) - FieldStart(index) - 1;
}
