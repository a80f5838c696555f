// The example form of the tree view and the tab (docs/common-controls.md): tests/tree_tab_form.cpp.
#pragma once
#include "APIWindow/APIWindow.h"
#include "CommonControls/Tab.h"
#include "CommonControls/TreeView.h"

// Its controls, once MakeTreeTabForm has made them.
extern TAPITab* FormTab;
extern TAPITreeView* FormTree;

// Makes the form on w, after w->Show().
void MakeTreeTabForm(TSDIMainWindow* w);
