/* The plain C program the log viewer's open and filter are measured against:
     RawLogScan.exe --times FILE [--filter TEXT] path
   maps path, records its line starts in an array and, with --filter, counts the lines that hold
   TEXT (ASCII letters without case, as the viewer's filter), then appends the viewer's lines to
   FILE: loaded-ms (from the file being opened to the last line start found), lines, filter-ms
   and matches (with --filter) and peak-private-bytes. Exits 0, or 1 when the file could not be
   read, 2 on a bad command line. */
#define PSAPI_VERSION 2 /* GetProcessMemoryInfo from kernel32 */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <string.h>

#include "bench/RawLog.h"

static double Ms(LONGLONG from, LONGLONG to, LONGLONG frequency) {
  return (double)(to - from) * 1000.0 / (double)frequency;
}

int main(int argc, char** argv) {
  const char* times = NULL;
  const char* filter = NULL;
  const char* path = NULL;
  wchar_t widePath[MAX_PATH];
  LARGE_INTEGER frequency, start, loaded, filtered;
  PROCESS_MEMORY_COUNTERS memory;
  TRawLog log;
  FILE* out;
  int i, matches = 0;
  for (i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--times") == 0 && i + 1 < argc)
      times = argv[++i];
    else if (strcmp(argv[i], "--filter") == 0 && i + 1 < argc)
      filter = argv[++i];
    else if (!path && argv[i][0] != '-')
      path = argv[i];
    else
      path = NULL, i = argc;
  }
  if (!times || !path || !MultiByteToWideChar(CP_UTF8, 0, path, -1, widePath, MAX_PATH)) {
    fprintf(stderr, "usage: RawLogScan --times FILE [--filter TEXT] path\n");
    return 2;
  }
  (void)QueryPerformanceFrequency(&frequency);
  (void)QueryPerformanceCounter(&start);
  if (!RawLogOpen(widePath, &log) || !RawLogIndex(&log)) {
    fprintf(stderr, "RawLogScan: cannot read %s\n", path);
    RawLogClose(&log);
    return 1;
  }
  (void)QueryPerformanceCounter(&loaded);
  if (filter) matches = RawLogCount(&log, filter);
  (void)QueryPerformanceCounter(&filtered);
  memset(&memory, 0, sizeof memory);
  memory.cb = sizeof memory;
  (void)GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  out = fopen(times, "a");
  if (!out) return 1;
  fprintf(out, "loaded-ms %.3f\nlines %d\n",
          Ms(start.QuadPart, loaded.QuadPart, frequency.QuadPart), log.Lines);
  if (filter)
    fprintf(out, "filter-ms %.3f\nmatches %d\n",
            Ms(loaded.QuadPart, filtered.QuadPart, frequency.QuadPart), matches);
  fprintf(out, "peak-private-bytes %lu\n", (unsigned long)memory.PeakPagefileUsage);
  RawLogClose(&log);
  return fclose(out) == 0 ? 0 : 1;
}
