// The settings page's example (docs/settings.md), compiled into settings_test, which drives it.
#include "tests/settings_example.h"

void NotesDestroy(TMsgRecord& msg) {
  TSDIMainWindow* window = SenderOf<TSDIMainWindow>(msg);
  TNotes* notes = window->UserDataAs<TNotes>();
  (void)SaveWindowPlace(window->Handle, notes->Settings);  // the window still exists here
  (void)notes->Settings.SetText("last file", notes->LastFile.c_str());
  (void)notes->Settings.Save();  // false: the old file stays, Status says why
}

// Opens the main window where it was last closed, titled with the last file it showed; saves
// both when the window goes. Null when no window could be made.
TSDIMainWindow* OpenNotesWindow(TNotes* notes) {
  notes->LastFile.Assign(notes->Settings.GetText("last file"));
  TSDIMainWindow* window = new TSDIMainWindow;
  window->Create(nullptr, "Notes");
  window->UserData = notes;
  window->OnDestroy = NotesDestroy;
  {
    const TLiveGuard guard(*window);
    if (!window->Show()) {
      if (!guard.Freed()) delete window;  // no window was made: the object is still ours
      return nullptr;
    }
  }
  (void)RestoreWindowPlace(window->Handle, notes->Settings);
  (void)window->SetCaption(notes->LastFile.Empty() ? "Notes" : notes->LastFile.c_str());
  return window;
}
