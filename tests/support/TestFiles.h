// Real files for the tests: UTF-8 paths in the \\?\ form, whole files written and read by the
// test's own platform calls, folders made, listed and removed (header only).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/SafeFile.h"

inline std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  (void)WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &s[0], n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

// The \\?\ form, so that the test's own file calls reach long paths too.
inline std::wstring Long(const std::string& path) {
  std::vector<wchar_t> buffer(32768);
  const int n = LongPathOf(path.c_str(), buffer.data(), 32768);
  return std::wstring(buffer.data(), static_cast<size_t>(n));
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  const HANDLE f = CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == bytes.size();
}

// The file's bytes; "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::string& path) {
  const HANDLE f = CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

// The names in a folder, without "." and "..".
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW((Long(folder) + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8(name));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

inline void RemoveTree(const std::string& folder) {
  for (const std::string& name : Names(folder)) {
    const std::string path = folder + "\\" + name;
    const std::wstring w = Long(path);
    const DWORD attributes = GetFileAttributesW(w.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      RemoveTree(path);
    } else {
      (void)SetFileAttributesW(w.c_str(), FILE_ATTRIBUTE_NORMAL);
      (void)DeleteFileW(w.c_str());
    }
  }
  (void)RemoveDirectoryW(Long(folder).c_str());
}

inline std::string Describe(const TFileStatus& status) {
  char text[300];
  (void)FormatFileStatus(status, text, sizeof(text));
  return text;
}

// A new, empty folder under the temporary folder, named for the process and the running test
// ("<temp><prefix>-<process>-<test>"), made afresh; "" when it cannot be made.
inline std::string MakeTestFolder(const char* prefix) {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n == 0) return std::string();
  const std::string folder = Utf8(std::wstring(temp, n)) + prefix + "-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
  RemoveTree(folder);
  return CreateDirectoryW(Long(folder).c_str(), nullptr) ? folder : std::string();
}
