// UTF-16 from multi-byte text, for the tests and the helper programs (header only: the helper
// programs link none of the test support).
#pragma once
#include <windows.h>

#include <string>

// text (UTF-8 unless codePage says otherwise) as UTF-16; empty when it does not convert.
inline std::wstring Wide(const std::string& text, UINT codePage = CP_UTF8) {
  const int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  (void)MultiByteToWideChar(codePage, 0, text.c_str(), -1, &w[0], n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}
