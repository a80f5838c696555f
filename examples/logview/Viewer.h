// The viewer's state, shared by its window (Viewer.cpp) and its start (main.cpp): one per program,
// made by WinMain; the main window holds it as its user value (StateOf<TViewer>).
#pragma once
#include "LogFile.h"

// The caption, the window class's name and the settings' name.
extern const char AppName[];

// What the view job (filter, then order) works from and leaves: its input, kept by the state
// while the job runs; the window's thread reads Rows only once the job is done.
struct TViewRequest {
  const TLogFile* File = nullptr;
  TString Text;    // the filter's text (empty: every line)
  int Field = -2;  // the order's field: -1 the line number, -2 none (the file's order)
  bool Ascending = true;
  int* Rows = nullptr;  // the lines shown, in order (LayerAlloc), once done
  int Count = 0;
};

struct TViewer : TObject {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIEdit* Filter = nullptr;        // the controls and the menu are freed with the window
  TAPIEdit* Find = nullptr;
  TAPIListView* List = nullptr;
  TAPIStatusBar* Status = nullptr;
  TAPIProgressBar* Bar = nullptr;
  TMenuBar* Menu = nullptr;

  TLogFile File;
  TString Path;
  TBackgroundJob* Load = nullptr;  // while the file loads; cleared in its OnDone
  TBackgroundJob* View = nullptr;  // while a filter or an order is made
  TViewRequest Request;            // the view job's
  int* Rows = nullptr;  // the lines shown, in order (LayerAlloc); null: every line in order
  int RowCount = 0;
  int SortColumn = -1;  // the list's column ordered by (-1: none)
  bool Ascending = true;
  TSettings Settings;  // the window's place, kept between runs

  // The measurement (--times, --filter, --exit-when-done).
  TString TimesPath;
  bool ExitWhenDone = false;
  bool Measuring = false;
  TStopwatch Chosen;          // since the file was chosen
  TStopwatch Filtering;       // since the filter started
  TStopwatch Counted;         // since the list's count last followed the index
  TStopwatch Said;            // since the load's progress was last said in the status bar
  long long FirstRowUs = -1;  // microseconds from Chosen, -1 until the first cell
  long long LoadedUs = -1;
  long long FilterUs = -1;

  ~TViewer() override;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TViewer TTagged;
};

// Makes and shows the main window with viewer as its user value; false when it could not be
// shown. From then on the window frees itself; its end ends the message loop.
bool ShowMainWindow(TViewer& viewer);
// Opens path (UTF-8): the old file closed, the new one loaded in the background. False with a
// message in the status bar when it cannot be opened.
bool OpenLog(TViewer& viewer, const char* path);
// The measurement's end: the times written, the window closed with --exit-when-done (main.cpp).
void MeasurementDone(TViewer& viewer);
