#include "Files/SafeFile.h"

#include <string.h>

#include "Unicode/Utf8.h"
#include "UtilClass/Memory.h"

namespace {

wchar_t* NewPath() { return static_cast<wchar_t*>(LayerAlloc(PathUnits * sizeof(wchar_t))); }

bool Answer(TFileStatus* status, TFileError error, DWORD code) {
  if (status) {
    *status = TFileStatus();
    status->Error = error;
    status->SystemError = code;
  }
  return error == FileOk;
}

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Appends text to a UTF-16 path of units units; false when it does not fit.
bool AppendWide(wchar_t* path, int units, const wchar_t* text) {
  const size_t n = wcslen(text);
  if (static_cast<size_t>(units) + n >= static_cast<size_t>(PathUnits)) return false;
  memcpy(path + units, text, (n + 1) * sizeof(wchar_t));
  return true;
}

}  // namespace

TFileError FileErrorOf(DWORD code, TFileError otherwise) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return FileNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FileAccessDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return FileBadPath;
    default:
      return otherwise;
  }
}

const char* FileErrorText(TFileError error) {
  switch (error) {
    case FileOk:
      return "";
    case FileBadPath:
      return "the path is empty or too long";
    case FileNotFound:
      return "the file or its folder does not exist";
    case FileIsFolder:
      return "the path names a folder, not a file";
    case FileReadOnly:
      return "the file is read-only: it was not replaced";
    case FileAccessDenied:
      return "access to the file was refused";
    case FileTooLarge:
      return "the file is larger than 64 MiB";
    case FileReadFailed:
      return "the file could not be read";
    case FileWriteFailed:
      return "the file could not be written: the old file is unchanged";
    case FileBadUtf8:
      return "the text is not valid UTF-8";
    case FileBadText:
      return "the line holds a zero byte or a carriage return alone";
    case FileBadEscape:
      return "a backslash is not followed by t, n, r or a backslash";
    case FileLineTooLong:
      return "the line is longer than 1 MiB";
    case FileKeptNew:
      return "the file could not be replaced: the old file is gone, the new data is kept beside it";
    case FileKeptBoth:
      return "the file could not be replaced: the new data and the old are kept beside it";
  }
  return "unknown error";
}

int FormatFileStatus(const TFileStatus& status, char* buffer, int size) {
  if (!buffer || size < 1) return 0;
  char text[256];
  int n = 0;
  if (status.Line > 0) n = wsprintfA(text, "line %d: ", status.Line);
  n += wsprintfA(text + n, "%s", FileErrorText(status.Error));
  if (status.Kept[0] && status.Error == FileKeptNew)
    n += wsprintfA(text + n, " as %s.tmp", status.Kept);
  else if (status.Kept[0] && status.Error == FileKeptBoth)
    n += wsprintfA(text + n, " as %s.tmp and %s.bak", status.Kept, status.Kept);
  if (status.SystemError) (void)wsprintfA(text + n, " (system error %lu)", status.SystemError);
  const int length = Utf8Cut(text, static_cast<int>(strlen(text)), size - 1);
  memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = 0;
  return length;
}

int LongPathOf(const char* path, wchar_t* buffer, int size) {
  if (!path || !*path || !buffer || size < 8) return 0;
  // Converted to one unit over the longest path the \\?\ form leaves room for: a cut that drops a
  // high surrogate still answers too long.
  const TWideText wide(path, PathUnits - 7);
  const int units = wide.Units;
  if (units >= PathUnits - 8) return 0;
  if (wcsncmp(wide.Data, L"\\\\?\\", 4) == 0 || wcsncmp(wide.Data, L"\\\\.\\", 4) == 0) {
    if (units >= size) return 0;
    memcpy(buffer, wide.Data, (static_cast<size_t>(units) + 1) * sizeof(wchar_t));
    return units;
  }
  TScratch<wchar_t, 1> full(PathUnits);
  const DWORD length = GetFullPathNameW(wide.Data, PathUnits, full.Data, nullptr);
  if (length == 0 || length >= static_cast<DWORD>(PathUnits)) return 0;
  // "\\server\share\x" becomes "\\?\UNC\server\share\x", "C:\x" becomes "\\?\C:\x".
  const bool unc = full.Data[0] == L'\\' && full.Data[1] == L'\\';
  const wchar_t* prefix = unc ? L"\\\\?\\UNC\\" : L"\\\\?\\";
  const wchar_t* rest = unc ? full.Data + 2 : full.Data;
  const size_t p = wcslen(prefix);
  const size_t r = wcslen(rest);
  if (p + r >= static_cast<size_t>(size)) return 0;
  memcpy(buffer, prefix, p * sizeof(wchar_t));
  memcpy(buffer + p, rest, (r + 1) * sizeof(wchar_t));
  return static_cast<int>(p + r);
}

