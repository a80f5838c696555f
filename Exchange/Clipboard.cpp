#include "Exchange/Clipboard.h"

#include "Unicode/Utf8.h"

bool CopyText(HWND owner, const char* text) {
  // The block is filled before the clipboard opens, so that it is held open only briefly.
  const int units = WideLength(text);
  const HGLOBAL block =
      GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(units) + 1) * sizeof(wchar_t));
  if (!block) return false;
  bool filled = false;
  if (auto* wide = static_cast<wchar_t*>(GlobalLock(block))) {
    (void)Utf8ToWide(text, wide, units + 1);
    (void)GlobalUnlock(block);
    filled = true;
  }
  bool taken = false;
  if (filled && OpenClipboard(owner)) {
    taken = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block);
    (void)CloseClipboard();
  }
  // Once SetClipboardData has taken the block it is the clipboard's: freed only when refused.
  // cppcheck-suppress doubleFree ; not taken means SetClipboardData refused it (or never ran)
  if (!taken) (void)GlobalFree(block);
  return taken;
}

bool PasteText(HWND owner, TString& text) {
  text.Assign(nullptr);
  if (!OpenClipboard(owner)) return false;
  bool done = false;
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const auto* wide = block ? static_cast<const wchar_t*>(GlobalLock(block)) : nullptr;
  if (wide) {
    // Read to the terminator, never past the block: another program may have left it out.
    const SIZE_T most = GlobalSize(block) / sizeof(wchar_t);
    SIZE_T units = 0;
    while (units < most && wide[units]) ++units;
    const int count = units < 0x7FFFFFFF ? static_cast<int>(units) : 0x7FFFFFFF;
    const int bytes = Utf8Length(wide, count);
    TScratch<char, 256> utf8(bytes + 1);
    text.Assign(utf8.Data, WideToUtf8(wide, count, utf8.Data, bytes + 1));
    (void)GlobalUnlock(block);
    done = true;
  }
  (void)CloseClipboard();
  return done;
}

bool ClipboardHasText() { return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }
