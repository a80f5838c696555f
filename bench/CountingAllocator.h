// The benchmark's allocator for the layer's blocks: the process heap, as in the program, with
// counters cheap enough not to disturb the timing.
#pragma once

struct TAllocCounters {
  long Allocs;      // blocks handed out since the program started
  long LiveBlocks;  // blocks not yet freed
  long LiveBytes;   // bytes requested by the live blocks
};

TAllocCounters AllocCounters();
