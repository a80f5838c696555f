#include "APIWindow/Dialog.h"

#include "Diagnostics/CodePageNotice.h"
#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "UtilFunc/WindowUtil.h"

const TClassTag TAPIDialog::ClassTag(&TObject::ClassTag, "TAPIDialog");
const TClassTag TModelessDialog::ClassTag(&TAPIDialog::ClassTag, "TModelessDialog");

// TAPIDialog

void TAPIDialog::Create(HWND parent) {
  Parent = parent;
  Color = ButtonFaceColor();
}

void TAPIDialog::SetCaption(const char* value) {
  CheckLive(this, "TAPIDialog", "SetCaption");
  Caption.Assign(value);
  if (Handle) (void)SetWindowTextA(Handle, Caption.c_str());
}

void TAPIDialog::ApplyPosition() {
  if (!Handle) return;
  const UINT dpi = WindowDpi(Handle);
  POINT p = {ScaleToDpi(Left, dpi), ScaleToDpi(Top, dpi)};
  // Without an owner there is no client area to refer to: the values are screen coordinates.
  if (Parent) (void)ClientToScreen(Parent, &p);
  (void)MoveWindowTo(Handle, p.x, p.y);
}

void TAPIDialog::SetLeft(int value) {
  Left = value;
  ApplyPosition();
}

void TAPIDialog::SetTop(int value) {
  Top = value;
  ApplyPosition();
}

int TAPIDialog::GetWidth() const { return Handle ? MeasureInUnits(Handle, false, false) : Width; }

int TAPIDialog::GetHeight() const { return Handle ? MeasureInUnits(Handle, true, false) : Height; }

int TAPIDialog::GetClientWidth() const {
  return Handle ? MeasureInUnits(Handle, false, true) : ClientWidth;
}

int TAPIDialog::GetClientHeight() const {
  return Handle ? MeasureInUnits(Handle, true, true) : ClientHeight;
}

void TAPIDialog::SetWidth(int value) {
  if (Handle)
    (void)ResizeInUnits(Handle, value, false, false, 0, 0);
  else
    Width = value;
}

void TAPIDialog::SetHeight(int value) {
  if (Handle)
    (void)ResizeInUnits(Handle, value, true, false, 0, 0);
  else
    Height = value;
}

// The frame's share (outer minus client) is kept, so the client area gets exactly the value.
void TAPIDialog::SetClientWidth(int value) {
  if (Handle)
    (void)ResizeInUnits(Handle, value, false, true, 0, 0);
  else
    ClientWidth = value;
}

void TAPIDialog::SetClientHeight(int value) {
  if (Handle)
    (void)ResizeInUnits(Handle, value, true, true, 0, 0);
  else
    ClientHeight = value;
}

void TAPIDialog::ApplySize() {
  // Each resize may activate the window, and the handlers that run then (the owner's
  // deactivation) may close the dialog: the fields are read only while it lives.
  TLiveGuard guard(*this);
  const int start = ScaleToDpi(100, WindowDpi(Handle));  // 100 by 100 units
  (void)ResizeWindow(Handle, start, start);
  // Per axis the client size, else the outer one (SetClientWidth, SetWidth, ... on the window).
  for (int vertical = 0; vertical < 2 && !guard.Freed(); ++vertical) {
    const int client = vertical ? ClientHeight : ClientWidth;
    const int outer = vertical ? Height : Width;
    if (client != 0 || outer != 0)
      (void)ResizeInUnits(Handle, client != 0 ? client : outer, vertical != 0, client != 0, 0, 0);
  }
}

void TAPIDialog::SetIcon(HICON value) {
  Icon = value;
  if (Handle) (void)SetClassLongPtrA(Handle, GCLP_HICON, reinterpret_cast<LONG_PTR>(value));
}

// TModelessDialog

void TModelessDialog::Create(HWND parent, const char* windowClassName) {
  TAPIDialog::Create(parent);
  Style = WS_POPUPWINDOW | WS_DLGFRAME | WS_VISIBLE;
  ExStyle = WS_EX_TOOLWINDOW;
  WindowClassName.Assign(windowClassName);
  Caption.Assign("APIModolessDialog");
}

