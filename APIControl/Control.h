// The self-subclassing control base: TControlDescription, TAPICreateParams, TSelfSubClass,
// TAPIControl, TUnicodeControl (defined in APIControl/UnicodeControl.cpp), the creation step
// CreateControl and SelfSubClassProc (and its Unicode form), with the program-wide control
// identifier counter, and TBrushCache, the brush of the controls' colour answers.
#pragma once
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"

// A control window is bound to its object in the "OBJECT" property and keeps its procedure from
// before it was subclassed in "WNDPROC" (BoundProps, APIWindow/ObjectWindowProc.h).

// The identifier the next control window receives; counts up from 400 for the whole program and
// stays within 16 bits (TakeChildID: past 0xFFFF it wraps to 400, skipping live siblings' ones).
extern int NextControlID;

// What a control class states about its window, in one place: the window class, the styles as
// named flags, the extended style, the default text and the default place and size (96-DPI units,
// scaled to the parent's DPI when the window is made), and whether
// it is a Unicode window (Unicode: true only for a TUnicodeControl, whose virtual calls then make
// the window and carry its text; false, the default, for an ANSI window). Each control class
// holds one as `static constexpr TControlDescription Kind`, named by its ClassTag.
struct TControlDescription {
  const char* ClassName = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  const char* Text = nullptr;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool Unicode = false;
};

// The creation arguments of one control, filled from its description (or by an override of
// FillCreateParams); lives only during one control's creation and owns its Caption.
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
  // States the window to create: by default every field from the description that the class's
  // tag names (GetClassTag().Control); none, so no window, for a class that names none.
  virtual void FillCreateParams(TAPICreateParams& params);
  // The last step of creation; concrete classes add their routes here.
  virtual void AfterCreate();
  // WM_CONTEXTMENU of the control's window: OnContextMenu with the object in msg.Msg, or else
  // the previous procedure's default handling.
  void WMContextMenu(TMsgRecord& msg);
  // True while the control has a window (false when its creation failed).
  bool HasWindow() const;
  // True when the class's description makes it a Unicode window (a TUnicodeControl).
  bool IsUnicode() const {
    const TControlDescription* d = GetClassTag().Control;
    return d && d->Unicode;
  }

  HWND Handle = nullptr;          // the control's window; 0 if it could not be created
  int ID = 0;                     // its control identifier (WM_COMMAND's low word)
  THook OnContextMenu = nullptr;  // right click or menu key on the control

  static const TMessageTable MessageTable;

protected:
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
};

// A control whose window's notifications to the parent (WM_COMMAND) are routed back to it, with
// what a caller does to any control: text, state, focus, font and place. Each call is one
// platform call; on a control without a window it answers failure (false, 0, an empty text).
// Ownership as TSelfSubClass.
class TAPIControl : public TSelfSubClass {
public:
  // Routes WM_COMMAND arriving at the parent to this object.
  void AfterCreate() override;
  // True when msg is the notification code from this control's own window: a control without a
  // window hears none, and menu commands (lParam 0) are not its.
  bool IsNotification(const TMsgRecord& msg, WORD code) const {
    return msg.Msg == WM_COMMAND && Handle && reinterpret_cast<HWND>(msg.LParam) == Handle &&
           HighWord(msg.WParam) == code;
  }
  // Sets the window text; null is an empty text. False on failure.
  bool SetText(const char* text);
  // The text's length in bytes; 0 without a window.
  int GetTextLength() const;
  // Copies the text into buffer, cut to size - 1 bytes and terminated; answers the bytes copied.
  // 0 (and nothing written) for a null buffer or size < 1; an empty text without a window.
  int GetText(char* buffer, int size) const;
  // Enables or disables input to the control (nothing without a window).
  void Enable(bool enabled);
  // True when the control takes input; false without a window.
  bool IsEnabled() const;
  // Shows or hides the control (nothing without a window).
  void SetVisible(bool visible);
  // True when the control and its parents are shown; false without a window.
  bool IsVisible() const;
  // Gives the control the keyboard focus; false without a window (the focus stays where it is).
  bool Focus();
  // Sends font (0: the system font) and redraws; nothing without a window.
  void SetFont(HFONT font);
  // Moves the window to x, y and resizes it, in 96-DPI units scaled to its DPI; false without a
  // window.
  bool SetBounds(int x, int y, int width, int height);
  // Moves the window: Left, Top, Right, Bottom are taken as x, y, width and height (units).
  void SetBounds(RECT bounds);

