// The whole layer in one include: windows, dialogs, controls, control groups, the routing
// registry and the free routines. (The demonstration program's own headers are not part of it.)
#pragma once
#include "APIControl/CheckBox.h"
#include "APIControl/Control.h"
#include "APIControl/ControlColors.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "APIWindow/APIWindow.h"
#include "APIWindow/Dialog.h"
#include "APIWindow/Object.h"
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/ControlGroup.h"
#include "UtilClass/IntegerList.h"
#include "UtilClass/Memory.h"
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"
#include "UtilFunc/ProgramUtil.h"
#include "UtilFunc/WindowUtil.h"
