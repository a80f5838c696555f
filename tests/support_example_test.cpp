// The program-support page's example (support_example.cpp) on a real window: files dropped on it
// (a DROPFILES block, as the shell makes it) fill its list through StateOf and a TArray, and its
// Copy button puts the selected path on the clipboard.
#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "tests/support/Wide.h"
#include "tests/support/WinTest.h"
#include "tests/support_example.h"

namespace {

// A drop of the paths in list (each ended by a nul), as the shell makes it: one more nul ends it.
HGLOBAL MakeDrop(std::wstring list) {
  list += L'\0';
  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  memcpy(files + 1, list.data(), list.size() * sizeof(wchar_t));
  (void)GlobalUnlock(block);
  return block;
}

std::wstring ItemText(HWND list, int index) {
  wchar_t text[512] = {};
  (void)SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(SupportExample, ADropFillsTheListAndCopyPutsTheSelectedPathOnTheClipboard) {
  TDropList state;
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, "Dropped files");
  w->Show();
  MakeDropList(w, &state);
  const std::wstring first = Wide("C:\\Reisen\\Übersicht.txt");
  const std::wstring second = Wide("C:\\写真\\🙂.png");
  ASSERT_TRUE(PostMessageA(w->Handle, WM_DROPFILES,
                           reinterpret_cast<WPARAM>(MakeDrop(first + L'\0' + second + L'\0')), 0));
  (void)PumpMessages();

  const HWND list = state.List->Handle;
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_TRUE(ItemText(list, 0) == first);
  EXPECT_TRUE(ItemText(list, 1) == second);
  ASSERT_EQ(state.Paths.Count(), 2);

  (void)SendMessageW(list, LB_SETCURSEL, 1, 0);
  const HWND copy = FindWindowExA(w->Handle, nullptr, "BUTTON", "Copy");
  ASSERT_NE(copy, nullptr);
  (void)SendMessageA(copy, BM_CLICK, 0, 0);
  ASSERT_TRUE(OpenClipboard(w->Handle));
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* text = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  EXPECT_TRUE(text && second == text) << "the selected path on the clipboard";
  if (text) (void)GlobalUnlock(block);
  (void)CloseClipboard();
  (void)DestroyWindow(w->Handle);
}

}  // namespace
