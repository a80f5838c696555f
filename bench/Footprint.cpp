/*
 * Measures what the layer costs in memory and in file size. MeasureHeap creates real windows and
 * reads the allocator's counters before and after each kind, while the two Read functions fill in
 * facts about program files at paths the caller has set. Row, Consumer and Heap turn the results
 * into figures, from which both the console text and the JSON are made. The heap differences hold
 * only if no other code allocates layer blocks in the meantime.
 */
#include "bench/Footprint.h"

#include <stdio.h>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "bench/CountingAllocator.h"
#include "bench/Figures.h"
#include "bench/Json.h"
#include "bench/Support.h"

// The three zeros are filled in by measuring. The sizeof values beside them cover the bare object,
// while the measured bytes also take in whatever else the layer allocated for it.
THeapFacts MeasureHeap() {
  THeapFacts h = {0,
                  0,
                  0,
                  static_cast<int>(sizeof(TSDIMainWindow)),
                  static_cast<int>(sizeof(TModelessDialog)),
                  static_cast<int>(sizeof(TAPIButton))};
  const TAllocCounters start = AllocCounters();
  // No delete follows for the window, the dialog or the buttons: their layer blocks must be gone
  // once the windows are destroyed, which the block count at the end checks.
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "BenchHeap");
  window->Show();
  const HWND wnd = window->Handle;
  h.WindowBytes = AllocCounters().LiveBytes - start.LiveBytes;

  // A fresh starting value for each kind, so that the dialog's bytes do not include the main
  // window's.
  long before = AllocCounters().LiveBytes;
  auto* dialog = new TModelessDialog;
  dialog->Create(wnd, "BenchHeapDialog");
  (void)dialog->Show();
  h.DialogBytes = AllocCounters().LiveBytes - before;

  before = AllocCounters().LiveBytes;
  // Averaging over 100 buttons spreads out storage that grows in steps: 1,600 bytes of shared
  // growth add 16 to each button's figure.
  const int n = 100;
  TAPIButton* last = nullptr;
  for (int i = 0; i < n; ++i) last = CreateButton(wnd, 0, 0, 16, 12, "", nullptr);
  if (last) {
    // Delivered before the counter is read, so that what the first click allocates is charged to
    // the buttons.
    const TProbe click = ClickProbe(wnd, last->Handle);
    (void)Deliver(click);  // sizes the registry's copies of the routes
  } else {
    Fail("heap objects: the buttons could not be created");
  }
  h.ButtonBytes = static_cast<double>(AllocCounters().LiveBytes - before) / n;

  (void)DestroyWindow(wnd);  // the dialog is owned by it and goes too
  // Messages still queued are handled before the live blocks are compared with those at the start.
  PumpMessages();
  if (AllocCounters().LiveBlocks != start.LiveBlocks)
    Fail("heap objects: %ld layer blocks left after their windows went",
         AllocCounters().LiveBlocks - start.LiveBlocks);
  return h;
}

// Fills the entries in place; DemoPath and RawPath must be set beforehand.
void ReadFootprints(std::vector<TFootprint>& footprints) {
  for (TFootprint& f : footprints) {
    f.Demo = ReadPeFacts(f.DemoPath.c_str());
    f.Raw = ReadPeFacts(f.RawPath.c_str());
    if (!f.Demo.Ok) Fail("cannot read the import table of %s", f.DemoPath.c_str());
    if (!f.Raw.Ok) Fail("cannot read the import table of %s", f.RawPath.c_str());
  }
}

void ReadConsumerSizes(TConsumerSizes& sizes) {
  // Unwanted sizes stay untouched; printing and writing ask Wanted() as well and leave them out.
  if (!sizes.Wanted()) return;
  sizes.Installed = ReadPeFacts(sizes.InstalledPath.c_str());
  sizes.Project = ReadPeFacts(sizes.ProjectPath.c_str());
  if (!sizes.Installed.Ok) Fail("cannot read %s", sizes.InstalledPath.c_str());
  if (!sizes.Project.Ok) Fail("cannot read %s", sizes.ProjectPath.c_str());
}

// An empty import list passes too, so check Ok before relying on the answer.
bool AllSystemDlls(const TPeFacts& f) {
  for (const std::string& dll : f.Imports)
    if (!IsSystemDll(dll)) return false;
  return true;
}

