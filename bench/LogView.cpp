/*
 * Times a viewer and a plain C program as child processes over generated CSV logs, then scrolls
 * the large log through virtual list views in this process. LogFile provides the two files,
 * RunTimed runs one program and reads the figures it left in a text file, and MeasurePrograms
 * collects them run by run into samples. MeasureLogView reduces the samples to medians and does
 * the scroll last, whether or not the programs ran. A cell source takes no context argument, so
 * the mapped log reaches LogCell through ScrollLog. Printing and JSON both start from Table.
 */
#include "bench/LogView.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "bench/Figures.h"
#include "bench/RawLog.h"
#include "bench/Support.h"

namespace {

// A relative name that this process and the child must resolve to the same folder. It is deleted
// before each run, so that figures of an earlier run are not taken for the new one's.
const char TimesPath[] = "bench-log-times.txt";
// Goes into the command lines without quotes, so it has to stay a single word.
const char FilterText[] = "timeout";
const int SmallLines = 10000;  // about 1 MB
const DWORD RunLimitMs = 120000;

// The log of that many lines in this folder, made when it is not there yet (written beside, then
// renamed, so that a run cut short leaves no half file). Empty on failure.
std::string LogFile(int lines, double& bytes) {
  // The line count is the file's whole identity: 10000 gives bench-log-10000.csv, and a file of
  // that name is used as it is. After a change to what RawLogWrite produces, delete the old files
  // or they go on being measured.
  char name[64];
  (void)snprintf(name, sizeof name, "bench-log-%d.csv", lines);
  // At most 63 characters of name plus ".tmp" and the terminator make 68, within the 72 of temp.
  wchar_t wide[64], temp[72];
  (void)MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 64);
  (void)swprintf(temp, 72, L"%ls.tmp", wide);
  WIN32_FILE_ATTRIBUTE_DATA data;
  // Serves both as the test for existence and as the source of the size below.
  if (!GetFileAttributesExW(wide, GetFileExInfoStandard, &data)) {
    // The order matters: write the temporary file, rename it, then ask for the attributes again,
    // because the first query failed and gave no size.
    if (!RawLogWrite(temp, lines) || !MoveFileExW(temp, wide, MOVEFILE_REPLACE_EXISTING) ||
        !GetFileAttributesExW(wide, GetFileExInfoStandard, &data)) {
      Fail("log view: cannot make %s", name);
      return std::string();
    }
  }
  // The size comes in two 32-bit halves; a high half of 1 and a low half of 5 make 4294967301
  // bytes. A double holds such whole numbers exactly up to 2^53.
  bytes = static_cast<double>(data.nFileSizeHigh) * 4294967296.0 + data.nFileSizeLow;
  return name;
}

// One figure of a program's --times file.
struct TTime {
  // Not explicit, so that an array of figures can be written as a list of names. The pointer is
  // kept, not the text, so the name must outlive the object.
  TTime(const char* name) : Name(name) {}  // a figure to read, by its name

  // Stays 0 when the program gave no such figure, so check Found before using it.
  double Value = 0;
  const char* Name;
  bool Found = false;
};

// Runs exe with args in this folder and --times, within RunLimitMs, and reads the figures asked
// for from its file. False, failed, when it did not start or end in time with code 0; a figure it
// did not give is failed and not Found, the others kept.
bool RunTimed(const std::string& exe, const std::string& args, TTime* times, int count) {
  (void)DeleteFileA(TimesPath);
  // The exe's path is quoted because it may contain spaces; args is appended as it stands, which
  // suits the log names, as they have none.
  std::string command = "\"" + exe + "\" --times " + TimesPath + " " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  // No folder is passed, so the child inherits this process's current one, where the relative
  // names of the log and the times file resolve.
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Fail("log view: cannot start %s (error %lu)", exe.c_str(), GetLastError());
    return false;
  }
  bool ok = true;
  // Termination is asynchronous, so after a timeout the child gets up to 5 seconds to be gone
  // before its handles are closed.
  if (WaitForSingleObject(pi.hProcess, RunLimitMs) != WAIT_OBJECT_0) {
    Fail("log view: %s did not end within %lu s", command.c_str(), RunLimitMs / 1000);
    (void)TerminateProcess(pi.hProcess, 1);
    (void)WaitForSingleObject(pi.hProcess, 5000);
    ok = false;
  } else {
    DWORD code = 0;
    (void)GetExitCodeProcess(pi.hProcess, &code);
    if (code != 0) {
      Fail("log view: %s ended with exit code %lu", command.c_str(), code);
      ok = false;
    }
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Callers may reuse an array, as the warm-up does for both programs; without the reset a figure
  // of the earlier program would count as given by this one.
  for (int i = 0; i < count; ++i) times[i].Found = false;
  FILE* file = ok ? fopen(TimesPath, "r") : nullptr;
  if (file) {
    char name[64];
    double value = 0;
    // Reads pairs such as "loaded-ms 812.5" and stops at the first that does not parse. Names
    // nobody asked for are skipped, and a repeated name keeps its last value. The 63 leaves room
    // for the terminator.
    while (fscanf(file, "%63s %lf", name, &value) == 2) {
      for (int i = 0; i < count; ++i) {
        if (strcmp(name, times[i].Name) == 0) {
          times[i].Value = value;
          times[i].Found = true;
        }
      }
    }
    (void)fclose(file);
  }
  for (int i = 0; i < count && ok; ++i)
    if (!times[i].Found) Fail("log view: %s gave no %s", command.c_str(), times[i].Name);
  return ok;
}

