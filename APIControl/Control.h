// The self-subclassing control base: TControlDescription, TAPICreateParams, TSelfSubClass,
// TAPIControl, the creation step CreateControl and SelfSubClassProc, with the program-wide
// control identifier counter, and TBrushCache, the brush of the controls' colour answers.
#pragma once
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"

// A control window is bound to its object in the "OBJECT" property and keeps its procedure from
// before it was subclassed in "WNDPROC" (GetBoundProp, APIWindow/ObjectWindowProc.h).

// The identifier the next control window receives; counts up from 400 for the whole program and
// stays within 16 bits (TakeChildID: past 0xFFFF it wraps to 400, skipping live siblings' ones).
extern int NextControlID;

class TAPIControl;
struct TAPICreateParams;

// What makes a control a Unicode window: how its window is created (CreateWindowExW) and
// subclassed (SetWindowLongPtrW with SelfSubClassProcW; Subclass answers the previous
// procedure), and its text calls, which convert between the
// layer's UTF-8 and the window's UTF-16 (APIControl/UnicodeControl). A control class points its
// description at one; a program that has no Unicode control links none of it.
struct TUnicodeCalls {
  HWND (*Create)(const TAPICreateParams& params, HWND parent, int id);
  LONG_PTR (*Subclass)(HWND wnd);
  bool (*SetText)(TAPIControl& control, const char* text);
  int (*GetText)(const TAPIControl& control, char* buffer, int size);
  int (*GetTextLength)(const TAPIControl& control);
};

// What a control class states about its window, in one place: the window class, the styles as
// named flags, the extended style, the default text and the default place and size (96-DPI units,
// scaled to the parent's DPI when the window is made), and whether
// it is a Unicode window (Unicode: its calls; null, the default, for an ANSI window). Each
// control class holds one as `static constexpr TControlDescription Kind`, named by its ClassTag.
struct TControlDescription {
  const char* ClassName = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  const char* Text = nullptr;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  const TUnicodeCalls* Unicode = nullptr;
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
  const TUnicodeCalls* Unicode = nullptr;  // null: an ANSI window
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
  // The Unicode calls of the control's class, or null for an ANSI control.
  const TUnicodeCalls* UnicodeCalls() const {
    const TControlDescription* d = GetClassTag().Control;
    return d ? d->Unicode : nullptr;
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

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIControl TTagged;
};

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
