// The keys of a form: default and cancel buttons (TAPIButton::SetDefault, SetCancel) and group
// boxes that hold controls (TAPIGroupBox::SetControlParent), in a file of their own: a program
// that uses none of them links none of it, and its windows answer exactly as before.
#include "APIControl/StdControls.h"
#include "Diagnostics/Misuse.h"

namespace {
// The default and the cancel button of one window: a registry object under that window, routed
// DM_GETDEFID (which the dialog keys send for Enter) and WM_COMMAND (for Esc's IDCANCEL). Made by
// the first SetDefault or SetCancel on the window's buttons (SubClassOf), freed with the window.
// It keeps the buttons' windows, not the objects, and answers only for those still children of
// the window.
class TButtonKeys : public TSubClass {
public:
  // Registers under parent with routes for DM_GETDEFID and WM_COMMAND.
  void Create(HWND parent) override;
  void DefaultHandler(TMsgRecord& msg) override;
  // Whether button is still a child of the window.
  bool Holds(HWND button) const { return button && GetParent(button) == Parent; }

  HWND Default = nullptr;
  HWND Cancel = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
};

const TClassTag TButtonKeys::ClassTag(&TObject::ClassTag, "TButtonKeys");

void TButtonKeys::Create(HWND parent) {
  TSubClass::Create(parent);
  MessageDispatcher->AddRoute(DM_GETDEFID, this);
  MessageDispatcher->AddRoute(WM_COMMAND, this);
}

void TButtonKeys::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg == DM_GETDEFID) {
    if (Holds(Default)) msg.Result = MAKELRESULT(GetDlgCtrlID(Default), DC_HASDEFID);
    return;
  }
  // Esc: IDCANCEL with code 0 from no control (a click on a control carries its window).
  if (msg.Msg != WM_COMMAND || msg.WParam != IDCANCEL || msg.LParam != 0 || !Holds(Cancel) ||
      !IsWindowEnabled(Cancel) || !IsWindowVisible(Cancel))
    return;
  // The click's own notification, as the button sends it: the window's OnCommand and the
  // button's OnClick see it. Only locals afterwards: the click may free this object.
  const HWND parent = Parent;
  const HWND cancel = Cancel;
  (void)SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cancel), BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
}

// Changes the button's kind (push button, default push button) and keeps its other styles.
void SetButtonKind(HWND button, DWORD kind) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(button, GWL_STYLE));
  (void)SendMessageA(button, BM_SETSTYLE,
                     (style & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK)) | kind, TRUE);
}
}  // namespace

bool TAPIButton::SetDefault(bool isDefault) {
  CheckLive(this, "TAPIButton", "SetDefault");
  // An answer, as every operation on a control has: a button without a window gets no role.
  if (!Handle) return false;
  TButtonKeys* keys = SubClassOf<TButtonKeys>(Parent, isDefault);
  if (!keys) return true;  // no roles on the window: none to take away
  if (isDefault) {
    if (keys->Default != Handle && keys->Holds(keys->Default))
      SetButtonKind(keys->Default, BS_PUSHBUTTON);
    keys->Default = Handle;
    SetButtonKind(Handle, BS_DEFPUSHBUTTON);
  } else if (keys->Default == Handle) {
    keys->Default = nullptr;
    SetButtonKind(Handle, BS_PUSHBUTTON);
  }
  return true;
}

bool TAPIButton::SetCancel(bool isCancel) {
  CheckLive(this, "TAPIButton", "SetCancel");
  if (!Handle) return false;
  TButtonKeys* keys = SubClassOf<TButtonKeys>(Parent, isCancel);
  if (!keys) return true;
  if (isCancel)
    keys->Cancel = Handle;
  else if (keys->Cancel == Handle)
    keys->Cancel = nullptr;
  return true;
}

void TAPIGroupBox::SetControlParent(bool holdsControls) {
  CheckLive(this, "TAPIGroupBox", "SetControlParent");
  if (!Handle) return;
  const LONG_PTR ex = GetWindowLongPtrA(Handle, GWL_EXSTYLE);
  (void)SetWindowLongPtrA(Handle, GWL_EXSTYLE,
                          holdsControls ? ex | WS_EX_CONTROLPARENT : ex & ~WS_EX_CONTROLPARENT);
}
