// What the controls, the menu and the keys do to the tasks: the controls' hooks, the menu bar
// (the File menu's commands are the Document's) and Del in the list.
#pragma once
#include "ToDo.h"

// The controls' hooks, each made with the control (MainWindow).
void AddClicked(TMsgRecord& msg);       // Add, and Enter in the text box: the typed task
void DeleteChosen(TMsgRecord& msg);     // Delete, and the Edit menu's: the selected task
void ListSelChange(TMsgRecord& msg);    // a task selected: the controls follow it
void DoneClicked(TMsgRecord& msg);      // Done: marks the selected task
void PriorityChanged(TMsgRecord& msg);  // the combo box: the selected task's priority

// Makes the window's menu bar with its keys: File (New, Open, Save, Save As, Exit) and Edit
// (Delete).
void MakeMenu(TToDo& todo);

// The list's OnKeyDown: Del deletes the selected task, Ctrl+C copies its text.
void ListKeyDown(TMsgRecord& msg);
// Makes the list's context menu: Done (checked for a done task) and Delete.
void MakeListMenu(TToDo& todo);
// The list's OnContextMenu: a right click selects the task under the pointer; the menu shows there,
// or from the keyboard (Shift+F10, the menu key) under the selected task.
void ListContextMenu(TMsgRecord& msg);
