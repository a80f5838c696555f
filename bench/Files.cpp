/*
 * Times a to-do list's way to disk and back through the layer, through plain C, and through plain
 * C that only moves finished bytes. MeasureFiles makes the items, checks that both formatters give
 * identical bytes, and runs the three variants once in each round, in an order that changes from
 * round to round. Medians are taken of the times and of the ratios within each round. The layer's
 * file from the last round then fills a list box, so it has to outlive the rounds. The console and
 * the JSON share one table of the results.
 */
#include "bench/Files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "APIControl/StdControls.h"
#include "Files/ListFile.h"
#include "Unicode/Utf8.h"
#include "bench/Figures.h"
#include "bench/RawFiles.h"
#include "bench/Support.h"

namespace {

// The to-do example's items: a priority, a done mark, a text (now and then with a tab), the
// texts in texts.
std::vector<TRawItem> Items(int count, std::vector<std::string>& texts) {
  static const char* const priorities[] = {"0", "1", "2"};
  // Sized once, before any pointer is taken: the items keep c_str() pointers into these strings,
  // and growing the vector later could move them. The caller must keep texts alive and unchanged
  // for as long as it uses the items.
  texts.resize(static_cast<size_t>(count));
  std::vector<TRawItem> items(static_cast<size_t>(count));
  char text[64];
  // Item 0 becomes priority "0", done "1" and a text with a tab; item 7 becomes priority "1" (7 %
  // 3), done "0" (7 % 4 is 3) and "Task 7: buy milk and bread".
  for (int i = 0; i < count; ++i) {
    (void)snprintf(text, sizeof(text), i % 10 ? "Task %d: buy milk and bread" : "Task %d:\tcall",
                   i);
    texts[static_cast<size_t>(i)] = text;
    items[static_cast<size_t>(i)] = {priorities[i % 3], i % 4 ? "0" : "1",
                                     texts[static_cast<size_t>(i)].c_str()};
  }
  return items;
}

// One round through the layer: format, save, read and parse; the milliseconds of each part.
bool LayerRound(const std::vector<TRawItem>& items, const std::string& path, double parts[3]) {
  // The clock restarts before each part. The writer and reader are destroyed after the last
  // reading, so that time counts in the caller's total but in none of the parts. On a failure the
  // remaining parts keep the caller's values.
  LONGLONG start = Now();
  TListWriter writer;
  for (const TRawItem& item : items) {
    const char* fields[] = {item.Priority, item.Done, item.Text};
    if (!writer.AddLine(fields, 3)) return false;
  }
  parts[0] = MsSince(start);
  start = Now();
  if (!writer.Save(path.c_str())) return false;
  parts[1] = MsSince(start);
  start = Now();
  TListReader reader;
  // The line count is compared so that an incomplete read is not timed as a good round.
  if (!reader.Load(path.c_str()) || reader.LineCount() != static_cast<int>(items.size()))
    return false;
  parts[2] = MsSince(start);
  return true;
}

// The same round in plain C: format, save, read, split; false when a step failed.
bool RawRound(const std::vector<TRawItem>& items, const wchar_t* path, const wchar_t* temp) {
  size_t size = 0;
  char* bytes = RawFormat(items.data(), static_cast<int>(items.size()), &size);
  // Each step runs only if the one before it succeeded. The pointers of skipped steps stay null,
  // which free accepts, and lines becomes -1, which no item count equals.
  const bool saved = bytes && RawSaveFile(path, temp, bytes, size);
  free(bytes);
  char* data = saved ? RawLoadFile(path, &size) : nullptr;
  char** fields = nullptr;
  const int lines = data ? RawParse(data, size, &fields) : -1;
  free(fields);
  free(data);
  return lines == static_cast<int>(items.size());
}

// Plain C writing and reading the bytes given, nothing formatted or split.
bool RawIoRound(const TListWriter& bytes, const wchar_t* path, const wchar_t* temp) {
  size_t size = 0;
  if (!RawSaveFile(path, temp, bytes.Bytes.Data, bytes.Bytes.Size)) return false;
  char* data = RawLoadFile(path, &size);
  free(data);
  return data && size == bytes.Bytes.Size;
}

enum { ViaLayer, ViaRaw, ViaRawIo, VariantCount };

const char FillClass[] = "BenchFill";

LRESULT CALLBACK FillParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

// The texts of the list file at path put into a layer list box by AddItem, redraw off while
// filling (as a program shows a list it has opened): microseconds per item, 0 on a failure.
double FillUs(const std::string& path, int count) {
  TListReader reader;
  // Refusing a count of 0 also protects the division by count further down.
  if (!reader.Load(path.c_str()) || reader.LineCount() != count || count <= 0) return 0;
  RegisterPlainClass(FillClass, FillParentProc);
  const HWND parent = CreateWindowExA(0, FillClass, "Fill", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  TAPIListBox* list = parent ? CreateListBox(parent, 10, 10, 120, 200, nullptr) : nullptr;
  // The parent may exist although the list box failed, so it is destroyed here before leaving.
  if (!list || !list->HasWindow()) {
    if (parent) (void)DestroyWindow(parent);
    return 0;
  }
  const LONGLONG start = Now();
  (void)SendMessageA(list->Handle, WM_SETREDRAW, FALSE, 0);
  // Field 2 is the text; fields 0 and 1 are the priority and the done mark, in the order AddLine
  // was given them.
  for (int i = 0; i < count; ++i) (void)list->AddItem(reader.Field(i, 2));
  (void)SendMessageA(list->Handle, WM_SETREDRAW, TRUE, 0);
  // Nanoseconds to microseconds, then per item: 50,000,000 ns for 100,000 items is 50,000 us, or
  // 0.5 us each. Both redraw messages lie inside the measured time.
  const double us = NsSince(start) / 1000 / count;
  // Asked while the window still exists. If the box holds another number of items than count, the
  // time is dropped and 0 reports the failure.
  const bool whole = SendMessageA(list->Handle, LB_GETCOUNT, 0, 0) == count;
  (void)DestroyWindow(parent);
  PumpMessages();
  return whole ? us : 0;
}

}  // namespace

TFileFigures MeasureFiles(int count, int rounds) {
  TFileFigures f;
  f.Count = count;
  f.Rounds = rounds;
  char temp[MAX_PATH];
  // GetTempPathA returns the length without the terminator, and the path ends in a backslash, so
  // the folder's name can follow directly.
  const DWORD n = GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp, n) + "apio-bench-files";
  (void)CreateDirectoryA(folder.c_str(), nullptr);
  const std::string layerPath = folder + "\\layer.todo";
  const TWideText rawPath((folder + "\\raw.todo").c_str());
  const TWideText rawTemp((folder + "\\raw.todo.tmp").c_str());

