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

// The loop for a program with several windows (RunWindowsLoop, ShowModal) asks its filters,
// in the order they were added, about every message it takes, each with the context it was added
// with; a filter answers true when it handled the message (an accelerator it translated, say),
// which then goes no further. The menu keys (TranslateMenuKeys) are one of them.
typedef bool (*TLoopFilter)(MSG& msg, void* context);
// The most filters the loop holds at once.
constexpr int MaxLoopFilters = 16;
// Adds filter with context after the filters there; answers true when the pair is in the list
// afterwards (it is added once however often it is asked), false for a null filter or when the
// list is full. A filter added while the loop calls the filters is asked from the next message.
bool AddLoopFilter(TLoopFilter filter, void* context);
// Removes the pair; false when it is not in the list. Safe from inside a filter, for itself or
// another: a filter removed during a call is not asked again, the others are asked as before.
bool RemoveLoopFilter(TLoopFilter filter, void* context);
// One message as RunWindowsLoop handles it: a control's OnKeyDown (DispatchKeyDown,
// APIControl/Control.h), the loop filters, then the dialog keys (Tab,
// Shift+Tab, arrows in groups, Enter, Esc: IsDialogMessageW) of the layer window at the top of
// msg.hwnd's window tree, whichever is active, then TranslateMessage and DispatchMessageW.
void DispatchWindowsMessage(MSG& msg);
// Runs the thread's message loop (GetMessageW) until the quit message and returns its wParam,
// every message through DispatchWindowsMessage, so every top-level window of the layer gets the
// dialog keys, and typed characters arrive as UTF-16. It also returns once the thread's last
// top-level window of the layer is gone (checked whenever the queue is empty), with the code of
// a quit message posted meanwhile, else 0: a program that forgets PostQuitMessage does not run
// on invisibly (unless KeepLoopRunning(true)). When the thread has no visible window of the
// layer it answers -1 at once (debug builds stop, ReportMisuse).
int RunWindowsLoop();
// Whether RunWindowsLoop goes on once its thread has no window of the layer left: false (the
// default) returns then; a program that lives on without a window sets true and ends the loop
// with PostQuitMessage. For every thread of the program.
void KeepLoopRunning(bool keep);
// True when the calling thread has a top-level window of the layer, shown or not.
bool ThreadHasLayerWindow();
// True when the calling thread has a visible top-level window of the layer (IsLayerWindow).
bool ThreadHasVisibleLayerWindow();
// A message box over owner (0: none) with UTF-8 text and caption (null text: empty; null
// caption: the platform's "Error"; bytes that are no UTF-8 show as U+FFFD) and MessageBoxW's
// flags (MB_OK, MB_YESNO | MB_ICONQUESTION, ...); answers the button pressed (IDOK, IDYES, ...),
// 0 when no box could be shown.
int ShowMessage(HWND owner, const char* text, const char* caption, UINT flags);
