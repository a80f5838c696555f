// The Unicode control base's text call for its derived classes: SetUnicodeText, which converts
// the layer's UTF-8 to the window's UTF-16. TUnicodeControl and SelfSubClassProcW are declared in
// APIControl/Control.h, whose shared creation and text calls reach TUnicodeControl's virtual
// calls; they are defined in APIControl/UnicodeControl.cpp.
#pragma once
#include "APIControl/Control.h"

// Sets the window's text from UTF-8 (null: empty), keeping at most limit UTF-16 units (limit < 0:
// all) without cutting a character in two. False without a window.
bool SetUnicodeText(HWND wnd, const char* text, int limit);
