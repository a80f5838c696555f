// Heap blocks of the layer: objects, strings and list storage all come from here.
#pragma once
#include <stddef.h>

// Allocates size bytes (uninitialised). A failed allocation ends the program.
void* LayerAlloc(size_t size);
// Releases a block from LayerAlloc; null is ignored.
void LayerFree(void* block);
