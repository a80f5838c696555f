// OnKeyDown's step of the loop for several windows, in a file of its own: a program that runs
// only RunMessageLoop links none of it.
#include "APIControl/Control.h"

bool DispatchKeyDown(const MSG& msg) {
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || !msg.hwnd) return false;
  // The window the key went to, when a control of the kit is bound to it (a layer window, bound
  // to its TWindowObject, is none).
  auto* obj = static_cast<TObject*>(BoundProps.Get(msg.hwnd, ObjectProperty));
  if (!obj || !obj->IsKindOf(TAPIControl::ClassTag)) return false;
  auto* control = static_cast<TAPIControl*>(obj);
  if (!control->OnKeyDown) return false;
  // The modifiers as they were when the key was pressed: GetKeyState follows the messages taken.
  TKey key = static_cast<TKey>(msg.wParam) & 0xFF;
  if (GetKeyState(VK_SHIFT) < 0) key |= KeyShift;
  if (GetKeyState(VK_CONTROL) < 0) key |= KeyCtrl;
  if (GetKeyState(VK_MENU) < 0) key |= KeyAlt;
  TMsgRecord rec = {msg.message, key, msg.lParam, 0};
  const HWND wnd = msg.hwnd;
  // Only locals afterwards: the hook may free the control, its window or the whole window.
  (void)CallObjectHook(control->OnKeyDown, *control, rec);
  return rec.HasAnswer() || !IsWindow(wnd);
}
