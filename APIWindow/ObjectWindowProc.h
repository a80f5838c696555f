// ObjectWindowProc: the class procedure of every window the layer creates itself, the class
// record its windows are registered with (FillObjectClass), and TWindowObject, the common base of
// the objects such windows are bound to.
#pragma once
#include "APIWindow/Object.h"

// The window property that binds a window to its object.
extern const char ObjectProperty[];  // "OBJECT"
// The property that keeps a control window's procedure from before the layer subclassed it.
extern const char PrevProcProperty[];  // "WNDPROC"

// The calls through which the layer sets, reads and removes those two properties: the platform's
// SetPropA, GetPropA and RemovePropA, unless the program opted into the in-process binding
// (UseInProcessBinding, Binding/InProcess.h), whose calls still set and remove the properties
// with the platform's calls and keep them in a table in process as well, which answers the reads.
// One object, not three variables: a 64-bit program reaches it through one indirection.
struct TBoundPropCalls {
  BOOL(WINAPI* Set)(HWND wnd, LPCSTR name, HANDLE value);
  HANDLE(WINAPI* Get)(HWND wnd, LPCSTR name);
  HANDLE(WINAPI* Remove)(HWND wnd, LPCSTR name);
};
extern TBoundPropCalls BoundProps;

// An object owned by its window: ObjectWindowProc binds it at WM_NCCREATE (writing Handle) and
// deletes it after WM_DESTROY. Its destruction removes the "OBJECT" property but never destroys
// the window. Users must not touch the object once its window is gone.
class TWindowObject : public TObject {
public:
  // Unbinds the window (removes "OBJECT"); the window itself lives on.
  ~TWindowObject() override;

  // The close box's path: sends WM_CLOSE, so that the window's own answer to it (a question
  // about unsaved changes) still runs; true when the window is gone afterwards, and then the
  // object is freed: touch it no more. False without a window. (A modeless dialog's own Close
  // destroys it without asking.)
  bool Close();
  // Makes the window the foreground window, restored first when it is minimised; false without a
  // window or when the platform refused.
  bool Activate();
  // Puts the window above the other top-level windows without activating it; false without a
  // window.
  bool BringToFront();
  // Moves a top-level window so that it is centred on owner (null: on the work area of its own
  // monitor), kept whole inside the work area of owner's monitor where it fits (CenteredRect);
  // false without a window.
  bool CenterOn(HWND owner);

  HWND Handle = nullptr;      // the object's window; 0 until WM_NCCREATE
  HWND FocusChild = nullptr;  // the child that had the focus when the window was deactivated,
                              // until the window gets the focus again
  UINT Dpi = 0;  // the DPI its children are laid out at: the window's at WM_NCCREATE, then each
                 // WM_DPICHANGED's
};

// The place of a window of window's size (screen coordinates) centred on over, then moved into
// work as far as needed to lie wholly inside it; a window larger than work keeps its top-left
// corner at work's.
RECT CenteredRect(const RECT& window, const RECT& over, const RECT& work);

// True when wnd is a window the layer created itself (bound to its object, of a class whose
// procedure is ObjectWindowProc).
bool IsLayerWindow(HWND wnd);

// Window procedure: binds the window to the TWindowObject given as creation parameter (a null
// parameter leaves it unbound), hands every message to the bound object, answers with the
// object's nonzero Result or else DefWindowProcA, and frees the object after WM_DESTROY, which
// it answers 0 without default processing (or at WM_NCDESTROY, if no WM_DESTROY came). It keeps
// the focus of the window's controls across activation: at WM_ACTIVATE WA_INACTIVE it remembers
// the child that has the focus (FocusChild), and at the next WM_SETFOCUS (the activation's, as
// the default processing gives the focus to the window itself) it hands it back to that child,
// once, after the object's handler and only if the focus is still on the window: a focus the
// handler moved stays, and a later SetFocus on the window finds nothing remembered. A WM_DPICHANGED
// the object leaves unanswered (Result 0) it answers 0 after ApplyDpiChange: the children scaled
// from the object's Dpi to the new one (the message's low word), the window moved to the
// suggested rectangle. A WM_NEXTDLGCTL left unanswered moves the focus as a dialog does
// (MoveDialogFocus on the window) and is answered 0.
// An answer the object gave with TMsgRecord::Answer stands as a nonzero Result does, 0 included.
LRESULT CALLBACK ObjectWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Fills every field of wndClass for a class of windows run by ObjectWindowProc: redrawn whole
// when resized, the arrow cursor, no menu and no extra bytes, named name, with icon (0: none) and
// the system colour background (a COLOR_ index). TAPIWindow and TModelessDialog register their
// classes from it.
void FillObjectClass(WNDCLASSA& wndClass, const char* name, HICON icon, int background);
