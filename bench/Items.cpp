/*
 * Compares three ways of adding the same texts to a list box. MeasureItems makes one parent with a
 * layer list box and a plain one, has Fill time each variant once per round, and reduces the times
 * to medians. CallAllocs then counts layer blocks on the filled layer list box, before the parent
 * is destroyed. Table holds the figures for both the printed and the JSON output.
 */
#include "bench/Items.h"

#include <stdio.h>

#include <vector>

#include "APIControl/StdControls.h"
#include "bench/CountingAllocator.h"
#include "bench/Figures.h"
#include "bench/Support.h"

namespace {

const char ItemsClass[] = "BenchItems";

LRESULT CALLBACK ItemsParentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

// One item text per index, made before the timing: "Item 1234".
std::vector<std::vector<char>> ItemTexts(int count) {
  // 24 bytes are enough for any int: the longest text, "Item -2147483648", takes 16 characters and
  // its terminator. count must not be negative, as it becomes a size_t.
  std::vector<std::vector<char>> texts(static_cast<size_t>(count), std::vector<char>(24));
  for (int i = 0; i < count; ++i)
    (void)snprintf(texts[static_cast<size_t>(i)].data(), 24, "Item %d", i);
  return texts;
}

enum { ViaAddItem, ViaAddString, ViaPlain, VariantCount };

// Fills one list box with every text and answers the microseconds per item; the list is emptied
// first, untimed.
double Fill(int variant, TAPIListBox* layer, HWND plain,
            const std::vector<std::vector<char>>& texts) {
  // Two variants share the layer's window, so they differ only in how the item is sent; the third
  // leaves the layer out.
  const HWND wnd = variant == ViaPlain ? plain : layer->Handle;
  (void)SendMessageA(wnd, LB_RESETCONTENT, 0, 0);
  const LONGLONG start = Now();
  for (const std::vector<char>& t : texts) {
    if (variant == ViaAddItem)
      (void)layer->AddItem(t.data());
    else
      (void)SendMessageA(wnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.data()));
  }
  // texts must not be empty, because its size is the divisor. A fill of 10,000 items in 5,000,000
  // ns is 5000 us, or 0.5 us per item.
  const double us = NsSince(start) / 1000 / static_cast<double>(texts.size());
  // The list started empty, so a failed add shows up as a short count. The time is already taken,
  // so the check costs the figure nothing.
  if (SendMessageA(wnd, LB_GETCOUNT, 0, 0) != static_cast<LRESULT>(texts.size()))
    Fail("items: a fill of %d items did not end with that many", static_cast<int>(texts.size()));
  return us;
}

// Layer blocks allocated by the item and text calls, on the list box as filled.
long CallAllocs(TAPIListBox* layer, int count) {
  char buffer[64];
  const long before = AllocCounters().Allocs;
  // The remainder keeps the index within the filled items, and count must not be 0: with count 3,
  // pass 4 reads item 1. The result is a total over all 400 calls, not a figure per call.
  for (int i = 0; i < 100; ++i) {
    (void)layer->AddItem("one more item");
    (void)layer->GetItemText(i % count, buffer, sizeof(buffer));
    (void)layer->SetText("text");
    (void)layer->GetText(buffer, sizeof(buffer));
  }
  return AllocCounters().Allocs - before;
}

}  // namespace

TItemFigures MeasureItems(int count, int rounds) {
  TItemFigures f;
  f.Count = count;
  f.Rounds = rounds;
  RegisterPlainClass(ItemsClass, ItemsParentProc);
  const HWND parent = CreateWindowExA(0, ItemsClass, "Items", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  TAPIListBox* layer = CreateListBox(parent, 10, 10, 120, 200, nullptr);
  const HWND plain =
      CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, 140, 10, 120, 200,
                      parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!parent || !layer->HasWindow() || !plain) {
    Fail("items: the list boxes could not be made");
    // Destroying the parent takes its child list boxes with it. The caller gets Count and Rounds
    // with every other figure still 0.
    if (parent) (void)DestroyWindow(parent);
    return f;
  }
  const std::vector<std::vector<char>> texts = ItemTexts(count);
  std::vector<double> us[VariantCount];
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    double round[VariantCount] = {};
    for (int k = 0; k < VariantCount; ++k) {
      const int v = Orders[r % 6][k];
      // Stored by variant and not by place in the round, so the ratio below pairs the right two
      // times in whatever order they ran.
      round[v] = Fill(v, layer, plain, texts);
      us[v].push_back(round[v]);
    }
    // Both times come from the same round, so a slowdown that lasts through the round largely
    // cancels out of the ratio.
    ratios.push_back(Ratio(round[ViaAddItem], round[ViaAddString]));
  }
  f.AddItemUs = Median(us[ViaAddItem]);
  f.AddStringUs = Median(us[ViaAddString]);
  f.PlainUs = Median(us[ViaPlain]);
  f.PerAddString = Median(ratios);
  f.Allocs = CallAllocs(layer, count);
  if (f.Allocs != 0) Fail("items: the item and text calls allocated %ld layer blocks", f.Allocs);
  (void)DestroyWindow(parent);
  PumpMessages();
  return f;
}

namespace {
TFigures Table(const TItemFigures& f) {
  return {Int("count", f.Count),
          Int("rounds", f.Rounds),
          Num("additem_us", f.AddItemUs, 3).Line("AddItem on a layer list box", 2),
          Num("addstring_us", f.AddStringUs, 3).Line("LB_ADDSTRING, same list box", 2),
          Num("plain_us", f.PlainUs, 3).Line("LB_ADDSTRING, plain list box", 2),
          Num("additem_per_addstring", f.PerAddString, 3).Line("AddItem / LB_ADDSTRING", 3),
          Int("allocs", f.Allocs).Line("layer blocks by item/text calls", 0)};
}
}  // namespace

void PrintItems(const TItemFigures& f) {
  printf("\nitems: %d per fill, %d fills each, us per item (median)\n", f.Count, f.Rounds);
  PrintFigures(Table(f));
}

void WriteItems(TJsonWriter& json, const TItemFigures& f) { WriteFigures(json, "items", Table(f)); }
