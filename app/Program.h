// APIDemo demonstrates the core and is no model to copy: a model program is examples/todo/
// (app/README.md says why).
// The program's start-up and its application state.
#pragma once
#include "APIWindow/APIWindow.h"

// The main window object; null when its creation was refused. Freed by its window, and not used
// after the window is gone.
extern TSDIMainWindow* MainWindow;
// The window whose dialog-message handling the message loop applies; 0 for none.
extern HWND DialogHandle;

// The main window's OnDestroy hook: ends the message loop with exit code 0.
void MainWindowDestroy(TMsgRecord& msg);
// Creates the main window object titled title, with the program's hooks, and shows it; false
// (no object left, MainWindow null) when the window cannot be created.
bool CreateMainWindow(const char* title);
// Creates and shows the main window titled after the executable, runs the message loop and
// returns the exit code: the quit message's code, or 1 when the main window cannot be created.
int RunProgram();
