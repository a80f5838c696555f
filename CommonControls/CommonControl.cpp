#include "CommonControls/CommonControl.h"

#include "Unicode/Utf8.h"

const TClassTag TCommonControl::ClassTag(&TAPIControl::ClassTag, "TCommonControl");
const TClassTag TNotifyRouter::ClassTag(&TObject::ClassTag, "TNotifyRouter");

bool InitCommonClasses(DWORD icc) {
  static DWORD registered = 0;  // the ICC_ flags registered so far
  if ((registered & icc) == icc) return true;
  INITCOMMONCONTROLSEX init = {sizeof init, icc};
  if (!InitCommonControlsEx(&init)) return false;
  registered |= icc;
  return true;
}

void TCommonControl::FillCreateParams(TAPICreateParams& params) {
  // A refusal leaves the class unknown: the window is then not made, as for any bad class.
  (void)InitCommonClasses(Classes);
  TAPIControl::FillCreateParams(params);
}

void TCommonControl::AfterCreate() {
  // Past TAPIControl's, which would add a WM_COMMAND route that no common control needs.
  TSelfSubClass::AfterCreate();  // NOLINT(bugprone-parent-virtual-call)
  if (!Handle) return;
  (void)SubClassOf<TNotifyRouter>(Parent, true);
  (void)SendMessageA(Handle, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(Parent), NF_REQUERY);
}

LRESULT TCommonControl::SendText(UINT message, WPARAM wParam, const char* text) const {
  const TWideText wide(text);
  return SendMessageW(Handle, message, wParam, reinterpret_cast<LPARAM>(wide.Data));
}

bool CallAnsweringHook(THook hook, TCommonControl& control, TMsgRecord& msg) {
  TMsgRecord copy = msg;
  const bool live = CallObjectHook(hook, control, copy);
  msg.Result = copy.Result;
  msg.Answered = copy.Answered;
  return live;
}

void TNotifyRouter::Create(HWND parent) {
  TSubClass::Create(parent);
  static const UINT routed[] = {WM_NOTIFY, WM_NOTIFYFORMAT, WM_HSCROLL, WM_VSCROLL};
  for (const UINT msg : routed) MessageDispatcher->AddRoute(msg, this);
}

void TNotifyRouter::DefaultHandler(TMsgRecord& msg) {
  HWND from = nullptr;
  if (msg.Msg == WM_NOTIFY) {
    if (msg.LParam) from = reinterpret_cast<const NMHDR*>(msg.LParam)->hwndFrom;
  } else if (msg.Msg == WM_NOTIFYFORMAT) {
    if (msg.LParam == NF_QUERY) from = reinterpret_cast<HWND>(msg.WParam);
  } else {
    from = reinterpret_cast<HWND>(msg.LParam);  // the scroll bar control, 0 for the window's own
  }
  if (!from) return;
  auto* obj = static_cast<TObject*>(BoundProps.Get(from, ObjectProperty));
  if (!obj || !obj->IsKindOf(TCommonControl::ClassTag)) return;
  auto* control = static_cast<TCommonControl*>(obj);
  if (control->Parent != Parent) return;
  if (msg.Msg == WM_NOTIFYFORMAT)
    msg.Answer(NFR_UNICODE);
  else
    control->HandleMessage(msg);  // nothing of this router is read afterwards
}
