// APIDemo demonstrates the core and is no model to copy: a model program is examples/todo/
// (app/README.md says why).
// The colour-selection dialog "SelectBkColor": five radio buttons recolour the main window.
#pragma once
#include "APIControl/StdControls.h"
#include "APIWindow/Dialog.h"
#include "UtilClass/ControlGroup.h"

// The colours of the radio items, in item order: red, green, blue, aqua, lime.
extern const COLORREF ColorTable[5];
// Index into ColorTable of the colour last chosen; a new dialog starts with it checked.
extern int ColorIndex;
// The dialog most recently opened and its controls. Freed with the dialog's window and never
// cleared: used only while that dialog is being created.
extern TModelessDialog* ColorDialog;
extern TAPIGroupBox* ColorGroupBox;
extern TRadioGroup* ColorRadioGroup;
extern TAPIButton* CloseButton;

// Test!: opens a new colour dialog owned by parent.
void OpenColorDialog(HWND parent);
// The dialog's OnCreate hook: size, place, caption and controls.
void ColorDialogCreate(TMsgRecord& msg);
// The radio group's click: remembers the index in WParam and recolours the main window.
void ColorSelected(TMsgRecord& msg);
// The Close button's click: closes the dialog that holds the clicked button.
void CloseClicked(TMsgRecord& msg);
