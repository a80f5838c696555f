// The settings page's example (tests/settings_example.cpp).
#pragma once
#include "APIObjects.h"

// The program's state: its settings (loaded by the program) and the file it shows.
struct TNotes {
  TSettings Settings;
  TString LastFile;
};

// Opens the main window where it was last closed, titled with the last file it showed; saves
// both when the window goes. Null when no window could be made.
TSDIMainWindow* OpenNotesWindow(TNotes* notes);
