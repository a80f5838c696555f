// TModelessDialog's modal run, in a file of its own: a program that runs no dialog modally
// links none of it.
#include "APIWindow/Dialog.h"
#include "Diagnostics/Misuse.h"
#include "UtilFunc/ProgramUtil.h"

INT_PTR TModelessDialog::ShowModal() {
  CheckLive(this, "TModelessDialog", "ShowModal");
  TModalRun run = {IDCANCEL, nullptr, false};
  // EnableWindow answers nonzero when the owner was disabled already: then it stays so.
  if (Parent && !EnableWindow(Parent, FALSE)) run.Owner = Parent;
  Modal = &run;
  TLiveGuard guard(*this);
  if (!Show()) {
    if (!guard.Freed()) Modal = nullptr;  // no window: the object is the caller's again
    if (run.Owner) (void)EnableWindow(run.Owner, TRUE);
    return run.Done ? run.Answer : -1;
  }
  // From here on the object may be freed at any message; run.Done tells.
  MSG msg;
  while (!run.Done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;  // only for an invalid call; none without a window filter
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      if (!run.Done) Close();
      break;
    }
    DispatchWindowsMessage(msg);
  }
  if (run.Owner) (void)EnableWindow(run.Owner, TRUE);  // the window went some other way
  if (!run.Done) Modal = nullptr;
  return run.Answer;
}

void TModelessDialog::EndModal(INT_PTR answer) {
  CheckLive(this, "TModelessDialog", "EndModal");
  if (Modal) Modal->Answer = answer;
  Close();
}
