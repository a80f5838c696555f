// APIBench: what the layer costs per message, per control and per executable, measured against
// raw Win32 in one run (scripts/bench builds the release and runs it under Wine).
//
//   APIBench.exe [--quick] [--rounds N] [--json FILE] [--growth-data FILE] [--layout-only]
//                [--list-views-only] [--log-view-only] [--log-viewer LOGVIEW.exe]
//                [--log-raw RAWLOGSCAN.exe]
//                [--footprint ARCH DEMO.exe RAW.exe]... [--consumer INSTALLED.exe PROJECT.exe]
//                [--startup DEMO.exe RAW.exe [CONTENTS.exe]] [--startup-runs N]
//
// The sections, each in its own file: Dispatch (per message, every path against its floor and
// raw references), Growth (a routed click against the number of routes), Items (filling a list
// box), ListViews (rows added to a list view, a virtual list of a million rows scrolled;
// --list-views-only runs it alone), Layout (a resize with anchored controls; --layout-only runs it
// alone), Files (a list file saved and read against plain C), LogView (the log viewer against
// plain C on a million lines, and its virtual list scrolled; with --log-viewer or --log-raw, or
// --log-view-only alone), Footprint (file sizes, imports, heap
// bytes per object) and Startup (to the first paint, in processes and in-process). This file runs
// them, weighs the targets and writes the table and the JSON.
//
// Exits 0 when every measurement ran and its checks held: all variants of a path gave the same
// answer, every click reached its hook exactly once, no layer block leaked, and no layer block was
// allocated while messages were delivered. Timing targets are reported, not enforced: they
// depend on the machine.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/Dispatch.h"
#include "bench/Figures.h"
#include "bench/Files.h"
#include "bench/Footprint.h"
#include "bench/Growth.h"
#include "bench/Items.h"
#include "bench/Json.h"
#include "bench/Layout.h"
#include "bench/ListViews.h"
#include "bench/LogView.h"
#include "bench/Startup.h"
#include "bench/Support.h"

#ifndef APIO_SIZE_LIMIT
#error "APIO_SIZE_LIMIT (bytes of the 32-bit release APIDemo.exe) comes from bench/CMakeLists.txt"
#endif

namespace {

struct TOptions {
  const char* JsonPath = "bench-results.json";
  const char* GrowthPath = nullptr;
  bool LayoutOnly = false;
  bool ListViewsOnly = false;
  bool LogViewOnly = false;
  TLogViewPrograms LogView;
  std::vector<TFootprint> Footprints;
  TConsumerSizes Consumer;
  TStartup Startup;
};

// Reads the command line into options and Settings; false on anything it does not know.
bool ParseOptions(int argc, char** argv, TOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const int left = argc - i - 1;
    if (a == "--quick") {
      Settings.Rounds = 5;
      Settings.MinBatchNs = 20000;
      Settings.StartupRuns = 1;
    } else if (a == "--rounds" && left >= 1) {
      Settings.Rounds = std::max(1, atoi(argv[++i]));
    } else if (a == "--startup-runs" && left >= 1) {
      Settings.StartupRuns = std::max(1, atoi(argv[++i]));
    } else if (a == "--json" && left >= 1) {
      o.JsonPath = argv[++i];
    } else if (a == "--layout-only") {
      o.LayoutOnly = true;
    } else if (a == "--list-views-only") {
      o.ListViewsOnly = true;
    } else if (a == "--log-view-only") {
      o.LogViewOnly = true;
    } else if (a == "--log-viewer" && left >= 1) {
      o.LogView.Viewer = WindowsPath(argv[++i]);
    } else if (a == "--log-raw" && left >= 1) {
      o.LogView.Raw = WindowsPath(argv[++i]);
    } else if (a == "--growth-data" && left >= 1) {
      o.GrowthPath = argv[++i];
    } else if (a == "--footprint" && left >= 3) {
      TFootprint f;
      f.Arch = argv[i + 1];
      f.DemoPath = WindowsPath(argv[i + 2]);
      f.RawPath = WindowsPath(argv[i + 3]);
      i += 3;
      o.Footprints.push_back(f);
    } else if (a == "--consumer" && left >= 2) {
      o.Consumer.InstalledPath = WindowsPath(argv[i + 1]);
      o.Consumer.ProjectPath = WindowsPath(argv[i + 2]);
      i += 2;
    } else if (a == "--startup" && left >= 2) {
      o.Startup.Paths[0] = WindowsPath(argv[i + 1]);
      o.Startup.Paths[1] = WindowsPath(argv[i + 2]);
      i += 2;
      if (left >= 3 && strncmp(argv[i + 1], "--", 2) != 0)
        o.Startup.Paths[2] = WindowsPath(argv[++i]);
    } else {
      return false;
    }
  }
  return true;
}

