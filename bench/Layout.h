// Layout: what a resize of a window costs per anchored control, against the same resize of a
// window whose controls are not anchored, of one whose WM_SIZE handler moves its layer buttons to
// the same places in a DeferWindowPos batch of its own, and of a raw window doing so with plain
// buttons; with the layer blocks the resizes allocated.
#pragma once

class TJsonWriter;

struct TLayoutFigures {
  int Controls = 0;         // buttons on each window
  int Rounds = 0;           // resizes of each window, timed one by one
  double AnchoredUs = 0;    // one resize, median: every button anchored (one DeferWindowPos batch)
  double UnanchoredUs = 0;  // one resize, median: the same buttons, no layout
  double ByHandUs = 0;      // one resize, median: the layer's buttons moved by a WM_SIZE handler
  double RawUs = 0;         // one resize, median: plain buttons moved by a raw DeferWindowPos batch
  double PerControlUs = 0;  // (anchored - unanchored) / controls
  double LayoutPerControlUs = 0;  // (anchored - by hand) / controls: the layout's own work
  double RawPerControlUs = 0;     // (raw - unanchored) / controls: the platform's share
  bool Deferred = false;          // the last anchored resize moved every button in one batch
  long Allocs = 0;                // layer blocks allocated during the timed resizes
};

// controls buttons on each of two windows, rounds resizes of each in turn.
TLayoutFigures MeasureLayout(int controls, int rounds);
void PrintLayout(const TLayoutFigures& f);
void WriteLayout(TJsonWriter& json, const TLayoutFigures& f);