bool TSafeFileWriter::Fail(TFileError error, DWORD code) {
  Abandon();
  Status.Error = error;
  Status.SystemError = code;
  return false;
}

void TSafeFileWriter::Release() {
  LayerFree(Target);
  LayerFree(Temp);
  LayerFree(Backup);
  Target = Temp = Backup = nullptr;
}

void TSafeFileWriter::Abandon() {
  if (File != INVALID_HANDLE_VALUE) {
    (void)CloseHandle(File);
    File = INVALID_HANDLE_VALUE;
  }
  if (Temp) (void)DeleteFileW(Temp);
  Release();
}

bool TSafeFileWriter::Begin(const char* path) {
  Abandon();
  Status = TFileStatus();
  Target = NewPath();
  const int units = LongPathOf(path, Target, PathUnits);
  if (units == 0) return Fail(FileBadPath, 0);
  const DWORD attributes = GetFileAttributesW(Target);
  Attributes = attributes;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) return Fail(FileErrorOf(code, FileWriteFailed), code);
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Fail(FileIsFolder, 0);
  } else if (attributes & FILE_ATTRIBUTE_READONLY) {
    return Fail(FileReadOnly, 0);
  }
  // "~<process>-<n>.tmp" and "~<process>-<n>.bak" in the target's folder: the same volume,
  // which the replacing needs, and names short enough beside any name the folder can hold. A
  // name left by an earlier save that was cut short is skipped.
  int folder = units;
  while (folder > 0 && Target[folder - 1] != L'\\') --folder;
  Temp = NewPath();
  Backup = NewPath();
  memcpy(Temp, Target, static_cast<size_t>(folder) * sizeof(wchar_t));
  memcpy(Backup, Target, static_cast<size_t>(folder) * sizeof(wchar_t));
  DWORD code = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    (void)wsprintfA(Stem, "~%lu-%d", GetCurrentProcessId(), attempt);
    wchar_t name[24];
    (void)wsprintfW(name, L"%hs.tmp", Stem);
    Temp[folder] = 0;
    if (!AppendWide(Temp, folder, name)) return Fail(FileBadPath, 0);
    (void)wsprintfW(name, L"%hs.bak", Stem);
    Backup[folder] = 0;
    if (!AppendWide(Backup, folder, name)) return Fail(FileBadPath, 0);
    if (Exists(Backup)) continue;
    File = CreateFileW(Temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File != INVALID_HANDLE_VALUE) return true;
    code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
  }
  // Nothing was created: the temporary file must not be removed (another save may own it).
  LayerFree(Temp);
  Temp = nullptr;
  return Fail(FileErrorOf(code, FileWriteFailed), code);
}

bool TSafeFileWriter::Write(const void* data, size_t size) {
  if (File == INVALID_HANDLE_VALUE) {
    if (Status.Error == FileOk) Status.Error = FileWriteFailed;
    return false;
  }
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD part = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(File, at, part, &written, nullptr) || written != part)
      return Fail(FileWriteFailed, GetLastError());
    at += part;
    size -= part;
  }
  return true;
}

