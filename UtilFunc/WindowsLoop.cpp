// The message loop for programs with several windows, and the message box helper: in a file of
// their own, so that a program that uses RunMessageLoop only links none of it.
#include <windows.h>

#include "APIWindow/Misuse.h"
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Memory.h"
#include "UtilFunc/ProgramUtil.h"

TMessageFilter WindowsLoopFilter = nullptr;

namespace {
BOOL CALLBACK FindVisibleLayerWindow(HWND wnd, LPARAM found) {
  if (!IsWindowVisible(wnd) || !IsLayerWindow(wnd)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

// text (UTF-8, null: empty) as a UTF-16 string on the layer's heap; the caller frees it. Null
// when text is no valid UTF-8.
wchar_t* WideFromUtf8(const char* text) {
  if (!text) text = "";
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (n <= 0) return nullptr;
  auto* wide = static_cast<wchar_t*>(LayerAlloc(static_cast<size_t>(n) * sizeof(wchar_t)));
  (void)MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide, n);
  return wide;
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
  wchar_t* wideText = WideFromUtf8(text);
  wchar_t* wideCaption = caption ? WideFromUtf8(caption) : nullptr;
  const int answer =
      wideText && (wideCaption || !caption) ? MessageBoxW(owner, wideText, wideCaption, flags) : 0;
  LayerFree(wideText);
  LayerFree(wideCaption);
  return answer;
}
