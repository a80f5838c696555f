// The example of the tree view and the tab (docs/common-controls.md), built into TreeTabForm.exe
// and used by tests/e2e/tree_tab_scenarios.py.
#include "tests/tree_tab_form.h"

#include <stdio.h>
#include <string.h>

#include "APIControl/CheckBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"

TAPITab* FormTab = nullptr;
TAPITreeView* FormTree = nullptr;

namespace {
TAPILabel* Status = nullptr;  // what happened last, below the tab

// The top nodes, each with the children it gets when it first opens.
const char* const Kinds[][4] = {{"Fruit", "Apple", "Pear", "Plum"},
                                {"Vegetables", "Leek", "Kale", "Bean"}};

void Say(const char* what, const char* text) {
  char line[128];
  (void)snprintf(line, sizeof line, "%s: %s", what, text);
  (void)Status->SetText(line);
}

// A node opens for the first time: its children now, named in the status line.
void Opening(TMsgRecord& msg) {
  TAPITreeView* tree = SenderOf<TAPITreeView>(msg);
  const HTREEITEM node = TAPITreeView::NodeOf(msg);
  const LPARAM kind = tree->GetNodeData(node);
  char names[96] = "";
  for (int i = 1; i < 4; ++i) {
    (void)tree->AddNode(node, Kinds[kind][i]);
    (void)snprintf(names + strlen(names), sizeof names - strlen(names), "%s%s", i > 1 ? ", " : "",
                   Kinds[kind][i]);
  }
  Say(Kinds[kind][0], names);
}

void Selected(TMsgRecord& msg) {
  char text[64];
  (void)SenderOf<TAPITreeView>(msg)->GetNodeText(TAPITreeView::NodeOf(msg), text, sizeof text);
  Say("selected", text);
}

void PageChanged(TMsgRecord& msg) {
  static const char* const titles[] = {"Files", "Options", "About"};
  Say("page", titles[SenderOf<TAPITab>(msg)->GetPage()]);
}
}  // namespace

void MakeTreeTabForm(TSDIMainWindow* w) {
  const HWND wnd = w->Handle;
  Status = CreateLabel(wnd, 10, 240, 300, 20, "");
  FormTab = CreateTab(wnd, 10, 10, 300, 220);
  const int files = FormTab->AddPage("Files");
  const int options = FormTab->AddPage("Options");
  const int about = FormTab->AddPage("About");
  const RECT area = FormTab->GetPageArea();  // left, top, width, height in 96-DPI units
  const int x = area.left, y = area.top;

  FormTree = CreateTreeView(wnd, x, y, area.right, area.bottom, TreeLinesAtRoot);
  for (LPARAM kind = 0; kind < 2; ++kind)
    (void)FormTree->AddNode(TreeRoot, Kinds[kind][0], kind, true);  // children to come
  FormTree->OnExpanding = Opening;
  FormTree->OnSelChange = Selected;
  (void)FormTab->AddToPage(files, FormTree);

  (void)FormTab->AddToPage(options,
                           CreateCheckBox(wnd, x + 10, y + 10, 150, 20, "Show hidden", nullptr));
  (void)FormTab->AddToPage(options, CreateEdit(wnd, x + 10, y + 40, 150, 22, "*.txt", nullptr));
  (void)FormTab->AddToPage(about, CreateLabel(wnd, x + 10, y + 10, 200, 20, "Trees and tabs"));
  FormTab->OnPageChange = PageChanged;

  (void)FormTree->Select(FormTree->GetFirstChild(TreeRoot));
  (void)FormTree->Focus();
}