namespace {
// One architecture's row: the arch is printed as "<arch> bytes".
TFigures Row(const TFootprint& f) {
  // The architecture appears twice: without a key as the printed label, and with one as the bare
  // name for the JSON. The raw program's resource bytes have no column, and its imports have no
  // heading of their own because the one before names both lists.
  return {Str("", f.Arch + " bytes").Column("footprint (release, stripped)", -32, 0, ""),
          Str("arch", f.Arch),
          Int("demo_bytes", f.Demo.Bytes).Column("APIDemo", 10),
          Int("demo_resource_bytes", f.Demo.ResourceBytes).Column("resources", 10),
          Int("raw_bytes", f.Raw.Bytes).Column("raw", 10),
          Int("raw_resource_bytes", f.Raw.ResourceBytes),
          Num("ratio", Ratio(f.Demo.Bytes, f.Raw.Bytes), 3).Column("ratio", 8, 2),
          Strs("demo_imports", f.Demo.Imports).Column("imports (APIDemo | raw)", 0, 0, "   "),
          Strs("raw_imports", f.Raw.Imports).Show(" | ", 0, 0)};
}

// Reads as one sentence on the console, because each Before carries the words that lead up to its
// value: "installed package 12000, inside the project 10000", then the ratio.
TFigures Consumer(const TConsumerSizes& sizes) {
  return {
      Int("installed_bytes", sizes.Installed.Bytes)
          .Show(FirstColumn("consumer program bytes") + "installed package ", 0, 0),
      Int("project_bytes", sizes.Project.Bytes).Show(", inside the project ", 0, 0),
      Num("ratio", Ratio(sizes.Installed.Bytes, sizes.Project.Bytes), 3).Show(", ratio ", 0, 3)};
}

// The first four figures have no printed form, so the totals matter to the JSON alone.
TFigures Heap(const THeapFacts& heap, const TAllocTotals& totals) {
  return {Num("allocs_per_message", Ratio(totals.Allocs, totals.Messages), 4),
          Int("messages", totals.Messages),
          Int("allocs", totals.Allocs),
          Int("growth_allocs", totals.GrowthAllocs),
          Int("window_object_bytes", heap.WindowBytes)
              .Show(FirstColumn("heap bytes per object") + "main window ", 0, 0, " B"),
          Int("window_object_size", heap.WindowObject).Show(" (object ", 0, 0, ")"),
          Int("dialog_object_bytes", heap.DialogBytes).Show(", modeless dialog ", 0, 0, " B"),
          Int("dialog_object_size", heap.DialogObject).Show(" (object ", 0, 0, ")"),
          Num("button_object_bytes", heap.ButtonBytes, 1).Show(", button ", 0, 1, " B"),
          Int("button_object_size", heap.ButtonObject).Show(" (object ", 0, 0, ")")};
}
}  // namespace

void PrintFootprint(const std::vector<TFootprint>& footprints, const TConsumerSizes& consumer,
                    const THeapFacts& heap) {
  printf("\n");
  // An empty footprint is enough here, since headings and widths do not depend on the values.
  PrintHeadings(Row(TFootprint()));
  for (const TFootprint& f : footprints) PrintRow(Row(f));
  if (consumer.Wanted()) PrintRow(Consumer(consumer));
  // Zero totals will do, because none of the figures made from them is printed.
  PrintRow(Heap(heap, {0, 0, 0}));
  printf("\n");
}

void WriteHeap(TJsonWriter& json, const THeapFacts& heap, const TAllocTotals& totals) {
  WriteFigures(json, "heap", Heap(heap, totals));
}

void WriteFootprints(TJsonWriter& json, const std::vector<TFootprint>& footprints) {
  json.Array("footprint");
  // The rows are elements of an array, hence the null key.
  for (const TFootprint& f : footprints) WriteFigures(json, nullptr, Row(f));
  json.End();
}

void WriteConsumerSizes(TJsonWriter& json, const TConsumerSizes& sizes) {
  // When the sizes are not wanted the member is absent altogether, so a reader of the JSON must
  // not count on it.
  if (sizes.Wanted()) WriteFigures(json, "consumer", Consumer(sizes));
}
