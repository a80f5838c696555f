// The item calls that list boxes and combo boxes share: one implementation over a table of each
// class's message numbers (LB_ADDSTRING or CB_ADDSTRING, ...), used by the classes' own calls.
#pragma once
#include "APIControl/Control.h"

// The messages of one kind of item list, whether its window is a Unicode one (its item texts
// are then converted between UTF-8 and UTF-16; an ANSI window takes the bytes as they are, and
// they are read back in UTF-16 through the code page, as the A messages would), and the class
// whose calls these are, which the debug builds' live check names.
struct TItemMessages {
  UINT Add, Insert, Delete, Reset, Count, GetSel, SetSel, TextLength, Text, SetData, GetData;
  bool Unicode;
  const char* Class;
};

extern const TItemMessages ListBoxItems;
extern const TItemMessages ComboBoxItems;

// Each is the item call of the same name on TAPIListBoxBase and TAPIComboBox (ClearListItems is
// ClearItems), on list's window: debug builds first check that list is alive; without a window
// every one answers failure.
int AddListItem(const TAPIControl& list, const TItemMessages& m, const char* text);
int InsertListItem(const TAPIControl& list, const TItemMessages& m, int index, const char* text);
bool DeleteListItem(const TAPIControl& list, const TItemMessages& m, int index);
void ClearListItems(const TAPIControl& list, const TItemMessages& m);
int ListItemCount(const TAPIControl& list, const TItemMessages& m);
int ListItemIndex(const TAPIControl& list, const TItemMessages& m);
void SetListItemIndex(const TAPIControl& list, const TItemMessages& m, int index);
int ListItemText(const TAPIControl& list, const TItemMessages& m, int index, char* buffer,
                 int size);
bool SetListItemData(const TAPIControl& list, const TItemMessages& m, int index, LPARAM data);
LPARAM ListItemData(const TAPIControl& list, const TItemMessages& m, int index);
