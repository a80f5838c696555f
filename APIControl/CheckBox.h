// TAPICheckBox, an automatic check box, and CreateCheckBox.
#pragma once
#include "APIControl/ControlColors.h"

// An automatic check box ("BUTTON", BS_AUTOCHECKBOX) and tab stop: a click or Space toggles its
// mark, then OnClick runs. On a layer window it paints in the window's colour unless SetColors
// gives it its own. Freed with its window or its parent window (see TSelfSubClass); the caller
// never frees it.
class TAPICheckBox : public TAPIControl {
public:
  // A visible, unchecked check box captioned "APICheckBox" at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      "BUTTON", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_AUTOCHECKBOX,
      0,        "APICheckBox",
      0,        0,
      0,        0};
  // Routes WM_COMMAND and the colour message WM_CTLCOLORSTATIC.
  void AfterCreate() override;
  // The colour message, and BN_CLICKED from this check box's window: OnClick on a copy of the
  // record, the check box in Msg, after the mark has changed.
  void DefaultHandler(TMsgRecord& msg) override;
  // True when the box is checked; false without a window.
  bool GetChecked() const;
  // Checks or clears the box without calling OnClick (nothing without a window).
  void SetChecked(bool checked);
  // Paints in back behind text from now on.
  void SetColors(COLORREF back, COLORREF text) { Colors.Set(*this, "TAPICheckBox", back, text); }
  // Paints in the window's colour again.
  void ClearColors() { Colors.Clear(*this, "TAPICheckBox"); }

  THook OnClick = nullptr;
  TControlColors Colors;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPICheckBox TTagged;
};

// A check box on parent at x, y, width by height with caption and click hook (or none).
TAPICheckBox* CreateCheckBox(HWND parent, int x, int y, int width, int height, const char* caption,
                             THook onClick);
