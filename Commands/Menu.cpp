/*
 * Builds window menus whose commands carry program hooks, and runs those hooks when an item is
 * picked or a shortcut key is pressed. A command's number is CommandFirst plus its index in the
 * parallel lists Hooks and States, so entries are appended together. TMenuItems keeps the menu and
 * these lists; TMenuBar adds keys in a second parallel pair, Keys and KeyCommands. A key press
 * reaches TranslateMenuKeys in the message loop, which leaves the focused control its own keys and
 * otherwise translates through the lazily built KeyTable. The resulting WM_COMMAND, like a menu
 * pick's, ends in TMenuBar::DefaultHandler, which calls the hook.
 */
#include "Commands/Menu.h"

#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/ProgramUtil.h"

const TClassTag TMenuBar::ClassTag(&TObject::ClassTag, "TMenuBar");

namespace {
const UINT KeyMods = KeyShift | KeyCtrl | KeyAlt;
// A command's state bits.
const TListItem StateItem = 1;      // it has a menu item
const TListItem StateDisabled = 2;  // disabled (commands without an item keep it here)

// The low byte must name a virtual key and the bits above it may only be modifiers, so KeyCtrl
// alone is refused and KeyCtrl | 'S' accepted.
bool ValidKey(TKey key) { return (key & 0xFF) != 0 && (key & ~(0xFF | KeyMods)) == 0; }

// Appends text to buffer at *at, keeping room for the terminator.
void Append(char* buffer, int size, int& at, const char* text) {
  while (*text && at < size - 1) buffer[at++] = *text++;
  // Text that does not fit is cut, still terminated: with size 4, "Ctrl+" becomes "Ctr" and at
  // stays at 3.
  buffer[at] = 0;
}

// The key's name without modifiers.
void KeyName(UINT vk, char* name, int size) {
  static const struct {
    BYTE Vk;
    const char* Name;
  } names[] = {{VK_DELETE, "Del"},     {VK_INSERT, "Ins"},     {VK_HOME, "Home"},
               {VK_END, "End"},        {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},
               {VK_LEFT, "Left"},      {VK_RIGHT, "Right"},    {VK_UP, "Up"},
               {VK_DOWN, "Down"},      {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},
               {VK_SPACE, "Space"},    {VK_TAB, "Tab"},        {VK_BACK, "Backspace"},
               {VK_OEM_PLUS, "+"},     {VK_OEM_MINUS, "-"},    {VK_ADD, "Num +"},
               {VK_SUBTRACT, "Num -"}, {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"}};
  // The table goes first, so its fixed names win over what the keyboard layout would call these
  // keys. The wsprintfA calls below do not look at size: name must have room for at least "#255"
  // and its terminator.
  for (const auto& n : names) {
    if (n.Vk == vk) {
      int at = 0;
      Append(name, size, at, n.Name);
      return;
    }
  }
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    (void)wsprintfA(name, "%c", static_cast<int>(vk));
  } else if (vk >= VK_F1 && vk <= VK_F24) {
    (void)wsprintfA(name, "F%d", static_cast<int>(vk - VK_F1 + 1));
  } else {
    // Any other key: the keyboard layout's name for it.
    const LONG scan = static_cast<LONG>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    // GetKeyNameTextA expects the scan code in bits 16 to 23, as in a key message's lParam, hence
    // the shift above. A key the layout has no name for is shown by number.
    if (GetKeyNameTextA(scan, name, size) <= 0) (void)wsprintfA(name, "#%d", static_cast<int>(vk));
  }
}

}  // namespace

// Returns the length written. The modifiers come in a fixed order whatever way the key was
// composed: KeyShift | KeyCtrl | 'S' gives "Ctrl+Shift+S" and 12. An invalid key gives an empty
// string and 0; a size below 1 leaves buffer untouched.
int KeyText(TKey key, char* buffer, int size) {
  if (size < 1) return 0;
  buffer[0] = 0;
  if (!ValidKey(key)) return 0;
  int at = 0;
  if (key & KeyCtrl) Append(buffer, size, at, "Ctrl+");
  if (key & KeyShift) Append(buffer, size, at, "Shift+");
  if (key & KeyAlt) Append(buffer, size, at, "Alt+");
  char name[32];
  KeyName(key & 0xFF, name, sizeof(name));
  Append(buffer, size, at, name);
  return at;
}

// TMenuItems

void TMenuItems::CreateItems(HWND wnd, HMENU root) {
  // From here on the object owns root and destroys it in its destructor.
  TSubClass::Create(wnd);
  Menu = root;
  TIntegerList* const lists[] = {&Popups, &Hooks, &States};
  for (TIntegerList* list : lists) list->Create(16, 16);
}

TMenuItems::~TMenuItems() {
  // DestroyMenu also frees the popups attached below the menu, so the handles in Popups need no
  // call of their own.
  if (Menu) (void)DestroyMenu(Menu);
}

// A null popup stands for the root menu and passes; other handles pass only if AddPopup made them.
bool TMenuItems::HoldsPopup(HMENU popup) const {
  return !popup || Popups.IndexOf(reinterpret_cast<TListItem>(popup)) != -1;
}

// Commands are numbered without gaps: after three of them, CommandFirst to CommandFirst + 2 are
// held and FreeCommand gives CommandFirst + 3.
bool TMenuItems::Holds(int command) const {
  return command >= CommandFirst && command < CommandFirst + Hooks.Count();
}

int TMenuItems::FreeCommand() const {
  const int command = CommandFirst + Hooks.Count();
  return command > CommandLast ? 0 : command;  // 0: the window's range is used up
}

void TMenuItems::RecordCommand(THook hook, bool item, bool disabled) {
  // Both lists must grow in the same call, since one index, command - CommandFirst, reads both.
  Hooks.Add(reinterpret_cast<TListItem>(hook));
  States.Add((item ? StateItem : 0) | (disabled ? StateDisabled : 0));
}

HMENU TMenuItems::AddPopup(HMENU parent, const char* text) {
  CheckLive(this, "TMenuItems", "AddPopup");
  if (!HoldsPopup(parent)) return nullptr;
  const TWideText wide(text);
  HMENU popup = CreatePopupMenu();
  // Once appended, the popup belongs to its parent's tree and is freed with it. If appending fails
  // nothing owns it, so it is destroyed here.
  if (!AppendMenuW(parent ? parent : Menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                   wide.Data)) {
    (void)DestroyMenu(popup);
    return nullptr;
  }
  Popups.Add(reinterpret_cast<TListItem>(popup));
  return popup;
}

bool TMenuItems::AppendItem(HMENU popup, int command, const char* text, const char* extra,
                            UINT flags) {
  const int n = WideLength(text) + WideLength(extra) + 1;
  TScratch<wchar_t, 128> wide(n);
  // The two texts are joined in one buffer: units is where extra begins, index 4 after "Save".
  const int units = Utf8ToWide(text, wide.Data, n);
  (void)Utf8ToWide(extra, wide.Data + units, n - units);
  UINT state = MF_STRING;
  if (flags & MenuChecked) state |= MF_CHECKED;
  if (flags & MenuDisabled) state |= MF_GRAYED;
  return AppendMenuW(popup ? popup : Menu, state, static_cast<UINT_PTR>(command), wide.Data) !=
         FALSE;
}

bool TMenuItems::AddSeparator(HMENU popup) {
  CheckLive(this, "TMenuItems", "AddSeparator");
  return HoldsPopup(popup) && AppendMenuW(popup ? popup : Menu, MF_SEPARATOR, 0, nullptr) != FALSE;
}

bool TMenuItems::SetChecked(int command, bool checked) {
  CheckLive(this, "TMenuItems", "SetChecked");
  if (!Holds(command) || !(States.Get(command - CommandFirst) & StateItem)) return false;
  const UINT mark = checked ? MF_CHECKED : MF_UNCHECKED;
  // MF_BYCOMMAND searches the popups below as well, so the root menu is enough for an item at any
  // depth. The call answers the previous state, or -1 when the item is not there.
  return CheckMenuItem(Menu, static_cast<UINT>(command), MF_BYCOMMAND | mark) !=
         static_cast<DWORD>(-1);
}

bool TMenuItems::IsChecked(int command) const {
  CheckLive(this, "TMenuItems", "IsChecked");
  if (!Holds(command) || !(States.Get(command - CommandFirst) & StateItem)) return false;
  const UINT state = GetMenuState(Menu, static_cast<UINT>(command), MF_BYCOMMAND);
  // The -1 for a missing item has all bits set and would read as checked, so it is ruled out
  // first.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

bool TMenuItems::SetEnabled(int command, bool enabled) {
  CheckLive(this, "TMenuItems", "SetEnabled");
  if (!Holds(command)) return false;
  const int i = command - CommandFirst;
  const TListItem state = States.Get(i);
  // The bit is kept for every command, but IsEnabled relies on it only for those without an item;
  // for the others it asks the menu.
  States.Put(i, enabled ? state & ~StateDisabled : state | StateDisabled);
  if (state & StateItem) {
    const UINT grey = enabled ? MF_ENABLED : MF_GRAYED;
    (void)EnableMenuItem(Menu, static_cast<UINT>(command), MF_BYCOMMAND | grey);
    // An item on a window's bar itself shows its new state only when the bar is drawn again.
    if (GetMenu(Parent) == Menu) (void)DrawMenuBar(Parent);
  }
  return true;
}

bool TMenuItems::IsEnabled(int command) const {
  CheckLive(this, "TMenuItems", "IsEnabled");
  if (!Holds(command)) return false;
  const TListItem state = States.Get(command - CommandFirst);
  if (!(state & StateItem)) return !(state & StateDisabled);
  const UINT menuState = GetMenuState(Menu, static_cast<UINT>(command), MF_BYCOMMAND);
  // An item no longer in the menu counts as disabled, which also stops its key from running the
  // hook.
  return menuState != static_cast<UINT>(-1) && !(menuState & (MF_GRAYED | MF_DISABLED));
}

// TMenuBar

void TMenuBar::Create(HWND wnd) {
  CreateItems(wnd, CreateMenu());
  TIntegerList* const lists[] = {&Keys, &KeyCommands};
  for (TIntegerList* list : lists) list->Create(16, 16);
  MessageDispatcher->AddRoute(WM_COMMAND, this);
}

TMenuBar::~TMenuBar() {
  // This runs before the base destructor destroys Menu, so a window that lives on is not left with
  // a dead handle. A different menu set on the window since then stays.
  if (Parent && IsWindow(Parent) && GetMenu(Parent) == Menu) (void)SetMenu(Parent, nullptr);
  if (Table) (void)DestroyAcceleratorTable(Table);
}

int TMenuBar::NextCommand(TKey key) const {
  const int command = FreeCommand();
  if (!command) return 0;
  // Everything that could make AddKey refuse the key is tested here, before AddItem changes the
  // menu. Key 0 means no shortcut and skips the tests.
  if (key && (!ValidKey(key) || Keys.IndexOf(static_cast<TListItem>(key)) != -1 ||
              !AddLoopFilter(TranslateMenuKeys, nullptr)))
    return 0;
  return command;
}

void TMenuBar::AddEntry(int command, THook hook, TKey key, bool item, bool disabled) {
  // The command is recorded first because AddKey accepts only commands that Holds finds in Hooks.
  RecordCommand(hook, item, disabled);
  if (key) (void)AddKey(command, key);  // NextCommand checked the key
}

int TMenuBar::AddItem(HMENU popup, const char* text, THook hook, TKey key, UINT flags) {
  CheckLive(this, "TMenuBar", "AddItem");
  if (!HoldsPopup(popup)) return 0;
  const int command = NextCommand(key);
  if (!command) return 0;
  // The text, then a tab and the key's name unless the text gives its own shortcut text.
  char keyText[64] = "";
  bool ownTab = false;
  for (const char* c = text ? text : ""; *c; ++c) ownTab = ownTab || *c == '\t';
  // With the key KeyCtrl | 'O', "Open" is shown as "Open", a tab and "Ctrl+O"; a text that already
  // has a tab stays as given, though the key still works.
  if (key && !ownTab) {
    keyText[0] = '\t';
    (void)KeyText(key, keyText + 1, sizeof(keyText) - 1);
  }
  // Nothing is recorded yet, so after a failure the next command gets the same number.
  if (!AppendItem(popup, command, text, keyText, flags)) return 0;
  AddEntry(command, hook, key, true, (flags & MenuDisabled) != 0);
  return command;
}

int TMenuBar::AddCommand(THook hook, TKey key) {
  CheckLive(this, "TMenuBar", "AddCommand");
  // Key 0 is refused here, unlike in AddItem: without an item the key is what triggers the
  // command.
  if (!ValidKey(key)) return 0;
  const int command = NextCommand(key);
  if (command) AddEntry(command, hook, key, false, false);
  return command;
}

bool TMenuBar::AddKey(int command, TKey key) {
  CheckLive(this, "TMenuBar", "AddKey");
  // A command may have several keys, but a key belongs to one command. The item's text does not
  // change.
  if (!Holds(command) || !ValidKey(key) || Keys.IndexOf(static_cast<TListItem>(key)) != -1 ||
      !AddLoopFilter(TranslateMenuKeys, nullptr))
    return false;
  Keys.Add(static_cast<TListItem>(key));
  KeyCommands.Add(command);
  TableStale = true;
  return true;
}

bool TMenuBar::Attach() {
  CheckLive(this, "TMenuBar", "Attach");
  if (!SetMenu(Parent, Menu)) return false;
  (void)DrawMenuBar(Parent);
  return true;
}

HACCEL TMenuBar::KeyTable() {
  if (!TableStale) return Table;
  // The table is rebuilt at the first key press after AddKey, so adding many keys costs one
  // rebuild. The answer is null when there are no keys or the table could not be made.
  TableStale = false;
  if (Table) (void)DestroyAcceleratorTable(Table);
  Table = nullptr;
  const int n = Keys.Count();
  if (n == 0) return nullptr;
  TScratch<ACCEL, 32> accel(n);
  for (int i = 0; i < n; ++i) {
    const auto key = static_cast<TKey>(Keys.Get(i));
    BYTE virt = FVIRTKEY;
    if (key & KeyShift) virt |= FSHIFT;
    if (key & KeyCtrl) virt |= FCONTROL;
    if (key & KeyAlt) virt |= FALT;
    accel.Data[i].fVirt = virt;
    accel.Data[i].key = static_cast<WORD>(key & 0xFF);
    accel.Data[i].cmd = static_cast<WORD>(KeyCommands.Get(i));
  }
  Table = CreateAcceleratorTableW(accel.Data, n);
  return Table;
}

void TMenuBar::DefaultHandler(TMsgRecord& msg) {
  // The hook gets a copy, so nothing it writes to the record reaches msg.
  TMsgRecord copy = msg;
  const int command = LowWord(copy.WParam);
  // A menu's or a key's command carries code 0 or 1 and no control window.
  if (copy.Msg != WM_COMMAND || copy.LParam != 0 || HighWord(copy.WParam) > 1 || !Holds(command))
    return;
  // Needed for commands without an item, whose disabled state the platform's key translation
  // cannot know.
  if (!IsEnabled(command)) return;
  const auto hook = reinterpret_cast<THook>(Hooks.Get(command - CommandFirst));
  // Nothing of the bar is read afterwards: the hook may have destroyed the window and the bar.
  (void)CallObjectHook(hook, *this, copy);
}

TMenuBar* MenuBarOf(HWND wnd) { return SubClassOf<TMenuBar>(wnd); }

TMenuBar* CreateMenuBar(HWND wnd) {
  // A child window is refused because it cannot carry a menu bar, and a second bar because a
  // window has one at most.
  if (!IsWindow(wnd) || (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) || MenuBarOf(wnd))
    return nullptr;
  auto* bar = new TMenuBar;
  bar->Create(wnd);
  return bar;
}

// Keys a control uses itself

bool IsClassNamed(HWND wnd, const wchar_t* name) {
  // The buffer holds 15 characters and the terminator, so name must not be longer than that to
  // match. Case is ignored.
  wchar_t cls[16];
  return GetClassNameW(wnd, cls, 16) > 0 && lstrcmpiW(cls, name) == 0;
}

namespace {

// A key that types a character (letters, digits, Space, punctuation, the number pad).
bool TypesCharacter(UINT vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE ||
         (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) || (vk >= VK_OEM_1 && vk <= VK_OEM_3) ||
         (vk >= VK_OEM_4 && vk <= VK_OEM_8) || vk == VK_OEM_102;
}

bool MovesCaret(UINT vk) {
  return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_HOME ||
         vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT;
}

bool IsEditKey(UINT vk, UINT mods) {
  // Other Alt combinations are left to the menu, Ctrl+Alt ones included.
  if (mods & KeyAlt) return vk == VK_BACK && !(mods & KeyCtrl);  // Alt+Backspace: undo
  // These count with Ctrl or Shift too, such as Ctrl+Home or Shift+Insert. Ctrl+S and F5 fall
  // through to false and so can be menu keys.
  if (MovesCaret(vk) || vk == VK_DELETE || vk == VK_BACK || vk == VK_RETURN || vk == VK_INSERT)
    return true;
  if (mods & KeyCtrl) return vk == 'C' || vk == 'V' || vk == 'X' || vk == 'Z' || vk == 'A';
  return TypesCharacter(vk);
}

bool IsListKey(UINT vk, UINT mods) {
  if (mods & KeyAlt) return false;
  if (MovesCaret(vk) || vk == VK_DELETE || vk == VK_SPACE) return true;
  return !(mods & KeyCtrl) && TypesCharacter(vk);  // a typed letter finds an item
}
}  // namespace

bool IsControlKey(HWND focus, TKey key) {
  const UINT vk = key & 0xFF;
  const UINT mods = key & KeyMods;
  const HWND parent = GetParent(focus);
  // A combo box's edit field is an Edit window itself, so the parent is looked at before the plain
  // Edit case; otherwise F4 and Alt+Down would be missed.
  const bool inCombo = parent && IsClassNamed(parent, L"ComboBox");
  if (IsClassNamed(focus, L"ComboBox") || inCombo) {
    const HWND combo = inCombo ? parent : focus;
    if (vk == VK_F4 || ((mods & KeyAlt) && (vk == VK_UP || vk == VK_DOWN))) return true;
    // Enter and Esc close an open list. With the list closed, Esc is free for the menu.
    if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) && (vk == VK_RETURN || vk == VK_ESCAPE))
      return true;
    return inCombo ? IsEditKey(vk, mods) : IsListKey(vk, mods);
  }
  if (IsClassNamed(focus, L"Edit")) return IsEditKey(vk, mods);
  if (IsClassNamed(focus, L"ListBox")) return IsListKey(vk, mods);
  if (IsClassNamed(focus, L"Button")) return vk == VK_SPACE && !(mods & (KeyCtrl | KeyAlt));
  return false;
}

bool TranslateMenuKeys(MSG& msg, void*) {
  if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || !msg.hwnd) return false;
  // GA_ROOT climbs parents but not owners: a key in a child control finds its top-level window's
  // bar, while one in an owned dialog does not reach the owner's bar.
  const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  TMenuBar* bar = MenuBarOf(root);
  if (!bar || bar->Keys.Count() == 0) return false;
  TKey key = static_cast<TKey>(msg.wParam) & 0xFF;
  // GetKeyState tells the state as of the message being handled, not of this instant; a negative
  // value means the key is down.
  if (GetKeyState(VK_SHIFT) < 0) key |= KeyShift;
  if (GetKeyState(VK_CONTROL) < 0) key |= KeyCtrl;
  if (GetKeyState(VK_MENU) < 0) key |= KeyAlt;
  // With the focus on the top-level window itself, no control competes for the key and the test is
  // skipped.
  if (msg.hwnd != root && IsControlKey(msg.hwnd, key)) return false;
  const HACCEL table = bar->KeyTable();
  // The command's hook runs inside; it may destroy the window and the bar.
  return table && TranslateAcceleratorW(root, table, &msg) != 0;
}
