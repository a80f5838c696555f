#include "Commands/PopupMenu.h"

#include <string.h>
#include <windowsx.h>
// After windows.h, whose types it uses; only its message numbers are taken (no comctl32 call).
#include <commctrl.h>

#include "Diagnostics/Misuse.h"

const TClassTag TPopupMenu::ClassTag(&TObject::ClassTag, "TPopupMenu");

void TPopupMenu::Create(HWND wnd) { CreateItems(wnd, CreatePopupMenu()); }

TPopupMenu::~TPopupMenu() {
  if (!Tracking) return;
  // Freed while it is shown (a hook of another object destroyed the window meanwhile): the menu
  // closes, and the running ShowAt destroys it once the platform has let go of it.
  (void)EndMenu();
  Menu = nullptr;
}

int TPopupMenu::AddItem(HMENU popup, const char* text, THook hook, UINT flags) {
  CheckLive(this, "TPopupMenu", "AddItem");
  if (!HoldsPopup(popup)) return 0;
  const int command = FreeCommand();
  if (!command || !AppendItem(popup, command, text, nullptr, flags)) return 0;
  RecordCommand(hook, true, (flags & MenuDisabled) != 0);
  return command;
}

int TPopupMenu::ShowAt(HWND window, int x, int y) {
  CheckLive(this, "TPopupMenu", "ShowAt");
  if (Tracking) return 0;
  const HMENU menu = Menu;
  Tracking = true;
  TLiveGuard guard(*this);
  // The choice comes back as the answer (TPM_RETURNCMD), not as WM_COMMAND to the window, whose
  // other commands (its menu bar's) are numbered alike.
  const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
  const int command =
      static_cast<int>(TrackPopupMenu(menu, flags, x, y, 0, window ? window : Parent, nullptr));
  if (guard.Freed()) {
    (void)DestroyMenu(menu);
    return 0;
  }
  Tracking = false;
  if (!Holds(command) || !IsEnabled(command)) return 0;
  TMsgRecord rec = {WM_COMMAND, MAKEWPARAM(command, 0), 0, 0};
  // Nothing of the menu is read afterwards: the hook may have freed it.
  (void)CallObjectHook(reinterpret_cast<THook>(Hooks.Get(command - CommandFirst)), *this, rec);
  return command;
}

int TPopupMenu::ShowAt(const TMsgRecord& contextMenu) {
  const POINT at = ContextMenuPoint(contextMenu);
  return ShowAt(nullptr, at.x, at.y);
}

TPopupMenu* CreateContextMenu(HWND wnd) {
  if (!IsWindow(wnd)) return nullptr;
  auto* menu = new TPopupMenu;
  menu->Create(wnd);
  return menu;
}

namespace {
// The client rectangle of wnd's selected item, asked by its class's own messages; false when it
// is no list or has no selected item.
bool SelectedItemRect(HWND wnd, RECT& item) {
  if (IsClassNamed(wnd, L"ListBox")) {
    const LRESULT index = SendMessageW(wnd, LB_GETCURSEL, 0, 0);
    return index != LB_ERR && SendMessageW(wnd, LB_GETITEMRECT, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(&item)) != LB_ERR;
  }
  if (IsClassNamed(wnd, WC_LISTVIEWW)) {
    const LRESULT index =
        SendMessageW(wnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED);
    item.left = LVIR_BOUNDS;
    return index != -1 && SendMessageW(wnd, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(&item)) != 0;
  }
  if (IsClassNamed(wnd, WC_TREEVIEWW)) {
    const LRESULT node = SendMessageW(wnd, TVM_GETNEXTITEM, TVGN_CARET, 0);
    if (!node) return false;
    // The message takes the node in the rectangle's place and answers the label's rectangle.
    memcpy(&item, &node, sizeof(node));
    return SendMessageW(wnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item)) != 0;
  }
  return false;
}
}  // namespace

POINT ContextMenuPoint(const TMsgRecord& contextMenu) {
  POINT at = {GET_X_LPARAM(contextMenu.LParam), GET_Y_LPARAM(contextMenu.LParam)};
  if (!IsContextMenuKey(contextMenu)) return at;
  HWND wnd = reinterpret_cast<HWND>(contextMenu.WParam);
  const HWND focus = GetFocus();
  if (focus && IsChild(wnd, focus)) wnd = focus;
  RECT item = {};
  RECT client = {};
  (void)GetClientRect(wnd, &client);
  if (SelectedItemRect(wnd, item) && IntersectRect(&item, &item, &client)) {
    at = {item.left, item.bottom};
    (void)ClientToScreen(wnd, &at);
    return at;
  }
  RECT bounds = {};
  (void)GetWindowRect(wnd, &bounds);
  return {bounds.left, bounds.top};
}
