#include "APIControl/ControlColors.h"

#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"

namespace {
// The background colour of the nearest layer window at or above wnd, through the parents; false
// when there is none (the control sits on windows of someone else's).
bool LayerWindowColor(HWND wnd, COLORREF& color) {
  for (; wnd; wnd = GetParent(wnd)) {
    // Both kinds of binding keep a TObject, the only base, at the bound address.
    const auto* obj = static_cast<const TObject*>(BoundProps.Get(wnd, ObjectProperty));
    if (obj && obj->IsKindOf(TAPIWindow::ClassTag)) {
      color = static_cast<const TAPIWindow*>(obj)->Color;
      return true;
    }
    if (obj && obj->IsKindOf(TAPIDialog::ClassTag)) {
      color = static_cast<const TAPIDialog*>(obj)->Color;
      return true;
    }
    // A top-level window's GetParent is its owner, whose colour is not behind the control.
    if (!(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD)) return false;
  }
  return false;
}
}  // namespace

// Out of line: the controls' destructors call this one instead of each deleting the brush.
TControlColors::~TControlColors() = default;

void TControlColors::Route(TSelfSubClass& control, UINT msg) {
  MessageDispatcher->AddRoute(msg, &control);
}

bool TControlColors::Answer(const TSelfSubClass& control, TMsgRecord& msg) {
  if (msg.Msg != WM_CTLCOLORSTATIC && msg.Msg != WM_CTLCOLOREDIT) return false;
  // Only what this control's own window asks; one without a window asks nothing.
  if (!control.Handle || reinterpret_cast<HWND>(msg.LParam) != control.Handle) return false;
  COLORREF back = Back;
  if (!Own && !LayerWindowColor(control.Parent, back)) return true;  // the parent's answer stays
  const HDC dc = reinterpret_cast<HDC>(msg.WParam);
  (void)SetBkColor(dc, back);  // Wine paints some controls in this colour, not with the brush
  if (Own) (void)SetTextColor(dc, Text);
  msg.Result = reinterpret_cast<LRESULT>(Brush.Get(back));
  return true;
}

void TControlColors::Set(const TSelfSubClass& control, const char* cls, COLORREF back,
                         COLORREF text) {
  CheckLive(&control, cls, "SetColors");
  Back = back;
  Text = text;
  Own = true;
  if (control.Handle) (void)InvalidateRect(control.Handle, nullptr, TRUE);
}

void TControlColors::Clear(const TSelfSubClass& control, const char* cls) {
  CheckLive(&control, cls, "ClearColors");
  Own = false;
  if (control.Handle) (void)InvalidateRect(control.Handle, nullptr, TRUE);
}
