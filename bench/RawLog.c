/* The log viewer's figures in plain C: what a C program would write by hand to map a log, find its
   lines and count those holding a text, and the generator of the bench's log files. */
#include "bench/RawLog.h"

#include <stdlib.h>
#include <string.h>

/* ---- The generator --------------------------------------------------------------------------- */

static const char* const Levels[] = {"DEBUG", "INFO", "INFO", "INFO", "WARN", "ERROR"};
static const char* const Sources[] = {"net.http",  "db.pool", "auth",         "cache",
                                      "scheduler", "ui.main", "storage.disk", "mail"};
static const char* const Words[] = {
    "request", "served",  "in",     "ms",      "user",      "session", "opened",  "closed",
    "query",   "took",    "rows",   "from",    "table",     "orders",  "retry",   "timeout",
    "after",   "connect", "to",     "host",    "backup",    "job",     "started", "finished",
    "cache",   "miss",    "for",    "key",     "token",     "expired", "the",     "queue",
    "holds",   "items",   "writes", "flushed", "disk",      "full",    "warning", "slow",
    "answer",  "sent",    "bytes",  "mail",    "delivered", "page",    "loaded",  "again"};

/* A buffered writer. Ok starts as 1 and, once cleared by a failed write, is not set again, so
   callers may test it once per line. */
typedef struct {
  HANDLE File;
  char* Buffer;
  size_t Used;
  int Ok;
} TOut;

enum { BufferSize = 1 << 20 };

static void Put(TOut* out, const char* text, size_t length) {
  DWORD written = 0;
  /* A piece that does not fit sends out the whole buffer first, so pieces are not split; each must
     be no longer than BufferSize. */
  if (out->Used + length > BufferSize) {
    if (!WriteFile(out->File, out->Buffer, (DWORD)out->Used, &written, NULL) ||
        written != out->Used)
      out->Ok = 0;
    out->Used = 0;
  }
  memcpy(out->Buffer + out->Used, text, length);
  out->Used += length;
}

static void PutText(TOut* out, const char* text) { Put(out, text, strlen(text)); }

/* value in width digits, zeros in front. */
static void PutDigits(TOut* out, unsigned value, int width) {
  /* Width may be at most 16. Higher digits are dropped: 7 in three digits is 007, 1234 is 234. */
  char digits[16];
  int i;
  for (i = width - 1; i >= 0; --i) {
    digits[i] = (char)('0' + value % 10);
    value /= 10;
  }
  Put(out, digits, (size_t)width);
}

static unsigned Next(unsigned* seed) {
  *seed = *seed * 1103515245u + 12345u;
  /* In a generator modulo a power of two the lowest bits repeat after few steps, so the low eight
     are dropped. */
  return *seed >> 8;
}

int RawLogWrite(const wchar_t* path, int lines) {
  TOut out;
  /* The fixed seed makes the file the same on each run. */
  unsigned seed = 26, ms = 0;
  int i, w, ok;
  out.File = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (out.File == INVALID_HANDLE_VALUE) return 0;
  out.Buffer = (char*)malloc(BufferSize);
  out.Used = 0;
  out.Ok = out.Buffer != NULL;
  if (out.Ok) PutText(&out, "time,level,source,message\r\n");
  /* The heading counts as a line, hence the start at 1. */
  for (i = 1; i < lines && out.Ok; ++i) {
    const unsigned r = Next(&seed);
    /* Words per message: mostly 2 to 17, now and then a long one. */
    const int words = i % 997 == 0 ? 200 : 2 + (int)(r % 16);
    /* Each 13th message is quoted, since it gets a comma before its third word, which would
       otherwise split the field; this gives the field reader quoted commas to handle. */
    const int quoted = i % 13 == 0;
    unsigned s;
    /* The clock moves on by 0 to 999 ms a line, so timestamps do not go backwards within the
       unsigned range. */
    ms += Next(&seed) % 1000;
    s = ms / 1000;
    PutText(&out, "2026-");
    /* Months are taken as 28 days long, which keeps the day valid in each of them. For s = 2500000
       the day count is 28, which gives month 02, day 01. */
    PutDigits(&out, 1 + s / 86400 / 28 % 12, 2);
    PutText(&out, "-");
    PutDigits(&out, 1 + s / 86400 % 28, 2);
    PutText(&out, " ");
    PutDigits(&out, s / 3600 % 24, 2);
    PutText(&out, ":");
    PutDigits(&out, s / 60 % 60, 2);
    PutText(&out, ":");
    PutDigits(&out, s % 60, 2);
    PutText(&out, ".");
    PutDigits(&out, ms % 1000, 3);
    PutText(&out, ",");
    /* One random number serves three choices: its low four bits set the word count, and shifts by
       4 and 8 pick the level and the source. */
    PutText(&out, Levels[(r >> 4) % (sizeof Levels / sizeof *Levels)]);
    PutText(&out, ",");
    PutText(&out, Sources[(r >> 8) % (sizeof Sources / sizeof *Sources)]);
    PutText(&out, quoted ? ",\"" : ",");
    for (w = 0; w < words; ++w) {
      if (w > 0) PutText(&out, quoted && w == 2 ? ", " : " ");
      PutText(&out, Words[Next(&seed) % (sizeof Words / sizeof *Words)]);
    }
    PutText(&out, quoted ? "\"\r\n" : "\r\n");
  }
  {
    DWORD written = 0;
    /* Put writes only when the buffer overflows, so the rest is still waiting here. */
    if (out.Ok && out.Used &&
        (!WriteFile(out.File, out.Buffer, (DWORD)out.Used, &written, NULL) || written != out.Used))
      out.Ok = 0;
  }
  free(out.Buffer);
  /* The handle is closed whatever happened before, and a file not fully written is deleted so that
     no later run measures it. */
  ok = CloseHandle(out.File) && out.Ok;
  if (!ok) (void)DeleteFileW(path);
  return ok;
}