  std::vector<std::string> texts;
  // These items point into texts, which therefore stays in scope until the measurement is over.
  const std::vector<TRawItem> items = Items(count, texts);
  // The bytes of the list, for the check that both make the same file and for the plain I/O.
  TListWriter bytes;
  for (const TRawItem& item : items) {
    const char* fields[] = {item.Priority, item.Done, item.Text};
    (void)bytes.AddLine(fields, 3);
  }
  f.Bytes = static_cast<double>(bytes.Bytes.Size);
  size_t rawSize = 0;
  char* rawBytes = RawFormat(items.data(), count, &rawSize);
  // The sizes are compared first, so memcmp reads no further than either buffer reaches.
  if (!rawBytes || rawSize != bytes.Bytes.Size || memcmp(rawBytes, bytes.Bytes.Data, rawSize) != 0)
    Fail("files: the plain C formatting made other bytes than the layer's");
  free(rawBytes);

  std::vector<double> ms[VariantCount], ratios, ioRatios, parts[3];
  for (int r = 0; r < rounds; ++r) {
    double round[VariantCount] = {};
    for (int k = 0; k < VariantCount; ++k) {
      // The order of the variants repeats every six rounds, so that no variant is tied to one
      // place in the round.
      const int v = Orders[r % 6][k];
      const LONGLONG start = Now();
      if (v == ViaLayer) {
        double p[3] = {};
        if (!LayerRound(items, layerPath, p)) Fail("files: the layer's save or read failed");
        round[v] = MsSince(start);
        for (int i = 0; i < 3; ++i) parts[i].push_back(p[i]);
      } else if (v == ViaRaw) {
        if (!RawRound(items, rawPath.Data, rawTemp.Data))
          Fail("files: the plain C save or read failed");
        round[v] = MsSince(start);
      } else {
        if (!RawIoRound(bytes, rawPath.Data, rawTemp.Data)) Fail("files: the plain C I/O failed");
        round[v] = MsSince(start);
      }
      ms[v].push_back(round[v]);
    }
    // Ratios are taken inside a round, and their median can differ from the ratio of the medians:
    // rounds of 10/5, 12/4 and 30/20 ms give a median ratio of 2, while the medians 12 and 5 would
    // give 2.4.
    ratios.push_back(Ratio(round[ViaLayer], round[ViaRaw]));
    ioRatios.push_back(Ratio(round[ViaLayer], round[ViaRawIo]));
  }
  f.LayerMs = Median(ms[ViaLayer]);
  f.RawMs = Median(ms[ViaRaw]);
  f.RawIoMs = Median(ms[ViaRawIo]);
  f.PerRaw = Median(ratios);
  f.PerRawIo = Median(ioRatios);
  f.FormatMs = Median(parts[0]);
  f.SaveMs = Median(parts[1]);
  f.LoadMs = Median(parts[2]);
  // Reads the file the layer saved last, so it must run before the files are deleted.
  f.FillUs = FillUs(layerPath, count);
  if (f.FillUs <= 0) Fail("files: the list box could not be filled with the items read");
  (void)DeleteFileA(layerPath.c_str());
  (void)DeleteFileW(rawPath.Data);
  (void)RemoveDirectoryA(folder.c_str());
  return f;
}

