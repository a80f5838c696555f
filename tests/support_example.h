// The example of docs/program-support.md (tests/support_example.cpp).
#pragma once
#include "APIObjects.h"

// The program's state: the paths dropped on its window, reached from every hook with StateOf.
struct TDropList : TObject {
  TArray<TString> Paths;
  TAPIListBox* List = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TDropList TTagged;
};

// Fills w (shown) with a list of the files dropped on it and a Copy button, which copies the
// selected path; state becomes w's UserData.
void MakeDropList(TSDIMainWindow* w, TDropList* state);
