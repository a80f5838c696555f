// Checks what a built program carries in its resources, as Windows reads them: the application
// manifest (RT_MANIFEST 1), the version information and the icon group.
//
//   ResourceProbe.exe [options] exe... (options apply to the programs after them)
//     --cc6 / --no-cc6        the manifest has / has not the Common Controls 6 dependency
//     --icon / --no-icon      the file has / has not an icon group of 16, 32 and 48 pixels
//     --version x.y.z         the version information says this version
//   Prints what it found for each program and every check that failed; exit 0 when all held,
//   1 when one failed, 2 for a usage mistake.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "Wide.h"

namespace {

// What the programs on the command line are held to; main changes it as it reads options. The
// defaults are checks too: without --icon, a file that has an icon group fails.
struct TExpect {
  bool Cc6 = true;
  bool Icon = false;
  std::string Version;  // empty: any
};

// Counts failed checks over all programs, since a failed check does not end the run. main turns it
// into the exit code.
int Failures = 0;

// Takes the message of the failure, not of the rule: what is printed only when ok is false.
void Check(bool ok, const char* exe, const char* what) {
  if (ok) return;
  printf("FAIL %s: %s\n", exe, what);
  ++Failures;
}

// Converts to UTF-8 through a fixed buffer. When the result with its terminator exceeds 512 bytes
// the conversion returns 0, so an overlong string comes back empty, just as a missing one does.
std::string Narrow(const wchar_t* text) {
  char buffer[512];
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
  return n > 0 ? std::string(buffer) : std::string();
}

// The manifest's text, or empty when the file has none.
std::string Manifest(HMODULE module) {
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (!res) return std::string();
  HGLOBAL data = LoadResource(module, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  // The length comes from SizeofResource because resource data carries no terminating zero. The
  // string is a copy, so it outlives the module.
  return bytes ? std::string(static_cast<const char*>(bytes), SizeofResource(module, res))
               : std::string();
}

// Called by EnumResourceNamesW for each icon group; param is the address of the caller's name
// pointer. Stopping early makes the enumeration itself report failure, which is why IconSizes
// tests the pointer and not the result.
BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
  *reinterpret_cast<LPCWSTR*>(param) = name;
  return FALSE;  // the first group is the file's icon
}

#pragma pack(push, 2)
// One image's entry as it lies in the resource. The packing matters: the fields take 4 + 4 + 4 + 2
// = 14 bytes, while default alignment would pad the struct to 16 and every entry after the first
// would be read from the wrong place.
struct TGroupEntry {
  BYTE Width, Height, Colors, Reserved;
  WORD Planes, BitCount;
  DWORD Bytes;
  WORD Id;
};
#pragma pack(pop)

// The sizes of the first icon group's images ("16 32 48"), empty without a group, with "?"
// for an image whose RT_ICON resource is missing.
std::string IconSizes(HMODULE module) {
  LPCWSTR name = nullptr;
  (void)EnumResourceNamesW(module, MAKEINTRESOURCEW(14), FirstName,
                           reinterpret_cast<LONG_PTR>(&name));
  if (!name) return std::string();
  HRSRC res = FindResourceW(module, name, MAKEINTRESOURCEW(14));
  HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  const auto* bytes = static_cast<const BYTE*>(data ? LockResource(data) : nullptr);
  // The group starts with a header of three WORDs, 6 bytes, the last of which is the image count.
  // A group too short for it answers "?", which differs from the empty answer for no group.
  if (!bytes || SizeofResource(module, res) < 6) return "?";
  WORD count;
  memcpy(&count, bytes + 4, sizeof(count));
  // Checks the count against the real size before any entry is read: three images need 6 + 3 * 14
  // = 48 bytes.
  if (SizeofResource(module, res) < 6 + count * sizeof(TGroupEntry)) return "?";
  std::string sizes;
  for (WORD i = 0; i < count; ++i) {
    TGroupEntry e;
    memcpy(&e, bytes + 6 + i * sizeof(TGroupEntry), sizeof(e));
    const bool image =
        FindResourceW(module, MAKEINTRESOURCEW(e.Id), MAKEINTRESOURCEW(3)) != nullptr;
    // Width is a single byte, so 256 pixels is stored as 0. A group of 16, 32 and 256 gives "16 32
    // 256"; if the second image is missing it gives "16 ? 256".
    sizes += (sizes.empty() ? "" : " ") + (image ? std::to_string(e.Width ? e.Width : 256) : "?");
  }
  return sizes;
}

// One string of the U.S. English, Unicode block of the version information.
std::string VersionString(const std::vector<BYTE>& info, const wchar_t* field) {
  std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
  void* value = nullptr;
  UINT length = 0;
  // value points into info, not to memory of its own; Narrow copies the text out.
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || !value) return std::string();
  return Narrow(static_cast<const wchar_t*>(value));
}

