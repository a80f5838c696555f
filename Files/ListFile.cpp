#include "Files/ListFile.h"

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
  if (n < k || p[1] < low || p[1] > high) return 0;
  for (size_t i = 2; i < k; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return k;
}

// What each byte is to the writer and the reader: 0 for a byte copied as it is; the rest stop
// the copying of a run. Lead (0x80 and above) starts a sequence to check.
enum : unsigned char { Plain, Tab, LineFeed, Return, Backslash, Zero, Lead };

struct TByteKinds {
  unsigned char Kind[256];
  constexpr TByteKinds() : Kind() {
    for (int c = 0x80; c < 256; ++c) Kind[c] = Lead;
    Kind[0] = Zero;
    Kind[static_cast<unsigned char>('\t')] = Tab;
    Kind[static_cast<unsigned char>('\n')] = LineFeed;
    Kind[static_cast<unsigned char>('\r')] = Return;
    Kind[static_cast<unsigned char>('\\')] = Backslash;
  }
};
constexpr TByteKinds Kinds;

// The escape's letter for a kind (\t, \n, \r, \\), and the byte each letter stands for.
const char EscapeLetter[] = {0, 't', 'n', 'r', '\\'};

inline void AppendInt(TByteBuffer& buffer, int value) {
  if (buffer.Capacity - buffer.Size < sizeof(int)) buffer.Reserve(buffer.Size + sizeof(int));
  memcpy(buffer.Data + buffer.Size, &value, sizeof(int));
  buffer.Size += sizeof(int);
}

int IntAt(const TByteBuffer& buffer, int index) {
  int value = 0;
  memcpy(&value, buffer.Data + static_cast<size_t>(index) * sizeof(int), sizeof(int));
  return value;
}

}  // namespace

bool TListWriter::AddLine(const char* const* fields, int count) {
  const size_t start = Bytes.Size;
  const int line = Lines + 1;
  TFileError error = FileOk;
  // A first field that begins with U+FEFF would be read as the file's byte-order mark: such a
  // file starts with a mark of its own, the one the reader skips.
  size_t lineStart = start;
  if (start == 0 && count > 0 && fields[0] && strncmp(fields[0], "\xEF\xBB\xBF", 3) == 0) {
    Bytes.Append("\xEF\xBB\xBF", 3);
    lineStart = 3;
  }
  for (int f = 0; f < (count < 1 ? 1 : count) && error == FileOk; ++f) {
    const unsigned char* p =
        reinterpret_cast<const unsigned char*>(count > 0 && fields[f] ? fields[f] : "");
    const size_t length = strlen(reinterpret_cast<const char*>(p));
    const unsigned char* const end = p + length;
    // A tab, then at most two bytes of output per byte of input, then CR LF.
    if (Bytes.Capacity - Bytes.Size < 2 * length + 3) Bytes.Reserve(Bytes.Size + 2 * length + 3);
    char* out = Bytes.Data + Bytes.Size;
    if (f > 0) *out++ = '\t';
    for (;;) {
      // A run of plain bytes, up to the field's terminator or a byte to look at.
      const unsigned char* run = p;
      while (Kinds.Kind[*p] == Plain) ++p;
      memcpy(out, run, static_cast<size_t>(p - run));
      out += p - run;
      const unsigned char kind = Kinds.Kind[*p];
      if (kind == Zero) break;
      if (kind == Lead) {
        const size_t k = SequenceLength(p, static_cast<size_t>(end - p));
        if (k == 0) {
          error = FileBadUtf8;
          break;
        }
        memcpy(out, p, k);
        out += k;
        p += k;
      } else {
        *out++ = '\\';
        *out++ = EscapeLetter[kind];
        ++p;
      }
    }
    Bytes.Size = static_cast<size_t>(out - Bytes.Data);
    if (error == FileOk && Bytes.Size - lineStart > static_cast<size_t>(MaxListLineBytes))
      error = FileLineTooLong;
    // Nothing that LoadFile would refuse to read back.
    if (error == FileOk && Bytes.Size + 2 > MaxLoadBytes) error = FileTooLarge;
  }
  if (error != FileOk) {
    Bytes.Size = start;
    Status = TFileStatus();
    Status.Error = error;
    Status.Line = line;
    return false;
  }
  Bytes.Data[Bytes.Size] = '\r';
  Bytes.Data[Bytes.Size + 1] = '\n';
  Bytes.Size += 2;
  Lines = line;
  return true;
}

