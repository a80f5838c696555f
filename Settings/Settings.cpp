#include "Settings/Settings.h"

#include <limits.h>
#include <shlobj.h>
#include <string.h>

#include "Unicode/Utf8.h"
#include "UtilClass/Memory.h"
#include "UtilFunc/ProgramUtil.h"

// One line of the file: a setting ("name\0value\0" at Offset in Text, NameBytes >= 0) or a line
// kept as it was read (its bytes and a zero, NameBytes -1).
struct TSettings::TEntry {
  size_t Offset;
  int NameBytes;
  int ValueBytes;  // a kept line: its length

  size_t Bytes() const {
    return static_cast<size_t>(NameBytes < 0 ? 0 : NameBytes + 1) +
           static_cast<size_t>(ValueBytes) + 1;
  }
};

namespace {

const char FileExtension[] = ".settings";
const char ByteOrderMark[] = "\xEF\xBB\xBF";

bool IsUtf8(const char* text, size_t size) {
  if (size == 0) return true;
  if (size > 0x7FFFFFFF || memchr(text, 0, size)) return false;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, static_cast<int>(size), nullptr,
                             0) > 0;
}

// The unescaped form of line[from, to) written at out; stops at an "=" that is not escaped when
// name (at) is given. Answers the bytes written, -1 for a bad escape or a carriage return.
int Unescape(const char* line, size_t from, size_t to, char* out, size_t* at) {
  int n = 0;
  for (size_t i = from; i < to; ++i) {
    char c = line[i];
    if (c == '=' && at) {
      *at = i;
      return n;
    }
    if (c == '\r') return -1;
    if (c == '\\') {
      if (++i == to) return -1;
      switch (line[i]) {
        case '\\':
          c = '\\';
          break;
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        case '=':
          c = '=';
          break;
        case '#':
          c = '#';
          break;
        default:
          return -1;
      }
    }
    out[n++] = c;
  }
  if (at) *at = to;  // no "=": no setting
  return n;
}

void AppendEscaped(TByteBuffer& out, const char* text, int size, bool name) {
  for (int i = 0; i < size; ++i) {
    const char c = text[i];
    const char* escape = nullptr;
    if (c == '\\') escape = "\\\\";
    if (c == '\n') escape = "\\n";
    if (c == '\r') escape = "\\r";
    if (name && c == '=') escape = "\\=";
    if (name && c == '#' && i == 0) escape = "\\#";
    if (escape) {
      out.Append(escape, 2);
    } else {
      out.Append(c);
    }
  }
}

// value / 10 into value, answering the remainder, in 16-bit steps: a 64-bit division would link
// the runtime's __udivdi3 into a 32-bit program.
unsigned DivideBy10(unsigned long long& value) {
  unsigned long long quotient = 0;
  unsigned rest = 0;
  for (int shift = 48; shift >= 0; shift -= 16) {
    const unsigned part = (rest << 16) | static_cast<unsigned>((value >> shift) & 0xFFFF);
    quotient = (quotient << 16) | (part / 10);
    rest = part % 10;
  }
  value = quotient;
  return rest;
}

}  // namespace

int IntegerText(long long value, char* buffer) {
  char digits[20];
  int n = 0;
  unsigned long long rest = value < 0 ? 0 - static_cast<unsigned long long>(value)
                                      : static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + DivideBy10(rest));
  } while (rest);
  int length = 0;
  if (value < 0) buffer[length++] = '-';
  while (n) buffer[length++] = digits[--n];
  buffer[length] = 0;
  return length;
}

namespace {

// FNV-1a of a terminated text.
size_t NameHash(const char* text) {
  unsigned hash = 2166136261u;
  for (; *text; ++text) hash = (hash ^ static_cast<unsigned char>(*text)) * 16777619u;
  return hash;
}

// A program name that can name a file and a folder: no path separator, no character a file
// name may not hold, not empty, not "." or "..".
bool IsFileName(const char* name) {
  if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || strchr("\\/:*?\"<>|", c)) return false;
  }
  return true;
}

