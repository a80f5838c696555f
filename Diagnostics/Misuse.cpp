// The misuse report, in a file of its own: release builds call it nowhere, so no release program
// links it.
#include "Diagnostics/Misuse.h"

#include <stdio.h>

void StopForMisuse(const char* text) {
  OutputDebugStringA(text);
  (void)fputs(text, stderr);
  (void)fflush(stderr);
  if (IsDebuggerPresent()) DebugBreak();
  ExitProcess(MisuseExitCode);
}

void ReportMisuse(const char* cls, const char* call, const char* reason) {
  char text[320];
  // Each part is cut so that the line fits; class names and reasons are far shorter.
  (void)wsprintfA(text, "APIObjects: %.60s%s%.60s: %.160s\n", cls ? cls : "", cls ? "::" : "", call,
                  reason);
  StopForMisuse(text);
}
