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

struct TToDo : TObject {
  TSDIMainWindow* Window = nullptr;  // freed by its window, after WM_DESTROY
  TAPIEdit* Task = nullptr;          // the controls and the menu are freed with the window
  TAPIListBox* List = nullptr;
  TAPIButton* Delete = nullptr;
  TAPICheckBox* Done = nullptr;
  TAPIComboBox* Priority = nullptr;
  TAPILabel* Count = nullptr;
  TMenuBar* Menu = nullptr;
  int DeleteCommand = 0;           // the Edit menu's Delete
  TPopupMenu* ListMenu = nullptr;  // the list's context menu, freed with the window
  int DoneCommand = 0;             // its Done

  TTaskList Tasks;
  TString Path;  // the file (UTF-8); empty until the list is saved or opened
  bool Modified = false;
  TSettings Settings;  // the window's place and the last file, kept between runs

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TToDo TTagged;
};