TModelessDialog::~TModelessDialog() {
  if (Modal) Modal->Done = true;
}

HWND TModelessDialog::Show() {
  CheckLive(this, "TModelessDialog", "Show");
  if (Handle) {
#ifndef NDEBUG
    ReportMisuse(GetClassTag().Name, "Show", "called twice: the window exists already");
#endif
    return nullptr;
  }
#ifndef NDEBUG
  NoteCodePage();
  if (WindowClassName.Length() == 0) ReportMisuse(GetClassTag().Name, "Show", "no class name");
#endif
  WNDCLASSA wndClass;
  FillObjectClass(wndClass, WindowClassName.c_str(), nullptr, COLOR_BTNFACE);
  (void)RegisterClassA(&wndClass);  // fails harmlessly when the class exists
  TLiveGuard guard(*this);
  const HWND wnd =
      CreateWindowExA(ExStyle, WindowClassName.c_str(), Caption.c_str(), Style, 0, 0, 100, 100,
                      Parent, nullptr, ProgramInstance(), static_cast<TWindowObject*>(this));
  // An OnCreate that closed the dialog has already freed this object.
  if (guard.Freed()) return nullptr;
  Handle = wnd;
  if (!wnd) return nullptr;
  // A modal dialog is always shown: started hidden or minimised, the program would otherwise
  // wait on a dialog nobody sees while its owner is disabled.
  const int command = Modal ? SW_SHOW : StartupShowCommand();
  // From here on only the local values are used: showing delivers messages that may close us.
  (void)ShowWindow(wnd, command);
  (void)UpdateWindow(wnd);
  return wnd;
}

void TModelessDialog::Close() {
  CheckLive(this, "TModelessDialog", "Close");
  if (Modal && Modal->Owner) {
    // Before the window goes, so that the platform activates the owner, not another program.
    (void)EnableWindow(Modal->Owner, TRUE);
    Modal->Owner = nullptr;
  }
  (void)DestroyWindow(Handle);
}

bool TModelessDialog::ApplyRemembered() {
  // Sizing and placing may activate the new window; the handlers that run then (the owner's
  // deactivation) may close the dialog, so each step goes on only while it lives.
  TLiveGuard guard(*this);
  SetIcon(Icon);
  ApplySize();
  if (guard.Freed()) return false;
  SetLeft(Left);
  // cppcheck-suppress identicalConditionAfterEarlyExit ; SetLeft may have freed the dialog
  if (guard.Freed()) return false;
  SetTop(Top);
  // cppcheck-suppress identicalConditionAfterEarlyExit ; SetTop may have freed the dialog
  if (guard.Freed()) return false;
  (void)SetWindowTextA(Handle, Caption.c_str());
  return !guard.Freed();
}

void TModelessDialog::DefaultHandler(TMsgRecord& msg) {
  // The hooks get a copy that is never written back: they cannot set the answer.
  TMsgRecord copy = msg;
  switch (copy.Msg) {
    case WM_CREATE:
      if (ApplyRemembered()) (void)CallHook(OnCreate, *this, copy);
      break;
    case WM_DESTROY:
      (void)CallHook(OnDestroy, *this, copy);
      break;
    case WM_ACTIVATE:
      if (LowWord(copy.WParam) != WA_INACTIVE && ActiveHandleCell) *ActiveHandleCell = Handle;
      break;
    case WM_ERASEBKGND:
      msg.Result = FillClient(Handle, Color, reinterpret_cast<HDC>(copy.WParam));
      break;
    case WM_COMMAND:
      // A hook that closed the dialog has freed it: then there is nothing left to close.
      if (CallHook(OnCommand, *this, copy) && LowWord(copy.WParam) == IDCANCEL) Close();
      break;
    case WM_CLOSE:
      // Under ShowModal the owner is enabled before the window goes (the default destroys it).
      if (Modal) {
        msg.Result = 1;
        Close();
      }
      break;
    default:
      break;
  }
}
