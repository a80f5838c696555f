/*
 * Reads an executable image whole into memory and walks its headers without loading it, so that
 * its size, its resource sections and the DLLs it imports can be told. ReadPeFacts checks the
 * headers in file order, each against the bytes read, and uses OffsetOf to turn the image's
 * virtual addresses into file offsets through the section table. It returns early when a step
 * fails, with the facts gathered so far and Ok false. IsSystemDll then judges an import's name
 * against a list built in at compile time.
 */
#include "bench/PeFile.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

// The file offset of a relative virtual address, or 0 when no section holds it.
DWORD OffsetOf(const IMAGE_SECTION_HEADER* sections, int count, DWORD rva) {
  // With a section at virtual address 0x3000 whose raw data starts at 0x1800, the address 0x3050
  // gives 0x1850.
  for (int i = 0; i < count; ++i) {
    const IMAGE_SECTION_HEADER& s = sections[i];
    // A section header may leave the virtual size zero; the raw size then bounds the section.
    const DWORD size = s.Misc.VirtualSize ? s.Misc.VirtualSize : s.SizeOfRawData;
    if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size)
      return rva - s.VirtualAddress + s.PointerToRawData;
  }
  return 0;
}

}  // namespace

TPeFacts ReadPeFacts(const char* path) {
  TPeFacts facts = {false, 0, 0, {}};
  FILE* f = fopen(path, "rb");
  if (!f) return facts;
  std::vector<unsigned char> data;
  unsigned char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0) data.insert(data.end(), chunk, chunk + n);
  fclose(f);
  facts.Bytes = static_cast<long>(data.size());

  const size_t size = data.size();
  const unsigned char* base = data.data();
  if (size < sizeof(IMAGE_DOS_HEADER)) return facts;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return facts;
  const size_t nt = static_cast<size_t>(dos->e_lfanew);
  if (nt + sizeof(IMAGE_NT_HEADERS64) > size) return facts;
  // Signature, file header and Magic lie at the same offsets in both layouts, so the 32-bit view
  // serves until Magic tells which one holds; the data directories differ, hence the second cast.
  const auto* nt32 = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + nt);
  if (nt32->Signature != IMAGE_NT_SIGNATURE) return facts;

  DWORD importRva = 0;
  if (nt32->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    importRva = nt32->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  } else if (nt32->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    const auto* nt64 = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + nt);
    importRva = nt64->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  } else {
    return facts;
  }
  // The optional header's length comes from the file, since the section table follows it directly
  // whatever its size.
  const size_t sectionsAt =
      nt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER) + nt32->FileHeader.SizeOfOptionalHeader;
  const int count = nt32->FileHeader.NumberOfSections;
  if (sectionsAt + static_cast<size_t>(count) * sizeof(IMAGE_SECTION_HEADER) > size) return facts;
  const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(base + sectionsAt);
  for (int i = 0; i < count; ++i)
    if (strncmp(reinterpret_cast<const char*>(sections[i].Name), ".rsrc",
                IMAGE_SIZEOF_SHORT_NAME) == 0)
      facts.ResourceBytes += static_cast<long>(sections[i].SizeOfRawData);

  DWORD at = OffsetOf(sections, count, importRva);
  if (!importRva || !at) return facts;
  for (; at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= size; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + at);
    // A descriptor without a name ends the import table.
    if (!desc->Name) break;
    const DWORD name = OffsetOf(sections, count, desc->Name);
    if (!name || name >= size) return facts;
    // The length is bounded by the end of the file, as a name there may lack its terminator.
    facts.Imports.push_back(
        std::string(reinterpret_cast<const char*>(base + name),
                    strnlen(reinterpret_cast<const char*>(base + name), size - name)));
  }
  // An image that names no DLL leaves Ok false.
  facts.Ok = !facts.Imports.empty();
  return facts;
}

bool IsSystemDll(const std::string& name) {
  // cmake/SystemDlls.txt, made into a list of strings by bench/CMakeLists.txt.
  static const char* const System[] = {
#include "SystemDlls.inc"
  };
  for (const char* dll : System)
    if (_stricmp(dll, name.c_str()) == 0) return true;
  return false;
}
