#include "CommonControls/ToolTip.h"

#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"

namespace {
const int MaxTipUnits = INFOTIPSIZE - 1;  // TTM_GETTEXTW reads back no more
const UINT_PTR WatchId = 1;               // the tool window's subclass that takes the tool away

// What TTM_ADDTOOLW, TTM_UPDATETIPTEXTW, TTM_DELTOOLW and TTM_GETTOOLINFOW know a tool by. The
// size of the form with lParam, which every version of the platform takes.
TTTOOLINFOW ToolOf(HWND tool, const wchar_t* text) {
  TTTOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = GetParent(tool);
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<wchar_t*>(text);
  return info;
}

// On a tool window: at its end its tool leaves the tooltip window (ref) it was added to, so
// that no tool outlives its window (a handle the platform may give to another window).
LRESULT CALLBACK WatchTool(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR ref) {
  if (msg == WM_NCDESTROY) {
    const HWND tip = reinterpret_cast<HWND>(ref);
    // The tooltip window goes first when the top-level window does.
    if (IsWindow(tip)) {
      TTTOOLINFOW info = ToolOf(wnd, nullptr);
      (void)SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    (void)RemoveWindowSubclass(wnd, WatchTool, id);
  }
  return DefSubclassProc(wnd, msg, wParam, lParam);
}
}  // namespace

const TClassTag TToolTips::ClassTag(&TObject::ClassTag, "TToolTips");

TToolTips::~TToolTips() {
  if (Window) (void)DestroyWindow(Window);
}

bool TToolTips::Has(HWND tool) const {
  if (!Window) return false;
  TTTOOLINFOW info = ToolOf(tool, nullptr);
  return SendMessageW(Window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

bool TToolTips::Set(HWND tool, const wchar_t* text) {
  if (!text) {
    if (!Has(tool)) return true;
    TTTOOLINFOW info = ToolOf(tool, nullptr);
    (void)SendMessageW(Window, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    (void)RemoveWindowSubclass(tool, WatchTool, WatchId);
    return true;
  }
  if (!Window) {
    if (!InitCommonClasses(ICC_BAR_CLASSES)) return false;
    // Owned by the top-level window, so above it and gone with it; TTS_NOPREFIX shows an & as
    // it is.
    Window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, Parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (!Window) return false;
  }
  TTTOOLINFOW info = ToolOf(tool, text);
  if (Has(tool)) {
    (void)SendMessageW(Window, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    return true;
  }
  if (!SendMessageW(Window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return false;
  (void)SetWindowSubclass(tool, WatchTool, WatchId, reinterpret_cast<DWORD_PTR>(Window));
  return true;
}

bool SetToolTip(TSelfSubClass* control, const char* text) {
  if (!control) return false;
  CheckLive(control, nullptr, "SetToolTip");
  if (!control->Handle || !IsWindow(control->Handle)) return false;
  const HWND top = GetAncestor(control->Handle, GA_ROOT);
  const bool remove = !text || !*text;
  // Removing makes nothing.
  TToolTips* tips = SubClassOf<TToolTips>(top, !remove);
  if (!tips) return true;
  if (remove) return tips->Set(control->Handle, nullptr);
  const TWideText wide(text, MaxTipUnits);
  return tips->Set(control->Handle, wide.Data);
}

HWND ToolTipWindowOf(HWND wnd) {
  if (!IsWindow(wnd)) return nullptr;
  const TToolTips* tips = SubClassOf<TToolTips>(GetAncestor(wnd, GA_ROOT));
  return tips ? tips->Window : nullptr;
}
