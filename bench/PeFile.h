// What an executable weighs: its file size, its resources and the DLLs its import table names.
#pragma once
#include <string>
#include <vector>

struct TPeFacts {
  bool Ok = false;                   // the file was read and understood as a PE image
  long Bytes = 0;                    // file size
  long ResourceBytes = 0;            // of it, the resources (the .rsrc section's raw size)
  std::vector<std::string> Imports;  // DLL names, in import-table order
};

TPeFacts ReadPeFacts(const char* path);
// True when the DLL ships with every supported Windows: it is in cmake/SystemDlls.txt (compared
// without case).
bool IsSystemDll(const std::string& name);
