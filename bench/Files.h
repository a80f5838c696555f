// Files: a list of items formatted, saved without loss (temporary file, flush, replace), read back
// and parsed through the layer, against plain C that formats the same bytes, writes and reads
// them with the same flush and replace and splits them again, and against that plain C's I/O
// alone.
#pragma once

class TJsonWriter;

struct TFileFigures {
  int Count = 0;        // items per list
  int Rounds = 0;       // saves and reads of each variant
  double Bytes = 0;     // the file's size
  double LayerMs = 0;   // per round, median: TListWriter, SaveFile, TListReader::Load
  double FormatMs = 0;  //   of which formatting the lines
  double SaveMs = 0;    //   saving
  double LoadMs = 0;    //   reading and parsing
  double RawMs = 0;     // plain C doing the same: format, save, read, split into fields
  double RawIoMs = 0;   // plain C writing, flushing, replacing and reading the bytes alone
  double PerRaw = 0;    // layer / plain C, median of the per-round ratios
  double PerRawIo = 0;  // layer / plain C I/O alone, likewise
  double FillUs = 0;    // a layer list box filled with the items read, per item, redraw off
};

// count items (100,000; fewer in a quick run), rounds rounds of both variants, in turn.
TFileFigures MeasureFiles(int count, int rounds);
void PrintFiles(const TFileFigures& f);
void WriteFiles(TJsonWriter& json, const TFileFigures& f);
