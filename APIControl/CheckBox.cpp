/*
 * Keeps the check box's colours and click hook working by way of its parent: the colour message
 * and WM_COMMAND come back to DefaultHandler, where Colors answers first and only a BN_CLICKED
 * from the box's own window goes on to OnClick. The mark is held by the platform's window, not the
 * object.
 */
#include "APIControl/CheckBox.h"

#include "Diagnostics/Misuse.h"

const TClassTag TAPICheckBox::ClassTag(&TAPIControl::ClassTag, "TAPICheckBox", &TAPICheckBox::Kind);

void TAPICheckBox::AfterCreate() {
  TAPIControl::AfterCreate();
  Colors.Route(*this, WM_CTLCOLORSTATIC);
}

void TAPICheckBox::DefaultHandler(TMsgRecord& msg) {
  if (Colors.Answer(*this, msg)) return;
  // The hook works on a copy, so nothing it writes there changes the caller's record.
  TMsgRecord copy = msg;
  if (!IsNotification(copy, BN_CLICKED)) return;
  (void)CallObjectHook(OnClick, *this, copy);  // nothing of the check box is read afterwards
}

bool TAPICheckBox::GetChecked() const {
  CheckLive(this, "TAPICheckBox", "GetChecked");
  return Handle && SendMessageA(Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TAPICheckBox::SetChecked(bool checked) {
  CheckLive(this, "TAPICheckBox", "SetChecked");
  // BM_SETCHECK sends no BN_CLICKED, so OnClick does not run.
  if (Handle) (void)SendMessageA(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TAPICheckBox* CreateCheckBox(HWND parent, int x, int y, int width, int height, const char* caption,
                             THook onClick) {
  auto* box = CreateControl(new TAPICheckBox, parent, x, y, width, height, caption);
  // Set after creation and placing, so nothing sent during them can reach the hook.
  box->OnClick = onClick;
  return box;
}
