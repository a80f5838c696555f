// The example of docs/program-support.md, compiled into support_example_test, which drives it.
#include "tests/support_example.h"

#include <utility>

const TClassTag TDropList::ClassTag(&TObject::ClassTag, "TDropList");

void FilesDropped(TMsgRecord& msg) {
  TDropList* state = StateOf<TDropList>(msg);  // the window's UserData: no control needs one
  for (int i = 0; i < DroppedFileCount(msg); ++i) {
    TString path;
    // A path the array has no room for is left out, and the list shows only what it holds.
    if (DroppedFile(msg, i, path) && state->Paths.Add(std::move(path)))
      (void)state->List->AddItem(state->Paths[state->Paths.Count() - 1].c_str());
  }
}

void CopyClick(TMsgRecord& msg) {
  TDropList* state = StateOf<TDropList>(msg);
  const int index = state->List->GetItemIndex();
  if (index >= 0 && index < state->Paths.Count())
    (void)CopyText(state->List->Parent, state->Paths[index].c_str());
}

void MakeDropList(TSDIMainWindow* w, TDropList* state) {
  w->UserData = state;
  state->List = CreateListBox(w->Handle, 10, 10, 300, 200, nullptr);
  (void)CreateButton(w->Handle, 10, 220, 80, 25, "Copy", CopyClick);
  (void)AcceptFiles(w->Handle, FilesDropped);
}
