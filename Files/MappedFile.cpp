/*
 * Maps a whole file for reading, going from path to attributes, file handle, size, mapping and
 * view. A step that fails leaves through Fail, which releases what was already open and puts the
 * reason in Status. Open, Fail and the destructor share Close, which copes with a half-opened
 * state.
 */
#include "Files/MappedFile.h"

#include "Unicode/Utf8.h"

// Callers fetch GetLastError beforehand, since the closing done here may change it.
bool TMappedFile::Fail(TFileError error, DWORD code) {
  const unsigned long long bytes = Bytes;
  Close();
  Bytes = bytes;  // kept for the message of a file too large
  Status.Error = error;
  Status.SystemError = code;
  return false;
}

bool TMappedFile::Open(const char* path, unsigned long long maxBytes) {
  Close();
  Status = TFileStatus();
  TScratch<wchar_t, 1> wide(PathUnits);
  if (!wide.Data || LongPathOf(path, wide.Data, PathUnits) == 0) return Fail(FileBadPath, 0);
  const DWORD attributes = GetFileAttributesW(wide.Data);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    return Fail(FileErrorOf(code, FileReadFailed), code);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Fail(FileIsFolder, 0);
  File =
      CreateFileW(wide.Data, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    return Fail(FileErrorOf(code, FileReadFailed), code);
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(File, &size)) {
    const DWORD code = GetLastError();
    return Fail(FileReadFailed, code);
  }
  Bytes = static_cast<unsigned long long>(size.QuadPart);
  // The limit is inclusive: by default a 32-bit process accepts 1073741824 bytes and refuses
  // 1073741825.
  const unsigned long long limit =
      maxBytes ? maxBytes : (sizeof(void*) == 4 ? MaxMappedBytes32 : ~0ull);
  // A view is addressed by SIZE_T: a size it cannot hold is too large whatever the limit says.
  if (Bytes > limit || Bytes != static_cast<SIZE_T>(Bytes)) return Fail(FileTooLarge, 0);
  // File stays open, so IsOpen() tells an empty file from a failed Open.
  if (Bytes == 0) return true;  // the platform maps no empty file: nothing to read
  Mapping = CreateFileMappingW(File, nullptr, PAGE_READONLY, 0, 0, nullptr);
  // View is still null from Close if the mapping failed, so one test covers both calls.
  if (Mapping) View = static_cast<const char*>(MapViewOfFile(Mapping, FILE_MAP_READ, 0, 0, 0));
  if (!View) {
    const DWORD code = GetLastError();
    return Fail(FileReadFailed, code);
  }
  return true;
}

// Resetting the fields makes a second call harmless; Status is left alone.
void TMappedFile::Close() {
  if (View) (void)UnmapViewOfFile(View);
  if (Mapping) (void)CloseHandle(Mapping);
  if (File != INVALID_HANDLE_VALUE) (void)CloseHandle(File);
  View = nullptr;
  Mapping = nullptr;
  File = INVALID_HANDLE_VALUE;
  Bytes = 0;
}
