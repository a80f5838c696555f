// The clipboard's text, in UTF-8: CopyText and PasteText over CF_UNICODETEXT. In a file pair of
// its own: a program that does not copy or paste links none of it.
#pragma once
#include <windows.h>

#include "UtilClass/Str.h"

// Puts text (UTF-8; null: empty) on the clipboard as CF_UNICODETEXT, owner (a window of the
// program, or 0) owning the clipboard, which is closed again on every path. False when the
// clipboard is held open by another window (nothing changed then: the program may try again) or
// refuses the text (then it is left empty); the text's block is the clipboard's once it took it.
bool CopyText(HWND owner, const char* text);
// The clipboard's CF_UNICODETEXT as UTF-8 in text, the clipboard opened with owner (or 0) and
// closed again. False, with text empty, when the clipboard holds no text or is held open by
// another window. A text without its terminator is read to its block's end.
bool PasteText(HWND owner, TString& text);
// True when the clipboard holds text (CF_UNICODETEXT, or a format the platform converts to it).
bool ClipboardHasText();
