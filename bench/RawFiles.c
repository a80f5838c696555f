/* The plain C reference of the list file figures: the same list formatted into the same bytes,
   written as SaveFile writes them (a temporary file beside the target, WriteFile,
   FlushFileBuffers, ReplaceFileW, or MoveFileExW for a new file), read back whole and split into
   lines and fields, straight on Win32 and the C library, as a C program would do it by hand (no
   checks of the text beyond the escapes). */
#include "bench/RawFiles.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

/* Returns the block with room for at least need bytes, doubling so that repeated appends copy
   little: from 256, a need of 600 gives 1024. The block may move, so callers must take the
   returned pointer. */
static char* Grow(char* block, size_t* capacity, size_t need) {
  if (need <= *capacity) return block;
  while (*capacity < need) *capacity = *capacity ? *capacity * 2 : 256;
  return (char*)realloc(block, *capacity);
}

char* RawFormat(const TRawItem* items, int count, size_t* size) {
  size_t capacity = 0, used = 0;
  char* out = NULL;
  int i, f;
  for (i = 0; i < count; ++i) {
    const char* fields[3];
    fields[0] = items[i].Priority;
    fields[1] = items[i].Done;
    fields[2] = items[i].Text;
    for (f = 0; f < 3; ++f) {
      const char* p = fields[f];
      /* The worst case is reserved at once: two bytes for each character if all are escaped, one
         for the tab and two for CR LF. A field of 3 characters reserves 9, and the writes below
         need no checks of their own. */
      out = Grow(out, &capacity, used + 2 * strlen(p) + 3);
      if (f > 0) out[used++] = '\t';
      for (; *p; ++p) {
        switch (*p) {
          case '\t':
            out[used++] = '\\';
            out[used++] = 't';
            break;
          case '\n':
            out[used++] = '\\';
            out[used++] = 'n';
            break;
          case '\r':
            out[used++] = '\\';
            out[used++] = 'r';
            break;
          case '\\':
            out[used++] = '\\';
            out[used++] = '\\';
            break;
          default:
            out[used++] = *p;
        }
      }
    }
    out[used++] = '\r';
    out[used++] = '\n';
  }
  *size = used;
  /* For no items this is null with size 0. */
  return out;
}

/* The target is left alone until the temporary file holds all the bytes and they are flushed, so a
   failed write leaves the old contents in place. */
int RawSaveFile(const wchar_t* path, const wchar_t* temp, const char* data, size_t size) {
  DWORD written = 0;
  BOOL ok;
  HANDLE file =
      CreateFileW(temp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 0;
  ok = WriteFile(file, data, (DWORD)size, &written, NULL) && written == size &&
       FlushFileBuffers(file);
  /* CloseHandle stands first so that it runs after a failed write too; the file was opened without
     sharing and must be closed before it can be renamed. */
  ok = CloseHandle(file) && ok;
  if (ok && !ReplaceFileW(path, temp, NULL, REPLACEFILE_IGNORE_MERGE_ERRORS, NULL, NULL))
    ok = GetLastError() == ERROR_FILE_NOT_FOUND &&
         MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) (void)DeleteFileW(temp);
  return ok;
}

char* RawLoadFile(const wchar_t* path, size_t* size) {
  LARGE_INTEGER length;
  DWORD read = 0;
  char* data = NULL;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, NULL);
  /* Here size is left unset; the later failures set it. */
  if (file == INVALID_HANDLE_VALUE) return NULL;
  if (GetFileSizeEx(file, &length) && length.HighPart == 0) {
    /* The extra byte is for RawParse, which puts a terminator after a last line that has no line
       feed. */
    data = (char*)malloc((size_t)length.LowPart + 1);
    if (data && (!ReadFile(file, data, length.LowPart, &read, NULL) || read != length.LowPart)) {
      free(data);
      data = NULL;
    }
  }
  (void)CloseHandle(file);
  *size = read;
  return data;
}

int RawParse(char* data, size_t size, char*** fields) {
  size_t capacity = 0, count = 0, i = 0;
  char** starts = NULL;
  char* out = data;
  int lines = 0;
  while (i < size) {
    ++lines;
    if (count == capacity) {
      capacity = capacity ? capacity * 2 : 256;
      starts = (char**)realloc(starts, capacity * sizeof(char*));
    }
    starts[count++] = out;
    while (i < size && data[i] != '\n') {
      char c = data[i++];
      /* Leaves i on the line feed, which is skipped after the loop; a CR elsewhere is kept as
         text. */
      if (c == '\r' && i < size && data[i] == '\n') break;
      if (c == '\t') {
        *out++ = 0;
        if (count == capacity) {
          capacity *= 2;
          starts = (char**)realloc(starts, capacity * sizeof(char*));
        }
        starts[count++] = out;
      } else if (c == '\\') {
        /* A backslash as the last byte yields 0, which is refused below as a bad escape. */
        c = i < size ? data[i++] : 0;
        if (c == 't')
          *out++ = '\t';
        else if (c == 'n')
          *out++ = '\n';
        else if (c == 'r')
          *out++ = '\r';
        else if (c == '\\')
          *out++ = '\\';
        else {
          free(starts);
          return -1;
        }
      } else {
        *out++ = c;
      }
    }
    ++i; /* the line feed */
    *out++ = 0;
  }
  *fields = starts;
  return lines;
}
