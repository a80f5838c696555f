#include "APIControl/UnicodeControl.h"

#include "APIWindow/ObjectWindowProc.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/WindowUtil.h"

namespace {
bool SetText(TAPIControl& control, const char* text) {
  return SetUnicodeText(control.Handle, text, -1);
}

WNDPROC PrevProcOf(HWND wnd) {
  return reinterpret_cast<WNDPROC>(GetBoundProp(wnd, PrevProcProperty));
}

LONG_PTR HookUnicode(HWND wnd) {
  return IsWindowUnicode(wnd)
             ? SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DispatcherProcW))
             : 0;
}

bool UnhookUnicode(HWND wnd) {
  if (GetWindowLongPtrW(wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(DispatcherProcW))
    return false;
  (void)SetWindowLongPtrW(wnd, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(MessageDispatcher->PreviousProc(wnd)));
  return true;
}

const TUnicodeDispatch UnicodeDispatchCalls = {HookUnicode, UnhookUnicode};
}  // namespace

const TUnicodeCalls UnicodeControlCalls = {CreateUnicodeWindow, SubclassUnicodeWindow, SetText,
                                           GetUnicodeText, GetUnicodeTextLength};

TUnicodeControl::~TUnicodeControl() {
  if (!Handle) return;
  (void)RemoveBoundProp(Handle, ObjectProperty);
  const WNDPROC prev = PrevProcOf(Handle);
  const LONG_PTR own = reinterpret_cast<LONG_PTR>(SelfSubClassProcW);
  const bool onTop = GetWindowLongPtrW(Handle, GWLP_WNDPROC) == own;
  if (onTop) (void)SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
  if (onTop || (MessageDispatcher &&
                MessageDispatcher->ReplacePreviousProc(Handle, SelfSubClassProcW, prev)))
    (void)RemoveBoundProp(Handle, PrevProcProperty);
}

LONG_PTR SubclassUnicodeWindow(HWND wnd) {
  // From the first Unicode control on, the registry keeps Unicode windows Unicode.
  UnicodeDispatch = &UnicodeDispatchCalls;
  return SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SelfSubClassProcW));
}

HWND CreateUnicodeWindow(const TAPICreateParams& params, HWND parent, int id) {
  wchar_t className[64];
  (void)Utf8ToWide(params.ClassName, className, 64);
  const TWideText text(params.Caption.c_str());
  return CreateWindowExW(params.ExStyle, className, text.Data, params.Style, params.X, params.Y,
                         params.Width, params.Height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(),
                         nullptr);
}

bool SetUnicodeText(HWND wnd, const char* text, int limit) {
  if (!wnd) return false;
  const TWideText wide(text, limit);
  return SetWindowTextW(wnd, wide.Data) != FALSE;
}

int GetUnicodeText(const TAPIControl& control, char* buffer, int size) {
  if (!control.Handle) return 0;  // GetWindowTextW(0, ...) would read another window
  const int units = GetWindowTextLengthW(control.Handle);
  TScratch<wchar_t, 256> wide(units + 1);
  const int got = GetWindowTextW(control.Handle, wide.Data, units + 1);
  return WideToUtf8(wide.Data, got, buffer, size);
}

int GetUnicodeTextLength(const TAPIControl& control) {
  if (!control.Handle) return 0;
  const int units = GetWindowTextLengthW(control.Handle);
  TScratch<wchar_t, 256> wide(units + 1);
  return Utf8Length(wide.Data, GetWindowTextW(control.Handle, wide.Data, units + 1));
}

LRESULT CALLBACK SelfSubClassProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC prev = PrevProcOf(wnd);
  const LRESULT r = msg == WM_CONTEXTMENU ? 0 : CallWindowProcW(prev, wnd, msg, wParam, lParam);
  // From here as SelfSubClassProc: the object looked up afterwards, freed at the window's end.
  auto* obj = static_cast<TSelfSubClass*>(GetBoundProp(wnd, ObjectProperty));
  if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
    if (obj && obj->CallDestroyHook()) delete obj;
    if (msg == WM_NCDESTROY) (void)RemoveBoundProp(wnd, PrevProcProperty);
    return r;
  }
  TMsgRecord rec = {msg, wParam, lParam, 0};
  if (obj) obj->HandleMessage(rec);
  return rec.HasAnswer() ? rec.Result : r;
}
