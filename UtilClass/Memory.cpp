// The layer's default allocator: the process heap. Test programs link their own LayerAlloc and
// LayerFree (a counting, poisoning allocator), which then replace this file's pair, so this file
// holds nothing else.
#include "UtilClass/Memory.h"

#include <windows.h>

void* LayerAlloc(size_t size) {
  void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
  if (!block) ExitProcess(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

void LayerFree(void* block) {
  if (block) (void)HeapFree(GetProcessHeap(), 0, block);
}