// The runs' figures: the viewer's and plain C's, and their ratios per run.
struct TSamples {
  // The vectors can differ in length, since a missing figure adds no sample; the same index in two
  // of them need not mean the same run. That is why ratios are collected run by run.
  std::vector<double> Loaded, RawLoaded, LoadedPerRaw, Peak, RawPeak, FirstRow;
  std::vector<double> SmallFirstRow, SmallLoaded, Filter, RawFilter, FilterPerRaw;
};

// A count that was not found is passed over here, as RunTimed has already reported it.
void CheckLines(const char* who, const TTime& lines, int wanted) {
  if (lines.Found && static_cast<int>(lines.Value) != wanted)
    Fail("log view: %s counted %d lines of %d", who, static_cast<int>(lines.Value), wanted);
}

// A figure's sample, when the run gave it.
void Keep(std::vector<double>& samples, const TTime& t) {
  if (t.Found) samples.push_back(t.Value);
}

// The ratio of a run's two figures, when both were given.
void KeepRatio(std::vector<double>& samples, const TTime& a, const TTime& b) {
  // Without both figures the ratio would be computed from a Value left at 0.
  if (a.Found && b.Found) samples.push_back(Ratio(a.Value, b.Value));
}

// An empty path leaves that program out. The first run that fails ends the whole measurement, but
// the samples gathered so far stay in s and still reach the medians.
void MeasurePrograms(const TLogViewPrograms& p, const std::string& big, int bigLines,
                     const std::string& small, TLogViewFigures& f, TSamples& s) {
  // The command lines: the viewer closes itself when done.
  const std::string filter = std::string("--filter ") + FilterText + " " + big;
  const std::string viewerOpen = "--exit-when-done " + big;
  const std::string viewerSmall = "--exit-when-done " + small;
  const std::string viewerFilter = "--exit-when-done " + filter;
  // Once each, untimed: the file in the cache, the programs loaded.
  TTime warm[] = {"lines"};
  if (!p.Raw.empty() && !RunTimed(p.Raw, big, warm, 1)) return;
  if (!p.Viewer.empty() && !RunTimed(p.Viewer, viewerOpen, warm, 1)) return;
  for (int run = 0; run < f.Runs; ++run) {
    // Open: the two programs in turn, each first every other run.
    TTime viewer[] = {"first-row-ms", "loaded-ms", "lines", "peak-private-bytes"};
    // Declared inside the loop, so every run starts with nothing found and a skipped program
    // cannot lend an earlier run's value to the ratio.
    TTime raw[] = {"loaded-ms", "lines", "peak-private-bytes"};
    for (int k = 0; k < 2; ++k) {
      // Run 0 takes the viewer at k = 0 and plain C at k = 1; run 1 the other way round. The
      // parity is tested again in the second branch so that a missing viewer does not make plain C
      // run twice.
      if ((k + run) % 2 == 0 && !p.Viewer.empty()) {
        if (!RunTimed(p.Viewer, viewerOpen, viewer, 4)) return;
        CheckLines("the viewer", viewer[2], bigLines);
        Keep(s.FirstRow, viewer[0]);
        Keep(s.Loaded, viewer[1]);
        Keep(s.Peak, viewer[3]);
      } else if ((k + run) % 2 == 1 && !p.Raw.empty()) {
        if (!RunTimed(p.Raw, big, raw, 3)) return;
        CheckLines("plain C", raw[1], bigLines);
        Keep(s.RawLoaded, raw[0]);
        Keep(s.RawPeak, raw[2]);
      }
    }
    // Has to wait until both turns are over, since either program may have gone first.
    KeepRatio(s.LoadedPerRaw, viewer[1], raw[0]);
    // The first rows of the 1 MB file.
    if (!p.Viewer.empty()) {
      TTime first[] = {"first-row-ms", "loaded-ms"};
      if (!RunTimed(p.Viewer, viewerSmall, first, 2)) return;
      Keep(s.SmallFirstRow, first[0]);
      Keep(s.SmallLoaded, first[1]);
    }
    // The filter, in turn as well.
    TTime viewerFiltered[] = {"filter-ms"};
    TTime rawFilter[] = {"filter-ms", "matches"};
    for (int k = 0; k < 2; ++k) {
      if ((k + run) % 2 == 0 && !p.Viewer.empty()) {
        if (!RunTimed(p.Viewer, viewerFilter, viewerFiltered, 1)) return;
        Keep(s.Filter, viewerFiltered[0]);
      } else if ((k + run) % 2 == 1 && !p.Raw.empty()) {
        if (!RunTimed(p.Raw, filter, rawFilter, 2)) return;
        Keep(s.RawFilter, rawFilter[0]);
        // The count comes from plain C alone and the last run's stays; without that program it is
        // left untouched.
        if (rawFilter[1].Found) f.Matches = static_cast<int>(rawFilter[1].Value);
      }
    }
    KeepRatio(s.FilterPerRaw, viewerFiltered[0], rawFilter[0]);
  }
}

