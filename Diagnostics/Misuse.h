// Misuse of the layer, caught where it happens in debug builds: one report routine and the check
// that an object is still alive. Release builds compile the checks away and answer failure.
#pragma once
#include "APIWindow/Object.h"

// Debug builds: writes "APIObjects: <cls>::<call>: <reason>" (cls may be null for a free
// routine) through OutputDebugStringA and to stderr, then stops: DebugBreak under a debugger, and
// ends the process with exit code 3 (MisuseExitCode) once the debugger lets it go on, or at once
// without one. Never a message box.
void ReportMisuse(const char* cls, const char* call, const char* reason);
// Writes text (one or more whole lines) as ReportMisuse does and stops the same way.
void StopForMisuse(const char* text);
// The exit code of a process stopped for misuse.
const UINT MisuseExitCode = 3;

// Debug builds: reports the call cls::call on obj when obj has been freed (cls is the class
// that declares the call: a freed object's own class can no longer be read). A release build
// cannot tell: reading a freed block is itself the fault.
inline void CheckLive(const TObject* obj, const char* cls, const char* call) {
#ifndef NDEBUG
  if (!obj->IsLive()) ReportMisuse(cls, call, "called on an object that has been freed");
#else
  (void)obj;
  (void)cls;
  (void)call;
#endif
}

// Debug builds: reports cls::call on wnd when the calling thread is not the one that made wnd. A
// window belongs to its thread; another thread (a background job's work) may only post to it.
// Nothing for a null wnd.
inline void CheckOwnThread(HWND wnd, const char* cls, const char* call) {
#ifndef NDEBUG
  if (wnd && GetWindowThreadProcessId(wnd, nullptr) != GetCurrentThreadId())
    ReportMisuse(cls, call, "called from a thread that does not own the window");
#else
  (void)wnd;
  (void)cls;
  (void)call;
#endif
}
