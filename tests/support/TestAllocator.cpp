// Replaces the layer's LayerAlloc/LayerTryAlloc/LayerFree for test programs (the library's own are
// then not linked); LayerTryAlloc fails on request (FailTryAllocsAfter). Each block gets pages of
// its own; freed pages are poisoned, protected PAGE_NOACCESS and quarantined, and a vectored
// exception handler names any access to them and ends the program with exit code 99.
#include "tests/support/TestAllocator.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "UtilClass/Memory.h"

namespace {

const size_t Header = 16;  // keeps the block 16-byte aligned
const DWORD Magic = 0xA110CA7E;
const int QuarantineSize = 1024;
const unsigned char Poison = 0xDD;

struct TBlockHeader {
  DWORD Magic;
  DWORD Pad;
  size_t Size;
};

struct TQuarantined {
  char* Base;
  size_t Bytes;
};

TQuarantined Quarantine[QuarantineSize];
int QuarantineNext = 0;
TAllocStats Stats = {0, 0, 0};
CRITICAL_SECTION Lock;
bool Ready = false;
long TryAllocsLeft = -1;  // LayerTryAlloc calls that succeed before the rest fail; -1: all succeed

size_t RegionBytes(size_t size) {
  const size_t page = 4096;
  return (size + Header + page - 1) / page * page;
}

LONG CALLBACK ReportFreedAccess(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* rec = info->ExceptionRecord;
  if (rec->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || rec->NumberParameters < 2)
    return EXCEPTION_CONTINUE_SEARCH;
  const void* address = reinterpret_cast<const void*>(rec->ExceptionInformation[1]);
  if (!IsFreedBlock(address)) return EXCEPTION_CONTINUE_SEARCH;
  fprintf(stderr, "\nUSE OF A FREED LAYER BLOCK: %s at %p\n",
          rec->ExceptionInformation[0] ? "write" : "read", address);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 99);
  return EXCEPTION_CONTINUE_SEARCH;
}

void EnsureReady() {
  if (Ready) return;
  InitializeCriticalSection(&Lock);
  (void)AddVectoredExceptionHandler(1, ReportFreedAccess);
  Ready = true;
}

// A block of size bytes; null when the address space has no room for it.
void* Allocate(size_t size) {
  EnsureReady();
  if (size > static_cast<size_t>(-1) - 2 * 4096) return nullptr;
  const size_t bytes = RegionBytes(size);
  char* base =
      static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!base) return nullptr;
  TBlockHeader* header = reinterpret_cast<TBlockHeader*>(base);
  header->Magic = Magic;
  header->Size = size;
  memset(base + Header, 0xCC, size);  // uninitialised reads show up as 0xCC
  EnterCriticalSection(&Lock);
  ++Stats.LiveBlocks;
  Stats.LiveBytes += static_cast<long>(size);
  ++Stats.TotalAllocs;
  LeaveCriticalSection(&Lock);
  return base + Header;
}

}  // namespace

void* LayerAlloc(size_t size) {
  void* block = Allocate(size);
  if (!block) {
    fprintf(stderr, "test allocator: out of address space\n");
    ExitProcess(98);
  }
  return block;
}

void* LayerTryAlloc(size_t size) {
  EnsureReady();
  EnterCriticalSection(&Lock);
  const bool fail = TryAllocsLeft == 0;
  if (TryAllocsLeft > 0) --TryAllocsLeft;
  LeaveCriticalSection(&Lock);
  return fail ? nullptr : Allocate(size);
}

void FailTryAllocsAfter(long count) {
  EnsureReady();
  EnterCriticalSection(&Lock);
  TryAllocsLeft = count;
  LeaveCriticalSection(&Lock);
}

void LayerFree(void* block) {
  if (!block) return;
  char* base = static_cast<char*>(block) - Header;
  TBlockHeader* header = reinterpret_cast<TBlockHeader*>(base);  // faults on a double free
  if (header->Magic != Magic) {
    fprintf(stderr, "\ntest allocator: freeing a block it did not hand out (%p)\n", block);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 97);
  }
  const size_t size = header->Size;
  const size_t bytes = RegionBytes(size);
  memset(base, Poison, bytes);
  DWORD old;
  (void)VirtualProtect(base, bytes, PAGE_NOACCESS, &old);
  EnterCriticalSection(&Lock);
  --Stats.LiveBlocks;
  Stats.LiveBytes -= static_cast<long>(size);
  TQuarantined& slot = Quarantine[QuarantineNext];
  if (slot.Base) (void)VirtualFree(slot.Base, 0, MEM_RELEASE);
  slot.Base = base;
  slot.Bytes = bytes;
  QuarantineNext = (QuarantineNext + 1) % QuarantineSize;
  LeaveCriticalSection(&Lock);
}

TAllocStats AllocStats() {
  EnsureReady();
  EnterCriticalSection(&Lock);
  const TAllocStats copy = Stats;
  LeaveCriticalSection(&Lock);
  return copy;
}

long LiveBlocks() { return AllocStats().LiveBlocks; }

bool IsFreedBlock(const void* p) {
  const char* c = static_cast<const char*>(p);
  for (const TQuarantined& q : Quarantine)
    if (q.Base && c >= q.Base && c < q.Base + q.Bytes) return true;
  return false;
}
