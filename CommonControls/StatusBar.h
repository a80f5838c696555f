// TAPIStatusBar, the bar of parts along the bottom edge of a window, and CreateStatusBar.
#pragma once
#include "CommonControls/CommonControl.h"

// A status bar ("msctls_statusbar32"): parts side by side from the left, each with a text, the
// last one taking what the others leave, and a size grip at the right end as an option. It
// keeps to the bottom edge of its parent, full width, at every resize: it is docked in the
// parent's layout (Layout/Anchors), which at each WM_SIZE has it place itself first and then
// lays the anchored controls out in the client area above it. Part widths are 96-DPI units, in
// pixels at the parent's DPI, recomputed when that changes. Without a window a call answers
// failure (false, 0, an empty text). Freed with its window or its parent window (see
// TSelfSubClass); the caller never frees it.
class TAPIStatusBar : public TCommonControl {
public:
  TAPIStatusBar() : TCommonControl(ICC_BAR_CLASSES) {}
  // Frees the part widths.
  ~TAPIStatusBar() override;
  // A visible bar with a size grip and one part; it sizes and places itself.
  static constexpr TControlDescription Kind = {
      STATUSCLASSNAMEA,
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBARS_SIZEGRIP,
      0,
      "",
      0,
      0,
      0,
      0};
  // The description's window, without the size grip when Grip is false.
  void FillCreateParams(TAPICreateParams& params) override;
  // Joins the parent's router and docks the bar in the parent's layout (made when there is none).
  void AfterCreate() override;
  // Makes count parts (1 to 256): the first count - 1 are widths[0] ... widths[count - 2] units
  // wide (0 to 32,767 each), from the left; the last takes the rest (widths[count - 1] is not
  // read). The texts of the parts that remain are kept. False, nothing changed, for other counts
  // or widths, a null array, or without a window.
  bool SetParts(const int* widths, int count);
  // The number of parts (1 until SetParts); 0 without a window.
  int GetPartCount() const;
  // Sets part's text (UTF-8; null: empty); a tab before it centres it, a second one moves it to
  // the right. A text of more than 65,535 UTF-16 units is cut there (the platform answers lengths
  // in 16 bits). False for a part that does not exist or without a window.
  bool SetPartText(int part, const char* text);
  // The length in UTF-8 bytes of part's text; 0 for a part that does not exist or without a window.
  int GetPartTextLength(int part) const;
  // Copies part's text (UTF-8) into buffer, cut to size - 1 bytes at a character's start and
  // terminated; answers the bytes copied. 0 (nothing written) for a null buffer or size < 1; an
  // empty text for a part that does not exist or without a window.
  int GetPartText(int part, char* buffer, int size) const;
  // The bar's height in 96-DPI units (it follows the font); 0 without a window.
  int GetHeight() const;
  // Hears the bar's own window: its resize (the parts at a changed DPI), its font (its height
  // changes: the layout runs again), being shown or hidden (the band it takes: the same); and
  // NM_CLICK from its window for OnClick.
  void DefaultHandler(TMsgRecord& msg) override;

  bool Grip = true;         // a size grip at the right end; read at Create
  THook OnClick = nullptr;  // a click on the bar: ClickedPart(msg) says on which part
  int* Widths = nullptr;    // the widths SetParts was given, in units (null: one part)
  int Parts = 0;            // their count
  UINT PartsDpi = 0;        // the DPI the parts are in pixels for

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIStatusBar TTagged;

private:
  // Sends the parts as pixels at the parent's DPI (SB_SETPARTS).
  bool ApplyParts();
};

// In an OnClick hook: the part clicked (0 from the left), -1 beside every part.
inline int ClickedPart(const TMsgRecord& msg) {
  const auto* mouse = reinterpret_cast<const NMMOUSE*>(msg.LParam);
  if (!mouse) return -1;
  const auto item = static_cast<INT_PTR>(mouse->dwItemSpec);
  return item >= 0 && item < 256 ? static_cast<int>(item) : -1;
}

// A status bar along the bottom of parent, full width, with count parts of widths (96-DPI
// units; see SetParts; no widths, or widths SetParts refuses: one part) and a size grip unless
// grip is false.
TAPIStatusBar* CreateStatusBar(HWND parent, const int* widths = nullptr, int count = 0,
                               bool grip = true);
