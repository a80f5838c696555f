// APIDemo demonstrates the core and is no model to copy: a model program is examples/todo/
// (app/README.md says why).
// The main window's contents and hooks: menu, list box, "TestFocus" button, size and place.
#pragma once
#include "APIControl/StdControls.h"

// The controls made at start-up; owned by the routing registry, kept but never read again.
extern TAPIListBox* MainListBox;
extern TAPIButton* TestFocusButton;

// OnCreate hook: menu, list box, button, dialog cell, 360 by 260 client area, centred, and the
// WM_ACTIVATE handler.
void MainWindowCreate(TMsgRecord& msg);
// OnCommand hook: the menu commands, with Test! opening the colour dialog.
void MainWindowCommand(TMsgRecord& msg);
// WM_ACTIVATE handler: on activation the message loop serves the main window's dialog keys.
void MainWindowActivate(TMsgRecord& msg);
