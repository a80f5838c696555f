#include "APIControl/Edit.h"

#include <limits.h>

#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/WindowUtil.h"

const TClassTag TAPIEdit::ClassTag(&TAPIControl::ClassTag, "TAPIEdit", &TAPIEdit::Kind);
const TClassTag TAPIMultiLineEdit::ClassTag(&TAPIEdit::ClassTag, "TAPIMultiLineEdit",
                                            &TAPIMultiLineEdit::Kind);

void TAPIEdit::AfterCreate() {
  TUnicodeControl::AfterCreate();
  // A read-only edit asks with WM_CTLCOLORSTATIC, an editable one with WM_CTLCOLOREDIT.
  Colors.Route(*this, WM_CTLCOLORSTATIC);
  Colors.Route(*this, WM_CTLCOLOREDIT);
}

void TAPIMultiLineEdit::AfterCreate() {
  TAPIEdit::AfterCreate();
  // A layer window answers WM_NEXTDLGCTL itself; a second answer here would move the focus twice.
  if (!IsLayerWindow(Parent)) MessageDispatcher->AddRoute(WM_NEXTDLGCTL, this);
}

void TAPIMultiLineEdit::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg != WM_NEXTDLGCTL) {
    TAPIEdit::DefaultHandler(msg);
    return;
  }
  // Answered once for the parent (a window the layer did not make, such as a group box: the
  // first multi-line edit there), whichever edit sent it; the tab order is the top-level
  // window's, group boxes that hold controls included.
  MoveDialogFocus(GetAncestor(Parent, GA_ROOT), msg.WParam, msg.LParam);
  msg.Result = 1;
}

void TAPIEdit::DefaultHandler(TMsgRecord& msg) {
  // An editable edit keeps the platform's white unless it has colours of its own.
  if ((msg.Msg != WM_CTLCOLOREDIT || Colors.IsSet()) && Colors.Answer(*this, msg)) return;
  TMsgRecord copy = msg;
  if (copy.Msg == WM_GETDLGCODE) {
    // Esc asked for by the dialog-message handling stays with it: the platform's multi-line edit
    // would post WM_CLOSE to its parent, closing a main window.
    const MSG* key = reinterpret_cast<const MSG*>(copy.LParam);
    if (key && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE)
      msg.Result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    return;
  }
  if (!IsNotification(copy, EN_CHANGE) || SettingText) return;
  (void)CallObjectHook(OnChange, *this, copy);  // nothing of the edit is read afterwards
}

bool TAPIEdit::WriteText(const char* text) {
  if (!Handle) return false;
  // Only the program's own limit: the platform's typing limit (30,000 under Wine, 32,767 on
  // Windows until SetLimit) binds the user, never WM_SETTEXT.
  const int limit = Limit > 0 ? Limit : -1;
  // The edit's EN_CHANGE arrives at the parent during the call, whose hooks may free the edit.
  TLiveGuard guard(*this);
  SettingText = true;
  const bool set = SetUnicodeText(Handle, text, limit);
  if (!guard.Freed()) SettingText = false;
  return set;
}

bool TAPIEdit::SetReadOnly(bool readOnly) {
  CheckLive(this, "TAPIEdit", "SetReadOnly");
  return SendMessageW(Handle, EM_SETREADONLY, readOnly, 0) != 0;  // 0: failed, or no window
}

bool TAPIEdit::IsReadOnly() const {
  CheckLive(this, "TAPIEdit", "IsReadOnly");
  return (GetWindowLongPtrW(Handle, GWL_STYLE) & ES_READONLY) != 0;  // 0 without a window
}

bool TAPIEdit::SetPassword(bool password) {
  CheckLive(this, "TAPIEdit", "SetPassword");
  if (!Handle) return false;
  (void)SendMessageW(Handle, EM_SETPASSWORDCHAR, password ? L'*' : 0, 0);  // no answer
  (void)InvalidateRect(Handle, nullptr, TRUE);
  return true;
}

bool TAPIEdit::SetLimit(int characters) {
  CheckLive(this, "TAPIEdit", "SetLimit");
  if (!Handle) return false;
  Limit = characters < 0 ? 0 : characters;
  (void)SendMessageW(Handle, EM_SETLIMITTEXT, static_cast<WPARAM>(Limit), 0);  // no answer
  // The platform keeps a longer text as it is; the layer's limit holds for what is there too.
  if (GetWindowTextLengthW(Handle) > GetLimit()) {
    const int bytes = GetTextLength() + 1;
    TScratch<char, 512> text(bytes);
    (void)GetText(text.Data, bytes);
    return SetText(text.Data);
  }
  return true;
}

int TAPIEdit::GetLimit() const {
  CheckLive(this, "TAPIEdit", "GetLimit");
  if (!Handle) return 0;
  // Unsigned: a multi-line edit without a limit answers 0xFFFFFFFF, beyond an int.
  const auto limit = static_cast<DWORD>(SendMessageW(Handle, EM_GETLIMITTEXT, 0, 0));
  return limit > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(limit);
}

TAPIEdit* CreateEdit(HWND parent, int x, int y, int width, int height, const char* text,
                     THook onChange) {
  auto* edit = CreateControl(new TAPIEdit, parent, x, y, width, height, text);
  edit->OnChange = onChange;
  return edit;
}

TAPIEdit* CreateMultiLineEdit(HWND parent, int x, int y, int width, int height, const char* text,
                              THook onChange) {
  auto* edit = CreateControl(new TAPIMultiLineEdit, parent, x, y, width, height, text);
  edit->OnChange = onChange;
  return edit;
}
