// The log viewer's figures in plain C (RawLog.c): the bench's log files made, a file mapped and its
// line starts found, a substring counted line by line and a CSV line's fields, straight on Win32
// and the C library. RawLogScan.exe and APIBench's log section share them.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif
// One mapped file and the starts of its lines.
typedef struct {
  HANDLE File;
  HANDLE Mapping;
  const char* Data;
  size_t Size;
  size_t* Starts;  // a block of malloc, Lines of them
  int Lines;
} TRawLog;

// Writes a CSV log of lines lines (a heading line, then a timestamp, a level, a source and a
// message of varied length each, CR LF), the same bytes every time. Nonzero on success.
int RawLogWrite(const wchar_t* path, int lines);
// Maps path read-only (log zeroed first); nonzero on success. An empty file fails.
int RawLogOpen(const wchar_t* path, TRawLog* log);
// Finds the starts of the lines (LF or CR LF ends them) into log->Starts; nonzero on success.
int RawLogIndex(TRawLog* log);
// The bytes of line, its end not counted.
size_t RawLogLineLength(const TRawLog* log, int line);
// The lines that hold text, ASCII letters matched without case (as the viewer's filter does).
int RawLogCount(const TRawLog* log, const char* text);
// Field of a CSV line into out (at most size - 1 bytes, terminated): quotes taken off, "" read as
// one; empty for a field the line lacks. Answers the bytes written.
int RawLogField(const TRawLog* log, int line, int field, char* out, int size);
void RawLogClose(TRawLog* log);
#ifdef __cplusplus
}
#endif
