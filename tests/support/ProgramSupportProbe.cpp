// A program on a debug build of the layer, for state_test and array_test: StateOf asked for the
// wrong class ("state-mismatch"), with no state up the chain ("state-none") or outside any hook
// ("state-outside"), and a TArray indexed out of range ("array-index", "array-remove"), must end
// it with exit code 3 and a message on stderr; sound calls ("state-match", and "state-freed": the
// hook freed its sender, so null is the answer) end it with 0.
#include <string.h>

#include "APIObjects.h"

namespace {
struct TProbeState : TObject {
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TProbeState TTagged;
};
const TClassTag TProbeState::ClassTag(&TObject::ClassTag, "TProbeState");
struct TOtherProbeState : TObject {
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TOtherProbeState TTagged;
};
const TClassTag TOtherProbeState::ClassTag(&TObject::ClassTag, "TOtherProbeState");

const char* Mode = "";
int Result = 1;
TProbeState State;
TOtherProbeState Other;

bool Is(const char* mode) { return strcmp(Mode, mode) == 0; }

void Click(TMsgRecord& msg) {
  if (Is("state-freed")) {
    DestroyWindow(SenderOf<TAPIButton>(msg)->Handle);
    Result = StateOf<TProbeState>(msg) == nullptr ? 0 : 1;
  } else {
    Result = StateOf<TProbeState>(msg) == &State ? 0 : 1;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Mode = argv[1];
  if (Is("state-outside")) (void)StateOf<TProbeState>(TMsgRecord{});
  if (Is("array-index") || Is("array-remove")) {
    TArray<int> array;
    (void)array.Add(1);
    if (Is("array-index")) return array[1];
    return array.Remove(-1) ? 1 : 0;
  }
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "ProgramSupportProbe");
  window->UserData = Is("state-mismatch") ? static_cast<TObject*>(&Other)
                     : Is("state-none")   ? nullptr
                                          : &State;
  window->Show();
  TAPIButton* button = CreateButton(window->Handle, 10, 10, 80, 24, "Probe", Click);
  (void)SendMessageA(button->Handle, BM_CLICK, 0, 0);
  DestroyWindow(window->Handle);
  return Result;
}