std::vector<TTarget> Targets(const std::vector<TPathFigures>& paths,
                             const std::vector<TPathFigures>& inProcess, const TGrowth& growth,
                             const TItemFigures& items, const TListViewFigures& lists,
                             const TFileFigures& files, const TAllocTotals& totals,
                             const std::vector<TFootprint>& footprints,
                             const TConsumerSizes& consumer, const TStartup& startup) {
  std::vector<TTarget> targets;
  double worstFloorRatio = 0;
  for (const TPathFigures& p : paths) worstFloorRatio = std::max(worstFloorRatio, p.PerFloor);
  targets.push_back({"layer/floor on every path <=", worstFloorRatio, 1.10,
                     !paths.empty() && worstFloorRatio <= 1.10});
  double worstInProcess = 0;
  for (const TPathFigures& p : inProcess) worstInProcess = std::max(worstInProcess, p.PerRaw);
  targets.push_back({"in process: layer/raw C on every path <=", worstInProcess, 2.5,
                     !inProcess.empty() && worstInProcess <= 2.5});
  targets.push_back(
      {"heap allocations per delivered message <=", Ratio(totals.Allocs, totals.Messages), 0,
       totals.Allocs == 0 && totals.GrowthAllocs == 0});

  const TGrowthCase* at10 = growth.Find(10, 1);
  const TGrowthCase* at1000 = growth.Find(1000, 1);
  const double route10 = at10 ? growth.PerRouteNs(*at10) : 0;
  const double route1000 = at1000 ? growth.PerRouteNs(*at1000) : 0;
  const double click1000 = at1000 ? at1000->ClickNs : 0;
  // Linear growth makes both the same slope; two estimates of it differ by their noise, hence
  // the 5 % allowance.
  targets.push_back({"per-route cost at 1000 / at 10 controls <=", Ratio(route1000, route10), 1.05,
                     route10 > 0 && route1000 <= 1.05 * route10});
  targets.push_back({"routed click at 1000 controls (us) <", click1000 / 1000, 100,
                     click1000 > 0 && click1000 < 100000});
  targets.push_back({"AddItem / LB_ADDSTRING to the same list box <=", items.PerAddString, 1.10,
                     items.PerAddString > 0 && items.PerAddString <= 1.10});
  targets.push_back({"layer blocks allocated by item and text calls <=",
                     static_cast<double>(items.Allocs), 0, items.Allocs == 0});
  targets.push_back({"AddRow / LVM_INSERTITEMW to the same list view <=", lists.Add.PerFloor, 1.10,
                     lists.Add.PerFloor > 0 && lists.Add.PerFloor <= 1.10});
  targets.push_back({"virtual list view scroll, per row painted / floor <=", lists.Scroll.PerFloor,
                     1.10, lists.Scroll.PerFloor > 0 && lists.Scroll.PerFloor <= 1.10});
  targets.push_back({"list file save and read / plain C <=", files.PerRaw, 1.20,
                     files.PerRaw > 0 && files.PerRaw <= 1.20});

  for (const TFootprint& f : footprints) {
    if (f.Arch != "i686") continue;
    const long code = f.Demo.Bytes - f.Demo.ResourceBytes;
    targets.push_back({"APIDemo.exe i686 release without resources (KiB) <=", code / 1024.0,
                       APIO_SIZE_LIMIT / 1024.0, code <= APIO_SIZE_LIMIT});
    targets.push_back({"APIDemo.exe i686 release with resources (KiB) <=", f.Demo.Bytes / 1024.0,
                       APIO_SIZE_LIMIT_RESOURCES / 1024.0,
                       f.Demo.Bytes <= APIO_SIZE_LIMIT_RESOURCES});
    targets.push_back({"APIDemo.exe i686 / raw baseline <=", Ratio(f.Demo.Bytes, f.Raw.Bytes), 2.5,
                       f.Demo.Bytes <= 2.5 * f.Raw.Bytes});
    targets.push_back({"APIDemo.exe i686 non-Windows DLL imports <=",
                       AllSystemDlls(f.Demo) ? 0.0 : 1.0, 0, AllSystemDlls(f.Demo)});
  }
  if (consumer.Wanted()) {
    const double ratio = Ratio(consumer.Installed.Bytes, consumer.Project.Bytes);
    targets.push_back({"consumer program, installed package / project build <=", ratio, 1.10,
                       ratio >= 0.90 && ratio <= 1.10});
  }
  if (startup.Wanted()) {
    const double ratio = Median(startup.Ratios);
    targets.push_back({"start-up APIDemo / raw baseline <=", ratio, 1.10,
                       !startup.Ratios.empty() && ratio <= 1.10});
  }
  return targets;
}

