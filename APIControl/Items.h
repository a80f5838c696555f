// The item calls that list boxes and combo boxes share: one implementation over a table of each
// class's message numbers (LB_ADDSTRING or CB_ADDSTRING, ...), used by the classes' own calls.
#pragma once
#include <windows.h>

// The messages of one kind of item list, and whether its window is a Unicode one (its item texts
// are then converted between UTF-8 and UTF-16; an ANSI window takes the bytes as they are, and
// they are read back in UTF-16 through the code page, as the A messages would).
struct TItemMessages {
  UINT Add, Insert, Delete, Count, GetSel, SetSel, TextLength, Text, SetData, GetData;
  bool Unicode;
};

extern const TItemMessages ListBoxItems;
extern const TItemMessages ComboBoxItems;

// Each answers as the item call of the same name on TAPIListBoxBase and TAPIComboBox; without a
// window (wnd 0) every one answers failure.
int AddListItem(HWND wnd, const TItemMessages& m, const char* text);
int InsertListItem(HWND wnd, const TItemMessages& m, int index, const char* text);
bool DeleteListItem(HWND wnd, const TItemMessages& m, int index);
int ListItemCount(HWND wnd, const TItemMessages& m);
int ListItemIndex(HWND wnd, const TItemMessages& m);
void SetListItemIndex(HWND wnd, const TItemMessages& m, int index);
int ListItemText(HWND wnd, const TItemMessages& m, int index, char* buffer, int size);
bool SetListItemData(HWND wnd, const TItemMessages& m, int index, LPARAM data);
LPARAM ListItemData(HWND wnd, const TItemMessages& m, int index);
