// A program that makes one mistake, named by its argument, for misuse_test. Built twice: on a
// debug build of the layer (MisuseProbeDebug.exe), where the layer must stop it with exit code 3
// and a message on stderr, and on the release library (MisuseProbe.exe), where the call must
// answer failure and do nothing: then the program ends with 0, else with 1.
#include <string.h>

#include "APIObjects.h"

namespace {
TSDIMainWindow* NewWindow(const char* title) {
  auto* w = new TSDIMainWindow;
  w->Create(nullptr, title);
  return w;
}

// A control made on parent must have no window; its creator frees it.
int ControlFails(HWND parent) {
  TAPIButton* b = CreateButton(parent, 10, 10, 80, 24, "Probe", nullptr);
  const bool failed = !b->HasWindow();
  delete b;
  return failed ? 0 : 1;
}

int Run(const char* mistake) {
  // No mistake: a window made and destroyed, exit code 0 (what a debug build says at start).
  if (strcmp(mistake, "none") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseNone");
    if (!w->Show()) return 2;
    (void)DestroyWindow(w->Handle);
    return 0;
  }
  if (strcmp(mistake, "control on a null parent") == 0) return ControlFails(nullptr);
  if (strcmp(mistake, "control on a destroyed parent") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseParent");
    if (!w->Show()) return 2;
    const HWND dead = w->Handle;
    (void)DestroyWindow(dead);
    return ControlFails(dead);
  }
  if (strcmp(mistake, "window without a title") == 0) {
    TSDIMainWindow* w = NewWindow(nullptr);
    const bool shown = w->Show();
    delete w;  // no window was made: the object is ours
    return shown ? 1 : 0;
  }
  if (strcmp(mistake, "dialog without a class name") == 0) {
    auto* d = new TModelessDialog;
    d->Create(nullptr, "");
    const HWND wnd = d->Show();
    delete d;
    return wnd ? 1 : 0;
  }
  if (strcmp(mistake, "loop without a window") == 0) return RunWindowsLoop() == -1 ? 0 : 1;
  if (strcmp(mistake, "classic loop without a window") == 0) {
    PostQuitMessage(0);  // a release build runs the loop; this ends it
    return static_cast<int>(RunMessageLoop(nullptr));
  }
  if (strcmp(mistake, "loop with hidden windows only") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseHidden");
    w->OnWindowParams = [](TWindowParams& p) { p.Style &= ~static_cast<DWORD>(WS_VISIBLE); };
    w->Show();
    (void)ShowWindow(w->Handle, SW_HIDE);
    return RunWindowsLoop() == -1 ? 0 : 1;
  }
  if (strcmp(mistake, "Show called twice") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseTwice");
    if (!w->Show()) return 2;
    return w->Show() ? 1 : 0;
  }
  if (strcmp(mistake, "dialog Show called twice") == 0) {
    auto* d = new TModelessDialog;
    d->Create(nullptr, "MisuseDialogTwice");
    if (!d->Show()) return 2;
    return d->Show() ? 1 : 0;
  }
  if (strcmp(mistake, "window used after it was freed") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseFreed");
    if (!w->Show()) return 2;
    (void)DestroyWindow(w->Handle);  // frees w
    return w->SetCaption("after") ? 1 : 0;
  }
  if (strcmp(mistake, "control used after it was freed") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseFreedControl");
    if (!w->Show()) return 2;
    TAPIButton* b = CreateButton(w->Handle, 10, 10, 80, 24, "Probe", nullptr);
    (void)DestroyWindow(b->Handle);  // frees b
    return b->SetText("after") ? 1 : 0;
  }
  return 2;
}
}  // namespace

int main(int argc, char** argv) { return argc < 2 ? 2 : Run(argv[1]); }
