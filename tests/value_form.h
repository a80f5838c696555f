// The common controls page's example form (docs/common-controls.md): tests/value_form.cpp.
#pragma once
#include "APIWindow/APIWindow.h"

// A track bar, an up-down with its text box and a date picker on w, each with a label beside it
// that shows what its OnChange saw.
void MakeValueForm(TSDIMainWindow* w);
