// The main window: its controls and their layout, what they show of the tasks, and how the
// window closes.
#pragma once
#include "ToDo.h"

// Makes and shows the main window, with todo as its user value; false when it could not be
// shown. From then on the window frees itself; its end ends the message loop.
bool ShowMainWindow(TToDo& todo);

// The line of task, as the list shows it: "[x] (High) Buy milk".
void FormatTask(const TTask& task, TStringBuilder& line);
// Puts the line of task index into the list ("[x] (High) Buy milk"): appended when index is the
// list's count, else in place of the line there. False when the list did not take it.
bool ShowTask(TToDo& todo, int index);
// The count label: "1 item", "3 items".
void ShowCount(TToDo& todo);
// The check box, the combo box and Delete (button and menu item) follow the selected task.
void ShowSelection(TToDo& todo);
// The list shows every task anew, with the selection and the count.
void ShowAllTasks(TToDo& todo);
// The spare list (filled by an open with the tasks now shown) is shown instead of the list, which
// is emptied and becomes the spare; the focus, the selection and the count follow.
void SwapLists(TToDo& todo);
