// A program on a debug build of the layer, for control_state_test: SenderOf asked for the wrong
// class ("mismatch") or outside any hook ("outside") must end it with exit code 3 and a message
// on stderr; asked for the right class ("match"), or once the hook has freed its sender
// ("freed"), it answers and the program ends with 0.
#include <string.h>

#include "APIObjects.h"

namespace {
const char* Mode = "";
int Result = 1;

void Click(TMsgRecord& msg) {
  if (strcmp(Mode, "match") == 0) {
    Result = SenderOf<TAPIButton>(msg) && SenderOf<TAPIControl>(msg) ? 0 : 1;
  } else if (strcmp(Mode, "mismatch") == 0) {
    (void)SenderOf<TAPIListBox>(msg);
  } else if (strcmp(Mode, "freed") == 0) {
    DestroyWindow(SenderOf<TAPIButton>(msg)->Handle);
    Result = SenderOf<TAPIButton>(msg) == nullptr ? 0 : 1;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Mode = argv[1];
  if (strcmp(Mode, "outside") == 0) (void)SenderOf<TAPIButton>(TMsgRecord{});
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "SenderProbe");
  window->Show();
  TAPIButton* button = CreateButton(window->Handle, 10, 10, 80, 24, "Probe", Click);
  (void)SendMessageA(button->Handle, BM_CLICK, 0, 0);
  DestroyWindow(window->Handle);
  return Result;
}
