// The common controls page's example of a status bar and tooltips (tests/status_form.cpp).
#pragma once
#include "APIWindow/APIWindow.h"

// Fills w (shown, its client area 300 x 240 units) with a list, a text box and an Add button above
// a status bar of three parts, each control with a tooltip.
void MakeStatusForm(TSDIMainWindow* w);
