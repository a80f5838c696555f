// The program's state, shared by its parts: the window (MainWindow), what the controls, the menu
// and the keys do (Commands) and the list's file (Document). One per program, made by WinMain;
// the main window holds it as its user value, and every hook finds it with StateOf<TToDo>.
#pragma once
#include "APIObjects.h"
#include "Tasks.h"

// The caption, the window class's name and the title of the program's message boxes.
extern const char AppName[];
// The name of the program's settings file (TSettings::Load).
extern const char SettingsName[];
// The characters a task may have (UTF-16 units, as the edit counts them).
const int TaskLimit = 200;

// A file being opened (Opening.h): read and checked on a thread of its own, then put into the
// hidden spare list, which is shown instead of the window's list once it is complete. Until then
// the shown tasks, the file, the title and the modified mark stay as they were.
struct TOpening {
  TString Path;                   // the file (UTF-8)
  TTaskList* Tasks = nullptr;     // what it holds: the one of TToDo::Lists not shown
  TString Error;                  // why it could not be read
  TBackgroundJob* Job = nullptr;  // while it is read; freed after its OnDone or with the window
  TSlices* Filling = nullptr;     // while List fills; freed after its OnDone or with the window
  int Shown = 0;                  // the tasks in the spare list
  bool Changed = false;           // the shown tasks changed meanwhile
};

struct TToDo : TObject {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIEdit* Task = nullptr;          // the controls and the menu are freed with the window
  TAPIListBox* List = nullptr;       // the list shown
  TAPIListBox* Spare = nullptr;      // hidden, at its place: an open fills it
  TAPIButton* Delete = nullptr;
  TAPICheckBox* Done = nullptr;
  TAPIComboBox* Priority = nullptr;
  TAPILabel* Count = nullptr;
  TAPIStatusBar* Status = nullptr;  // what is going on: the progress of an open
  TMenuBar* Menu = nullptr;
  int DeleteCommand = 0;           // the Edit menu's Delete
  TPopupMenu* ListMenu = nullptr;  // the list's context menu, freed with the window
  int DoneCommand = 0;             // its Done

  TTaskList Lists[2];            // the tasks shown, and those of a file being opened
  TTaskList* Tasks = &Lists[0];  // the tasks shown
  TOpening Opening;
  TString Path;  // the file (UTF-8); empty until the list is saved or opened
  bool Modified = false;
  TSettings Settings;  // the window's place and the last file, kept between runs

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TToDo TTagged;
};
