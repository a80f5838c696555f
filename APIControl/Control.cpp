/*
 * Makes a control's child window, binds it to its object and gives the object its messages. Create
 * fills the parameters, scales them to the parent's DPI, makes and subclasses the window, then
 * calls AfterCreate, where TAPIControl adds its WM_COMMAND route. From then on the window's own
 * messages come through SelfSubClassProc, while its notifications come by way of the parent.
 */
#include "APIControl/Control.h"

#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "Layout/Fonts.h"
#include "UtilFunc/WindowUtil.h"

const TClassTag TAPIControl::ClassTag(&TObject::ClassTag, "TAPIControl");

int NextControlID = 400;
static bool ControlIDsWrapped = false;

void TAPICreateParams::SetClassName(const char* name) {
  // A null name leaves n at 0 and so an empty class name; a 70-character name stops at n = 63, the
  // last place, which takes the terminator.
  size_t n = 0;
  if (name)
    for (; n < sizeof(ClassName) - 1 && name[n]; ++n) ClassName[n] = name[n];
  ClassName[n] = 0;
}

// TSelfSubClass

namespace {
void ContextMenuEntry(TObject& self, TMsgRecord& msg) {
  static_cast<TSelfSubClass&>(self).WMContextMenu(msg);
}

const TMessageEntry SelfSubClassEntries[] = {{WM_CONTEXTMENU, ContextMenuEntry}};
}  // namespace

const TMessageTable TSelfSubClass::MessageTable = {&TSubClass::MessageTable, SelfSubClassEntries,
                                                   1};

void TSelfSubClass::Create(HWND parent) {
  TAPICreateParams params;
  TSubClass::Create(parent);
  FillCreateParams(params);
  // The place is in 96-DPI units, the window is made in the parent's pixels.
  const UINT dpi = WindowDpi(parent);
  // At 144 DPI, for example, a width of 100 units becomes 150 pixels.
  params.X = ScaleToDpi(params.X, dpi);
  params.Y = ScaleToDpi(params.Y, dpi);
  params.Width = ScaleToDpi(params.Width, dpi);
  params.Height = ScaleToDpi(params.Height, dpi);
  // Taken also when no window can be made, so every control uses an identifier up.
  ID = TakeChildID(NextControlID, 400, ControlIDsWrapped, parent);
  // A Unicode control's window comes from its own virtual calls, which only it links.
  auto* unicode = IsUnicode() ? static_cast<TUnicodeControl*>(this) : nullptr;
  // The object is not bound yet, so messages sent while the window is being made, WM_CREATE among
  // them, do not reach it.
  Handle = unicode ? unicode->MakeWindow(params, parent)
                   : CreateWindowExA(params.ExStyle, params.ClassName, params.Caption.c_str(),
                                     params.Style, params.X, params.Y, params.Width, params.Height,
                                     parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID)),
                                     ProgramInstance(), nullptr);
  if (IsWindow(Handle)) {
    (void)BoundProps.Set(Handle, ObjectProperty, this);
    // No message may be handled between this swap and the storing of prev: SelfSubClassProc would
    // find no previous procedure to call.
    const LONG_PTR prev = unicode ? unicode->Subclass()
                                  : SetWindowLongPtrA(Handle, GWLP_WNDPROC,
                                                      reinterpret_cast<LONG_PTR>(SelfSubClassProc));
    (void)BoundProps.Set(Handle, PrevProcProperty, reinterpret_cast<HANDLE>(prev));
    const HFONT font = ControlFontFor(parent);
    if (font) (void)SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // Runs even when no window was made, so an override must not count on Handle.
  AfterCreate();
}

TSelfSubClass::~TSelfSubClass() {
  // The binding must go before the object's memory does, or the window's next message would be
  // handed to a freed object.
  UnbindSelfSubClass<false>(Handle);  // a Unicode control has unbound its window already
  // TSubClass's destruction then unregisters the object.
}

void TSelfSubClass::FillCreateParams(TAPICreateParams& params) {
  const TControlDescription* d = GetClassTag().Control;
  if (!d) return;
  params.Caption.Assign(d->Text);
  params.Style = d->Style;
  params.ExStyle = d->ExStyle;
  params.X = d->X;
  params.Y = d->Y;
  params.Width = d->Width;
  params.Height = d->Height;
  params.SetClassName(d->ClassName);
}

void TSelfSubClass::AfterCreate() {}

void TSelfSubClass::WMContextMenu(TMsgRecord& msg) {
  // With a hook set the previous procedure never gets the message, so its default handling does
  // not pass it on to the parent.
  if (OnContextMenu) {
    (void)CallObjectHook(OnContextMenu, *this, msg);  // nothing of the object is read afterwards
    return;
  }
  // The default handling that SelfSubClassProc held back.
  msg.Result = CallWindowProcA(PrevProcOf(Handle), Handle, static_cast<UINT>(msg.Msg), msg.WParam,
                               msg.LParam);
}

// TAPIControl

void TAPIControl::AfterCreate() { MessageDispatcher->AddRoute(WM_COMMAND, this); }

bool TAPIControl::SetText(const char* text) {
  CheckLive(this, "TAPIControl", "SetText");
  CheckOwnThread(Handle, "TAPIControl", "SetText");
  // The cast rests on the description: a class may set Unicode only if it derives from
  // TUnicodeControl.
  if (IsUnicode()) return static_cast<TUnicodeControl*>(this)->WriteText(text);
  return SetWindowTextA(Handle, text ? text : "") != FALSE;  // false: no window
}

bool TAPIControl::SetBounds(int x, int y, int width, int height) {
  CheckLive(this, "TAPIControl", "SetBounds");
  CheckOwnThread(Handle, "TAPIControl", "SetBounds");
  // Right and bottom hold the width and height, not edges: at 120 DPI, 20, 40, 80, 24 becomes 25,
  // 50, 100, 30.
  RECT bounds = MakeRect(x, y, width, height);
  return MoveScaled(Handle, bounds, static_cast<int>(WindowDpi(Handle)),
                    USER_DEFAULT_SCREEN_DPI);  // false: no window
}

void TAPIControl::SetBounds(RECT bounds) {
  (void)SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// SelfSubClassProc

LRESULT CALLBACK SelfSubClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SelfSubClassSteps<false>(wnd, msg, wParam, lParam);
}
