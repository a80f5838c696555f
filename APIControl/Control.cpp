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

WNDPROC PrevProcOf(HWND wnd) {
  return reinterpret_cast<WNDPROC>(GetBoundProp(wnd, PrevProcProperty));
}
}  // namespace

const TMessageTable TSelfSubClass::MessageTable = {&TSubClass::MessageTable, SelfSubClassEntries,
                                                   1};

void TSelfSubClass::Create(HWND parent) {
  TAPICreateParams params;
  TSubClass::Create(parent);
  FillCreateParams(params);
  // The place is in 96-DPI units, the window is made in the parent's pixels.
  const UINT dpi = WindowDpi(parent);
  params.X = ScaleToDpi(params.X, dpi);
  params.Y = ScaleToDpi(params.Y, dpi);
  params.Width = ScaleToDpi(params.Width, dpi);
  params.Height = ScaleToDpi(params.Height, dpi);
  // Taken also when no window can be made, so every control uses an identifier up.
  ID = TakeChildID(NextControlID, 400, ControlIDsWrapped, parent);
  const TUnicodeCalls* unicode = params.Unicode;
  Handle = unicode ? unicode->Create(params, parent, ID)
                   : CreateWindowExA(params.ExStyle, params.ClassName, params.Caption.c_str(),
                                     params.Style, params.X, params.Y, params.Width, params.Height,
                                     parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID)),
                                     ProgramInstance(), nullptr);
  if (IsWindow(Handle)) {
    (void)SetBoundProp(Handle, ObjectProperty, this);
    const LONG_PTR prev = unicode ? unicode->Subclass(Handle)
                                  : SetWindowLongPtrA(Handle, GWLP_WNDPROC,
                                                      reinterpret_cast<LONG_PTR>(SelfSubClassProc));
    (void)SetBoundProp(Handle, PrevProcProperty, reinterpret_cast<HANDLE>(prev));
    const HFONT font = ControlFontFor(parent);
    if (font) (void)SendMessageA(Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  AfterCreate();
}

TSelfSubClass::~TSelfSubClass() {
  // Leaves the window's procedure chain intact: SelfSubClassProc comes off only when it is on
  // top, or when the registry subclassed the window above it (the control is a parent), which
  // then calls the saved procedure itself. Under anyone else it stays, unbound, and forwards
  // every message until the window's WM_NCDESTROY. For a control without a window these calls
  // act on handle 0 and change nothing.
  (void)RemoveBoundProp(Handle, ObjectProperty);
  const WNDPROC prev = PrevProcOf(Handle);
  const bool onTop =
      GetWindowLongPtrA(Handle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(SelfSubClassProc);
  if (onTop) (void)SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
  if (onTop ||
      (MessageDispatcher && MessageDispatcher->ReplacePreviousProc(Handle, SelfSubClassProc, prev)))
    (void)RemoveBoundProp(Handle, PrevProcProperty);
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
  params.Unicode = d->Unicode;
  params.SetClassName(d->ClassName);
}

void TSelfSubClass::AfterCreate() {}

void TSelfSubClass::WMContextMenu(TMsgRecord& msg) {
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
  const TUnicodeCalls* unicode = UnicodeCalls();
  if (unicode) return unicode->SetText(*this, text);
  return SetWindowTextA(Handle, text ? text : "") != FALSE;  // false: no window
}

bool TAPIControl::SetBounds(int x, int y, int width, int height) {
  CheckLive(this, "TAPIControl", "SetBounds");
  RECT bounds = MakeRect(x, y, width, height);
  return MoveScaled(Handle, bounds, static_cast<int>(WindowDpi(Handle)),
                    USER_DEFAULT_SCREEN_DPI);  // false: no window
}

void TAPIControl::SetBounds(RECT bounds) {
  (void)SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// SelfSubClassProc

LRESULT CALLBACK SelfSubClassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WNDPROC prev = PrevProcOf(wnd);
  const LRESULT r = msg == WM_CONTEXTMENU ? 0 : CallWindowProcA(prev, wnd, msg, wParam, lParam);
  // Looked up after the previous procedure, which may have led to the object being freed.
  auto* obj = static_cast<TSelfSubClass*>(GetBoundProp(wnd, ObjectProperty));
  // Still bound at WM_NCDESTROY: the window went without WM_DESTROY (Wine sends the children of a
  // window whose WM_CREATE refused the creation only WM_NCDESTROY), so free the object now.
  if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
    if (obj && obj->CallDestroyHook()) delete obj;
    // An unbound procedure kept in the chain (see ~TSelfSubClass) lets go with the window.
    if (msg == WM_NCDESTROY) (void)RemoveBoundProp(wnd, PrevProcProperty);
    return r;
  }
  TMsgRecord rec = {msg, wParam, lParam, 0};
  if (obj) obj->HandleMessage(rec);
  // Only the local record from here on: the handling may have freed the object.
  return rec.HasAnswer() ? rec.Result : r;
}
