// APIDemo demonstrates the core and is no model to copy: a model program is examples/todo/
// (app/README.md says why).
// APIDemo: the demonstration program's entry.
#include <windows.h>

#include "app/Program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return RunProgram(); }