  // A key pressed in the control, seen by the loop for several windows before anything else
  // takes it (DispatchKeyDown): msg.Msg the control, WParam the key (TKey), LParam the message's
  // key data; msg.Answer(0) swallows the key.
  THook OnKeyDown = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIControl TTagged;
};

// A control whose window is a Unicode window: created with CreateWindowExW and subclassed with
// SelfSubClassProcW, so that typed characters reach it as UTF-16, never through the ANSI code
// page. Its texts are UTF-8 at the layer's interface. Its object sees the window's messages in
// their W form (WM_CHAR carries a UTF-16 unit, WM_SETTEXT a wide string). A class derived from
// it says so in its description (Unicode true); TSelfSubClass::Create and TAPIControl's text
// calls then reach the virtual calls below, which only a program with a Unicode control links.
// Ownership as TSelfSubClass.
class TUnicodeControl : public TAPIControl {
public:
  // Unbinds the Unicode window (the previous procedure back by SetWindowLongPtrW) before
  // TSelfSubClass's unbinding, which then finds nothing to do.
  ~TUnicodeControl() override;

protected:
  friend class TSelfSubClass;
  friend class TAPIControl;

  // Makes the window of params on parent, identifier ID, as a Unicode window (CreateWindowExW).
  virtual HWND MakeWindow(const TAPICreateParams& params, HWND parent);
  // Subclasses the window with SelfSubClassProcW (SetWindowLongPtrW); answers the procedure it
  // replaced.
  virtual LONG_PTR Subclass();
  // SetText's work: the text from UTF-8 (null: empty), as given; false without a window.
  virtual bool WriteText(const char* text);
  // GetText's work: the text as UTF-8 into buffer (size checked already) or, for a null buffer,
  // GetTextLength's: the text's length in UTF-8 bytes. 0 without a window.
  virtual int ReadText(char* buffer, int size) const;
};

// OnKeyDown's step of the loop for several windows (DispatchWindowsMessage, so RunWindowsLoop and
// ShowModal; RunMessageLoop has none), taken before its filters and the dialog keys. For
// WM_KEYDOWN and WM_SYSKEYDOWN whose window is bound to a control of the kit (the focus), calls the
// control's OnKeyDown on a record with the control in Msg, the key in WParam (the virtual-key code
// of the message's wParam, plus KeyShift, KeyCtrl and KeyAlt for the modifiers held then: compare
// with KeyCtrl | 'D') and the message's lParam in LParam (the repeat count in bits 0..15; bit 30
// set when the key was down already, an auto-repeat: IsKeyRepeat). Answers true, the key swallowed,
// when the hook answered (msg.Answer) or the key's window is gone; then the loop takes the key no
// further: no menu key, no dialog key (Tab, Enter, Esc), no WM_CHAR, nothing reaches the control.
// Otherwise false and the key goes on as without the hook.
bool DispatchKeyDown(const MSG& msg);
// True when an OnKeyDown record is an auto-repeat (the key was held down already).
inline bool IsKeyRepeat(const TMsgRecord& msg) { return (msg.LParam & 0x40000000) != 0; }

// The creation step of every control's Create... routine, on a new control: Create on parent,
// then the place x, y, width by height in 96-DPI units by T's own SetBounds (a combo box's keeps
// room for its list). Answers control, which its window owns as TSelfSubClass says.
template <typename T>
T* CreateControl(T* control, HWND parent, int x, int y, int width, int height) {
  control->Create(parent);
  (void)control->SetBounds(x, y, width, height);
  return control;
}

// The same for a captioned control, then given text (SetText; null: empty).
template <typename T>
T* CreateControl(T* control, HWND parent, int x, int y, int width, int height, const char* text) {
  (void)CreateControl(control, parent, x, y, width, height)->SetText(text);
  return control;
}

