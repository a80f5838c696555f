// SaveProbe.exe <path> <event name>: saves a large list as path through TSafeFileWriter, signals
// the named event when half of it is in the temporary file, then waits (at most 30 s) to be
// ended there by file_test. Run to the end, it commits and exits 0.
#include <windows.h>
#include <stdio.h>

#include "Files/ListFile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  TListWriter list;
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    (void)wsprintfA(text, "new item %d, a little longer than the old ones", i);
    const char* fields[] = {"1", "0", text};
    if (!list.AddLine(fields, 3)) return 4;
  }
  const HANDLE written = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  if (!written) return 5;
  TSafeFileWriter writer;
  const size_t half = list.Bytes.Size / 2;
  if (!writer.Begin(argv[1]) || !writer.Write(list.Bytes.Data, half)) return 6;
  (void)SetEvent(written);
  Sleep(30000);
  if (!writer.Write(list.Bytes.Data + half, list.Bytes.Size - half) || !writer.Commit()) return 7;
  printf("saved\n");
  return 0;
}