bool TSafeFileWriter::Commit() {
  if (File == INVALID_HANDLE_VALUE) {
    if (Status.Error == FileOk) Status.Error = FileWriteFailed;
    return false;
  }
  if (!FlushFileBuffers(File)) return Fail(FileWriteFailed, GetLastError());
  const HANDLE file = File;
  File = INVALID_HANDLE_VALUE;
  if (!CloseHandle(file)) return Fail(FileWriteFailed, GetLastError());
  // An existing target: ReplaceFileW keeps its attributes and security, the old file going to
  // the backup name on the way, so that it can always be found. A target that went away
  // meanwhile (or never was): a move.
  if (!ReplaceFileW(Target, Temp, Backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return Recover(GetLastError());
  (void)DeleteFileW(Backup);
  KeepAttributes();
  Release();
  return true;
}

// The target is as it was at Begin (there or not), and the old file was not moved away.
bool TSafeFileWriter::Unchanged() const {
  return !Exists(Backup) && Exists(Target) == (Attributes != INVALID_FILE_ATTRIBUTES);
}

// After a failed ReplaceFileW. The platform documents where the files then are (for
// ERROR_UNABLE_TO_MOVE_REPLACEMENT the new data under the temporary name, the old under its own
// or, without a backup name, gone; for ..._2 the old under the backup name), but the layer looks
// for itself: it removes the temporary file only where the target holds the old data or the new.
bool TSafeFileWriter::Recover(DWORD code) {
  const bool halfway =
      code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  if (halfway || !Exists(Target) || Exists(Backup)) {
    // Saved after all, with the security the folder gives a new file.
    if (MoveFileExW(Temp, Target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      (void)DeleteFileW(Backup);
      KeepAttributes();
      Release();
      return true;
    }
    if (code == ERROR_FILE_NOT_FOUND) code = GetLastError();
    if (!Exists(Target) && Exists(Backup))
      (void)MoveFileExW(Backup, Target, MOVEFILE_WRITE_THROUGH);
  }
  if (Unchanged()) return Fail(FileErrorOf(code, FileWriteFailed), code);
  // Neither copy is in the target's place: both stay, and the status names them.
  const TFileError error = Exists(Backup) ? FileKeptBoth : FileKeptNew;
  LayerFree(Temp);
  Temp = nullptr;
  (void)Fail(error, code);
  memcpy(Status.Kept, Stem, sizeof(Status.Kept));
  return false;
}

// Wine's ReplaceFileW leaves the replacement's attributes (hidden, system, archive) on the file,
// as a move does everywhere; Windows' keeps the target's. The file is saved either way: this only
// puts them back.
void TSafeFileWriter::KeepAttributes() {
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD now = GetFileAttributesW(Target);
  if (Attributes != INVALID_FILE_ATTRIBUTES && now != INVALID_FILE_ATTRIBUTES &&
      (now & kept) != (Attributes & kept))
    (void)SetFileAttributesW(
        Target, (now & ~kept & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | (Attributes & kept));
}

bool SaveFile(const char* path, const void* data, size_t size, TFileStatus* status) {
  TSafeFileWriter writer;
  const bool ok = writer.Begin(path) && writer.Write(data, size) && writer.Commit();
  if (status) *status = writer.Status;
  return ok;
}

bool LoadFile(const char* path, TByteBuffer& out, TFileStatus* status) {
  out.Clear();
  TScratch<wchar_t, 1> wide(PathUnits);
  if (LongPathOf(path, wide.Data, PathUnits) == 0) return Answer(status, FileBadPath, 0);
  const DWORD attributes = GetFileAttributesW(wide.Data);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    return Answer(status, FileErrorOf(code, FileReadFailed), code);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Answer(status, FileIsFolder, 0);
  const HANDLE file = CreateFileW(wide.Data, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    return Answer(status, FileErrorOf(code, FileReadFailed), code);
  }
  LARGE_INTEGER size;
  TFileError error = FileOk;
  DWORD code = 0;
  if (!GetFileSizeEx(file, &size)) {
    error = FileReadFailed;
    code = GetLastError();
  } else if (static_cast<ULONGLONG>(size.QuadPart) > MaxLoadBytes) {
    error = FileTooLarge;
  } else {
    // The size read first is a hint: the loop reads to the end, one byte past it at least, so a
    // file that grew meanwhile is read whole or found too large.
    out.Reserve(static_cast<size_t>(size.QuadPart) + 1);
    for (;;) {
      if (out.Size == out.Capacity) out.Reserve(out.Size + 1);
      const size_t room = out.Capacity - out.Size;
      const DWORD part = room > (1u << 20) ? (1u << 20) : static_cast<DWORD>(room);
      DWORD read = 0;
      if (!ReadFile(file, out.Data + out.Size, part, &read, nullptr)) {
        error = FileReadFailed;
        code = GetLastError();
        break;
      }
      if (read == 0) break;
      out.Size += read;
      if (out.Size > MaxLoadBytes) {
        error = FileTooLarge;
        break;
      }
    }
  }
  (void)CloseHandle(file);
  if (error != FileOk) out.Clear();
  return Answer(status, error, code);
}
