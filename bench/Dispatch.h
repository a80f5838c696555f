// Per message: each of the layer's paths timed against its floor and its raw reference in the
// same rounds (see the README's "Benchmark" section).
#pragma once
#include <vector>

class TJsonWriter;

struct TPathFigures {
  const char* Name;
  const char* Key;
  double LayerNs;  // medians per message
  double FloorNs;
  double RawNs;
  double PerFloor;  // medians of the per-round ratios
  double PerRaw;
  long Messages;  // messages delivered to the layer's window
  long Allocs;    // layer blocks allocated while they were delivered
};

// Uses the program's own main window and colour dialog and destroys them again. Fails when the
// variants of a path answer differently or a click does not reach its hook exactly once.
std::vector<TPathFigures> MeasureDispatch();
// The same paths on a thread that chose the in-process binding; the floor is then raw C.
std::vector<TPathFigures> MeasureDispatchInProcess();
// title: a line above the table (null: none).
void PrintDispatch(const std::vector<TPathFigures>& paths, const char* title);
void WriteDispatch(TJsonWriter& json, const char* key, const std::vector<TPathFigures>& paths);