namespace {
// Figures without Line go to the JSON only. Two extra spaces in a label indent the layer's parts
// beneath their total.
TFigures Table(const TFileFigures& f) {
  return {Int("count", f.Count),
          Int("rounds", f.Rounds),
          Int("bytes", static_cast<long long>(f.Bytes)),
          Num("layer_ms", f.LayerMs, 3).Line("layer: format, save, read, parse", 2),
          Num("format_ms", f.FormatMs, 3).Line("  format", 2),
          Num("save_ms", f.SaveMs, 3).Line("  save (temporary, flush, replace)", 2),
          Num("load_ms", f.LoadMs, 3).Line("  read and parse", 2),
          Num("raw_ms", f.RawMs, 3).Line("plain C: format, save, read, split", 2),
          Num("raw_io_ms", f.RawIoMs, 3).Line("plain C: the bytes saved and read", 2),
          Num("layer_per_raw", f.PerRaw, 3).Line("layer / plain C", 3),
          Num("layer_per_raw_io", f.PerRawIo, 3).Line("layer / plain C I/O alone", 3),
          Num("fill_us_per_item", f.FillUs, 3)
              .Line("a list box filled, us per item", 2, " (AddItem, redraw off)")};
}
}  // namespace

// The count, bytes and rounds stand in the heading line because the table does not print them.
void PrintFiles(const TFileFigures& f) {
  printf("\nlist file: %d items (%.0f bytes), %d rounds each, ms per round (median)\n", f.Count,
         f.Bytes, f.Rounds);
  PrintFigures(Table(f));
}

void WriteFiles(TJsonWriter& json, const TFileFigures& f) { WriteFigures(json, "files", Table(f)); }
