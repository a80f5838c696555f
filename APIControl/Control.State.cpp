// The operations on any control (text, state, focus, font; its place is in Control.cpp, as every
// creation routine places its control), in a file of their own: a program that uses none of them
// links neither them nor the platform calls they import.
#include "APIControl/Control.h"
#include "Diagnostics/Misuse.h"

bool TSelfSubClass::HasWindow() const {
  CheckLive(this, "TSelfSubClass", "HasWindow");
  return Handle && IsWindow(Handle);
}

int TAPIControl::GetTextLength() const {
  CheckLive(this, "TAPIControl", "GetTextLength");
  CheckOwnThread(Handle, "TAPIControl", "GetTextLength");
  if (IsUnicode()) return static_cast<const TUnicodeControl*>(this)->ReadText(nullptr, 0);
  return Handle ? GetWindowTextLengthA(Handle) : 0;  // as GetText: no window, no call
}

int TAPIControl::GetText(char* buffer, int size) const {
  CheckLive(this, "TAPIControl", "GetText");
  CheckOwnThread(Handle, "TAPIControl", "GetText");
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  if (IsUnicode()) return static_cast<const TUnicodeControl*>(this)->ReadText(buffer, size);
  // Under Wine GetWindowTextA(0, ...) answers some other window's text: no window, no call.
  return Handle ? GetWindowTextA(Handle, buffer, size) : 0;
}

void TAPIControl::Enable(bool enabled) {
  CheckLive(this, "TAPIControl", "Enable");
  CheckOwnThread(Handle, "TAPIControl", "Enable");
  (void)EnableWindow(Handle, enabled);  // answers the previous state, not success
}

bool TAPIControl::IsEnabled() const {
  CheckLive(this, "TAPIControl", "IsEnabled");
  CheckOwnThread(Handle, "TAPIControl", "IsEnabled");
  return IsWindowEnabled(Handle) != FALSE;  // false: no window
}

void TAPIControl::SetVisible(bool visible) {
  CheckLive(this, "TAPIControl", "SetVisible");
  CheckOwnThread(Handle, "TAPIControl", "SetVisible");
  (void)ShowWindow(Handle, visible ? SW_SHOW : SW_HIDE);  // answers the previous visibility
}

bool TAPIControl::IsVisible() const {
  CheckLive(this, "TAPIControl", "IsVisible");
  CheckOwnThread(Handle, "TAPIControl", "IsVisible");
  return IsWindowVisible(Handle) != FALSE;  // false: no window
}

bool TAPIControl::Focus() {
  CheckLive(this, "TAPIControl", "Focus");
  CheckOwnThread(Handle, "TAPIControl", "Focus");
  if (!HasWindow()) return false;  // SetFocus(0) would take the focus from whichever window has it
  (void)SetFocus(Handle);          // answers the previous focus, which may be 0
  return GetFocus() == Handle;
}

void TAPIControl::SetFont(HFONT font) {
  CheckLive(this, "TAPIControl", "SetFont");
  CheckOwnThread(Handle, "TAPIControl", "SetFont");
  (void)SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);  // no answer
}
