// The Unicode control base: TUnicodeControl, SelfSubClassProcW and the text calls that convert
// between the layer's UTF-8 and the window's UTF-16.
#pragma once
#include "APIControl/Control.h"

// A control whose window is a Unicode window: created with CreateWindowExW and subclassed with
// SelfSubClassProcW, so that typed characters reach it as UTF-16, never through the ANSI code
// page. Its texts are UTF-8 at the layer's interface. Its object sees the window's messages in
// their W form (WM_CHAR carries a UTF-16 unit, WM_SETTEXT a wide string). Ownership as
// TSelfSubClass.
class TUnicodeControl : public TAPIControl {
public:
  // Unbinds the Unicode window (the previous procedure back by SetWindowLongPtrW) before
  // TSelfSubClass's unbinding, which then finds nothing to do.
  ~TUnicodeControl() override;
};

// The calls of a Unicode control whose text is set as given.
extern const TUnicodeCalls UnicodeControlCalls;

// Creates the window of params as a Unicode window (the description's Create).
HWND CreateUnicodeWindow(const TAPICreateParams& params, HWND parent, int id);
// Subclasses wnd with SelfSubClassProcW (SetWindowLongPtrW); answers the previous procedure.
LONG_PTR SubclassUnicodeWindow(HWND wnd);
// Sets the window's text from UTF-8 (null: empty), keeping at most limit UTF-16 units (limit < 0:
// all) without cutting a character in two. False without a window.
bool SetUnicodeText(HWND wnd, const char* text, int limit);
// The window text as UTF-8, as TAPIControl::GetText (buffer and size already checked).
int GetUnicodeText(const TAPIControl& control, char* buffer, int size);
// The window text's length in UTF-8 bytes; 0 without a window.
int GetUnicodeTextLength(const TAPIControl& control);

// SelfSubClassProc for Unicode windows: the same steps with CallWindowProcW.
LRESULT CALLBACK SelfSubClassProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
