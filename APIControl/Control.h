// The self-subclassing control base: TAPICreateParams, TSelfSubClass, TAPIControl and
// SelfSubClassProc, with the program-wide control identifier counter.
#pragma once
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"

// The window property that holds a control window's procedure from before it was subclassed.
// (The control's object is held in the "OBJECT" property, ObjectProperty.)
extern const char PrevProcProperty[];  // "WNDPROC"

// The identifier the next control window receives; counts up from 400 for the whole program and
// stays within 16 bits (TakeChildID: past 0xFFFF it wraps to 400, skipping live siblings' ones).
extern int NextControlID;

// What a control class states about its window; lives only during one control's creation and
// owns its Caption.
struct TAPICreateParams {
  TString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  char ClassName[64] = {};

  // Copies name into ClassName, cut to 63 characters.
  void SetClassName(const char* name);
};

// A control that creates its own child window and subclasses it with SelfSubClassProc, so that
// it hears that window's messages; as a TSubClass it also hears the routed notifications that
// arrive at its parent. Allocate with new and call Create. The object is freed by whichever comes
// first: its window's WM_DESTROY (SelfSubClassProc), its parent's WM_DESTROY (the registry), or
// its owner deleting it, which leaves the window working as a plain control of its class.
class TSelfSubClass : public TSubClass {
public:
  // Unbinds the window (previous procedure back, both properties removed) and unregisters.
  ~TSelfSubClass() override;
  // Registers under parent, creates the window from FillCreateParams, binds it, takes the next
  // identifier (also when no window could be made) and runs AfterCreate.
  void Create(HWND parent) override;
  // States the window to create; concrete control classes fill every field.
  virtual void FillCreateParams(TAPICreateParams& params);
  // The last step of creation; concrete classes add their routes here.
  virtual void AfterCreate();
  // WM_CONTEXTMENU of the control's window: OnContextMenu with the object in msg.Msg, or else
  // the previous procedure's default handling.
  void WMContextMenu(TMsgRecord& msg);

  HWND Handle = nullptr;          // the control's window; 0 if it could not be created
  int ID = 0;                     // its control identifier (WM_COMMAND's low word)
  THook OnContextMenu = nullptr;  // right click or menu key on the control

  static const TMessageTable MessageTable;

protected:
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
};

// A control whose window's notifications to the parent (WM_COMMAND) are routed back to it, with
// the window's text and bounds. Ownership as TSelfSubClass.
class TAPIControl : public TSelfSubClass {
public:
  // Routes WM_COMMAND arriving at the parent to this object.
  void AfterCreate() override;
  // Sets the window text.
  void SetText(const char* text);
  // Moves the window: Left, Top, Right, Bottom are taken as x, y, width and height.
  void SetBounds(RECT bounds);
};

// Window procedure of every control window: the previous procedure first (except for
// WM_CONTEXTMENU), then the object, whose nonzero Result replaces the answer. At WM_DESTROY (or
// WM_NCDESTROY, when the window goes without WM_DESTROY) it frees the object, which sees neither.
LRESULT CALLBACK SelfSubClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
