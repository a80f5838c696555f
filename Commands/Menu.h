// Menus and shortcut keys with hooks: TMenuItems, the items of a menu with a hook each (the base
// of TMenuBar and of the context menu, Commands/PopupMenu.h), TMenuBar, a window's menu bar with
// its pop-ups and its commands (a hook each, reached from a menu item, from keys, or both), and
// TranslateMenuKeys, the message filter that turns the keys into commands. In a file pair of
// their own: a program that makes no menu this way links none of it.
#pragma once
#include "UtilClass/SubClass.h"

// Command identifiers. The commands of one window (its menu items and keys) take the
// identifiers CommandFirst..CommandLast, in the order they are added; each window counts on its
// own. The range lies between IDOK and IDCANCEL (1, 2), which the dialog keys send with lParam 0
// just as a menu does, and the control identifiers (400..0xFFFF), so no click on a control and
// no Enter or Esc reads as one of these commands. A window that also receives commands of its own
// numbering keeps them outside the range.
const int CommandFirst = 3;
const int CommandLast = 399;

// A key (TKey, APIWindow/Object.h): a virtual-key code plus KeyShift, KeyCtrl, KeyAlt.

// Flags of a new menu item.
enum : UINT {
  MenuChecked = 1,  // shows a check mark
  MenuDisabled = 2  // greyed: the item and its keys do nothing
};

// The items of one menu, each with a hook: its root menu (Menu: a bar, or a pop-up of its own),
// the pop-ups added to it and the commands, numbered from CommandFirst in the order added, with
// their states. A registry object under a window (Parent), freed with it or by its owner's
// delete; the menu and its pop-ups are destroyed with the object. The derived class makes the
// root and adds the items (AddItem).
class TMenuItems : public TSubClass {
public:
  // Destroys the menu and its pop-ups.
  ~TMenuItems() override;
  // Appends a pop-up titled text (UTF-8, & before the mnemonic) to parent (0: the root menu,
  // else a pop-up of this menu); answers the pop-up, 0 when parent is not one of this menu's.
  HMENU AddPopup(HMENU parent, const char* text);
  // Appends a separator to popup (0: the root menu); false when popup is not this menu's.
  bool AddSeparator(HMENU popup);
  // Sets or clears the check mark of command's item; false when command has no item here.
  bool SetChecked(int command, bool checked);
  // Whether command's item shows a check mark (read from the menu); false without an item.
  bool IsChecked(int command) const;
  // Enables or greys command (its item and its keys); false when command is not this menu's.
  bool SetEnabled(int command, bool enabled);
  // Whether command is enabled (an item's state is read from the menu); false when it is not
  // this menu's.
  bool IsEnabled(int command) const;

  HMENU Menu = nullptr;  // the root menu; its pop-ups are destroyed with it
  TIntegerList Popups;   // the pop-ups made by AddPopup
  TIntegerList Hooks;    // per command (index = command - CommandFirst): its hook ...
  TIntegerList States;   // ... and its state (an item in the menu, disabled)

protected:
  // Registers under wnd, with root as the menu (owned from now on), and makes the lists.
  void CreateItems(HWND wnd, HMENU root);
  bool HoldsPopup(HMENU popup) const;
  bool Holds(int command) const;
  // The command the next entry gets; 0 when the range is used up.
  int FreeCommand() const;
  // Appends command's item to popup (0: the root menu): text, then extra (UTF-8; null: none),
  // checked or greyed by flags (MenuChecked, MenuDisabled); false when the platform refused.
  bool AppendItem(HMENU popup, int command, const char* text, const char* extra, UINT flags);
  // Records the next command: its hook and its state (an item in the menu or not, disabled).
  void RecordCommand(THook hook, bool item, bool disabled);
};

