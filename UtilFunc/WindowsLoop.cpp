// The message loop for programs with several windows, and the message box helper: in a file of
// their own, so that a program that uses RunMessageLoop only links none of it.
#include <windows.h>

#include "APIWindow/Misuse.h"
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Utf8.h"
#include "UtilFunc/ProgramUtil.h"

TMessageFilter WindowsLoopFilter = nullptr;

namespace {
BOOL CALLBACK FindVisibleLayerWindow(HWND wnd, LPARAM found) {
  if (!IsWindowVisible(wnd) || !IsLayerWindow(wnd)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

}  // namespace

bool ThreadHasVisibleLayerWindow() {
  bool found = false;
  (void)EnumThreadWindows(GetCurrentThreadId(), FindVisibleLayerWindow,
                          reinterpret_cast<LPARAM>(&found));
  return found;
}

void DispatchWindowsMessage(MSG& msg) {
  if (WindowsLoopFilter && WindowsLoopFilter(msg)) return;
  // The keys go to the focus, inside the active window: its top-level window takes the dialog
  // keys when the layer made it (a window of another kind keeps its own keyboard handling).
  const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && IsLayerWindow(root) && IsDialogMessageW(root, &msg)) return;
  (void)TranslateMessage(&msg);
  (void)DispatchMessageW(&msg);
}

int RunWindowsLoop() {
  if (!ThreadHasVisibleLayerWindow()) {
#ifndef NDEBUG
    ReportMisuse(nullptr, "RunWindowsLoop", "the thread has no visible window of the layer");
#endif
    return -1;
  }
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) return -1;  // only for an invalid call; none without a window filter
    DispatchWindowsMessage(msg);
  }
}

int ShowMessage(HWND owner, const char* text, const char* caption, UINT flags) {
  // Bytes that are no UTF-8 show as U+FFFD, as in the text controls: a question built from a
  // damaged file name is still asked.
  const TWideText wideText(text);
  const TWideText wideCaption(caption);
  return MessageBoxW(owner, wideText.Data, caption ? wideCaption.Data : nullptr, flags);
}
