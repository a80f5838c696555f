// Start-up: process start to the main window's first paint for APIDemo.exe, RawBaseline.exe and
// RawContents.exe, and in-process, where the time to the first paint goes.
#pragma once
#include <string>
#include <vector>

class TJsonWriter;

// The program's main window as the layer makes it, against the same window made raw, with the
// same contents made by the same platform calls in its WM_CREATE, and against a bare window.
struct TStartupSteps {
  double BareMs;     // a raw window: create, show, paint
  double ContentMs;  // raw, with APIDemo's menu, list box, button, client size and place
  double LayerMs;    // the program's CreateMainWindow
};

TStartupSteps MeasureStartupSteps();

// APIDemo.exe against RawBaseline.exe and, when given, RawContents.exe (APIDemo's window
// without the layer), each run of the one next to a run of the others.
struct TStartup {
  std::string Paths[3];  // APIDemo, RawBaseline, RawContents ("" for none)
  std::vector<double> Ms[3];
  std::vector<double> Ratios;  // APIDemo / RawBaseline within each set of runs
  std::vector<double> DemoPerContents;
  std::vector<double> ContentsPerRaw;

  bool Wanted() const { return !Paths[0].empty(); }
};

// Fails when a program does not start, paint, end on WM_CLOSE or exit with code 0.
void MeasureStartup(TStartup& s);

// The start-up in processes only when it was wanted.
void PrintStartup(const TStartup& s, const TStartupSteps& steps);
void WriteStartup(TJsonWriter& json, const TStartup& s, const TStartupSteps& steps);
