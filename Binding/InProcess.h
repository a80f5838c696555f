// The in-process binding: the layer's window procedures find each window's object and saved
// procedure in a table in the program's memory instead of reading the window's properties, which
// under Wine is a round trip to the server at every message.
#pragma once
#include <windows.h>

// From now on the layer keeps its bindings of the calling thread's windows in a table in process
// as well: the window procedures and the layer's lookups read them there. Call it once, before
// the program makes its first window (a window bound earlier is still found, through its
// properties). The properties are set and removed exactly as before, so code outside the layer
// that reads "OBJECT" or "WNDPROC" keeps working; a change that outside code makes to them is not
// seen by the layer. Windows of other threads are looked up through their properties. Answers
// true when the table is in use for the calling thread (also when it was already), false when
// another thread opted in first. A program that never calls it links none of the table.
bool UseInProcessBinding();
// How many windows the table holds now; 0 when no thread opted in.
int InProcessBindingCount();
