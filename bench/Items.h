// Items: filling a layer list box through AddItem against the same LB_ADDSTRING messages sent to
// it, and against a plain list box, with the layer blocks allocated by the item and text calls.
#pragma once

class TJsonWriter;

struct TItemFigures {
  int Count = 0;            // items per fill
  int Rounds = 0;           // fills of each variant
  double AddItemUs = 0;     // per item, median over the rounds: AddItem on a TAPIListBox
  double AddStringUs = 0;   // LB_ADDSTRING sent to the same layer list box
  double PlainUs = 0;       // LB_ADDSTRING sent to a plain (not subclassed) list box
  double PerAddString = 0;  // AddItem / LB_ADDSTRING, median of the per-round ratios
  long Allocs = 0;          // layer blocks allocated by AddItem, GetItemText, SetText, GetText
};

// count items per fill (10,000; fewer in a quick run), rounds fills of each variant in turn.
TItemFigures MeasureItems(int count, int rounds);
void PrintItems(const TItemFigures& f);
void WriteItems(TJsonWriter& json, const TItemFigures& f);
