// TAPILabel, a line of static text, and CreateLabel.
#pragma once
#include "APIControl/ControlColors.h"

// Left-aligned static text ("STATIC", SS_LEFT), not a tab stop; an '&' in the text underlines
// the next character, whose Alt key moves the focus to the next control that takes it (the
// dialog-message handling asks the top-level window with WM_NEXTDLGCTL, which a layer window
// answers). On a layer window it paints in the window's colour unless SetColors gives it its
// own. Freed with its window or its parent window (see TSelfSubClass); the caller never frees it.
class TAPILabel : public TAPIControl {
public:
  // A visible label with the text "APILabel" at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      "STATIC", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFT, 0, "APILabel", 0, 0, 0, 0};
  // Routes WM_COMMAND and the colour message WM_CTLCOLORSTATIC.
  void AfterCreate() override;
  // The colour message from this label's window; nothing else reaches a label.
  void DefaultHandler(TMsgRecord& msg) override;
  // Paints in back behind text from now on.
  void SetColors(COLORREF back, COLORREF text) { Colors.Set(*this, "TAPILabel", back, text); }
  // Paints in the window's colour again.
  void ClearColors() { Colors.Clear(*this, "TAPILabel"); }

  TControlColors Colors;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPILabel TTagged;
};

// A label on parent at x, y, width by height with text (null: empty).
TAPILabel* CreateLabel(HWND parent, int x, int y, int width, int height, const char* text);
