// Heap blocks of the layer: objects, strings and list storage all come from here.
#pragma once
#include <stddef.h>

// Allocates size bytes (uninitialised). A failed allocation ends the program.
void* LayerAlloc(size_t size);
// LayerAlloc that answers null instead when the heap has no room: for growth that reports failure
// (TArray). A program that replaces LayerAlloc and LayerFree replaces this one too.
void* LayerTryAlloc(size_t size);
// Releases a block from LayerAlloc; null is ignored.
void LayerFree(void* block);
