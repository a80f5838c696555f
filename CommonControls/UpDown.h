// TAPIUpDown, a pair of arrows that step a whole number shown in a text box beside them, and
// CreateUpDown.
#pragma once
#include "APIControl/Edit.h"
#include "CommonControls/CommonControl.h"

// An up-down control ("msctls_updown32"): two arrows at the right edge of a buddy text box (a
// TAPIEdit the program made), which step a position within a range and write it into the buddy
// as a plain number (no thousands separators); the Up and Down keys in the buddy step it too, and
// a number typed into the buddy is where the next step starts. Positions are 32-bit. Each step the
// user asks for first runs OnChanging, the up-down in msg.Msg and the NMUPDOWN in msg.LParam (iPos
// the position, iDelta the step): msg.Answer(1) refuses it (the position and the buddy stay), and
// the hook may change iDelta. Then, once the position has moved, OnChange, with GetPosition and
// the buddy's text already the new ones. Each runs once per change: not for a step beyond the
// range's end, nor for the platform's second report of the same step (its WM_VSCROLL, and the
// SB_ENDSCROLL at the button's release). The buddy's own OnChange also runs, as its text changes.
// SetPosition and SetRange call no hook. Without a window a call answers failure (false, 0).
// Freed with its window or its parent window (see TSelfSubClass); the caller never frees it. The
// buddy is not owned: it may go first, and the arrows then step a position nobody shows.
class TAPIUpDown : public TCommonControl {
public:
  TAPIUpDown() : TCommonControl(ICC_UPDOWN_CLASS) {}
  // Visible arrows that sit at the buddy's right edge (the buddy narrows to make room), write the
  // position into it without separators and take the buddy's Up and Down keys.
  static constexpr TControlDescription Kind = {
      UPDOWN_CLASSA,
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
      0,
      "",
      0,
      0,
      0,
      0};
  // UDN_DELTAPOS from this up-down: OnChanging, its answer reaching the control; WM_VSCROLL
  // from it: OnChange when the position moved.
  void DefaultHandler(TMsgRecord& msg) override;
  // Sets the range, the position kept within it (no hook); false when min >= max (nothing
  // changes) or without a window.
  bool SetRange(int min, int max);
  // The range's ends; both 0 without a window.
  void GetRange(int& min, int& max) const;
  // Sets the position, kept within the range, and the buddy's text; no hook. False without a
  // window.
  bool SetPosition(int position);
  // The position: the number in the buddy when it holds one in the range (the platform reads it
  // first), else the last one stepped to or set; 0 without a window.
  int GetPosition() const;
  // The buddy's window (0: none, or without a window).
  HWND GetBuddy() const;

  THook OnChanging = nullptr;
  THook OnChange = nullptr;
  int Told = 0;  // the position OnChange last told (or the program last set)

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIUpDown TTagged;
};

// Arrows on parent at the right edge of buddy (a text box of parent; null: arrows alone at 0, 0,
// for SetBounds to place), stepping from min to max (an empty range, min >= max: 0 to 100), at
// min, with a change hook (or none).
TAPIUpDown* CreateUpDown(HWND parent, TAPIEdit* buddy, int min, int max, THook onChange);
