// The layer's default allocator: the process heap. Test programs link their own LayerAlloc,
// LayerTryAlloc and LayerFree (a counting, poisoning allocator), which then replace this file's,
// so this file holds nothing else.
#include "UtilClass/Memory.h"

#include <windows.h>
#include <string.h>

void* LayerAlloc(size_t size) {
  void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
  if (!block) ExitProcess(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

void* LayerTryAlloc(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }

#ifdef NDEBUG
void LayerFree(void* block) {
  if (block) (void)HeapFree(GetProcessHeap(), 0, block);
}
#else
// Debug builds keep the last 256 freed blocks out of reuse, filled with 0xDD, so that a call on
// a freed object finds a cleared signature (CheckLive) rather than a new object in its place.
// Best effort: after 256 further frees a block goes back to the heap and may be reused. Safe
// under threads (a background job's work frees blocks too): each free takes its own slot number
// and swaps its block in, so two frees never release the same held block.
void LayerFree(void* block) {
  static void* volatile held[256];
  static volatile LONG next = 0;
  if (!block) return;
  const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
  if (size != static_cast<SIZE_T>(-1)) memset(block, 0xDD, size);
  const auto slot = static_cast<ULONG>(InterlockedIncrement(&next)) % 256;
  void* old = InterlockedExchangePointer(const_cast<void**>(&held[slot]), block);
  if (old) (void)HeapFree(GetProcessHeap(), 0, old);
}
#endif