// The menu bar of one top-level window and every command of that window. Made by CreateMenuBar
// (at most one per window); owned by the window: freed with it, menus, pop-ups and key table
// included (or by its owner's delete, which takes the menu off the window). Hooks get the bar
// in msg.Msg (SenderOf<TMenuBar>), the command in LowWord(msg.WParam), with 0 in the high word
// when it came from the menu and 1 when from a key; the window is the bar's Parent. A hook may
// destroy the window.
class TMenuBar : public TMenuItems {
public:
  // Takes the menu off the window if it is still there, destroys the key table (and, as
  // TMenuItems, the menu).
  ~TMenuBar() override;
  // Registers under wnd, hears its WM_COMMAND and makes the empty bar; attaches nothing.
  void Create(HWND wnd) override;
  // Appends an item to popup (0: the bar itself) whose choice calls hook, with key as its
  // shortcut. The shortcut text after a tab is derived from key (KeyText) unless text carries a
  // tab of its own. flags: MenuChecked, MenuDisabled. Answers the item's command, 0 (nothing
  // added) when popup is not this bar's, key is invalid or taken, the range is used up, or a key is
  // given and the loop's filter list is full (AddLoopFilter).
  int AddItem(HMENU popup, const char* text, THook hook, TKey key = 0, UINT flags = 0);
  // A command reached by key only (no menu item); answers it, 0 as AddItem.
  int AddCommand(THook hook, TKey key);
  // Binds one more key to command; false when command is not this bar's, key is 0, invalid or
  // taken, or the loop's filter list is full (AddLoopFilter).
  bool AddKey(int command, TKey key);
  // Makes the bar the window's menu and redraws it; false when the platform refuses.
  bool Attach();
  // The window's key table (made anew after keys were added); 0 when there are no keys.
  HACCEL KeyTable();
  // The bar's commands: WM_COMMAND with lParam 0 and code 0 or 1 calls the command's hook when
  // it is enabled.
  void DefaultHandler(TMsgRecord& msg) override;

  TIntegerList Keys;         // the keys ...
  TIntegerList KeyCommands;  // ... and their commands, at the same index
  HACCEL Table = nullptr;    // made from Keys by KeyTable
  bool TableStale = false;   // keys added since Table was made

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TMenuBar TTagged;

private:
  // The command the next entry gets, 0 when the range is used up or key (0: none) is invalid
  // or taken.
  int NextCommand(TKey key) const;
  // Records that command: its hook, its state and its key.
  void AddEntry(int command, THook hook, TKey key, bool item, bool disabled);
};

// Makes the menu bar of wnd (a top-level window), not yet attached: add pop-ups and items, then
// Attach. Null when wnd is no top-level window or has a bar already.
TMenuBar* CreateMenuBar(HWND wnd);
// The bar of wnd, or null.
TMenuBar* MenuBarOf(HWND wnd);

// The message filter of the keys: for a key pressed in a window that has a TMenuBar with keys
// (the top-level window of msg.hwnd), runs the command bound to the key (TranslateAcceleratorW,
// WM_COMMAND code 1) and answers true; false for any other message. A key the focused control
// uses itself stays with the control: in a text box the editing and moving keys (Del, Backspace,
// Enter, Ins, arrows, Home, End, Page Up/Down, with any of Ctrl and Shift), typed characters and
// Ctrl+C, V, X, Z, A; in a list box the moving keys, Space, Del and typed characters; in a
// combo box those of its list or its text box, F4 and Alt+Up/Down; on a button Space.
// The first key added to a bar adds it to the loop filters (AddLoopFilter, context null: the bar
// is found from the message's window), so the keys work in RunWindowsLoop and ShowModal beside
// the program's own filters.
bool TranslateMenuKeys(MSG& msg, void* context = nullptr);
// Whether a key pressed (with the modifiers held now) in the control focus is one the control
// uses itself, as TranslateMenuKeys decides.
bool IsControlKey(HWND focus, TKey key);
// Whether wnd's window class is name (compared without case; names of up to 15 characters).
bool IsClassNamed(HWND wnd, const wchar_t* name);
// The shortcut text of key ("Ctrl+S", "Ctrl+Shift+N", "F5", "Del"), UTF-8, cut to size - 1 bytes;
// answers the bytes written (0 for key 0).
int KeyText(TKey key, char* buffer, int size);
