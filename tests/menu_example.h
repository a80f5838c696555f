// The guide's example of menus and keys (tests/menu_example.cpp).
#pragma once
#include "APIObjects.h"

// The program's state, the bar's user value.
struct TNotes {
  int Created = 0;
  int Refreshed = 0;
};

// File: New (Ctrl+N), Wrap lines (checked), Exit (Ctrl+Q), and F5 without an item.
TMenuBar* AddMenus(HWND wnd, TNotes* notes);
