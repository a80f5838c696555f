// The guide's example of anchors (docs/guide.md), built and tested by layout_test.
#include "APIControl/StdControls.h"
#include "Layout/Anchors.h"

void MakeForm(TSDIMainWindow* w) {  // after w->Show()
  TAPIListBox* list = CreateListBox(w->Handle, 10, 10, 280, 150, nullptr);
  TAPIButton* ok = CreateButton(w->Handle, 130, 170, 75, 25, "OK", nullptr);
  TAPIButton* cancel = CreateButton(w->Handle, 215, 170, 75, 25, "Cancel", nullptr);
  Anchor(list, AnchorAll);                 // grows with the window
  Anchor(ok, AnchorRight | AnchorBottom);  // stays at the bottom right corner
  Anchor(cancel, AnchorRight | AnchorBottom);
  SetMinClientSize(w, 300, 200);  // 96-DPI units
}
