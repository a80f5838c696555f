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
// The file name part of path (after its last backslash or slash).
const char* NameInPath(const char* path);
// A message box over the window: "<what> <path>:" and the reason why.
void ShowFileError(TToDo& todo, const char* what, const char* path, const char* why);

// The File menu's hooks (Open starts an open: Opening.h) (Commands makes the menu).
void NewChosen(TMsgRecord& msg);
void OpenChosen(TMsgRecord& msg);
void SaveChosen(TMsgRecord& msg);
void SaveAsChosen(TMsgRecord& msg);
// A file dropped on the window (AcceptFiles): opened as Open does, after the question about
// unsaved changes; of several, the first.
void FilesDropped(TMsgRecord& msg);
