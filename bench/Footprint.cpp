#include "bench/Footprint.h"

#include <stdio.h>

#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "bench/CountingAllocator.h"
#include "bench/Json.h"
#include "bench/Support.h"

THeapFacts MeasureHeap() {
  THeapFacts h = {0,
                  0,
                  0,
                  static_cast<int>(sizeof(TSDIMainWindow)),
                  static_cast<int>(sizeof(TModelessDialog)),
                  static_cast<int>(sizeof(TAPIButton))};
  const TAllocCounters start = AllocCounters();
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "BenchHeap");
  window->Show();
  const HWND wnd = window->Handle;
  h.WindowBytes = AllocCounters().LiveBytes - start.LiveBytes;

  long before = AllocCounters().LiveBytes;
  auto* dialog = new TModelessDialog;
  dialog->Create(wnd, "BenchHeapDialog");
  (void)dialog->Show();
  h.DialogBytes = AllocCounters().LiveBytes - before;

  before = AllocCounters().LiveBytes;
  const int n = 100;
  TAPIButton* last = nullptr;
  for (int i = 0; i < n; ++i) last = CreateButton(wnd, 0, 0, 16, 12, "", nullptr);
  if (last) {
    const TProbe click = ClickProbe(wnd, last->Handle);
    (void)Deliver(click);  // sizes the registry's copies of the routes
  } else {
    Fail("heap objects: the buttons could not be created");
  }
  h.ButtonBytes = static_cast<double>(AllocCounters().LiveBytes - before) / n;

  (void)DestroyWindow(wnd);  // the dialog is owned by it and goes too
  PumpMessages();
  if (AllocCounters().LiveBlocks != start.LiveBlocks)
    Fail("heap objects: %ld layer blocks left after their windows went",
         AllocCounters().LiveBlocks - start.LiveBlocks);
  return h;
}

void ReadFootprints(std::vector<TFootprint>& footprints) {
  for (TFootprint& f : footprints) {
    f.Demo = ReadPeFacts(f.DemoPath.c_str());
    f.Raw = ReadPeFacts(f.RawPath.c_str());
    if (!f.Demo.Ok) Fail("cannot read the import table of %s", f.DemoPath.c_str());
    if (!f.Raw.Ok) Fail("cannot read the import table of %s", f.RawPath.c_str());
  }
}

void ReadConsumerSizes(TConsumerSizes& sizes) {
  if (!sizes.Wanted()) return;
  sizes.Installed = ReadPeFacts(sizes.InstalledPath.c_str());
  sizes.Project = ReadPeFacts(sizes.ProjectPath.c_str());
  if (!sizes.Installed.Ok) Fail("cannot read %s", sizes.InstalledPath.c_str());
  if (!sizes.Project.Ok) Fail("cannot read %s", sizes.ProjectPath.c_str());
}

bool AllSystemDlls(const TPeFacts& f) {
  for (const std::string& dll : f.Imports)
    if (!IsSystemDll(dll)) return false;
  return true;
}

namespace {
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}
}  // namespace

void PrintFootprint(const std::vector<TFootprint>& footprints, const TConsumerSizes& consumer,
                    const THeapFacts& heap) {
  printf("\n%-32s %10s %10s %10s %8s   %s\n", "footprint (release, stripped)", "APIDemo",
         "resources", "raw", "ratio", "imports (APIDemo | raw)");
  for (const TFootprint& f : footprints)
    printf("%-32s %10ld %10ld %10ld %8.2f   %s | %s\n", (f.Arch + " bytes").c_str(), f.Demo.Bytes,
           f.Demo.ResourceBytes, f.Raw.Bytes, Ratio(f.Demo.Bytes, f.Raw.Bytes),
           Joined(f.Demo.Imports).c_str(), Joined(f.Raw.Imports).c_str());
  if (consumer.Wanted())
    printf("%-32s installed package %ld, inside the project %ld, ratio %.3f\n",
           "consumer program bytes", consumer.Installed.Bytes, consumer.Project.Bytes,
           Ratio(consumer.Installed.Bytes, consumer.Project.Bytes));
  printf(
      "%-32s main window %ld B (object %d), modeless dialog %ld B (object %d), button %.1f B "
      "(object %d)\n",
      "heap bytes per object", heap.WindowBytes, heap.WindowObject, heap.DialogBytes,
      heap.DialogObject, heap.ButtonBytes, heap.ButtonObject);
  printf("\n");
}

void WriteHeap(TJsonWriter& json, const THeapFacts& heap, const TAllocTotals& totals) {
  json.Object("heap", true);
  json.Number("allocs_per_message", Ratio(totals.Allocs, totals.Messages), 4);
  json.Integer("messages", totals.Messages);
  json.Integer("allocs", totals.Allocs);
  json.Integer("growth_allocs", totals.GrowthAllocs);
  json.Integer("window_object_bytes", heap.WindowBytes);
  json.Integer("window_object_size", heap.WindowObject);
  json.Integer("dialog_object_bytes", heap.DialogBytes);
  json.Integer("dialog_object_size", heap.DialogObject);
  json.Number("button_object_bytes", heap.ButtonBytes, 1);
  json.Integer("button_object_size", heap.ButtonObject);
  json.End();
}

void WriteFootprints(TJsonWriter& json, const std::vector<TFootprint>& footprints) {
  json.Array("footprint");
  for (const TFootprint& f : footprints) {
    json.Object(nullptr, true);
    json.String("arch", f.Arch);
    json.Integer("demo_bytes", f.Demo.Bytes);
    json.Integer("demo_resource_bytes", f.Demo.ResourceBytes);
    json.Integer("raw_bytes", f.Raw.Bytes);
    json.Integer("raw_resource_bytes", f.Raw.ResourceBytes);
    json.Number("ratio", Ratio(f.Demo.Bytes, f.Raw.Bytes), 3);
    json.Strings("demo_imports", f.Demo.Imports);
    json.Strings("raw_imports", f.Raw.Imports);
    json.End();
  }
  json.End();
}

void WriteConsumerSizes(TJsonWriter& json, const TConsumerSizes& sizes) {
  if (!sizes.Wanted()) return;
  json.Object("consumer", true);
  json.Integer("installed_bytes", sizes.Installed.Bytes);
  json.Integer("project_bytes", sizes.Project.Bytes);
  json.Number("ratio", Ratio(sizes.Installed.Bytes, sizes.Project.Bytes), 3);
  json.End();
}
