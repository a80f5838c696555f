/*
 * Gives a control a UTF-16 window while the program keeps its texts in UTF-8, converting them on
 * the way in and back on the way out. Subclass puts SelfSubClassProcW on the window and publishes
 * UnicodeDispatch, whose two calls put DispatcherProcW on a Unicode window and take it off again.
 */
#include "APIControl/UnicodeControl.h"

#include "APIWindow/ObjectWindowProc.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/WindowUtil.h"

namespace {
// Answers the procedure that was replaced, or 0 for an ANSI window, which stays untouched.
LONG_PTR HookUnicode(HWND wnd) {
  return IsWindowUnicode(wnd)
             ? SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DispatcherProcW))
             : 0;
}

bool UnhookUnicode(HWND wnd) {
  // Restores only while DispatcherProcW is outermost: otherwise a subclass installed later would
  // be cut out of the chain.
  if (GetWindowLongPtrW(wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(DispatcherProcW))
    return false;
  (void)SetWindowLongPtrW(wnd, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(MessageDispatcher->PreviousProc(wnd)));
  return true;
}

const TUnicodeDispatch UnicodeDispatchCalls = {HookUnicode, UnhookUnicode};
}  // namespace

TUnicodeControl::~TUnicodeControl() {
  if (Handle) UnbindSelfSubClass<true>(Handle);
}

HWND TUnicodeControl::MakeWindow(const TAPICreateParams& params, HWND parent) {
  wchar_t className[64];
  (void)Utf8ToWide(params.ClassName, className, 64);
  const TWideText text(params.Caption.c_str());
  return CreateWindowExW(params.ExStyle, className, text.Data, params.Style, params.X, params.Y,
                         params.Width, params.Height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID)), ProgramInstance(),
                         nullptr);
}

LONG_PTR TUnicodeControl::Subclass() {
  // From the first Unicode control on, the registry keeps Unicode windows Unicode.
  UnicodeDispatch = &UnicodeDispatchCalls;
  // The W call keeps the window Unicode; SetWindowLongPtrA would turn its text messages into ANSI
  // ones.
  return SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SelfSubClassProcW));
}

bool TUnicodeControl::WriteText(const char* text) { return SetUnicodeText(Handle, text, -1); }

bool SetUnicodeText(HWND wnd, const char* text, int limit) {
  if (!wnd) return false;
  const TWideText wide(text, limit);
  return SetWindowTextW(wnd, wide.Data) != FALSE;
}

int TUnicodeControl::ReadText(char* buffer, int size) const {
  if (!Handle) return 0;  // GetWindowTextW(0, ...) would read another window
  const int units = GetWindowTextLengthW(Handle);
  // One unit more for the terminator: a text of 5 units needs 6, and got is then 5.
  TScratch<wchar_t, 256> wide(units + 1);
  const int got = GetWindowTextW(Handle, wide.Data, units + 1);
  return buffer ? WideToUtf8(wide.Data, got, buffer, size) : Utf8Length(wide.Data, got);
}

LRESULT CALLBACK SelfSubClassProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SelfSubClassSteps<true>(wnd, msg, wParam, lParam);
}
