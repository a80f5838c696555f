// Program routines: the title taken from the executable's name, the message loop and the pump.
#pragma once
#include <windows.h>

#include "UtilClass/Str.h"

// The executable's file name without folders and without extension: the text after the last
// backslash, up to its first ".". Empty when the name has no "." or starts with one.
TString GetExeTitle();
// The same rule applied to a given path.
TString ExeTitleFromPath(const char* path);
// Removes everything up to and including the first backslash of s and answers true; answers
// false and leaves s alone when it has none.
bool CutFirstPathPart(TString& s);
// Runs the thread's message loop until the quit message and returns its wParam. Each message
// first goes to the dialog-message handling of the window named in *cell (read anew for every
// message), unless that is 0. A null cell means no dialog-message handling.
WPARAM RunMessageLoop(const HWND* cell);
// Dispatches the waiting messages, at most 10,000, dialog keys of *cell first as in RunMessageLoop;
// at WM_QUIT posts it again and stops, so that an outer loop still ends.
void PumpWaitingMessages(const HWND* cell = nullptr);