// The log viewer's goals: the viewer's when it was measured, the scroll's always.
std::vector<TTarget> LogViewTargets(const TLogViewFigures& f) {
  std::vector<TTarget> targets;
  if (f.Viewer) {
    targets.push_back({"log view: open the large file / plain C <=", f.LoadedPerRaw, 1.5,
                       f.LoadedPerRaw > 0 && f.LoadedPerRaw <= 1.5});
    targets.push_back({"log view: peak private bytes / file size <=", f.PeakPerFile, 1.3,
                       f.PeakPerFile > 0 && f.PeakPerFile <= 1.3});
    targets.push_back({"log view: first rows of the 1 MB file (ms) <=", f.SmallFirstRowMs, 100,
                       f.SmallFirstRowMs > 0 && f.SmallFirstRowMs <= 100});
    targets.push_back({"log view: first rows of the large file (ms) <=", f.FirstRowMs, 100,
                       f.FirstRowMs > 0 && f.FirstRowMs <= 100});
    targets.push_back({"log view: filter the large file / plain C <=", f.FilterPerRaw, 2,
                       f.FilterPerRaw > 0 && f.FilterPerRaw <= 2});
  }
  const double scroll = f.Scroll.Scroll.PerFloor;
  targets.push_back(
      {"log view: scroll, per row painted / floor <=", scroll, 1.1, scroll > 0 && scroll <= 1.1});
  return targets;
}

TFigures Row(const TTarget& t) {
  return {Str("name", t.Name).Show("  ", -48, 0), Num("value", t.Value, 4).Show(" ", 10, 3),
          Num("limit", t.Limit, -1).Show("  (limit ", 0, -1, ")"),
          Bool("met", t.Met, "met", "MISSED").Show("  ", 0, 0)};
}

void PrintTargets(const std::vector<TTarget>& targets) {
  printf("\ntargets\n");
  for (const TTarget& t : targets) PrintRow(Row(t));
}

void WriteTargets(TJsonWriter& json, const std::vector<TTarget>& targets) {
  json.Array("targets");
  for (const TTarget& t : targets) WriteFigures(json, nullptr, Row(t));
  json.End();
}

TFigures Timer() {
  return {Str("source", "QueryPerformanceCounter"), Int("ticks_per_s", TicksPerSecond()),
          Int("rounds", Settings.Rounds), Num("min_batch_ns", Settings.MinBatchNs, 0)};
}

// A run of one section: its figures alone in path, beside the architecture and the checks'
// verdict; answers the exit code.
template <typename TWrite>
int WriteAlone(const char* path, const char* arch, TWrite write) {
  FILE* file = fopen(path, "w");
  if (!file) {
    Fail("cannot write %s", path);
    return 1;
  }
  TJsonWriter json(file);
  json.Object();
  json.String("arch", arch);
  write(json);
  json.Bool("checks_passed", !Failed);
  json.End();
  if (fclose(file) != 0) Fail("cannot write %s", path);
  return Failed ? 1 : 0;
}

// A million lines, five runs of each program and the scroll in all six orders; a quick run,
// fewer lines and one of each.
TLogViewFigures MeasureAllLogView(const TLogViewPrograms& programs) {
  return Settings.Rounds < 100 ? MeasureLogView(programs, 20000, 1, 1)
                               : MeasureLogView(programs, 1000000, 5, 6);
}