// Window procedure of every control window: the previous procedure first (except for
// WM_CONTEXTMENU), then the object, whose answer (a nonzero Result, or TMsgRecord::Answer)
// replaces the return value. At WM_DESTROY (or WM_NCDESTROY, when the window goes without
// WM_DESTROY) it frees the object, which sees neither.
LRESULT CALLBACK SelfSubClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// SelfSubClassProc for the Unicode windows (APIControl/UnicodeControl.cpp).
LRESULT CALLBACK SelfSubClassProcW(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The procedure a control window had before SelfSubClassProc (or SelfSubClassProcW).
inline WNDPROC PrevProcOf(HWND wnd) {
  return reinterpret_cast<WNDPROC>(BoundProps.Get(wnd, PrevProcProperty));
}

// The steps of SelfSubClassProc (Wide false) and SelfSubClassProcW (Wide true). Wide is the form
// the window was subclassed in, chosen once by the control's class (IsUnicode), so its previous
// procedure gets the message in the form this procedure got it. The W form is instantiated only
// by APIControl/UnicodeControl.cpp: a program without a Unicode control imports no W call. Static,
// as UnbindSelfSubClass: each file's copy is inlined into its one caller.
template <bool Wide>
static LRESULT CALLBACK SelfSubClassSteps(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC prev = PrevProcOf(wnd);
  LRESULT r = 0;
  if constexpr (Wide) {
    if (msg != WM_CONTEXTMENU) r = CallWindowProcW(prev, wnd, msg, wParam, lParam);
  } else {
    if (msg != WM_CONTEXTMENU) r = CallWindowProcA(prev, wnd, msg, wParam, lParam);
  }
  // Looked up after the previous procedure, which may have led to the object being freed.
  auto* obj = static_cast<TSelfSubClass*>(BoundProps.Get(wnd, ObjectProperty));
  // Still bound at WM_NCDESTROY: the window went without WM_DESTROY (Wine sends the children of a
  // window whose WM_CREATE refused the creation only WM_NCDESTROY), so free the object now.
  if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
    if (obj && obj->CallDestroyHook()) delete obj;
    // An unbound procedure kept in the chain (see ~TSelfSubClass) lets go with the window.
    if (msg == WM_NCDESTROY) (void)BoundProps.Remove(wnd, PrevProcProperty);
    return r;
  }
  TMsgRecord rec = {msg, wParam, lParam, 0};
  if (obj) obj->HandleMessage(rec);
  // Only the local record from here on: the handling may have freed the object.
  return rec.HasAnswer() ? rec.Result : r;
}

// Unbinds wnd from the object (TSelfSubClass's destruction, Wide as above). Leaves the window's
// procedure chain intact: SelfSubClassProc comes off only when it is on top, or when the registry
// subclassed the window above it (the control is a parent), which then calls the saved procedure
// itself. Under anyone else it stays, unbound, and forwards every message until the window's
// WM_NCDESTROY. For handle 0 the calls change nothing.
template <bool Wide>
static void UnbindSelfSubClass(HWND wnd) {
  (void)BoundProps.Remove(wnd, ObjectProperty);
  const WNDPROC prev = PrevProcOf(wnd);
  WNDPROC own = SelfSubClassProc;
  bool onTop = false;
  if constexpr (Wide) {
    own = SelfSubClassProcW;
    onTop = GetWindowLongPtrW(wnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(own);
    if (onTop) (void)SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
  } else {
    onTop = GetWindowLongPtrA(wnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(own);
    if (onTop) (void)SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
  }
  if (onTop || (MessageDispatcher && MessageDispatcher->ReplacePreviousProc(wnd, own, prev)))
    (void)BoundProps.Remove(wnd, PrevProcProperty);
}

// The brush of a control's colour answer (WM_CTLCOLOR...), which must outlive the answer while
// the control paints: one solid brush at a time, made at the first Get, made anew when the colour
// asked for has changed since (the old one deleted once replaced), deleted with the cache. Inline:
// a program with one user pays no call, one with several keeps one copy.
class TBrushCache {
public:
  TBrushCache() = default;
  TBrushCache(const TBrushCache&) = delete;
  TBrushCache& operator=(const TBrushCache&) = delete;
  ~TBrushCache() {
    if (Brush) (void)DeleteObject(Brush);
  }
  // The brush of color, kept while the colour stays.
  HBRUSH Get(COLORREF color) {
    if (!Brush || Color != color) {
      const HBRUSH old = Brush;
      Brush = CreateSolidBrush(color);
      Color = color;
      (void)DeleteObject(old);  // fails harmlessly on the first brush's 0
    }
    return Brush;
  }

private:
  HBRUSH Brush = nullptr;
  COLORREF Color = 0;  // the colour Brush was made with
};
