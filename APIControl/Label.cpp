/*
 * Connects a static text control to the shared colour answering: creation routes the message, the
 * handler passes it on.
 */
#include "APIControl/Label.h"

const TClassTag TAPILabel::ClassTag(&TAPIControl::ClassTag, "TAPILabel", &TAPILabel::Kind);

void TAPILabel::AfterCreate() {
  TAPIControl::AfterCreate();
  Colors.Route(*this, WM_CTLCOLORSTATIC);
}

// False is dropped because a declined message needs no other handling here.
void TAPILabel::DefaultHandler(TMsgRecord& msg) { (void)Colors.Answer(*this, msg); }

TAPILabel* CreateLabel(HWND parent, int x, int y, int width, int height, const char* text) {
  return CreateControl(new TAPILabel, parent, x, y, width, height, text);
}