// ---- The scroll: the large file's cells, from the mapped file ------------------------------

const TRawLog* ScrollLog = nullptr;

// Column 0 the line's number, then the CSV's fields.
void LogCell(int row, int column, char* out, int size) {
  // Rows outside the index get an empty text, so RawLogField is not asked for a line that does not
  // exist. Otherwise row 0 shows "1" in column 0, and column 1 is the CSV's field 0.
  if (row < 0 || row >= ScrollLog->Lines) {
    out[0] = 0;
  } else if (column == 0) {
    (void)snprintf(out, static_cast<size_t>(size), "%d", row + 1);
  } else {
    (void)RawLogField(ScrollLog, row, column - 1, out, size);
  }
}

// Headings, Widths and the column count of 5 in MeasureScroll go together, and the order must
// follow the CSV's fields after the line number. The widths add up to 790 of the list's 800
// pixels.
const char* const Headings[] = {"Line", "time", "level", "source", "message"};
const int Widths[] = {70, 160, 60, 100, 400};

void MeasureScroll(const std::string& big, TLogViewFigures& f) {
  // Large enough because the name was built by LogFile in a buffer of 64 bytes.
  wchar_t wide[64];
  (void)MultiByteToWideChar(CP_UTF8, 0, big.c_str(), -1, wide, 64);
  TRawLog log;
  if (!RawLogOpen(wide, &log) || !RawLogIndex(&log)) {
    Fail("log view: cannot map %s", big.c_str());
    RawLogClose(&log);
    return;
  }
  // A difference is reported but the scroll goes on, with the index's own count as the number of
  // rows, so that the list and LogCell agree.
  if (log.Lines != f.Lines)
    Fail("log view: the scroll's index found %d lines of %d", log.Lines, f.Lines);
  // Must be set before the lists are made and cleared only after their windows are gone, as
  // painting calls LogCell. It is an ordinary global because the in-process pass asks for cells on
  // another thread.
  ScrollLog = &log;
  // Five columns in 800 by 400 pixels; a quick run paints a few rows.
  const TVirtualList list = {log.Lines, 5,       Headings, Headings,
                             Widths,    LogCell, 800,      f.Lines < 100000 ? 100 : 400};
  f.Scroll = MeasureVirtualScroll(list, f.ScrollRounds);
  ScrollLog = nullptr;
  RawLogClose(&log);
}

}  // namespace

// If either log cannot be made, the figures return with just their settings and any sizes already
// read.
TLogViewFigures MeasureLogView(const TLogViewPrograms& programs, int lines, int runs,
                               int scrollRounds) {
  TLogViewFigures f;
  f.Lines = lines;
  f.SmallLines = SmallLines;
  f.Runs = runs;
  f.ScrollRounds = scrollRounds;
  f.Filter = FilterText;
  f.Viewer = !programs.Viewer.empty();
  const std::string big = LogFile(lines, f.Bytes);
  const std::string small = LogFile(SmallLines, f.SmallBytes);
  if (big.empty() || small.empty()) return f;
  TSamples s;
  if (programs.Wanted()) MeasurePrograms(programs, big, lines, small, f, s);
  f.LoadedMs = Median(s.Loaded);
  f.RawLoadedMs = Median(s.RawLoaded);
  f.LoadedPerRaw = Median(s.LoadedPerRaw);
  f.PeakBytes = Median(s.Peak);
  // The median peak against the large file's size, not a median of ratios per run as LoadedPerRaw
  // is.
  f.PeakPerFile = Ratio(f.PeakBytes, f.Bytes);
  f.RawPeakBytes = Median(s.RawPeak);
  f.FirstRowMs = Median(s.FirstRow);
  f.SmallFirstRowMs = Median(s.SmallFirstRow);
  f.SmallLoadedMs = Median(s.SmallLoaded);
  f.FilterMs = Median(s.Filter);
  f.RawFilterMs = Median(s.RawFilter);
  f.FilterPerRaw = Median(s.FilterPerRaw);
  MeasureScroll(big, f);
  return f;
}

