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

// The kit's calls on a control freed with its window, one per call: the name ("TAPIEdit::SetLimit")
// is the probe's argument and the class and call the debug build names.
struct TFreedUse {
  const char* Name;
  TAPIControl* (*Make)(HWND parent);
  void (*Use)(TAPIControl* freed);
};

TAPIControl* MakeEdit(HWND p) { return CreateEdit(p, 10, 10, 80, 22, "Probe", nullptr); }
TAPIControl* MakeCheckBox(HWND p) { return CreateCheckBox(p, 10, 10, 80, 22, "Probe", nullptr); }
TAPIControl* MakeLabel(HWND p) { return CreateLabel(p, 10, 10, 80, 22, "Probe"); }
TAPIControl* MakeButton(HWND p) { return CreateButton(p, 10, 10, 80, 24, "Probe", nullptr); }
TAPIControl* MakeGroupBox(HWND p) { return CreateGroupBox(p, 10, 10, 80, 60, "Probe"); }
TAPIControl* MakeListBox(HWND p) { return CreateListBox(p, 10, 10, 80, 60, nullptr); }
TAPIControl* MakeComboBox(HWND p) { return CreateComboBox(p, 10, 10, 80, 22, nullptr); }

TAPIEdit* Edit(TAPIControl* c) { return static_cast<TAPIEdit*>(c); }
TAPICheckBox* Check(TAPIControl* c) { return static_cast<TAPICheckBox*>(c); }
TAPIListBox* List(TAPIControl* c) { return static_cast<TAPIListBox*>(c); }
TAPIComboBox* Combo(TAPIControl* c) { return static_cast<TAPIComboBox*>(c); }
char Buffer[16];

const TFreedUse FreedUses[] = {
    {"TAPIEdit::SetReadOnly", MakeEdit, [](TAPIControl* c) { (void)Edit(c)->SetReadOnly(true); }},
    {"TAPIEdit::IsReadOnly", MakeEdit, [](TAPIControl* c) { (void)Edit(c)->IsReadOnly(); }},
    {"TAPIEdit::SetPassword", MakeEdit, [](TAPIControl* c) { (void)Edit(c)->SetPassword(true); }},
    {"TAPIEdit::SetLimit", MakeEdit, [](TAPIControl* c) { (void)Edit(c)->SetLimit(5); }},
    {"TAPIEdit::GetLimit", MakeEdit, [](TAPIControl* c) { (void)Edit(c)->GetLimit(); }},
    {"TAPIEdit::SetColors", MakeEdit, [](TAPIControl* c) { Edit(c)->SetColors(0, 0); }},
    {"TAPIEdit::ClearColors", MakeEdit, [](TAPIControl* c) { Edit(c)->ClearColors(); }},
    {"TAPICheckBox::SetChecked", MakeCheckBox, [](TAPIControl* c) { Check(c)->SetChecked(true); }},
    {"TAPICheckBox::GetChecked", MakeCheckBox,
     [](TAPIControl* c) { (void)Check(c)->GetChecked(); }},
    {"TAPICheckBox::SetColors", MakeCheckBox, [](TAPIControl* c) { Check(c)->SetColors(0, 0); }},
    {"TAPICheckBox::ClearColors", MakeCheckBox, [](TAPIControl* c) { Check(c)->ClearColors(); }},
    {"TAPILabel::SetColors", MakeLabel,
     [](TAPIControl* c) { static_cast<TAPILabel*>(c)->SetColors(0, 0); }},
    {"TAPILabel::ClearColors", MakeLabel,
     [](TAPIControl* c) { static_cast<TAPILabel*>(c)->ClearColors(); }},
    {"TAPIButton::SetDefault", MakeButton,
     [](TAPIControl* c) { (void)static_cast<TAPIButton*>(c)->SetDefault(true); }},
    {"TAPIButton::SetCancel", MakeButton,
     [](TAPIControl* c) { (void)static_cast<TAPIButton*>(c)->SetCancel(true); }},
    {"TAPIGroupBox::SetControlParent", MakeGroupBox,
     [](TAPIControl* c) { static_cast<TAPIGroupBox*>(c)->SetControlParent(true); }},
    {"TAPIControl::SetBounds", MakeButton,
     [](TAPIControl* c) {
       c->SetBounds(RECT{1, 1, 9, 9});
     }},
    {"TAPIListBoxBase::AddItem", MakeListBox, [](TAPIControl* c) { (void)List(c)->AddItem("x"); }},
    {"TAPIListBoxBase::InsertItem", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->InsertItem(0, "x"); }},
    {"TAPIListBoxBase::DeleteItem", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->DeleteItem(0); }},
    {"TAPIListBoxBase::ClearItems", MakeListBox, [](TAPIControl* c) { List(c)->ClearItems(); }},
    {"TAPIListBoxBase::GetItemCount", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->GetItemCount(); }},
    {"TAPIListBoxBase::GetItemIndex", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->GetItemIndex(); }},
    {"TAPIListBoxBase::SetItemIndex", MakeListBox,
     [](TAPIControl* c) { List(c)->SetItemIndex(0); }},
    {"TAPIListBoxBase::GetItemText", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->GetItemText(0, Buffer, sizeof(Buffer)); }},
    {"TAPIListBoxBase::SetItemData", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->SetItemData(0, 1); }},
    {"TAPIListBoxBase::GetItemData", MakeListBox,
     [](TAPIControl* c) { (void)List(c)->GetItemData(0); }},
    {"TAPIComboBox::SetBounds", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->SetBounds(1, 1, 9, 9); }},
    {"TAPIComboBox::AddItem", MakeComboBox, [](TAPIControl* c) { (void)Combo(c)->AddItem("x"); }},
    {"TAPIComboBox::InsertItem", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->InsertItem(0, "x"); }},
    {"TAPIComboBox::DeleteItem", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->DeleteItem(0); }},
    {"TAPIComboBox::ClearItems", MakeComboBox, [](TAPIControl* c) { Combo(c)->ClearItems(); }},
    {"TAPIComboBox::GetItemCount", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->GetItemCount(); }},
    {"TAPIComboBox::GetItemIndex", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->GetItemIndex(); }},
    {"TAPIComboBox::SetItemIndex", MakeComboBox, [](TAPIControl* c) { Combo(c)->SetItemIndex(0); }},
    {"TAPIComboBox::GetItemText", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->GetItemText(0, Buffer, sizeof(Buffer)); }},
    {"TAPIComboBox::SetItemData", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->SetItemData(0, 1); }},
    {"TAPIComboBox::GetItemData", MakeComboBox,
     [](TAPIControl* c) { (void)Combo(c)->GetItemData(0); }},
    {"Anchor", MakeButton, [](TAPIControl* c) { (void)Anchor(c, AnchorRight); }},
    {"AnchorsOf", MakeButton, [](TAPIControl* c) { (void)AnchorsOf(c); }},
};