void TListWriter::Clear() {
  Bytes.Clear();
  Status = TFileStatus();
  Lines = 0;
}

bool TListReader::Fail(TFileError error, int line) {
  Text.Clear();
  Starts.Clear();
  Firsts.Clear();
  Lines = 0;
  Status = TFileStatus();
  Status.Error = error;
  Status.Line = line;
  return false;
}

bool TListReader::Parse(const char* data, size_t size) {
  if (size > MaxLoadBytes) return Fail(FileTooLarge, 0);
  // A copy, taken apart in place.
  Text.Clear();
  Text.Reserve(size + 1);
  Text.Append(data, size);
  return ParseText();
}

bool TListReader::Load(const char* path) {
  if (!LoadFile(path, Text, &Status)) {
    const TFileStatus status = Status;
    (void)Fail(status.Error, 0);
    Status = status;
    return false;
  }
  return ParseText();
}

// Unescapes Text in place: what is written never overtakes what is read, since each escape
// shrinks to one byte and each field's zero byte takes the place of its tab or line break (the
// last line's perhaps of the zero byte put after the text).
bool TListReader::ParseText() {
  Starts.Clear();
  Firsts.Clear();
  Lines = 0;
  Status = TFileStatus();
  const size_t size = Text.Size;
  Text.Append(char(0));  // stops the last run
  unsigned char* in = reinterpret_cast<unsigned char*>(Text.Data);
  unsigned char* const end = in + size;
  if (size >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF) in += 3;
  unsigned char* const base = reinterpret_cast<unsigned char*>(Text.Data);
  unsigned char* out = base;
  int fields = 0;
  while (in < end) {
    const unsigned char* const lineStart = in;
    const int line = Lines + 1;
    AppendInt(Firsts, fields);
    AppendInt(Starts, static_cast<int>(out - base));
    ++fields;
    const unsigned char* lineEnd = end;
    for (;;) {
      unsigned char* run = in;
      while (Kinds.Kind[*in] == Plain) ++in;
      if (out != run) memmove(out, run, static_cast<size_t>(in - run));
      out += in - run;
      const unsigned char kind = Kinds.Kind[*in];
      if (kind == Lead) {
        const size_t k = SequenceLength(in, static_cast<size_t>(end - in));
        if (k == 0) return Fail(FileBadUtf8, line);
        memmove(out, in, k);
        out += k;
        in += k;
      } else if (kind == Tab) {
        *out++ = 0;
        AppendInt(Starts, static_cast<int>(out - base));
        ++fields;
        ++in;
      } else if (kind == LineFeed) {
        lineEnd = in++;
        break;
      } else if (kind == Return) {
        if (in + 1 >= end || in[1] != '\n') return Fail(FileBadText, line);
        lineEnd = in;
        in += 2;
        break;
      } else if (kind == Backslash) {
        const unsigned char e = in + 1 < end ? in[1] : 0;
        const char plain = e == 't'    ? '\t'
                           : e == 'n'  ? '\n'
                           : e == 'r'  ? '\r'
                           : e == '\\' ? '\\'
                                       : '\0';
        if (!plain) return Fail(FileBadEscape, line);
        *out++ = static_cast<unsigned char>(plain);
        in += 2;
      } else if (in == end) {  // the zero byte after the text
        break;
      } else {
        return Fail(FileBadText, line);
      }
      if (in - lineStart > MaxListLineBytes + 1) return Fail(FileLineTooLong, line);
    }
    if (lineEnd - lineStart > MaxListLineBytes) return Fail(FileLineTooLong, line);
    *out++ = 0;
    Lines = line;
  }
  Text.Size = static_cast<size_t>(out - base);
  AppendInt(Starts, static_cast<int>(Text.Size));
  AppendInt(Firsts, fields);
  return true;
}

int TListReader::FieldStart(int index) const { return IntAt(Starts, index); }

int TListReader::FieldCount(int line) const {
  if (line < 0 || line >= Lines) return 0;
  return IntAt(Firsts, line + 1) - IntAt(Firsts, line);
}

const char* TListReader::Field(int line, int field) const {
  if (field < 0 || field >= FieldCount(line)) return "";
  return Text.Data + FieldStart(IntAt(Firsts, line) + field);
}

int TListReader::FieldLength(int line, int field) const {
  if (field < 0 || field >= FieldCount(line)) return 0;
  const int index = IntAt(Firsts, line) + field;
  return FieldStart(index + 1) - FieldStart(index) - 1;
}