namespace {
TFigures Table(const TLogViewFigures& f) {
  const TListViewCase& sc = f.Scroll.Scroll;
  const TListViewCase& ip = f.Scroll.ScrollInProcess;
  return {
      Int("lines", f.Lines),
      Int("bytes", static_cast<long long>(f.Bytes)),
      Int("small_lines", f.SmallLines),
      Int("small_bytes", static_cast<long long>(f.SmallBytes)),
      Int("runs", f.Runs),
      Str("filter", f.Filter),
      Int("matches", f.Matches),
      Bool("viewer", f.Viewer, "yes", "no"),
      Num("loaded_ms", f.LoadedMs, 3).Line("open: the viewer, to the last row", 1, " ms"),
      Num("raw_loaded_ms", f.RawLoadedMs, 3).Line("open: plain C, to the line starts", 1, " ms"),
      Num("loaded_per_raw", f.LoadedPerRaw, 3).Line("viewer / plain C", 3),
      Num("peak_bytes", f.PeakBytes, 0).Line("peak private bytes: the viewer", 0),
      Num("peak_per_file", f.PeakPerFile, 3).Line("of the file's size", 3),
      Num("raw_peak_bytes", f.RawPeakBytes, 0).Line("peak private bytes: plain C", 0),
      Num("first_row_ms", f.FirstRowMs, 3).Line("first rows: the large file", 1, " ms"),
      Num("small_first_row_ms", f.SmallFirstRowMs, 3).Line("the 1 MB file", 1, " ms"),
      Num("small_loaded_ms", f.SmallLoadedMs, 3).Line("the 1 MB file, to the last row", 1, " ms"),
      Num("filter_ms", f.FilterMs, 3).Line("filter: the viewer", 1, " ms"),
      Num("raw_filter_ms", f.RawFilterMs, 3).Line("filter: plain C, line by line", 1, " ms"),
      Num("filter_per_raw", f.FilterPerRaw, 3).Line("viewer / plain C", 3),
      Int("scroll_rounds", f.ScrollRounds),
      Int("painted_per_pass", f.Scroll.Painted),
      Num("scroll_layer_us", sc.LayerUs, 3).Line("scroll, per row painted: layer", 2, " us"),
      Num("scroll_floor_us", sc.FloorUs, 3).Line("the same platform calls (floor)", 2, " us"),
      Num("scroll_raw_us", sc.RawUs, 3).Line("raw C", 2, " us"),
      Num("scroll_per_floor", sc.PerFloor, 3).Line("scroll / floor", 3),
      Num("scroll_per_raw", sc.PerRaw, 3).Line("scroll / raw C", 3),
      Num("scroll_in_process_layer_us", ip.LayerUs, 3).Line("in process: scroll, layer", 2, " us"),
      Num("scroll_in_process_raw_us", ip.RawUs, 3).Line("in process: raw C", 2, " us"),
      Num("scroll_in_process_per_raw", ip.PerRaw, 3).Line("in process: scroll / raw", 3)};
}

// The viewer's figures, printed when it was measured.
bool OfTheViewer(const TFigure& figure) {
  // These keys must match those in Table letter for letter; one renamed there alone would be
  // printed even without a viewer.
  static const char* const keys[] = {"loaded_ms",       "loaded_per_raw", "peak_bytes",
                                     "peak_per_file",   "first_row_ms",   "small_first_row_ms",
                                     "small_loaded_ms", "filter_ms",      "filter_per_raw"};
  for (const char* k : keys)
    if (figure.Key == k) return true;
  return false;
}
}  // namespace

void PrintLogView(const TLogViewFigures& f) {
  printf(
      "\nlog view: %d lines (%.0f bytes) and %d (%.0f bytes), %d runs of each program%s, "
      "filter \"%s\" (%d lines), %d rounds of the scroll (%d rows painted per pass)\n",
      f.Lines, f.Bytes, f.SmallLines, f.SmallBytes, f.Runs, f.Viewer ? "" : " (no viewer)",
      f.Filter, f.Matches, f.ScrollRounds, f.Scroll.Painted);
  TFigures figures = Table(f);
  // Changes this copy of the table alone; WriteLogView builds its own, so the JSON keeps the
  // viewer's keys, and its "viewer" entry tells whether they were measured.
  for (TFigure& figure : figures)
    if (!f.Viewer && OfTheViewer(figure)) figure.Printed = false;
  PrintFigures(figures);
}

void WriteLogView(TJsonWriter& json, const TLogViewFigures& f) {
  WriteFigures(json, "log_view", Table(f));
}
