// The common controls page's example (docs/common-controls.md), built and tested by
// status_bar_test and driven from outside by the status_* scenarios (StatusFormProbe.exe).
#include "tests/status_form.h"

#include "APIControl/Edit.h"
#include "APIControl/StdControls.h"
#include "CommonControls/StatusBar.h"
#include "CommonControls/ToolTip.h"
#include "Layout/Anchors.h"

void MakeStatusForm(TSDIMainWindow* w) {  // shown, with a client area of 300 x 240 units
  const int parts[] = {160, 90, 0};       // 96-DPI units; the last part takes the rest
  TAPIStatusBar* bar = CreateStatusBar(w->Handle, parts, 3);
  (void)bar->SetPartText(0, "Ready");
  (void)bar->SetPartText(1, "3 lines");
  (void)bar->SetPartText(2, "UTF-8 \xC3\xBC");
  const int bottom = 240 - bar->GetHeight();  // the client area above the bar ends here
  TAPIListBox* list = CreateListBox(w->Handle, 10, 10, 280, bottom - 50, nullptr);
  TAPIEdit* edit = CreateEdit(w->Handle, 10, bottom - 32, 195, 24, "", nullptr);
  TAPIButton* add = CreateButton(w->Handle, 215, bottom - 32, 75, 24, "Add", nullptr);
  Anchor(list, AnchorAll);  // laid out above the status bar
  Anchor(edit, AnchorLeft | AnchorRight | AnchorBottom);
  Anchor(add, AnchorRight | AnchorBottom);
  (void)SetToolTip(list, "The lines so far");
  (void)SetToolTip(edit, "A new line");
  (void)SetToolTip(add, "Adds the line to the list");
}
