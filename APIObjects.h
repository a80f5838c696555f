// The whole layer in one include. First the core: the utility classes, windows and dialogs,
// controls and the free routines; then what is built on it, by area: the in-process binding,
// commands (menu bar, context menus, keys, timers), layout (anchors, DPI, fonts), files, Unicode
// texts, the common controls, text and numbers, containers, the clipboard and dropped files,
// settings, background work. (The demonstration program's own headers are not part of it.)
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
#include "Commands/PopupMenu.h"
#include "Commands/Timer.h"

#include "Layout/Anchors.h"
#include "Layout/Dpi.h"
#include "Layout/Fonts.h"

#include "Files/Buffer.h"
#include "Files/FileDialog.h"
#include "Files/ListFile.h"
#include "Files/MappedFile.h"
#include "Files/SafeFile.h"

#include "Unicode/Utf8.h"

#include "CommonControls/CommonControl.h"
#include "CommonControls/DateTimePicker.h"
#include "CommonControls/ListView.h"
#include "CommonControls/ProgressBar.h"
#include "CommonControls/StatusBar.h"
#include "CommonControls/Tab.h"
#include "CommonControls/ToolTip.h"
#include "CommonControls/TrackBar.h"
#include "CommonControls/TreeView.h"
#include "CommonControls/UpDown.h"

#include "Text/Dates.h"
#include "Text/Numbers.h"
#include "Text/StringBuilder.h"

#include "Containers/Array.h"

#include "Exchange/Clipboard.h"
#include "Exchange/DroppedFiles.h"

#include "Settings/CommandLine.h"
#include "Settings/Settings.h"
#include "Settings/WindowPlace.h"

#include "Diagnostics/Stopwatch.h"

#include "Background/Job.h"
#include "Background/Slices.h"