/* ---- Mapping and indexing -------------------------------------------------------------------- */

int RawLogOpen(const wchar_t* path, TRawLog* log) {
  LARGE_INTEGER size;
  /* Zeroed fields let RawLogClose release just what was obtained, wherever the opening stops. */
  memset(log, 0, sizeof *log);
  log->File = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, NULL);
  if (log->File == INVALID_HANDLE_VALUE) {
    /* RawLogClose tests for null, not for INVALID_HANDLE_VALUE. */
    log->File = NULL;
    return 0;
  }
  /* An empty file cannot be mapped, and the upper bound keeps sizes within half the address range,
     which matters in a 32-bit build. */
  if (GetFileSizeEx(log->File, &size) && size.QuadPart > 0 &&
      (unsigned long long)size.QuadPart <= (size_t)-1 / 2) {
    log->Size = (size_t)size.QuadPart;
    log->Mapping = CreateFileMappingW(log->File, NULL, PAGE_READONLY, 0, 0, NULL);
    if (log->Mapping) log->Data = (const char*)MapViewOfFile(log->Mapping, FILE_MAP_READ, 0, 0, 0);
  }
  if (!log->Data) {
    RawLogClose(log);
    return 0;
  }
  return 1;
}

/* Needs an opened log. For the bytes a, CR, LF, b the starts are 0 and 3. A line feed at the very
   end opens no further line, and a last line without one still counts. */
int RawLogIndex(TRawLog* log) {
  size_t capacity = 1 << 16, pos = 0;
  const char* data = log->Data;
  const size_t size = log->Size;
  int lines = 0;
  size_t* starts = (size_t*)malloc(capacity * sizeof(size_t));
  if (!starts) return 0;
  while (pos < size) {
    const char* end;
    if ((size_t)lines == capacity) {
      size_t* grown = (size_t*)realloc(starts, 2 * capacity * sizeof(size_t));
      if (!grown) {
        free(starts);
        return 0;
      }
      starts = grown;
      capacity *= 2;
    }
    starts[lines++] = pos;
    end = (const char*)memchr(data + pos, '\n', size - pos);
    pos = end ? (size_t)(end - data) + 1 : size;
  }
  /* The earlier array is freed only once the new one is complete, so running out of memory leaves
     the old index usable. */
  free(log->Starts);
  log->Starts = starts;
  log->Lines = lines;
  return 1;
}

size_t RawLogLineLength(const TRawLog* log, int line) {
  const size_t start = log->Starts[line];
  size_t end = line + 1 < log->Lines ? log->Starts[line + 1] : log->Size;
  if (end > start && log->Data[end - 1] == '\n') --end;
  if (end > start && log->Data[end - 1] == '\r') --end;
  return end - start;
}

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c + 'a' - 'A') : c; }

int RawLogCount(const TRawLog* log, const char* text) {
  const size_t length = strlen(text);
  int line, count = 0;
  char first;
  /* An empty text is held by every line. */
  if (length == 0) return log->Lines;
  first = Lower(text[0]);
  for (line = 0; line < log->Lines; ++line) {
    const char* p = log->Data + log->Starts[line];
    const size_t bytes = RawLogLineLength(log, line);
    size_t i, k;
    /* Adding to i, rather than subtracting length from bytes, keeps a line shorter than the text
       from wrapping round. The bound also stops a match from running into the next line. */
    for (i = 0; i + length <= bytes; ++i) {
      if (Lower(p[i]) != first) continue;
      for (k = 1; k < length && Lower(p[i + k]) == Lower(text[k]); ++k) {}
      if (k == length) {
        /* Lines are counted, not occurrences, so the first match ends the search. */
        ++count;
        break;
      }
    }
  }
  return count;
}

int RawLogField(const TRawLog* log, int line, int field, char* out, int size) {
  const char* p = log->Data + log->Starts[line];
  const char* end = p + RawLogLineLength(log, line);
  int n = 0, at = 0, quoted = 0;
  for (; p < end && at < field; ++p) {
    /* A doubled quote flips the state twice and so leaves it as it was; commas inside quotes do
       not count as separators. */
    if (*p == '"') quoted = !quoted;
    if (*p == ',' && !quoted) ++at;
  }
  /* This also holds for an empty last field, where p is at the end and nothing is copied. */
  if (at == field) {
    quoted = p < end && *p == '"';
    if (quoted) ++p;
    for (; p < end && n < size - 1; ++p) {
      if (quoted && *p == '"') {
        if (p + 1 < end && p[1] == '"') {
          ++p;
        } else {
          /* The closing quote is dropped, and from here a comma ends the field: "a, b",c gives a,
             b. */
          quoted = 0;
          continue;
        }
      } else if (!quoted && *p == ',') {
        break;
      }
      out[n++] = *p;
    }
  }
  if (size > 0) out[n] = 0;
  return n;
}

/* The view goes before the mapping and the mapping before the file. Zeroing at the end makes a
   second call harmless, which RawLogScan needs when RawLogOpen has already closed a failed log. */
void RawLogClose(TRawLog* log) {
  if (log->Data) (void)UnmapViewOfFile(log->Data);
  if (log->Mapping) (void)CloseHandle(log->Mapping);
  if (log->File) (void)CloseHandle(log->File);
  free(log->Starts);
  memset(log, 0, sizeof *log);
}