typedef HRESULT(WINAPI* TFolderPath)(HWND owner, int folder, HANDLE token, DWORD flags,
                                     LPWSTR path);

}  // namespace

bool ParseInteger64(const char* text, long long& value) {
  if (!text) return false;
  const bool negative = *text == '-';
  const char* p = negative ? text + 1 : text;
  if (!*p) return false;
  // The magnitude, at most 2^63 - 1, or 2^63 for a negative value; checked against a tenth of
  // that before each step, so that no 64-bit division is needed.
  const unsigned long long tenth = 922337203685477580ULL;
  const unsigned lastDigit = negative ? 8 : 7;
  unsigned long long magnitude = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (magnitude > tenth || (magnitude == tenth && digit > lastDigit)) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}

TString ApplicationDataFolder() {
  TString folder;
  // Looked up by name: a program that keeps no settings imports nothing from shell32, and one that
  // does loads it only here. SHGetFolderPathW rather than SHGetKnownFolderPath, whose answer would
  // need ole32's CoTaskMemFree; the profile's folders fit MAX_PATH.
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  if (!shell) return folder;
  const TFolderPath folderPath = reinterpret_cast<TFolderPath>(
      reinterpret_cast<void (*)()>(GetProcAddress(shell, "SHGetFolderPathW")));
  wchar_t path[MAX_PATH] = {};
  if (folderPath && SUCCEEDED(folderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path)) && path[0]) {
    char text[MAX_PATH * 3];
    (void)WideToUtf8(path, static_cast<int>(wcslen(path)), text, sizeof(text));
    folder.Assign(text);
  }
  (void)FreeLibrary(shell);
  return folder;
}

TString SettingsFileIn(const char* folder, const char* program) {
  TString path;
  if (!folder || !*folder || !IsFileName(program)) return path;
  const size_t f = strlen(folder);
  const size_t p = strlen(program);
  TByteBuffer text;
  text.Append(folder, f);
  if (folder[f - 1] != '\\') text.Append('\\');
  text.Append(program, p);
  text.Append('\\');
  text.Append(program, p);
  text.Append(FileExtension, sizeof(FileExtension));  // with its terminator
  path.Assign(text.Data);
  return path;
}

TSettings::~TSettings() = default;

void TSettings::Clear() {
  Entries.Clear();
  Text.Clear();
  Garbage = 0;
}

size_t TSettings::AddText(const char* text, size_t size) {
  const size_t offset = Text.Size;
  Text.Append(text, size);
  Text.Append('\0');
  return offset;
}

void TSettings::Compact(size_t room) {
  TByteBuffer text;
  text.Reserve(Text.Size - Garbage + room);
  TEntry* entries = reinterpret_cast<TEntry*>(Entries.Data);
  const size_t count = Entries.Size / sizeof(TEntry);
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = text.Size;
    text.Append(Text.Data + entries[i].Offset, entries[i].Bytes());
    entries[i].Offset = offset;
  }
  Text = static_cast<TByteBuffer&&>(text);
  Garbage = 0;
}

bool TSettings::Fail(TFileError error, DWORD code) {
  Status = TFileStatus();
  Status.Error = error;
  Status.SystemError = code;
  return false;
}

bool TSettings::Load(const char* program) {
  const TString title = program ? TString() : GetExeTitle();
  const char* name = program ? program : title.c_str();
  const TString folder = ApplicationDataFolder();
  TString path = SettingsFileIn(folder.c_str(), name);
  if (path.Empty()) {
    Clear();
    File.Assign(nullptr);
    Loaded = false;
    return Fail(folder.Empty() ? FileNotFound : FileBadPath, 0);
  }
  return LoadFrom(path.c_str());
}

bool TSettings::LoadFrom(const char* path) {
  Clear();
  File.Assign(path);
  Loaded = false;
  if (File.Empty()) return Fail(FileBadPath, 0);
  TByteBuffer bytes;
  TFileStatus status;
  if (!LoadFile(path, bytes, &status)) {
    if (status.Error != FileNotFound) {
      Status = status;
      return false;
    }
  } else {
    Parse(bytes.Data, bytes.Size);
  }
  Status = TFileStatus();
  Loaded = true;
  return true;
}

