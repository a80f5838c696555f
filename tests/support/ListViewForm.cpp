// The list view form (tests/list_view_form.cpp) as a program of its own, for the end-to-end
// scenarios (tests/e2e/list_view_scenarios.py): a main window "List views" in RunWindowsLoop.
// Ends with the loop's answer once the window is closed; 1 when it could not be made.
#include "APIObjects.h"
#include "tests/list_view_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "List views");
  main->OnWindowParams = [](TWindowParams& p) {
    p.X = 20;
    p.Y = 20;
  };
  if (!main->Show()) return 1;
  main->SetClientWidth(610);  // 96-DPI units, as the form's controls
  main->SetClientHeight(265);
  MakeListViewForm(main);
  return RunWindowsLoop();
}
