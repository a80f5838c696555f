#include "APIWindow/ObjectWindowProc.h"

#include "UtilFunc/Dpi.h"
#include "UtilFunc/WindowUtil.h"

const char ObjectProperty[] = "OBJECT";

TWindowObject::~TWindowObject() {
  if (Handle) (void)RemovePropA(Handle, ObjectProperty);
}

LRESULT CALLBACK ObjectWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created =
        static_cast<TWindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (created) {
      (void)SetPropA(wnd, ObjectProperty, created);
      created->Handle = wnd;
      created->Dpi = WindowDpi(wnd);
    }
  }
  TMsgRecord rec = {msg, wParam, lParam, 0};
  // Looked up anew for every message: before binding and after freeing there is no object.
  auto* obj = static_cast<TWindowObject*>(GetPropA(wnd, ObjectProperty));
  if (msg == WM_DESTROY) {
    if (obj) {
      TLiveGuard guard(*obj);
      obj->HandleMessage(rec);
      if (!guard.Freed()) delete obj;
    }
    return 0;
  }
  if (msg == WM_NCDESTROY && obj) {
    // The window goes without having had WM_DESTROY (Wine skips it when WM_CREATE refuses the
    // creation): free the object now, so that it neither leaks nor outlives its window.
    delete obj;
    return DefWindowProcA(wnd, msg, wParam, lParam);
  }
  if (!obj) return DefWindowProcA(wnd, msg, wParam, lParam);
  if (msg == WM_ACTIVATE && LowWord(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(wnd, focus)) obj->FocusChild = focus;
  }
  const HWND restore = msg == WM_SETFOCUS ? obj->FocusChild : nullptr;
  UINT oldDpi = 0;
  if (msg == WM_DPICHANGED) {
    oldDpi = obj->Dpi;
    if (LowWord(wParam)) obj->Dpi = LowWord(wParam);  // a DPI of 0 changes nothing
  }
  obj->HandleMessage(rec);
  // Only the local values are read from here on: the handler may have freed the object.
  if (restore && IsChild(wnd, restore)) (void)SetFocus(restore);
  if (rec.HasAnswer()) return rec.Result;
  if (msg == WM_DPICHANGED) return ApplyDpiChange(wnd, oldDpi, wParam, lParam);
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

bool IsLayerWindow(HWND wnd) {
  return GetPropA(wnd, ObjectProperty) &&
         static_cast<ULONG_PTR>(GetClassLongPtrA(wnd, GCLP_WNDPROC)) ==
             reinterpret_cast<ULONG_PTR>(ObjectWindowProc);
}
