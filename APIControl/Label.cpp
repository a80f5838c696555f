#include "APIControl/Label.h"

#include "UtilFunc/WindowUtil.h"

const TClassTag TAPILabel::ClassTag(&TAPIControl::ClassTag, "TAPILabel", &TAPILabel::Kind);

void TAPILabel::AfterCreate() {
  TAPIControl::AfterCreate();
  Colors.Route(*this, WM_CTLCOLORSTATIC);
}

void TAPILabel::DefaultHandler(TMsgRecord& msg) { (void)Colors.Answer(*this, msg); }

TAPILabel* CreateLabel(HWND parent, int x, int y, int width, int height, const char* text) {
  auto* label = new TAPILabel;
  label->Create(parent);
  label->SetBounds(MakeRect(x, y, width, height));
  (void)label->SetText(text);
  return label;
}
