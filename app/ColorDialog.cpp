/*
 * Builds a modeless dialog of five radio buttons; a click stores the item's index and hands the
 * matching table colour to the main window. The index outlives the dialog, so the next one opens
 * on the last choice.
 */
#include "app/ColorDialog.h"

#include "app/Program.h"

// COLORREF is 0x00BBGGRR, with red in the low byte: 0x0000FF is red, and 0xFFFF00, blue plus
// green, is aqua.
const COLORREF ColorTable[5] = {0x0000FF, 0x008000, 0xFF0000, 0xFFFF00, 0x00FF00};
int ColorIndex = 0;
TModelessDialog* ColorDialog = nullptr;
TAPIGroupBox* ColorGroupBox = nullptr;
TRadioGroup* ColorRadioGroup = nullptr;
TAPIButton* CloseButton = nullptr;

static const char* const ColorCaptions[5] = {"&Red", "&Green", "&Blue", "&Aqua", "&Lime"};

void OpenColorDialog(HWND parent) {
  auto* const dialog = new TModelessDialog;
  // Set before Show, because ColorDialogCreate finds the new dialog only through this global.
  ColorDialog = dialog;
  dialog->Create(parent, "ModelessDLG");
  dialog->ActiveHandleCell = &DialogHandle;
  dialog->OnCreate = ColorDialogCreate;
  (void)dialog->Show();
}

// The order of the controls fixes their identifiers.
void ColorDialogCreate(TMsgRecord&) {
  TModelessDialog* const colorDialog = ColorDialog;
  colorDialog->SetClientWidth(130);
  colorDialog->SetClientHeight(230);
  colorDialog->SetLeft(200);
  colorDialog->SetTop(5);
  colorDialog->SetCaption("SelectBkColor");
  const HWND dialog = colorDialog->Handle;
  ColorGroupBox = CreateGroupBox(dialog, 10, 10, 100, 170, "SelectColor");
  TRadioGroup* const radios = CreateRadioGroup(dialog, true, 25, 30, 80, 140, 5, ColorSelected);
  ColorRadioGroup = radios;
  for (int i = 0; i < 5; ++i) radios->SetItemCaption(i, ColorCaptions[i]);
  radios->SetItemIndex(ColorIndex);
  CloseButton = CreateButton(dialog, 10, 190, 100, 30, "&Close", CloseClicked);
}

// Reaches no dialog or group through the references above: they may name freed objects.
void ColorSelected(TMsgRecord& msg) {
  ColorIndex = static_cast<int>(msg.WParam);
  MainWindow->SetColor(ColorTable[ColorIndex]);
}

// LParam carries the button's handle, so its parent is the right dialog even when several are
// open.
void CloseClicked(TMsgRecord& msg) {
  (void)DestroyWindow(GetParent(reinterpret_cast<HWND>(msg.LParam)));
}