// 100,000 rows per fill and a virtual list of a million rows; a quick run, fewer rows and fills.
TListViewFigures MeasureAllListViews() {
  return Settings.Rounds < 100 ? MeasureListViews(10000, 1000000, 1)
                               : MeasureListViews(100000, 1000000, 2);
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  if (!ParseOptions(argc, argv, o)) {
    fprintf(
        stderr,
        "usage: APIBench [--quick] [--rounds N] [--json FILE] [--growth-data FILE] "
        "[--layout-only]\n"
        "         [--list-views-only] [--log-view-only] [--log-viewer LOGVIEW.exe]\n"
        "         [--log-raw RAWLOGSCAN.exe]\n"
        "         [--footprint ARCH DEMO.exe RAW.exe]... [--consumer INSTALLED.exe PROJECT.exe]\n"
        "         [--startup DEMO.exe RAW.exe [CONTENTS.exe]]\n"
        "         [--startup-runs N]\n");
    return 2;
  }
  StartTimer();
  const char* arch = sizeof(void*) == 4 ? "i686" : "x86_64";

  // 100 anchored buttons, as a busy form.
  const int layoutControls = 100;
  if (o.ListViewsOnly) {
    const TListViewFigures lists = MeasureAllListViews();
    PrintListViews(lists);
    return WriteAlone(o.JsonPath, arch, [&](TJsonWriter& json) { WriteListViews(json, lists); });
  }
  if (o.LogViewOnly) {
    const TLogViewFigures log = MeasureAllLogView(o.LogView);
    const std::vector<TTarget> targets = LogViewTargets(log);
    PrintLogView(log);
    PrintTargets(targets);
    return WriteAlone(o.JsonPath, arch, [&](TJsonWriter& json) {
      WriteLogView(json, log);
      WriteTargets(json, targets);
    });
  }
  if (o.LayoutOnly) {
    const TLayoutFigures layout = MeasureLayout(layoutControls, Settings.Rounds);
    PrintLayout(layout);
    return WriteAlone(o.JsonPath, arch, [&](TJsonWriter& json) { WriteLayout(json, layout); });
  }

  const std::vector<TPathFigures> paths = MeasureDispatch();
  const std::vector<TPathFigures> inProcess = MeasureDispatchInProcess();
  const TStartupSteps steps = MeasureStartupSteps();
  // Before the growth cases, which leave the registry's lists at their largest.
  const THeapFacts heap = MeasureHeap();
  const TGrowth growth = MeasureGrowth();
  // 10,000 items per fill, as a real list; a quick run only checks that the section works.
  const TItemFigures items = Settings.Rounds < 100 ? MeasureItems(1000, 1) : MeasureItems(10000, 5);
  const TListViewFigures lists = MeasureAllListViews();
  const TLayoutFigures layout = MeasureLayout(layoutControls, Settings.Rounds);
  // 100,000 items in a list file, saved and read back; a quick run, fewer.
  const TFileFigures files =
      Settings.Rounds < 100 ? MeasureFiles(10000, 2) : MeasureFiles(100000, 21);
  const TLogViewFigures log = o.LogView.Wanted() ? MeasureAllLogView(o.LogView) : TLogViewFigures();
  ReadFootprints(o.Footprints);
  ReadConsumerSizes(o.Consumer);
  if (o.Startup.Wanted()) MeasureStartup(o.Startup);

  TAllocTotals totals = {0, 0, growth.Allocs()};
  for (const std::vector<TPathFigures>* run : {&paths, &inProcess}) {
    for (const TPathFigures& p : *run) {
      totals.Messages += p.Messages;
      totals.Allocs += p.Allocs;
    }
  }
  if (totals.Allocs != 0 || totals.GrowthAllocs != 0)
    Fail("%ld layer blocks were allocated while messages were delivered",
         totals.Allocs + totals.GrowthAllocs);
  std::vector<TTarget> targets = Targets(paths, inProcess, growth, items, lists, files, totals,
                                         o.Footprints, o.Consumer, o.Startup);
  if (o.LogView.Wanted()) {
    for (const TTarget& t : LogViewTargets(log)) targets.push_back(t);
  }

  printf(
      "APIObjects benchmark (%s): medians over %d rounds, ns per message; ratios are medians of\n"
      "the per-round ratios\n\n",
      arch, Settings.Rounds);
  PrintDispatch(paths, nullptr);
  PrintDispatch(inProcess, "with the in-process binding (UseInProcessBinding): the floor is raw C");
  PrintGrowth(growth);
  PrintItems(items);
  PrintListViews(lists);
  PrintLayout(layout);
  PrintFiles(files);
  if (o.LogView.Wanted()) PrintLogView(log);
  PrintFootprint(o.Footprints, o.Consumer, heap);
  PrintStartup(o.Startup, steps);
  PrintTargets(targets);

  FILE* file = fopen(o.JsonPath, "w");
  if (!file) {
    Fail("cannot write %s", o.JsonPath);
    return 1;
  }
  TJsonWriter json(file);
  json.Object();
  json.String("arch", arch);
  WriteFigures(json, "timer", Timer());
  WriteDispatch(json, "messages", paths);
  WriteDispatch(json, "messages_in_process", inProcess);
  WriteGrowth(json, growth);
  WriteItems(json, items);
  WriteListViews(json, lists);
  WriteLayout(json, layout);
  WriteFiles(json, files);
  if (o.LogView.Wanted()) WriteLogView(json, log);
  WriteHeap(json, heap, totals);
  WriteFootprints(json, o.Footprints);
  WriteConsumerSizes(json, o.Consumer);
  WriteStartup(json, o.Startup, steps);
  WriteTargets(json, targets);
  json.Bool("checks_passed", !Failed);
  json.End();
  if (fclose(file) != 0) Fail("cannot write %s", o.JsonPath);

  if (o.GrowthPath) WriteGrowthData(o.GrowthPath, growth);
  return Failed ? 1 : 0;
}
