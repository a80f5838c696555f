// Replaces the layer's LayerAlloc/LayerFree in the benchmark (linked as an object, so the
// library's own pair is not linked). Each block carries its requested size in a small header,
// so that live bytes can be told; nothing else is added to the heap's own work.
#include "bench/CountingAllocator.h"

#include <windows.h>

#include "UtilClass/Memory.h"

namespace {
const size_t Header = 16;  // keeps the block as aligned as the heap's own blocks
TAllocCounters Counters = {0, 0, 0};
}  // namespace

void* LayerAlloc(size_t size) {
  char* base = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size + Header));
  if (!base) ExitProcess(ERROR_NOT_ENOUGH_MEMORY);
  *reinterpret_cast<size_t*>(base) = size;
  ++Counters.Allocs;
  ++Counters.LiveBlocks;
  Counters.LiveBytes += static_cast<long>(size);
  return base + Header;
}

void LayerFree(void* block) {
  if (!block) return;
  char* base = static_cast<char*>(block) - Header;
  --Counters.LiveBlocks;
  Counters.LiveBytes -= static_cast<long>(*reinterpret_cast<size_t*>(base));
  (void)HeapFree(GetProcessHeap(), 0, base);
}

TAllocCounters AllocCounters() { return Counters; }