void TSettings::Parse(const char* data, size_t size) {
  size_t start = 0;
  if (size >= 3 && memcmp(data, ByteOrderMark, 3) == 0) start = 3;
  TScratch<char, 512> scratch(static_cast<int>(size > 512 ? size : 512));
  char* const out = scratch.Data;
  size_t lines = 1;
  for (size_t i = start; i < size; ++i) lines += data[i] == '\n';
  Text.Reserve(size + lines);
  // The names read so far, by their hash (open addressing, at most half full): a name seen
  // before is found in one step, so that a file of a million lines is read in linear time.
  size_t slots = 16;
  while (slots < 2 * lines) slots *= 2;
  TScratch<int, 16> seen(static_cast<int>(slots));
  for (size_t i = 0; i < slots; ++i) seen.Data[i] = -1;
  while (start < size) {
    const char* lineFeed = static_cast<const char*>(memchr(data + start, '\n', size - start));
    const size_t next = lineFeed ? static_cast<size_t>(lineFeed - data) + 1 : size;
    size_t end = lineFeed ? next - 1 : size;
    if (end > start && data[end - 1] == '\r') --end;
    const char* line = data + start;
    const size_t length = end - start;
    TEntry entry = {0, -1, static_cast<int>(length)};
    size_t at = 0;
    const int nameBytes =
        length && line[0] != '#' && IsUtf8(line, length) ? Unescape(line, 0, length, out, &at) : -1;
    bool setting = false;
    if (nameBytes > 0 && at < length) {
      out[nameBytes] = 0;
      const int valueBytes = Unescape(line, at + 1, length, out + nameBytes + 1, nullptr);
      size_t slot = NameHash(out) & (slots - 1);
      const TEntry* entries = reinterpret_cast<const TEntry*>(Entries.Data);
      while (seen.Data[slot] >= 0 && strcmp(Text.Data + entries[seen.Data[slot]].Offset, out) != 0)
        slot = (slot + 1) & (slots - 1);
      if (valueBytes >= 0 && seen.Data[slot] < 0) {
        seen.Data[slot] = static_cast<int>(Entries.Size / sizeof(TEntry));
        entry.NameBytes = nameBytes;
        entry.ValueBytes = valueBytes;
        entry.Offset =
            AddText(out, static_cast<size_t>(nameBytes) + 1 + static_cast<size_t>(valueBytes));
        setting = true;
      }
    }
    if (!setting) entry.Offset = AddText(line, length);
    Entries.Append(&entry, sizeof(entry));
    start = next;
  }
}

TSettings::TEntry* TSettings::Find(const char* name) const {
  TEntry* entries = reinterpret_cast<TEntry*>(Entries.Data);
  const size_t count = Entries.Size / sizeof(TEntry);
  for (size_t i = 0; i < count; ++i)
    if (entries[i].NameBytes >= 0 && strcmp(Text.Data + entries[i].Offset, name) == 0)
      return &entries[i];
  return nullptr;
}

int TSettings::Count() const {
  const TEntry* entries = reinterpret_cast<const TEntry*>(Entries.Data);
  const size_t count = Entries.Size / sizeof(TEntry);
  int settings = 0;
  for (size_t i = 0; i < count; ++i) settings += entries[i].NameBytes >= 0;
  return settings;
}

const char* TSettings::GetText(const char* name, const char* fallback) const {
  const TEntry* entry = name ? Find(name) : nullptr;
  return entry ? Text.Data + entry->Offset + entry->NameBytes + 1 : fallback;
}

long long TSettings::GetInteger64(const char* name, long long fallback) const {
  const TEntry* entry = name ? Find(name) : nullptr;
  long long value = fallback;
  return entry && ParseInteger64(Text.Data + entry->Offset + entry->NameBytes + 1, value)
             ? value
             : fallback;
}

