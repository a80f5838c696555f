// The to-do list's file: a list file (Files/ListFile) with one task a line, three fields:
// the done mark ("[x]" or "[ ]"), the priority ("Low", "Normal" or "High") and the text.
#pragma once
#include "Tasks.h"

extern const char* const PriorityNames[PriorityCount];

// Saves tasks as the file path without loss. False with a sentence for the user in error.
bool SaveTasks(const TTaskList& tasks, const char* path, TString& error);
// Reads the file path into tasks, which change only when the whole file was checked. False with a
// sentence for the user in error. Makes no window call: a background job's work may call it with
// its job, which then hears the progress and may stop it (false; tasks may then be part-filled).
bool LoadTasks(const char* path, TTaskList& tasks, TString& error, TJobContext* job = nullptr);
