// The program's state, shared by its parts: the window (MainWindow), what the controls, the menu
// and the keys do (Commands) and the list's file (Document). One per program, made by WinMain;
// every object the program makes holds it as its user value, so a hook finds it from its sender.
#pragma once
#include "APIObjects.h"
#include "Tasks.h"

// The caption, the window class's name and the title of the program's message boxes.
extern const char AppName[];
// The characters a task may have (UTF-16 units, as the edit counts them).
const int TaskLimit = 200;

struct TToDo {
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
};

// The state, through whichever object raised the running hook (the window, a control or the
// menu bar: all hold the same state); null when no hook runs or its object is gone.
TToDo* StateOf(const TMsgRecord& msg);
