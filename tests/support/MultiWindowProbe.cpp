// A program of the layer with three windows for the end-to-end tests (tests/e2e): a main window
// with the buttons "Main 1" to "Main 3" and two modeless dialogs it owns, "Dialog A" with "A 1"
// and "A 2" and "Dialog B" with "B 1" and "B 2", all run by RunWindowsLoop. The dialogs sit left
// and right of the main window, apart from it, so that a click on any of them lands where it
// aims. Every WM_COMMAND a window's hook sees is written to standard output as
// "command <main, A or B> id=<id> code=<code>", so the driver can tell that Esc reached a window
// as IDCANCEL. Ends with the loop's answer (0) once the main window is closed; 1 when a window
// could not be made.
#include <stdio.h>
#include <string.h>

#include "APIObjects.h"

namespace {

// Buttons "<prefix> 1" ... side by side along the top of parent.
void AddButtons(HWND parent, const char* prefix, int count) {
  for (int i = 0; i < count; ++i) {
    char caption[16];
    (void)snprintf(caption, sizeof(caption), "%s %d", prefix, i + 1);
    (void)CreateButton(parent, 10 + i * 90, 10, 80, 24, caption, nullptr);
  }
}

void LogCommand(const char* window, const TMsgRecord& msg) {
  printf("command %s id=%u code=%u\n", window, LowWord(msg.WParam), HighWord(msg.WParam));
  (void)fflush(stdout);
}

// The dialog's letter: the last character of its caption ("Dialog A").
const char* LetterOf(const TModelessDialog& d) { return strrchr(d.Caption.c_str(), ' ') + 1; }

void DialogCreate(TMsgRecord& msg) {
  if (TModelessDialog* self = SenderOf<TModelessDialog>(msg))
    AddButtons(self->Handle, LetterOf(*self), 2);
}

void DialogCommand(TMsgRecord& msg) {
  if (TModelessDialog* self = SenderOf<TModelessDialog>(msg)) LogCommand(LetterOf(*self), msg);
}

// A dialog of its own class at left in the owner's client coordinates; answers whether its
// window exists.
bool OpenDialog(HWND owner, const char* className, const char* caption, int left) {
  auto* d = new TModelessDialog;
  d->Create(owner, className);
  d->SetCaption(caption);
  d->SetLeft(left);
  d->SetTop(0);
  d->SetClientWidth(200);
  d->SetClientHeight(100);
  d->OnCreate = DialogCreate;
  d->OnCommand = DialogCommand;
  return d->Show() != nullptr;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "MultiWindowProbe");
  main->OnCreate = [](TMsgRecord& msg) {
    if (TSDIMainWindow* self = SenderOf<TSDIMainWindow>(msg)) {
      AddButtons(self->Handle, "Main", 3);
      self->SetClientWidth(300);
      self->SetClientHeight(150);
      self->Centre();  // room for the dialogs on both sides
    }
  };
  main->OnCommand = [](TMsgRecord& msg) { LogCommand("main", msg); };
  main->OnDestroy = [](TMsgRecord&) { PostQuitMessage(0); };
  // A window that could not be made fails the test; the process's end frees what is left.
  if (!main->Show()) return 1;
  if (!OpenDialog(main->Handle, "ProbeDialogA", "Dialog A", -250) ||
      !OpenDialog(main->Handle, "ProbeDialogB", "Dialog B", 350))
    return 1;
  return RunWindowsLoop();
}