// Runs all checks on one file and adds to Failures; only a file that cannot be loaded ends it
// early. Loading as a data file maps the resources without running the program's code. Manifest
// and icon sizes are copied out before the module is freed, and the version information is read
// separately by path.
void Probe(const char* exe, const TExpect& expect) {
  const std::wstring path = Wide(exe, CP_ACP);  // the command line is in the ANSI code page
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    printf("FAIL %s: cannot be loaded as a data file (error %lu)\n", exe, GetLastError());
    ++Failures;
    return;
  }
  const std::string manifest = Manifest(module);
  const std::string icons = IconSizes(module);
  (void)FreeLibrary(module);
  // A plain search of the text, not an XML parse: other spacing, quotes or attribute order than in
  // the checks below counts as missing.
  auto has = [&manifest](const char* text) { return manifest.find(text) != std::string::npos; };

  Check(!manifest.empty(), exe, "no application manifest (RT_MANIFEST 1)");
  Check(has("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
            "UTF-8</activeCodePage>"),
        exe, "the manifest does not make UTF-8 the code page");
  Check(has("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
            "PerMonitorV2, System</dpiAwareness>"),
        exe, "the manifest has no dpiAwareness PerMonitorV2, System");
  Check(has("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
            "true</dpiAware>"),
        exe, "the manifest has no dpiAware true");
  static const char* const Systems[] = {
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
  for (const char* id : Systems)
    Check(has((std::string("<supportedOS Id=\"") + id + "\"/>").c_str()), exe,
          (std::string("the manifest does not name the supported system ") + id).c_str());
  const bool cc6 = has("name=\"Microsoft.Windows.Common-Controls\"") &&
                   has("version=\"6.0.0.0\"") && has("publicKeyToken=\"6595b64144ccf1df\"");
  // Compares both ways, so an unwanted dependency fails as well as a missing one.
  Check(cc6 == expect.Cc6, exe,
        expect.Cc6 ? "the manifest has no Common Controls 6 dependency"
                   : "the manifest has a Common Controls 6 dependency");

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<BYTE> info(size ? size : 1);
  const bool haveInfo = size && GetFileVersionInfoW(path.c_str(), 0, size, info.data());
  Check(haveInfo, exe, "no version information");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedLength = 0;
  if (haveInfo &&
      VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedLength) && fixed &&
      fixedLength >= sizeof(VS_FIXEDFILEINFO)) {
    Check(fixed->dwSignature == 0xFEEF04BD, exe, "the fixed version information is damaged");
    // Each DWORD packs two numbers: 1.2.3 is 0x00010002 in the MS half and 0x0003 in the high word
    // of the LS half. The fourth number is left out of the comparison.
    char version[64];
    (void)snprintf(version, sizeof(version), "%u.%u.%u",
                   static_cast<unsigned>(HIWORD(fixed->dwFileVersionMS)),
                   static_cast<unsigned>(LOWORD(fixed->dwFileVersionMS)),
                   static_cast<unsigned>(HIWORD(fixed->dwFileVersionLS)));
    if (!expect.Version.empty())
      Check(expect.Version == version, exe, "the fixed file version is not the one expected");
  } else {
    Check(false, exe, "no fixed version information");
  }
  // Without version information these stay empty and their checks fail too, so such a file adds
  // five failures, or six when a version is expected. The company is only printed.
  const std::string product = haveInfo ? VersionString(info, L"ProductName") : "";
  const std::string description = haveInfo ? VersionString(info, L"FileDescription") : "";
  const std::string fileVersion = haveInfo ? VersionString(info, L"FileVersion") : "";
  const std::string productVersion = haveInfo ? VersionString(info, L"ProductVersion") : "";
  const std::string company = haveInfo ? VersionString(info, L"CompanyName") : "";
  Check(!product.empty(), exe, "no ProductName");
  Check(!description.empty(), exe, "no FileDescription");
  Check(!fileVersion.empty() && fileVersion == productVersion, exe,
        "FileVersion and ProductVersion are missing or differ");
  if (!expect.Version.empty())
    Check(fileVersion == expect.Version, exe, "FileVersion is not the version expected");

  // The match is exact in sizes, order and number, so an extra 256 pixel image fails. A damaged
  // group ("?") fails in both branches.
  if (expect.Icon)
    Check(icons == "16 32 48", exe, "the first icon group is not of 16, 32 and 48 pixels");
  else
    Check(icons.empty(), exe, "the file has an icon group");

  printf("%s: manifest %zu bytes%s; %s %s (%s), \"%s\", company \"%s\"; icons: %s\n", exe,
         manifest.size(), cc6 ? ", Common Controls 6" : "", product.c_str(), fileVersion.c_str(),
         productVersion.c_str(), description.c_str(), company.c_str(),
         icons.empty() ? "none" : icons.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  TExpect expect;
  int programs = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (strcmp(a, "--cc6") == 0) {
      expect.Cc6 = true;
    } else if (strcmp(a, "--no-cc6") == 0) {
      expect.Cc6 = false;
    } else if (strcmp(a, "--icon") == 0) {
      expect.Icon = true;
    } else if (strcmp(a, "--no-icon") == 0) {
      expect.Icon = false;
    } else if (strcmp(a, "--version") == 0 && i + 1 < argc) {
      expect.Version = argv[++i];
    } else if (a[0] == '-') {
      // Also reached by --version as the last argument, with no value after it. Programs named
      // earlier have already been probed and their results printed.
      fprintf(stderr, "ResourceProbe: unknown option %s\n", a);
      return 2;
    } else {
      Probe(a, expect);
      ++programs;
    }
  }
  if (programs == 0) {
    fprintf(stderr,
            "usage: ResourceProbe.exe [--cc6|--no-cc6] [--icon|--no-icon] "
            "[--version x.y.z] exe...\n");
    return 2;
  }
  printf("%d programs, %d failed checks\n", programs, Failures);
  // Reduced to 1 so that the number of failures is never taken for the usage code 2.
  return Failures ? 1 : 0;
}
