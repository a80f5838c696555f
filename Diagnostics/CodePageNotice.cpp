// The layer's texts are UTF-8 at its interface, and the ...A calls of its ANSI windows take them
// as such only under the UTF-8 code page: a debug build says so at its first window when the
// program runs under another.
#include "Diagnostics/CodePageNotice.h"

#ifndef NDEBUG
#include <windows.h>
#include <stdio.h>

void NoteCodePage() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  const UINT page = GetACP();
  if (page == CP_UTF8) return;
  char text[200];
  (void)wsprintfA(text,
                  "APIObjects: the ANSI code page is %u, not UTF-8 (65001): texts beyond ASCII "
                  "need the UTF-8 code page (Windows 10 1903 or later, the program manifest's "
                  "activeCodePage)\n",
                  page);
  OutputDebugStringA(text);
  (void)fputs(text, stderr);
  (void)fflush(stderr);
}
#endif
