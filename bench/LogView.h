// The log viewer (examples/logview, LogView.exe) against plain C (RawLogScan.exe) on the bench's
// own CSV logs, made once in the build folder: the time to open a million lines and the peak of
// private bytes, the first rows of a 1 MB and of the large file, a filter by a substring, and the
// virtual list of the large file scrolled, the layer's list against its floor and raw C.
#pragma once
#include <string>

#include "bench/ListViews.h"

class TJsonWriter;

struct TLogViewPrograms {
  std::string Viewer;  // LogView.exe ("" for none: the viewer's figures are not measured)
  std::string Raw;     // RawLogScan.exe ("" for none)

  bool Wanted() const { return !Viewer.empty() || !Raw.empty(); }
};

struct TLogViewFigures {
  int Lines = 0;       // lines of the large file
  double Bytes = 0;    // its size
  int SmallLines = 0;  // the 1 MB file's
  double SmallBytes = 0;
  int Runs = 0;  // runs of each program per figure
  const char* Filter = "";
  bool Viewer = false;  // the viewer was measured
  // Medians over the runs; ratios the medians of the per-run ratios.
  double LoadedMs = 0, RawLoadedMs = 0, LoadedPerRaw = 0;
  double PeakBytes = 0, PeakPerFile = 0, RawPeakBytes = 0;
  double FirstRowMs = 0, SmallFirstRowMs = 0, SmallLoadedMs = 0;
  double FilterMs = 0, RawFilterMs = 0, FilterPerRaw = 0;
  int Matches = 0;  // lines holding the filter's text (plain C's count)
  int ScrollRounds = 0;
  TScrollFigures Scroll;
};

// lines in the large file (1,000,000), runs of each program, rounds of the scroll.
TLogViewFigures MeasureLogView(const TLogViewPrograms& programs, int lines, int runs,
                               int scrollRounds);
void PrintLogView(const TLogViewFigures& f);
void WriteLogView(TJsonWriter& json, const TLogViewFigures& f);
