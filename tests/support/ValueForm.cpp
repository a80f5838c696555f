// The common controls page's example form (tests/value_form.cpp) in a program of its own, for the
// end-to-end tests (tests/e2e/value_scenarios.py): a main window "ValueForm" in RunWindowsLoop.
// At its start it writes where its track bar's thumb is ("thumb <x> <y>", the centre in screen
// coordinates), which no other program can ask the track bar. Ends with the loop's answer (0)
// once the window is closed; 1 when it could not be made.
#include <stdio.h>

#include "APIObjects.h"
#include "tests/value_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "ValueForm");
  main->OnCreate = [](TMsgRecord& msg) {
    if (TSDIMainWindow* self = SenderOf<TSDIMainWindow>(msg)) {
      self->SetClientWidth(360);
      self->SetClientHeight(140);
      self->Centre();
    }
  };
  main->OnDestroy = [](TMsgRecord&) { PostQuitMessage(0); };
  if (!main->Show()) return 1;
  MakeValueForm(main);
  const HWND bar = FindWindowExA(main->Handle, nullptr, TRACKBAR_CLASSA, nullptr);
  RECT thumb = {};
  (void)SendMessageA(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT centre = {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  (void)ClientToScreen(bar, &centre);
  printf("thumb %ld %ld\n", static_cast<long>(centre.x), static_cast<long>(centre.y));
  (void)fflush(stdout);
  return RunWindowsLoop();
}
