// The guide's example of menus and keys (docs/guide.md), compiled into menu_test, which drives it.
#include "tests/menu_example.h"

void NewChosen(TMsgRecord& msg) {
  TNotes* notes = SenderOf<TMenuBar>(msg)->UserDataAs<TNotes>();
  ++notes->Created;
}

void WrapChosen(TMsgRecord& msg) {
  TMenuBar* bar = SenderOf<TMenuBar>(msg);
  const int wrap = LowWord(msg.WParam);  // the command that was chosen
  (void)bar->SetChecked(wrap, !bar->IsChecked(wrap));
}

void RefreshPressed(TMsgRecord& msg) { ++SenderOf<TMenuBar>(msg)->UserDataAs<TNotes>()->Refreshed; }

void ExitChosen(TMsgRecord& msg) { (void)DestroyWindow(SenderOf<TMenuBar>(msg)->Parent); }

// The bar of a main window, typically made in its OnCreate hook.
TMenuBar* AddMenus(HWND wnd, TNotes* notes) {
  TMenuBar* bar = CreateMenuBar(wnd);
  bar->UserData = notes;
  const HMENU file = bar->AddPopup(nullptr, "&File");
  (void)bar->AddItem(file, "&New", NewChosen, KeyCtrl | 'N');  // shows "&New<tab>Ctrl+N"
  (void)bar->AddItem(file, "&Wrap lines", WrapChosen, 0, MenuChecked);
  (void)bar->AddSeparator(file);
  (void)bar->AddItem(file, "E&xit", ExitChosen, KeyCtrl | 'Q');
  (void)bar->AddCommand(RefreshPressed, VK_F5);  // a key without a menu item
  (void)bar->Attach();
  return bar;
}
