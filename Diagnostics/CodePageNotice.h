// The debug builds' notice about the ANSI code page (CodePageNotice.cpp).
#pragma once

#ifndef NDEBUG
// Once per process: when the ANSI code page is not UTF-8 (65001), says on stderr and in the
// debugger's output that texts beyond ASCII need the UTF-8 code page (the program manifest's
// activeCodePage, Windows 10 1903 or later). Release builds have no such call.
void NoteCodePage();
#endif
