// Footprint: the release files' sizes and imports against RawBaseline's, and the layer's heap
// bytes per object.
#pragma once
#include <string>
#include <vector>

#include "bench/PeFile.h"

class TJsonWriter;

struct THeapFacts {
  long WindowBytes;    // a TSDIMainWindow, created and shown: object, title, handler lists
  long DialogBytes;    // a TModelessDialog, created and shown: object, class name, caption
  double ButtonBytes;  // a TAPIButton with its share of the registry's lists (of 100)
  int WindowObject;    // the objects' own sizes
  int DialogObject;
  int ButtonObject;
};

// Fails when a layer block is left after the objects' windows went.
THeapFacts MeasureHeap();

// One architecture's pair of release files.
struct TFootprint {
  std::string Arch;
  std::string DemoPath;
  std::string RawPath;
  TPeFacts Demo;
  TPeFacts Raw;
};

// Reads each pair's sizes and import tables; fails on a file it cannot read.
void ReadFootprints(std::vector<TFootprint>& footprints);

// The consumer project's program (tests/consumer) built against the installed package, and the
// same main.cpp built inside the project: the package's apiobjects_add_program must make it as
// small as the project's own build.
struct TConsumerSizes {
  std::string InstalledPath;  // empty: not measured
  std::string ProjectPath;
  TPeFacts Installed;
  TPeFacts Project;
  bool Wanted() const { return !InstalledPath.empty(); }
};

// Reads both files' sizes; fails on a file it cannot read.
void ReadConsumerSizes(TConsumerSizes& sizes);
// True when every DLL the file imports ships with Windows.
bool AllSystemDlls(const TPeFacts& f);

// The heap's allocation figures of the timed sections, for the "heap" object.
struct TAllocTotals {
  long Messages;      // delivered to the layer's windows in the per-message paths
  long Allocs;        // layer blocks allocated meanwhile
  long GrowthAllocs;  // and during the growth cases' timed deliveries
};

void PrintFootprint(const std::vector<TFootprint>& footprints, const TConsumerSizes& consumer,
                    const THeapFacts& heap);
void WriteHeap(TJsonWriter& json, const THeapFacts& heap, const TAllocTotals& totals);
void WriteFootprints(TJsonWriter& json, const std::vector<TFootprint>& footprints);
// The "consumer" object, when the sizes were measured.
void WriteConsumerSizes(TJsonWriter& json, const TConsumerSizes& sizes);
