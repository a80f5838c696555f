// The log viewer's model: mapping, decoding, the line index, fields, the filter's test, sorting.
#include "LogFile.h"

#include <string.h>

namespace {

// Decoded in pieces of this many UTF-16 units, so a big-endian file needs only a small buffer.
const int DecodeUnits = 65536;
// The most a piece's text takes, terminated.
const size_t PieceBytes = 3 * DecodeUnits + 1;

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// The line scan passes a machine word at a time while the word holds no CR and no LF (most of a
// log's bytes): a byte equal to one of them is a zero byte of the word xor that byte repeated.
typedef size_t TWord;
const TWord Ones = ~TWord(0) / 255;  // 0x0101...
const TWord Highs = Ones * 0x80;

bool HasBreak(TWord w) {
  const TWord lf = w ^ (Ones * '\n');
  const TWord cr = w ^ (Ones * '\r');
  return ((((lf - Ones) & ~lf) | ((cr - Ones) & ~cr)) & Highs) != 0;
}

// Where the line from at ends (its CR or LF), or n.
size_t LineEnd(const char* d, size_t at, size_t n) {
  while (at + sizeof(TWord) <= n) {
    TWord w;
    memcpy(&w, d + at, sizeof(w));
    if (HasBreak(w)) break;
    at += sizeof(w);
  }
  while (at < n && !IsBreak(d[at])) ++at;
  return at;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the valid UTF-8 sequence at s (n bytes left), 0 when it is not one.
int SequenceLength(const unsigned char* s, int n) {
  const unsigned c = s[0];
  if (c < 0x80) return 1;
  int length = 0;
  unsigned min = 0;
  unsigned code = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    code = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    code = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    code = c & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (length > n) return 0;
  for (int i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (s[i] & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Writes text's n bytes as a cell shows them into out (room bytes, terminator kept), at most
// maxChars characters; unquote takes a CSV field's quotes off. Answers the bytes written.
int ShowText(const char* text, int n, char* out, int room, int maxChars, bool unquote) {
  static const char Replacement[] = "\xEF\xBF\xBD";
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  int used = 0;
  int chars = 0;
  if (unquote && n >= 1 && s[0] == '"') {
    i = 1;
    if (n >= 2 && s[n - 1] == '"') --n;
  }
  while (i < n && chars < maxChars) {
    const char* piece = reinterpret_cast<const char*>(s + i);
    int take = 1;   // bytes of the file
    int bytes = 1;  // bytes shown
    if (unquote && s[i] == '"' && i + 1 < n && s[i + 1] == '"') {
      take = 2;
    } else if (s[i] == '\t') {
      piece = " ";
    } else if (s[i] < 0x20 || s[i] == 0x7F) {
      piece = Replacement;
      bytes = 3;
    } else if (s[i] >= 0x80) {
      const int length = SequenceLength(s + i, n - i);
      if (length == 0) {
        piece = Replacement;
        bytes = 3;
      } else {
        take = length;
        bytes = length;
      }
    }
    if (used + bytes > room - 1) break;
    memcpy(out + used, piece, static_cast<size_t>(bytes));
    used += bytes;
    i += take;
    ++chars;
  }
  if (room > 0) out[used] = 0;
  return used;
}

// True when the n bytes are digits alone (a minus first allowed); value gets them, saturated.
bool AsNumber(const char* s, int n, long long& value) {
  int i = 0;
  const bool minus = n > 0 && s[0] == '-';
  if (minus) i = 1;
  if (i >= n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (v < 100000000000000000LL) v = v * 10 + (s[i] - '0');
  }
  value = minus ? -v : v;
  return true;
}

}  // namespace

bool TLogFile::Fail(TLogError why, DWORD code) {
  Why = why;
  WhyCode = code;
  return false;
}

bool TLogFile::Open(const char* path) {
  Close();
  // Others may go on writing the log: it is shared for writing (a mapped file cannot be cut
  // shorter meanwhile, so the view stays whole).
  const bool mapped = Mapped.Open(path);  // at most LogSizeLimit32 in a 32-bit process
  RawSize = Mapped.Size();                // also of a file too large, for the message
  View = Mapped.Data();
  if (!mapped) {
    const TFileStatus status = Mapped.Status;
    const unsigned long long bytes = RawSize;
    Close();
    RawSize = bytes;
    const TLogError why = status.Error == FileTooLarge     ? TLogError::TooLarge
                          : status.Error == FileReadFailed ? TLogError::CannotMap
                                                           : TLogError::CannotOpen;
    return Fail(why, status.SystemError);
  }
  if (RawSize == 0) return true;  // nothing mapped: 0 lines
  ReadFirstLine();
  return true;
}

void TLogFile::ReadFirstLine() {
  const auto* raw = reinterpret_cast<const unsigned char*>(View);
  const auto bytes = static_cast<size_t>(RawSize);
  const int room = static_cast<int>(sizeof(First)) - 4;
  FirstBytes = 0;
  if (bytes >= 2 && ((raw[0] == 0xFF && raw[1] == 0xFE) || (raw[0] == 0xFE && raw[1] == 0xFF))) {
    wchar_t units[1024];
    int n = 0;
    for (size_t i = 2; i + 1 < bytes && n < 1024; i += 2) {
      const unsigned a = raw[i];
      const unsigned b = raw[i + 1];
      units[n++] = static_cast<wchar_t>(raw[0] == 0xFE ? (a << 8) | b : (b << 8) | a);
    }
    FirstBytes = WideToUtf8(units, n, First, room + 1);
  } else {
    size_t from = bytes >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF ? 3 : 0;
    while (from < bytes && FirstBytes < room) First[FirstBytes++] = View[from++];
  }
  int end = 0;
  while (end < FirstBytes && !IsBreak(First[end])) ++end;
  FirstBytes = end;
  bool quoted = false;
  int commas = 0;
  int tabs = 0;
  for (int i = 0; i < end; ++i) {
    if (First[i] == '"') quoted = !quoted;
    if (First[i] == '\t') ++tabs;
    if (First[i] == ',' && !quoted) ++commas;
  }
  Kind = LogText;
  Fields = 1;
  if (tabs > 0) {
    Kind = LogTabs;
    Fields = tabs + 1;
  } else if (commas > 0) {
    Kind = LogCsv;
    Fields = commas + 1;
  }
  if (Fields > LogMaxFields) Fields = LogMaxFields;
}

void TLogFile::ColumnTitle(int field, TStringBuilder& out) const {
  int start = 0;
  int length = 0;
  char text[128];
  if (Kind != LogText && FieldSpan(First, FirstBytes, field, start, length) &&
      ShowText(First + start, length, text, sizeof(text), 24, Kind == LogCsv) > 0)
    out.Append(text);
  else
    out.Format("Field {}", field + 1);
}

bool TLogFile::Decode(bool (*cancelled)(void*), void* context) {
  const auto* raw = reinterpret_cast<const unsigned char*>(View);
  const auto bytes = static_cast<size_t>(RawSize);
  Data = View;
  Size = bytes;
  if (bytes >= 2 && ((raw[0] == 0xFF && raw[1] == 0xFE) || (raw[0] == 0xFE && raw[1] == 0xFF))) {
    const bool big = raw[0] == 0xFE;
    const size_t units = (bytes - 2) / 2;
    const bool odd = (bytes - 2) % 2 != 0;
    auto* piece = static_cast<wchar_t*>(LayerAlloc(DecodeUnits * sizeof(wchar_t)));
    // Twice through the pieces: the size of the text, then the text, so that the block is no
    // larger than it (its bytes are private memory).
    size_t used = 0;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        // U+FFFD for an odd last byte; room for the last piece's terminator.
        Decoded = static_cast<char*>(LayerTryAlloc(used + 4));
        if (!Decoded) {
          LayerFree(piece);
          return Fail(TLogError::NoMemory, 0);
        }
      }
      size_t done = 0;
      size_t at = 0;
      while (done < units) {
        if (cancelled && cancelled(context)) {
          LayerFree(piece);
          LayerFree(Decoded);
          Decoded = nullptr;
          Data = nullptr;
          Size = 0;
          return false;
        }
        int n = units - done < static_cast<size_t>(DecodeUnits) ? static_cast<int>(units - done)
                                                                : DecodeUnits;
        const unsigned char* from = raw + 2 + done * 2;
        for (int i = 0; i < n; ++i) {
          const unsigned a = from[2 * i];
          const unsigned b = from[2 * i + 1];
          piece[i] = static_cast<wchar_t>(big ? (a << 8) | b : (b << 8) | a);
        }
        // A pair is not split between two pieces.
        if (n == DecodeUnits && piece[n - 1] >= 0xD800 && piece[n - 1] <= 0xDBFF) --n;
        // A lone surrogate becomes U+FFFD (3 bytes, as its measure says).
        if (pass == 0) {
          at += static_cast<size_t>(Utf8Length(piece, n));
        } else {
          const size_t left = used + 4 - at;
          const int size = static_cast<int>(left < PieceBytes ? left : PieceBytes);
          at += static_cast<size_t>(WideToUtf8(piece, n, Decoded + at, size));
        }
        done += static_cast<size_t>(n);
      }
      used = at;
    }
    LayerFree(piece);
    if (odd) {
      memcpy(Decoded + used, "\xEF\xBF\xBD", 3);
      used += 3;
    }
    Data = Decoded;
    Size = used;
  } else if (bytes >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF) {
    Data = View + 3;
    Size = bytes - 3;
  }
  return true;
}

int TLogFile::ScanLines(size_t& pos, size_t* starts, int room) const {
  const char* d = Data;
  const size_t n = Size;
  size_t at = pos;
  int count = 0;
  while (at < n && count < room) {
    starts[count++] = at;
    at = LineEnd(d, at, n);
    if (at < n) at += d[at] == '\r' && at + 1 < n && d[at + 1] == '\n' ? 2 : 1;
  }
  pos = at;
  return count;
}

bool TLogFile::AddLines(const size_t* starts, int count, size_t end) {
  for (int i = 0; i < count; ++i) {
    if (Starts.Count() >= LogMaxLines || !Starts.Add(starts[i])) {
      if (i > 0) End = starts[i];
      return false;
    }
  }
  if (count > 0) End = end;
  return true;
}

bool TLogFile::IndexAll() {
  if (!Decode()) return false;
  size_t pos = 0;
  size_t starts[4096];
  for (;;) {
    const int count = ScanLines(pos, starts, 4096);
    if (count == 0) return true;
    if (!AddLines(starts, count, pos)) return false;
  }
}

void TLogFile::Close() {
  Mapped.Close();
  LayerFree(Decoded);
  View = nullptr;
  Decoded = nullptr;
  Data = nullptr;
  Size = 0;
  End = 0;
  RawSize = 0;
  Starts.Clear();
  Kind = LogText;
  Fields = 1;
  FirstBytes = 0;
  Why = TLogError::None;
  WhyCode = 0;
}

const char* TLogFile::LineText(int line, int& bytes) const {
  bytes = 0;
  if (line < 0 || line >= Starts.Count()) return nullptr;
  const size_t start = Starts[line];
  size_t end = line + 1 < Starts.Count() ? Starts[line + 1] : End;
  if (end > start && Data[end - 1] == '\n') --end;
  if (end > start && Data[end - 1] == '\r') --end;
  // A line is shown up to 2 GiB (a longer one is cut there).
  const size_t length = end - start;
  bytes = length > 0x7FFFFFF0u ? 0x7FFFFFF0 : static_cast<int>(length);
  return Data + start;
}

bool TLogFile::FieldSpan(const char* line, int bytes, int field, int& start, int& length) const {
  if (Kind == LogText) {
    start = 0;
    length = bytes;
    return field == 0;
  }
  const char separator = Kind == LogTabs ? '\t' : ',';
  int at = 0;
  for (int f = 0;; ++f) {
    const int from = at;
    bool quoted = false;
    while (at < bytes) {
      const char c = line[at];
      if (Kind == LogCsv && c == '"') quoted = !quoted;  // "" toggles twice: still inside
      if (c == separator && !quoted) break;
      ++at;
    }
    if (f == field) {
      start = from;
      length = at - from;
      return true;
    }
    if (at >= bytes) return false;
    ++at;  // past the separator
  }
}

int TLogFile::FieldText(int line, int field, char* out, int size, int maxChars) const {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  int bytes = 0;
  const char* text = LineText(line, bytes);
  int start = 0;
  int length = 0;
  if (!text || field < 0 || field >= Fields || !FieldSpan(text, bytes, field, start, length))
    return 0;
  return ShowText(text + start, length, out, size, maxChars, Kind == LogCsv);
}

int TLogFile::FieldRoom(int line) const {
  int bytes = 0;
  (void)LineText(line, bytes);
  // U+FFFD in place of a byte takes 3.
  return bytes > (0x7FFFFFF0 - 1) / 3 ? 0x7FFFFFF0 : bytes * 3 + 1;
}

bool TLogFile::LineHas(int line, const char* text, int bytes) const {
  int n = 0;
  const char* s = LineText(line, n);
  if (bytes <= 0) return true;
  if (!s || n < bytes) return false;
  const char first = Lower(text[0]);
  const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
  const int last = n - bytes;
  for (int i = 0; i <= last; ++i) {
    if (s[i] != first && s[i] != upper) continue;
    int k = 1;
    while (k < bytes && Lower(s[i + k]) == Lower(text[k])) ++k;
    if (k == bytes) return true;
  }
  return false;
}

int TLogFile::Compare(int a, int b, int field) const {
  if (field >= 0) {
    int na = 0;
    int nb = 0;
    const char* sa = LineText(a, na);
    const char* sb = LineText(b, nb);
    int fa = 0;
    int la = 0;
    int fb = 0;
    int lb = 0;
    const bool hasA = sa && FieldSpan(sa, na, field, fa, la);
    const bool hasB = sb && FieldSpan(sb, nb, field, fb, lb);
    if (!hasA || !hasB) {
      if (hasA != hasB) return hasA ? 1 : -1;  // a missing field first
    } else {
      const char* pa = sa + fa;
      const char* pb = sb + fb;
      long long va = 0;
      long long vb = 0;
      const bool numberA = AsNumber(pa, la, va);
      const bool numberB = AsNumber(pb, lb, vb);
      if (numberA != numberB) return numberA ? -1 : 1;  // numbers before texts
      if (numberA) {
        if (va != vb) return va < vb ? -1 : 1;
      } else {
        const int common = la < lb ? la : lb;
        for (int i = 0; i < common; ++i) {
          const auto ca = static_cast<unsigned char>(pa[i]);
          const auto cb = static_cast<unsigned char>(pb[i]);
          if (ca != cb) return ca < cb ? -1 : 1;
        }
        if (la != lb) return la < lb ? -1 : 1;
      }
    }
  }
  return a < b ? -1 : a > b ? 1 : 0;  // equal fields keep the file's order
}

bool SortLines(const TLogFile& file, int* lines, int count, int field, bool ascending,
               bool (*cancelled)(void*), void* context) {
  if (count < 2) return true;
  auto* buffer = static_cast<int*>(LayerTryAlloc(static_cast<size_t>(count) * sizeof(int)));
  if (!buffer) return false;
  const int sign = ascending ? 1 : -1;
  int* from = lines;
  int* to = buffer;
  // Bottom-up: runs of width merged into runs of twice that, until one run is left.
  for (int width = 1; width < count; width *= 2) {
    if (cancelled && cancelled(context)) break;
    for (int lo = 0; lo < count; lo += 2 * width) {
      const int mid = lo + width < count ? lo + width : count;
      const int hi = lo + 2 * width < count ? lo + 2 * width : count;
      int i = lo;
      int j = mid;
      int k = lo;
      while (i < mid && j < hi) {
        // The line number breaks ties, so descending reverses the whole order.
        if (sign * file.Compare(from[j], from[i], field) < 0)
          to[k++] = from[j++];
        else
          to[k++] = from[i++];
      }
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    int* swap = from;
    from = to;
    to = swap;
  }
  if (from != lines) memcpy(lines, from, static_cast<size_t>(count) * sizeof(int));
  LayerFree(buffer);
  return true;
}
