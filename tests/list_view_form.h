// The list views of docs/common-controls.md as a program uses them (tests/list_view_form.cpp),
// driven from outside by tests/e2e/list_view_scenarios.py.
#pragma once
#include "APIWindow/APIWindow.h"

// Puts a sortable report list of files, a virtual list of a million lines and a status line
// under each on w, which is shown.
void MakeListViewForm(TSDIMainWindow* w);
