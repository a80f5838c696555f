// A file read in place: mapped read-only into the process's address space, so that a large file
// costs no private memory and no copy. Paths are UTF-8; long ones work (the \\?\ form).
#pragma once
#include <windows.h>

#include "Files/SafeFile.h"

// The most bytes a 32-bit process maps by default: 1 GiB (its address space holds 2 GiB, shared
// with the program and its heaps). A 64-bit process maps any size.
const unsigned long long MaxMappedBytes32 = 1ull << 30;

class TMappedFile {
public:
  TMappedFile() = default;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile() { Close(); }

  // Maps path whole, read-only (the file before is closed first). Others may go on reading and
  // writing it; the platform keeps a mapped file from being cut shorter. An empty file opens
  // with Size() 0 and no Data(). False with Status: FileBadPath, FileNotFound, FileIsFolder,
  // FileAccessDenied, FileTooLarge (larger than maxBytes, 0 for the default: MaxMappedBytes32 in
  // a 32-bit process, no limit in a 64-bit one; Size() then still says how large) or
  // FileReadFailed (the platform could not map it).
  bool Open(const char* path, unsigned long long maxBytes = 0);
  // Unmaps and closes; Data() is no longer valid. Open and Close may be called again.
  void Close();

  bool IsOpen() const { return File != INVALID_HANDLE_VALUE; }
  const char* Data() const { return View; }
  unsigned long long Size() const { return Bytes; }

  TFileStatus Status;

private:
  bool Fail(TFileError error, DWORD code);

  HANDLE File = INVALID_HANDLE_VALUE;
  HANDLE Mapping = nullptr;
  const char* View = nullptr;
  unsigned long long Bytes = 0;
};
