// Tooltips: SetToolTip on any control of the kit, one tooltip window per top-level window.
#pragma once
#include "CommonControls/CommonControl.h"

// The tooltips of one top-level window's controls: one tooltip window ("tooltips_class32",
// always shown, also while the window is inactive), owned by the top-level window, made by the
// first SetToolTip under it. Each tool is a control's window (TTF_IDISHWND) that the tooltip
// watches itself (TTF_SUBCLASS); a control window that is destroyed takes its tool with it.
// Registered under the top-level window, which frees it (and destroys the tooltip window) when
// it is destroyed.
class TToolTips : public TSubClass {
public:
  // Destroys the tooltip window.
  ~TToolTips() override;
  // Gives tool (a control window under Parent) the text (UTF-16, terminated; null: none), the
  // tooltip window made first when there is none. False when that window could not be made or
  // the platform refused the tool.
  bool Set(HWND tool, const wchar_t* text);
  // Whether tool has a tip here.
  bool Has(HWND tool) const;

  HWND Window = nullptr;  // the tooltip window; 0 until the first tool

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TToolTips TTagged;
};

// Shows text (UTF-8) as control's tooltip when the mouse rests on it, replacing the one it had;
// null or an empty text removes it. A text is cut at 1,023 UTF-16 units (what the platform
// reads back of a tip). False for a null control or one without a window, or when the tooltip
// window could not be made.
bool SetToolTip(TSelfSubClass* control, const char* text);
// The tooltip window of the top-level window that holds wnd (wnd itself or a window in it); 0
// while no control there has a tooltip.
HWND ToolTipWindowOf(HWND wnd);
