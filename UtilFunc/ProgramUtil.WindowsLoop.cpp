// The message loop for programs with several windows with its filters, and the message box helper:
// in a file of their own, so that a program that uses RunMessageLoop only links none of it.
#include <windows.h>

#include "APIControl/Control.h"
#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/ProgramUtil.h"

namespace {
struct TLoopFilterEntry {
  TLoopFilter Filter;  // null: removed while the filters were being called
  void* Context;
};
TLoopFilterEntry LoopFilters[MaxLoopFilters];
int LoopFilterCount = 0;  // entries in use, with the holes of removals during a call
int LoopFilterDepth = 0;  // calls of the filters under way (a filter may run a nested loop)

int FindLoopFilter(TLoopFilter filter, void* context) {
  for (int i = 0; i < LoopFilterCount; ++i)
    if (LoopFilters[i].Filter == filter && LoopFilters[i].Context == context) return i;
  return -1;
}

// Closes the holes, keeping the order; only when no call of the filters is under way, so that
// the positions a running call walks stay put.
void CompactLoopFilters() {
  int kept = 0;
  for (int i = 0; i < LoopFilterCount; ++i)
    if (LoopFilters[i].Filter) LoopFilters[kept++] = LoopFilters[i];
  LoopFilterCount = kept;
}

bool RunLoopFilters(MSG& msg) {
  const int count = LoopFilterCount;  // those added meanwhile are asked from the next message
  ++LoopFilterDepth;
  bool handled = false;
  for (int i = 0; i < count && !handled; ++i) {
    const TLoopFilterEntry entry = LoopFilters[i];
    if (entry.Filter) handled = entry.Filter(msg, entry.Context);
  }
  if (--LoopFilterDepth == 0) CompactLoopFilters();
  return handled;
}

bool KeepRunning = false;  // KeepLoopRunning

// The search of ThreadHasVisibleLayerWindow (visible true) and ThreadHasLayerWindow.
struct TLayerWindowSearch {
  bool Visible;
  bool Found;
};
BOOL CALLBACK FindLayerWindow(HWND wnd, LPARAM search) {
  auto& s = *reinterpret_cast<TLayerWindowSearch*>(search);
  if ((s.Visible && !IsWindowVisible(wnd)) || !IsLayerWindow(wnd)) return TRUE;
  s.Found = true;
  return FALSE;
}
bool ThreadHasWindow(bool visible) {
  TLayerWindowSearch search = {visible, false};
  (void)EnumThreadWindows(GetCurrentThreadId(), FindLayerWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The code of a quit message waiting in the queue (PostQuitMessage), else 0.
int WaitingQuitCode() {
  MSG quit;
  return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(quit.wParam)
                                                                   : 0;
}

}  // namespace

bool AddLoopFilter(TLoopFilter filter, void* context) {
  if (!filter) return false;
  if (FindLoopFilter(filter, context) != -1) return true;
  if (LoopFilterCount == MaxLoopFilters) return false;
  LoopFilters[LoopFilterCount++] = {filter, context};
  return true;
}

bool RemoveLoopFilter(TLoopFilter filter, void* context) {
  const int index = filter ? FindLoopFilter(filter, context) : -1;
  if (index == -1) return false;
  LoopFilters[index].Filter = nullptr;
  if (LoopFilterDepth == 0) CompactLoopFilters();
  return true;
}

bool ThreadHasVisibleLayerWindow() { return ThreadHasWindow(true); }

bool ThreadHasLayerWindow() { return ThreadHasWindow(false); }

void KeepLoopRunning(bool keep) { KeepRunning = keep; }

void DispatchWindowsMessage(MSG& msg) {
  // The focused control's OnKeyDown first, so that it may claim any key it wants, Tab, Enter and
  // Esc among them, before the program's filters (the menu keys) and the dialog keys take one;
  // a key it leaves goes on through them exactly as without the hook.
  if (DispatchKeyDown(msg) || RunLoopFilters(msg)) return;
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
    // Looked for only when the queue is empty: the windows are enumerated once per burst of
    // messages, not once per message.
    if (!KeepRunning && HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0 && !ThreadHasLayerWindow())
      return WaitingQuitCode();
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
