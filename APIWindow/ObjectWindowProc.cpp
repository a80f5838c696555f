#include "APIWindow/ObjectWindowProc.h"

#include "Layout/Dpi.h"
#include "UtilFunc/WindowUtil.h"

const char ObjectProperty[] = "OBJECT";
const char PrevProcProperty[] = "WNDPROC";

namespace {
// The platform's calls, each a jump to its import: the layer calls through the pointers below.
BOOL WINAPI PlatformSetProp(HWND wnd, LPCSTR name, HANDLE value) {
  return SetPropA(wnd, name, value);
}
HANDLE WINAPI PlatformGetProp(HWND wnd, LPCSTR name) { return GetPropA(wnd, name); }
HANDLE WINAPI PlatformRemoveProp(HWND wnd, LPCSTR name) { return RemovePropA(wnd, name); }
}  // namespace

TBoundPropCalls BoundProps = {PlatformSetProp, PlatformGetProp, PlatformRemoveProp};

TWindowObject::~TWindowObject() {
  if (Handle) (void)BoundProps.Remove(Handle, ObjectProperty);
}

void FillObjectClass(WNDCLASSA& wndClass, const char* name, HICON icon, int background) {
  wndClass.style = CS_HREDRAW | CS_VREDRAW;
  wndClass.lpfnWndProc = ObjectWindowProc;
  wndClass.cbClsExtra = 0;
  wndClass.cbWndExtra = 0;
  wndClass.hInstance = ProgramInstance();
  wndClass.hIcon = icon;
  wndClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wndClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
  wndClass.lpszMenuName = nullptr;
  wndClass.lpszClassName = name;
}

LRESULT CALLBACK ObjectWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created =
        static_cast<TWindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (created) {
      (void)BoundProps.Set(wnd, ObjectProperty, created);
      created->Handle = wnd;
      created->Dpi = WindowDpi(wnd);
    }
  }
  // The message number as tested after the handler: read there from a variable the compiler may
  // assume nothing about, or it copies the handler's call into a path of its own for each message
  // tested before it, more code than APIDemo.exe's size allows.
  const volatile UINT number = msg;
  TMsgRecord rec = {msg, wParam, lParam, 0};
  // Looked up anew for every message: before binding and after freeing there is no object.
  auto* obj = static_cast<TWindowObject*>(BoundProps.Get(wnd, ObjectProperty));
  if (msg == WM_DESTROY) {
    if (obj) {
      TLiveGuard guard(*obj);
      obj->HandleMessage(rec);
      if (!guard.Freed()) delete obj;
    }
    return 0;
  }
  if (!obj || msg == WM_NCDESTROY) {
    // At WM_NCDESTROY the window goes without having had WM_DESTROY (Wine skips it when
    // WM_CREATE refuses the creation): free the object now, so that it neither leaks nor
    // outlives its window.
    delete obj;
    return DefWindowProcA(wnd, msg, wParam, lParam);
  }
  if (msg == WM_ACTIVATE && LowWord(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (IsChild(wnd, focus)) obj->FocusChild = focus;  // false for no focus
  }
  // The child remembered at the deactivation gets the focus back once, at the first WM_SETFOCUS
  // after it: the activation's. A later SetFocus on the window finds nothing remembered.
  HWND restore = nullptr;
  if (msg == WM_SETFOCUS) {
    restore = obj->FocusChild;
    obj->FocusChild = nullptr;
  }
  UINT oldDpi = 0;
  if (msg == WM_DPICHANGED) {
    oldDpi = obj->Dpi;
    if (LowWord(wParam)) obj->Dpi = LowWord(wParam);  // a DPI of 0 changes nothing
  }
  obj->HandleMessage(rec);
  // Only the local values are read from here on: the handler may have freed the object. A
  // handler that moved the focus elsewhere keeps its choice.
  if (restore && GetFocus() == wnd && IsChild(wnd, restore)) (void)SetFocus(restore);
  if (rec.HasAnswer()) return rec.Result;
  if (number == WM_DPICHANGED) return ApplyDpiChange(wnd, oldDpi, wParam, lParam);
  // As a dialog does; the default processing then answers 0.
  if (number == WM_NEXTDLGCTL) MoveDialogFocus(wnd, wParam, lParam);
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

bool IsLayerWindow(HWND wnd) {
  return BoundProps.Get(wnd, ObjectProperty) &&
         static_cast<ULONG_PTR>(GetClassLongPtrA(wnd, GCLP_WNDPROC)) ==
             reinterpret_cast<ULONG_PTR>(ObjectWindowProc);
}
