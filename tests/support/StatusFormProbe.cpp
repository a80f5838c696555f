// The common controls page's status bar and tooltips form (tests/status_form.cpp) in a main
// window "Status form" of 300 by 240 units, run by RunWindowsLoop, for the end-to-end tests
// (tests/e2e/status_scenarios.py). Ends with the loop's answer (0) once the window is closed; 1
// when it could not be made.
#include "APIObjects.h"
#include "tests/status_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "StatusFormProbe");
  main->OnCreate = [](TMsgRecord& msg) {
    if (TSDIMainWindow* self = SenderOf<TSDIMainWindow>(msg)) {
      (void)self->SetCaption("Status form");
      self->SetClientWidth(300);
      self->SetClientHeight(240);
      self->Centre();
    }
  };
  main->OnDestroy = [](TMsgRecord&) { PostQuitMessage(0); };
  if (!main->Show()) return 1;
  MakeStatusForm(main);
  return RunWindowsLoop();
}
