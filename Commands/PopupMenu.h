// Context menus: TPopupMenu, a pop-up menu with a hook per item, shown where the user asked for
// it (ShowAt, TrackPopupMenu), and ContextMenuPoint, the point a WM_CONTEXTMENU asks for (the
// mouse's, or for the keyboard's Shift+F10 and menu key the selected item of a list or the focused
// control). In a file pair of their own: a program without a context menu links none of it.
#pragma once
#include "Commands/Menu.h"

// A context menu: items with hooks, check marks, separators and pop-ups (TMenuItems), shown by
// ShowAt. Made by CreateContextMenu under a window, any number per window; freed with that window
// or by its owner's delete (also while it is shown: the menu closes). Its commands are its own,
// numbered from CommandFirst as a menu bar's, and never reach the window as WM_COMMAND, so they
// mix with no other command of the window. An item's hook gets the menu in msg.Msg
// (SenderOf<TPopupMenu>) and the command in LowWord(msg.WParam); it runs once the menu has closed,
// inside ShowAt, and may free the menu, the window or the control the menu was shown for.
class TPopupMenu : public TMenuItems {
public:
  // Ends a running ShowAt (its menu closes; it destroys the menu once the tracking has ended).
  ~TPopupMenu() override;
  // Registers under wnd and makes the empty pop-up menu.
  void Create(HWND wnd) override;
  // Appends an item to popup (0: the menu itself) whose choice calls hook; a text after a tab
  // shows right-aligned as a key's ("&Delete\tDel"). flags: MenuChecked, MenuDisabled. Answers
  // the item's command, 0 (nothing added) when popup is not this menu's or the range is used up.
  int AddItem(HMENU popup, const char* text, THook hook, UINT flags = 0);
  // Shows the menu with its top-left corner at the screen point x, y (pixels; the menu moves
  // inside the screen), owned by window (0: Parent), until the user chooses an item or cancels,
  // then calls the chosen item's hook. Answers the command chosen, 0 when none was (cancelled, a
  // ShowAt of this menu under way already, or the menu freed meanwhile).
  int ShowAt(HWND window, int x, int y);
  // ShowAt over Parent at the point a WM_CONTEXTMENU record asks for (ContextMenuPoint).
  int ShowAt(const TMsgRecord& contextMenu);

  bool Tracking = false;  // a ShowAt is under way

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TPopupMenu TTagged;
};

// Makes an empty context menu under wnd (any window); null when wnd is no window.
TPopupMenu* CreateContextMenu(HWND wnd);

// The screen point where a WM_CONTEXTMENU record (a control's or a window's OnContextMenu: the
// window in WParam, the point in LParam) asks for its menu: the mouse's point, read signed
// (GET_X_LPARAM: left of or above the primary screen it is negative). From the keyboard
// (Shift+F10, the menu key) the point is (-1, -1): then the bottom left corner of the selected
// item of the window, or of its child that has the focus, when it is a list box, a list view
// (SysListView32: the focused selected row) or a tree view (SysTreeView32: the selected node),
// kept within its visible part; else that window's top left corner.
POINT ContextMenuPoint(const TMsgRecord& contextMenu);
// True when a WM_CONTEXTMENU record comes from the keyboard: its point is (-1, -1).
inline bool IsContextMenuKey(const TMsgRecord& contextMenu) {
  return LowWord(static_cast<UINT_PTR>(contextMenu.LParam)) == 0xFFFF &&
         HighWord(static_cast<UINT_PTR>(contextMenu.LParam)) == 0xFFFF;
}
