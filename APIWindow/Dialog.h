// Dialog objects: TAPIDialog (what every dialog holds: owner, style, caption, place, colour,
// requested sizes, icon) and TModelessDialog (a pop-up tool window of its own class, run by
// ObjectWindowProc).
#pragma once
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Str.h"

// The base of the dialogs: fields and setters that act on the live window when there is one and
// otherwise only remember the value. It creates no window and handles no message itself. Places
// and sizes are 96-DPI units (Layout/Dpi.h), scaled to the window's DPI.
// Allocate with new; once a window exists the window owns the object and frees it after
// WM_DESTROY. Free it yourself only if no window was ever created.
class TAPIDialog : public TWindowObject {
public:
  // Sets Parent and the defaults (Color: the button-face colour of this moment).
  virtual void Create(HWND parent);
  // Stores the caption; sets the window's text when the window exists.
  void SetCaption(const char* value);
  // Store x (y) of the top-left corner in Parent's client coordinates (screen coordinates when
  // Parent is 0); a live window is moved there once and does not follow the owner later.
  void SetLeft(int value);
  void SetTop(int value);
  // The live window's outer and client sizes in units (rounded to nearest); the stored fields
  // while there is no window.
  int GetWidth() const;
  int GetHeight() const;
  int GetClientWidth() const;
  int GetClientHeight() const;
  // Resize a live window (outer or client size) and leave the field alone; without a window,
  // store the value in the field.
  void SetWidth(int value);
  void SetHeight(int value);
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // Resizes the window to 100 by 100 units, then applies the stored sizes, per axis a client size
  // before an outer one; stops if the dialog is closed meanwhile.
  void ApplySize();
  // Stores the icon; with a window it becomes the icon of the window's class, and so of every
  // window of that class.
  void SetIcon(HICON value);

  HWND Parent = nullptr;  // the owner; positions are relative to its client area
  DWORD Style = 0;        // window style the window is created with
  TString Caption;
  int Left = 0;
  int Top = 0;
  COLORREF Color = 0;  // background fill
  int Width = 0;       // requested sizes; 0 means not set
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  HICON Icon = nullptr;
  THook OnCommand = nullptr;
  THook OnDestroy = nullptr;
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIDialog TTagged;

private:
  // Moves a live window to (Left, Top) taken in the owner's client coordinates.
  void ApplyPosition();
};

// A running ShowModal, on its stack: the answer is kept here, outside the dialog object, which
// goes with its window before ShowModal returns.
struct TModalRun {
  INT_PTR Answer;  // what ShowModal returns; IDCANCEL unless EndModal set another
  HWND Owner;      // the owner ShowModal disabled, until it is enabled again; else 0
  bool Done;       // set when the dialog object is freed
};

// A modeless tool window over its owner, registered under WindowClassName. Allocate with new,
// call Create, set fields and hooks, then Show once; the window owns the object from then on and
// frees it after WM_DESTROY (Close, Esc through the message loop, the system menu, or the owner
// going away). If creation fails the object stays with its creator.
class TModelessDialog : public TAPIDialog {
public:
  using TAPIDialog::Create;
  // Tells a running ShowModal that the dialog is gone.
  ~TModelessDialog() override;
  // TAPIDialog's creation, then the pop-up style, WS_EX_TOOLWINDOW, the class name and the
  // caption "APIModolessDialog".
  virtual void Create(HWND parent, const char* windowClassName);
  // Registers the class (an existing one is reused), creates the window at 100 by 100, shows it
  // with the program's start-up show command and paints it; returns the window, or 0 when
  // creation failed or the dialog was closed meanwhile.
  HWND Show();
  // Runs the dialog modally: disables Parent, shows the dialog (SW_SHOW, whatever the start-up
  // show command) and dispatches messages (with the
  // dialog keys of RunWindowsLoop) until the dialog is closed; the owner is enabled again before
  // the dialog's window is destroyed (EndModal, Close, Esc, the close box), so activation goes
  // back to it. A WM_QUIT met meanwhile closes the dialog and is posted again for the outer loop.
  // Answers what EndModal set, else IDCANCEL; the object is freed by then. -1 when no window
  // could be made: then the object stays with its caller.
  INT_PTR ShowModal();
  // Sets the answer of a running ShowModal and closes the dialog (Close without one).
  void EndModal(INT_PTR answer);
  // Destroys the window; the object is freed before Close returns. Under ShowModal the owner is
  // enabled first.
  void Close();
  // Applies the remembered values at WM_CREATE, runs the hooks on a copy (their Result is
  // ignored), records activation in ActiveHandleCell, fills the background on erase, and closes
  // on WM_COMMAND identifier 2 (IDCANCEL) and, under ShowModal, on WM_CLOSE.
  void DefaultHandler(TMsgRecord& msg) override;

  TString WindowClassName;           // the window class registered for it and created
  DWORD ExStyle = 0;                 // extended window style the window is created with
  HWND* ActiveHandleCell = nullptr;  // receives Handle whenever the dialog is activated
  THook OnCreate = nullptr;          // runs at WM_CREATE, after size, place and caption
  TModalRun* Modal = nullptr;        // the running ShowModal, or null
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TModelessDialog TTagged;

private:
  // WM_CREATE: icon, size, place and caption from the remembered values; false when the dialog
  // was closed meanwhile (then it is freed).
  bool ApplyRemembered();
};
