// Files written without loss and read whole: a save goes to a temporary file in the target's
// folder, is flushed, then replaces the target in one step; a failed save removes the temporary
// file and leaves the old file as it was, or, where the platform failed half way through the
// replacing, keeps every copy it could not put back and says where. Paths are UTF-8; long ones
// work (the \\?\ form).
#pragma once
#include <windows.h>

#include "Files/Buffer.h"

// Why a file operation failed. FileErrorText names each in a sentence a user can read.
enum TFileError {
  FileOk = 0,
  FileBadPath,       // empty, or too long even in the \\?\ form (32767 UTF-16 units)
  FileNotFound,      // the file, or a folder on its path, does not exist
  FileIsFolder,      // the path names a folder
  FileReadOnly,      // the target has the read-only attribute: it is not replaced
  FileAccessDenied,  // the platform refused access (rights, or another program holds the file)
  FileTooLarge,      // larger than MaxLoadBytes
  FileReadFailed,    // reading failed (SystemError says why)
  FileWriteFailed,   // writing, flushing or replacing failed (SystemError says why)
  FileBadUtf8,       // a list file's line is not valid UTF-8
  FileBadText,      // a list file's line holds a zero byte or a carriage return without a line feed
  FileBadEscape,    // a backslash in a list file not followed by t, n, r or a backslash
  FileLineTooLong,  // a list file's line is longer than MaxListLineBytes
  FileKeptNew,      // replacing failed half way: the old file is gone, the new data is kept beside
                    // it (TFileStatus::Kept names the file)
  FileKeptBoth,     // replacing failed half way: the new data and the old are kept beside it
};

// The answer of a file operation: FileOk, or the reason, the platform's error code where the
// platform failed (GetLastError at that moment, else 0), the 1-based line of a list file the
// reason is about (else 0), and for FileKeptNew and FileKeptBoth the name the kept files share
// in the target's folder ("~1234-0": the new data in "~1234-0.tmp", the old in "~1234-0.bak").
struct TFileStatus {
  TFileError Error = FileOk;
  DWORD SystemError = 0;
  int Line = 0;
  char Kept[16] = {};
};

// The most bytes LoadFile reads: 64 MiB.
const size_t MaxLoadBytes = static_cast<size_t>(64) << 20;

// A sentence for the reason ("the file is read-only: it was not replaced"); "" for FileOk.
const char* FileErrorText(TFileError error);
// The status as one line, terminated, cut to size: the line number when there is one, the
// sentence, the kept files' names and the platform's code ("line 3: the text is not valid UTF-8",
// "... (system error 5)"). Answers the bytes written.
int FormatFileStatus(const TFileStatus& status, char* buffer, int size);

// The reason for the platform's error code while opening or replacing a file (not found, access
// denied, a bad path), else otherwise.
TFileError FileErrorOf(DWORD code, TFileError otherwise);

// The longest path the platform takes (the \\?\ form), in UTF-16 units with its terminator: the
// buffer a path is made in, here and in the file dialogs.
const int PathUnits = 32768;

// The \\?\ form of a UTF-8 path: an absolute one (made from the current folder for a relative
// path), "\\?\UNC\server\share\..." for a network path; a path already in that form stays.
// Answers the UTF-16 units written (terminated), 0 when it does not fit size.
int LongPathOf(const char* path, wchar_t* buffer, int size);

// One save in steps, for a caller that writes its bytes in parts: Begin (the temporary file),
// Write as often as needed, Commit (flush and replace). Every step answers false after a failure,
// which is in Status; the temporary file is then gone and the target untouched, but for
// FileKeptNew and FileKeptBoth (the files are then left as Status says). The destructor abandons
// a save that was not committed.
class TSafeFileWriter {
public:
  TSafeFileWriter() = default;
  TSafeFileWriter(const TSafeFileWriter&) = delete;
  TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;
  ~TSafeFileWriter() { Abandon(); }

  // Checks the target (not a folder, not read-only, its folder exists) and creates the temporary
  // file beside it, under a short name of its own ("~<process>-<n>.tmp"), so that a target whose
  // name is near the 255-character limit of a name is saved too.
  bool Begin(const char* path);
  // Appends size bytes to the temporary file.
  bool Write(const void* data, size_t size);
  // Flushes the temporary file to the disk, then puts it in the target's place: ReplaceFileW for
  // an existing target (which keeps its security, and its attributes: set again where the
  // platform's replacing dropped them), the old file going to "~<process>-<n>.bak" until it is
  // replaced; MoveFileExW for a new one. Where the replacing fails half way, the temporary file
  // is moved into place, else the old file is put back; what neither brings back is kept.
  bool Commit();
  // Closes and removes the temporary file; the target stays as it was. Nothing when idle.
  void Abandon();

  TFileStatus Status;

private:
  bool Fail(TFileError error, DWORD code);
  bool Recover(DWORD code);
  bool Unchanged() const;
  void KeepAttributes();
  void Release();

  wchar_t* Target = nullptr;  // \\?\ form; all three from the layer's heap while a save runs
  wchar_t* Temp = nullptr;
  wchar_t* Backup = nullptr;
  char Stem[16] = {};  // the name Temp and Backup share, without its extension
  HANDLE File = INVALID_HANDLE_VALUE;
  DWORD Attributes = INVALID_FILE_ATTRIBUTES;  // the target's, when it exists
};

// Saves size bytes as the file path, as TSafeFileWriter does; status (may be null) gets the answer.
bool SaveFile(const char* path, const void* data, size_t size, TFileStatus* status);
// Reads the whole file path into out (replacing what it held); status (may be null) gets the
// answer. Fails, with out empty, for a missing or unreadable file, a folder, and a file larger
// than MaxLoadBytes.
bool LoadFile(const char* path, TByteBuffer& out, TFileStatus* status);
