// The list's file: the title that names it, New, Open, Save and Save As, and the question about
// unsaved changes before they would be lost.
#pragma once
#include "ToDo.h"

// The window's title: "*name - To-do" while modified, "name - To-do" otherwise ("Untitled"
// before the list has a file).
void ShowTitle(TToDo& todo);
// Records whether the list has unsaved changes, and shows it in the title.
void SetModified(TToDo& todo, bool modified);
// Before the list is replaced or the program ends: with unsaved changes asks whether to save
// them. False when the user cancels, or chose to save and the save did not happen.
bool MayDiscard(TToDo& todo);
// Reads path into the list; an error is shown and leaves the list as it was.
bool Open(TToDo& todo, const char* path);

// The File menu's hooks (Commands makes the menu).
void NewChosen(TMsgRecord& msg);
void OpenChosen(TMsgRecord& msg);
void SaveChosen(TMsgRecord& msg);
void SaveAsChosen(TMsgRecord& msg);
// A file dropped on the window (AcceptFiles): opened as Open does, after the question about
// unsaved changes; of several, the first.
void FilesDropped(TMsgRecord& msg);
