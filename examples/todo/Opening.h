// Opening a file without a frozen window: the file is read and checked by a background job, the
// new list then filled on the window's thread in short turns (TSlices), while the window paints,
// answers and keeps the shown tasks usable; the status bar shows how far it is, Esc stops it. The
// new list replaces the shown one at once when complete; an error is shown and changes nothing.
#pragma once
#include "ToDo.h"

// Starts opening path (an open still running is stopped first). False, with the error shown,
// when it could not start; the result comes later: the tasks shown, or an error.
bool Open(TToDo& todo, const char* path);
// Stops an open, which changes nothing: the list, the file, the title and the modified mark stay
// as they were. False when none runs.
bool CancelOpening(TToDo& todo);
// Whether an open runs.
bool IsOpening(const TToDo& todo);