// Four threads free layer blocks at once, 20,000 each; then the process heap is checked. The
// debug build's ring of freed blocks must hand each held block back exactly once (exit 1: the
// heap was damaged by a block freed twice).
DWORD WINAPI AllocAndFree(void*) {
  for (size_t i = 0; i < 20000; ++i) LayerFree(LayerAlloc(16 + i % 64));
  return 0;
}
int FreeFromThreads() {
  HANDLE threads[4];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, AllocAndFree, nullptr, 0, nullptr);
  (void)WaitForMultipleObjects(4, threads, TRUE, 60000);
  for (HANDLE t : threads) (void)CloseHandle(t);
  return HeapValidate(GetProcessHeap(), 0, nullptr) ? 0 : 1;
}

// A control's text set from a thread that does not own its window.
DWORD WINAPI SetTextFromThread(void* button) {
  (void)static_cast<TAPIControl*>(button)->SetText("from another thread");
  return 0;
}
int ControlCalledFromAnotherThread() {
  TSDIMainWindow* w = NewWindow("MisuseThread");
  if (!w->Show()) return 2;
  TAPIButton* b = CreateButton(w->Handle, 10, 10, 80, 24, "Button", nullptr);
  HANDLE t = CreateThread(nullptr, 0, SetTextFromThread, b, 0, nullptr);
  // The debug build ends the process in the thread; the release build's SetText is a message
  // sent across threads, answered while this thread waits for its messages.
  const DWORD start = GetTickCount();
  while (WaitForSingleObject(t, 0) == WAIT_TIMEOUT && GetTickCount() - start < 10000)
    PumpWaitingMessages();
  (void)CloseHandle(t);
  (void)DestroyWindow(w->Handle);
  return 0;
}

int Run(const char* mistake) {
  if (strcmp(mistake, "frees from threads") == 0) return FreeFromThreads();
  if (strcmp(mistake, "control called from another thread") == 0)
    return ControlCalledFromAnotherThread();
  for (const TFreedUse& use : FreedUses) {
    if (strcmp(mistake, use.Name) != 0) continue;
    TSDIMainWindow* w = NewWindow("MisuseFreedKit");
    if (!w->Show()) return 2;
    TAPIControl* c = use.Make(w->Handle);
    (void)DestroyWindow(c->Handle);  // frees c
    use.Use(c);
    return 1;  // the debug build stops in the call
  }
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
  if (strcmp(mistake, "minimum size set on a freed window") == 0) {
    TSDIMainWindow* w = NewWindow("MisuseFreedMinSize");
    if (!w->Show()) return 2;
    (void)DestroyWindow(w->Handle);  // frees w
    return SetMinClientSize(w, 100, 100) ? 1 : 0;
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
