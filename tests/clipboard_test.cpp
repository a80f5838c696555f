// The clipboard in UTF-8: texts copied and pasted back (beyond the BMP, a megabyte) and read as
// another program reads them (the UTF-16 block), the window the owner, the clipboard closed after
// every call, and the answers while another thread's window holds it open.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "Exchange/Clipboard.h"
#include "tests/support/Wide.h"
#include "tests/support/WinTest.h"

namespace {

// The clipboard's CF_UNICODETEXT read with the platform's calls; "(none)" without one.
std::wstring RawText(HWND owner) {
  std::wstring text = L"(none)";
  if (!OpenClipboard(owner)) return L"(not opened)";
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  if (const auto* wide = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr) {
    text = wide;
    (void)GlobalUnlock(block);
  }
  (void)CloseClipboard();
  return text;
}

// Puts units UTF-16 units on the clipboard with the platform's calls, terminated or not.
void PutRaw(HWND owner, const wchar_t* units, size_t count) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count * sizeof(wchar_t));
  ASSERT_NE(block, nullptr);
  memcpy(GlobalLock(block), units, count * sizeof(wchar_t));
  (void)GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(owner));
  (void)EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  (void)CloseClipboard();
}

std::string MegabyteText() {
  std::string text;
  const char* parts[] = {"line ", "Zürich ", "日本 ", "🙂", "\r\n"};
  for (size_t i = 0; text.size() < (1u << 20); ++i) text += parts[i % 5];
  return text;
}

class Clipboard : public ::testing::Test {
protected:
  void SetUp() override { Owner = CreatePlainWindow(nullptr, "ClipboardOwner"); }
  void TearDown() override { (void)DestroyWindow(Owner); }
  HWND Owner = nullptr;
};

TEST_F(Clipboard, TextsGoOnAsUtf16AndComeBackAsTheSameUtf8) {
  const std::string megabyte = MegabyteText();
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"empty", ""},
      {"ASCII", "Groceries 12.50"},
      {"Latin and CJK", "Zürich € 日本語"},
      {"beyond the BMP (surrogate pairs)", "🙂 𝄞 𠜎"},
      {"lines", "one\r\ntwo\r\n"},
      {"a megabyte", megabyte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(CopyText(Owner, c.Text.c_str()));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "closed after the copy";
    EXPECT_EQ(GetClipboardOwner(), Owner);
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_TRUE(RawText(Owner) == Wide(c.Text)) << "another program reads the UTF-16 text";
    TString pasted("left over");
    ASSERT_TRUE(PasteText(Owner, pasted));
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "closed after the paste";
    EXPECT_EQ(pasted.Length(), static_cast<int>(c.Text.size()));
    EXPECT_TRUE(pasted.c_str() == c.Text);
  }
  ASSERT_TRUE(CopyText(Owner, nullptr)) << "null is the empty text";
  EXPECT_TRUE(RawText(Owner) == L"");
}

TEST_F(Clipboard, APasteReadsAnotherProgramsTextAndAnswersFalseWithoutText) {
  const wchar_t unterminated[] = {L'a', 0xD83D, 0xDE42, L'b'};  // "a🙂b", no terminator
  PutRaw(Owner, unterminated, 4);
  TString pasted;
  ASSERT_TRUE(PasteText(Owner, pasted));
  // Windows hands the block over as it is, read to its end; Wine 8 terminates it in place of its
  // last unit. Either way nothing past the block is read.
  const std::string got = pasted.c_str();
  EXPECT_TRUE(got == "a🙂b" || got == "a🙂") << got;

  ASSERT_TRUE(OpenClipboard(Owner));
  (void)EmptyClipboard();
  (void)CloseClipboard();
  EXPECT_FALSE(ClipboardHasText());
  pasted.Assign("left over");
  EXPECT_FALSE(PasteText(Owner, pasted)) << "no text";
  EXPECT_TRUE(pasted.Empty());
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

// A window of another thread that opens the clipboard and keeps it open until told to close.
struct THolder {
  HANDLE Opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE Release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND Window = nullptr;
  bool Held = false;
  static DWORD WINAPI Run(void* arg) {
    auto* h = static_cast<THolder*>(arg);
    h->Window = CreateWindowExA(0, "STATIC", "ClipboardHolder", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
    h->Held = h->Window && OpenClipboard(h->Window);
    (void)SetEvent(h->Opened);
    (void)WaitForSingleObject(h->Release, 10000);
    if (h->Held) (void)CloseClipboard();
    (void)DestroyWindow(h->Window);
    return 0;
  }
};

TEST_F(Clipboard, WhileAnotherWindowHoldsItOpenBothAnswerFalseAndNothingChanges) {
  ASSERT_TRUE(CopyText(Owner, "before"));
  THolder holder;
  const HANDLE thread = CreateThread(nullptr, 0, THolder::Run, &holder, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(holder.Opened, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(holder.Held) << "the other thread's window opened the clipboard";
  EXPECT_EQ(GetOpenClipboardWindow(), holder.Window);

  EXPECT_FALSE(CopyText(Owner, "during")) << "held by another window";
  TString pasted("left over");
  EXPECT_FALSE(PasteText(Owner, pasted));
  EXPECT_TRUE(pasted.Empty());
  EXPECT_EQ(GetOpenClipboardWindow(), holder.Window) << "the holder's, untouched";

  (void)SetEvent(holder.Release);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  (void)CloseHandle(thread);
  (void)CloseHandle(holder.Opened);
  (void)CloseHandle(holder.Release);
  ASSERT_TRUE(PasteText(Owner, pasted));
  EXPECT_STREQ(pasted.c_str(), "before") << "the failed copy changed nothing";
  EXPECT_TRUE(CopyText(Owner, "after")) << "free again";
  EXPECT_TRUE(RawText(Owner) == L"after");
}

}  // namespace
