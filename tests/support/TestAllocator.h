// The test programs' allocator for the layer's blocks: counts live blocks and bytes; a freed
// block is filled with a poison pattern, made inaccessible and held back from reuse, so that any
// later read or write of it faults at once and is reported as a use of a freed block.
#pragma once
#include <stddef.h>

struct TAllocStats {
  long LiveBlocks;
  long LiveBytes;
  long TotalAllocs;  // blocks handed out since the program started
};

TAllocStats AllocStats();
// Live layer blocks right now.
long LiveBlocks();
// From now on, count calls of LayerTryAlloc succeed and every later one answers null (the heap
// is full), until the next call; a negative count: all succeed again. LayerAlloc never fails.
void FailTryAllocsAfter(long count);
// True when p points into a block that was freed and is still held back.
bool IsFreedBlock(const void* p);