int TSettings::GetInteger(const char* name, int fallback) const {
  const long long value = GetInteger64(name, fallback);
  return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : fallback;
}

bool TSettings::SetText(const char* name, const char* value) {
  if (!name || !*name) return false;
  if (!value) value = "";
  const size_t nameBytes = strlen(name);
  const size_t valueBytes = strlen(value);
  if (nameBytes + valueBytes >= MaxLoadBytes || !IsUtf8(name, nameBytes) ||
      !IsUtf8(value, valueBytes))
    return false;
  // Copied first: name and value may be texts of this object (GetText's), which the growth and
  // the compaction of Text move.
  const size_t bytes = nameBytes + 1 + valueBytes;
  TScratch<char, 256> copy(static_cast<int>(bytes));
  memcpy(copy.Data, name, nameBytes + 1);
  memcpy(copy.Data + nameBytes + 1, value, valueBytes);
  // Replaced texts stay in Text until they are more than half of it.
  if (Garbage > 4096 && Garbage > Text.Size / 2) Compact(bytes + 1);
  TEntry* entry = Find(copy.Data);
  if (entry) {
    Garbage += entry->Bytes();
    entry->Offset = AddText(copy.Data, bytes);
    entry->ValueBytes = static_cast<int>(valueBytes);
  } else {
    const TEntry added = {AddText(copy.Data, bytes), static_cast<int>(nameBytes),
                          static_cast<int>(valueBytes)};
    Entries.Append(&added, sizeof(added));
  }
  return true;
}

bool TSettings::SetInteger64(const char* name, long long value) {
  char text[24];
  (void)IntegerText(value, text);
  return SetText(name, text);
}

bool TSettings::Remove(const char* name) {
  TEntry* entry = name ? Find(name) : nullptr;
  if (!entry) return false;
  Garbage += entry->Bytes();
  const size_t at = static_cast<size_t>(reinterpret_cast<char*>(entry) - Entries.Data);
  memmove(Entries.Data + at, Entries.Data + at + sizeof(TEntry),
          Entries.Size - at - sizeof(TEntry));
  Entries.Size -= sizeof(TEntry);
  return true;
}

bool TSettings::Save() {
  if (!Loaded) {
    // The answer of the Load that failed stays in Status.
    if (Status.Error == FileOk) Status.Error = FileBadPath;
    return false;
  }
  TByteBuffer out;
  const TEntry* entries = reinterpret_cast<const TEntry*>(Entries.Data);
  const size_t count = Entries.Size / sizeof(TEntry);
  for (size_t i = 0; i < count; ++i) {
    const TEntry& e = entries[i];
    const char* text = Text.Data + e.Offset;
    // A first line that begins with U+FEFF would be read as the byte-order mark: such a file
    // starts with a mark of its own, the one the reader skips.
    if (i == 0 && strncmp(text, ByteOrderMark, 3) == 0) out.Append(ByteOrderMark, 3);
    if (e.NameBytes < 0) {
      out.Append(text, static_cast<size_t>(e.ValueBytes));
    } else {
      AppendEscaped(out, text, e.NameBytes, true);
      out.Append('=');
      AppendEscaped(out, text + e.NameBytes + 1, e.ValueBytes, false);
    }
    out.Append("\r\n", 2);
    if (out.Size > MaxLoadBytes) return Fail(FileTooLarge, 0);
  }
  // The program's folder under the application data folder, made on the first save.
  const char* slash = strrchr(File.c_str(), '\\');
  if (slash && slash > File.c_str()) {
    TString folder;
    folder.Assign(File.c_str(), static_cast<int>(slash - File.c_str()));
    wchar_t* wide = static_cast<wchar_t*>(LayerAlloc(PathUnits * sizeof(wchar_t)));
    if (LongPathOf(folder.c_str(), wide, PathUnits)) (void)CreateDirectoryW(wide, nullptr);
    LayerFree(wide);
  }
  return SaveFile(File.c_str(), out.Data, out.Size, &Status);
}
