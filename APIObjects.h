// The whole layer in one include. First the core: the utility classes, windows and dialogs,
// controls and the free routines; then what is built on it, by area: the in-process binding,
// commands (menu bar, keys, timers), layout (anchors, DPI, fonts), files, Unicode texts, the
// common controls. (The
// demonstration program's own headers are not part of it.)
#pragma once
#include "UtilClass/ControlGroup.h"
#include "UtilClass/IntegerList.h"
#include "UtilClass/Memory.h"
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"

#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "APIWindow/Object.h"
#include "APIWindow/ObjectWindowProc.h"

#include "APIControl/CheckBox.h"
#include "APIControl/ComboBox.h"
#include "APIControl/Control.h"
#include "APIControl/ControlColors.h"
#include "APIControl/Edit.h"
#include "APIControl/Items.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "APIControl/UnicodeControl.h"

#include "UtilFunc/ProgramUtil.h"
#include "UtilFunc/WindowUtil.h"

#include "Binding/InProcess.h"

#include "Commands/Menu.h"
#include "Commands/Timer.h"

#include "Layout/Anchors.h"
#include "Layout/Dpi.h"
#include "Layout/Fonts.h"

#include "Files/Buffer.h"
#include "Files/FileDialog.h"
#include "Files/ListFile.h"
#include "Files/SafeFile.h"

#include "Unicode/Utf8.h"

#include "CommonControls/CommonControl.h"
#include "CommonControls/ListView.h"
#include "CommonControls/ProgressBar.h"
