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
// message), unless that is 0. A null cell means no dialog-message handling. Debug builds stop
// (ReportMisuse) when the thread has no visible window of the layer to run the loop for.
WPARAM RunMessageLoop(const HWND* cell);
// Dispatches the waiting messages, at most 10,000, dialog keys of *cell first as in RunMessageLoop;
// at WM_QUIT posts it again and stops, so that an outer loop still ends.
void PumpWaitingMessages(const HWND* cell = nullptr);

// The loop for a program with several windows (RunWindowsLoop, ShowModal) asks this filter
// first about every message it takes; the filter answers true when it handled the message (an
// accelerator it translated, say), which then goes no further. Null, the default: no filter.
typedef bool (*TMessageFilter)(MSG& msg);
extern TMessageFilter WindowsLoopFilter;
// One message as RunWindowsLoop handles it: WindowsLoopFilter, then the dialog keys (Tab,
// Shift+Tab, arrows in groups, Enter, Esc: IsDialogMessageW) of the layer window at the top of
// msg.hwnd's window tree, whichever is active, then TranslateMessage and DispatchMessageW.
void DispatchWindowsMessage(MSG& msg);
// Runs the thread's message loop (GetMessageW) until the quit message and returns its wParam,
// every message through DispatchWindowsMessage, so every top-level window of the layer gets the
// dialog keys, and typed characters arrive as UTF-16. When the thread has no visible window of
// the layer it answers -1 at once (debug builds stop, ReportMisuse).
int RunWindowsLoop();
// True when the calling thread has a visible top-level window of the layer (IsLayerWindow).
bool ThreadHasVisibleLayerWindow();
// A message box over owner (0: none) with UTF-8 text and caption (null text: empty; null
// caption: the platform's "Error"; bytes that are no UTF-8 show as U+FFFD) and MessageBoxW's
// flags (MB_OK, MB_YESNO | MB_ICONQUESTION, ...); answers the button pressed (IDOK, IDYES, ...),
// 0 when no box could be shown.
int ShowMessage(HWND owner, const char* text, const char* caption, UINT flags);
