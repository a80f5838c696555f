// A log viewer: opens a text, CSV or tab-separated log of millions of lines and shows it in a
// virtual list, a column per field; filters as you type, finds with F3 (the find box's text),
// orders by a header click, copies the selected rows with Ctrl+C. Written against the installed
// package only. The model (LogFile.h) holds no window; the window is Viewer.h's.
//
//   LogView.exe [--times FILE] [--filter TEXT] [--exit-when-done] [path]
//
// --times appends the measurement to FILE, a line "name value" each: first-row-ms (from the file
// being chosen to the first cell answered), loaded-ms (to the last row available), lines,
// filter-ms (with --filter: from the filter's start after the load to its rows shown) and
// peak-private-bytes. --filter applies TEXT once the file is loaded; --exit-when-done closes the
// window once the load and the filter are done.
#include <windows.h>
#include <psapi.h>
#include <string.h>

#include "Viewer.h"

namespace {

// What the command line asks for.
struct TArguments {
  TString Path;
  bool Usage = false;
};

void ReadArguments(TViewer& viewer, TArguments& args) {
  const TCommandLine line;
  for (int i = 1; i < line.Count(); ++i) {
    const char* arg = line.Arg(i);
    if (strcmp(arg, "--times") == 0 && i + 1 < line.Count()) {
      viewer.TimesPath.Assign(line.Arg(++i));
    } else if (strcmp(arg, "--filter") == 0 && i + 1 < line.Count()) {
      (void)viewer.Filter->SetText(line.Arg(++i));
    } else if (strcmp(arg, "--exit-when-done") == 0) {
      viewer.ExitWhenDone = true;
    } else if (arg[0] == '-' && arg[1] == '-') {
      args.Usage = true;
    } else {
      args.Path.Assign(arg);
    }
  }
}

// A time in microseconds as milliseconds with three decimals.
void AppendTime(TStringBuilder& out, const char* name, long long us) {
  if (us < 0) return;
  out.Format("{} ", name).AppendDecimal(us, 3).Append("\r\n");
}

// Appends the lines to the times file (the layer has no call that appends to a file).
void WriteTimes(TViewer& viewer) {
  TStringBuilder text;
  AppendTime(text, "first-row-ms", viewer.FirstRowUs);
  AppendTime(text, "loaded-ms", viewer.LoadedUs);
  text.Format("lines {}\r\n", viewer.File.LineCount());
  AppendTime(text, "filter-ms", viewer.FilterUs);
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof(memory)))
    text.Format("peak-private-bytes {}\r\n",
                static_cast<unsigned long long>(memory.PeakPagefileUsage));
  const int units = WideLength(viewer.TimesPath.c_str()) + 1;
  auto* path = static_cast<wchar_t*>(LayerAlloc(static_cast<size_t>(units) * sizeof(wchar_t)));
  (void)Utf8ToWide(viewer.TimesPath.c_str(), path, units);
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  LayerFree(path);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  (void)WriteFile(file, text.c_str(), static_cast<DWORD>(text.Length()), &written, nullptr);
  (void)CloseHandle(file);
}

}  // namespace

void MeasurementDone(TViewer& viewer) {
  viewer.Measuring = false;
  if (!viewer.TimesPath.Empty()) WriteTimes(viewer);
  if (viewer.ExitWhenDone) (void)viewer.Window->Close();
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseInProcessBinding();
  (void)UseMessageFont();
  TViewer viewer;
  (void)viewer.Settings.Load(AppName);
  if (!ShowMainWindow(viewer)) return 1;
  (void)RestoreWindowPlace(viewer.Window->Handle, viewer.Settings);
  TArguments args;
  ReadArguments(viewer, args);
  if (!args.Path.Empty()) {
    // The window drawn first: its start is not the file's time.
    (void)PaintNow(viewer.Window->Handle);
    viewer.Measuring = !viewer.TimesPath.Empty() || viewer.ExitWhenDone;
    (void)OpenLog(viewer, args.Path.c_str());
    // A file that could not be opened ends the measurement at once.
    if (viewer.Measuring && !viewer.Load) MeasurementDone(viewer);
  } else if (viewer.ExitWhenDone) {
    MeasurementDone(viewer);
  }
  return RunWindowsLoop();
}
