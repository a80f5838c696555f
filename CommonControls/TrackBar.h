// TAPITrackBar, a slider the user drags or moves by keys over a range of whole numbers, and
// CreateTrackBar.
#pragma once
#include "CommonControls/CommonControl.h"

// A track bar ("msctls_trackbar32"), horizontal or vertical: a range, a position within it, the
// amounts the arrow keys (line) and PgUp/PgDn or a click on the channel (page) move it, and tick
// marks. OnChange runs once for each change the user makes, while the thumb is dragged and by
// keys, the track bar in msg.Msg, the scroll code (TB_THUMBTRACK, TB_LINEDOWN...) in the low word
// of msg.WParam and the new position by GetPosition. The track bar reports a drag's end
// (TB_THUMBPOSITION) and a key's release (TB_ENDTRACK) after the moves that already told the
// position: OnChange runs only when the position differs from the one it last told, so never
// twice for one change, and not for a key at the range's end. SetPosition and SetRange call no
// hook. Without a window a call answers failure (false, 0). Freed with its window or its parent
// window (see TSelfSubClass); the caller never frees it.
class TAPITrackBar : public TCommonControl {
public:
  TAPITrackBar() : TCommonControl(ICC_BAR_CLASSES) {}
  // A visible horizontal track bar and tab stop at 0, 0 with no size, its thumb pointing down
  // (TBS_BOTTOM, 0, as TBS_HORZ).
  static constexpr TControlDescription Kind = {
      TRACKBAR_CLASSA, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ, 0, "", 0, 0, 0, 0};
  // The description's style, made vertical (TBS_VERT, the thumb pointing right) when Vertical is
  // set.
  void FillCreateParams(TAPICreateParams& params) override;
  // WM_HSCROLL and WM_VSCROLL from this track bar's window: OnChange when the position moved.
  void DefaultHandler(TMsgRecord& msg) override;
  // Sets the range, the position kept within it (no hook); false when min >= max (nothing
  // changes) or without a window.
  bool SetRange(int min, int max);
  // The range's ends; both 0 without a window.
  void GetRange(int& min, int& max) const;
  // Moves the thumb to position, kept within the range; no hook. False without a window.
  bool SetPosition(int position);
  // The position; 0 without a window.
  int GetPosition() const;
  // The amount PgUp, PgDn and a click on the channel move the thumb (the platform's at first: a
  // fifth of the range); false when size < 1 or without a window.
  bool SetPageSize(int size);
  // The page size; 0 without a window.
  int GetPageSize() const;
  // The amount an arrow key moves the thumb (1 at first); false when size < 1 or without a
  // window.
  bool SetLineSize(int size);
  // A tick mark every frequency positions from the range's start (0: none, the platform's
  // first and last ones aside); false when frequency < 0 or without a window.
  bool SetTickFrequency(int frequency);

  THook OnChange = nullptr;
  bool Vertical = false;  // set before Create: a vertical track bar, its minimum at the top
  int Told = 0;           // the position OnChange last told (or the program last set)

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPITrackBar TTagged;
};

// A horizontal track bar on parent at x, y, width by height (96-DPI units) over min to max (an
// empty range, min >= max, is left the platform's 0 to 100) at min, with a change hook (or none).
TAPITrackBar* CreateTrackBar(HWND parent, int x, int y, int width, int height, int min, int max,
                             THook onChange);
// The same, vertical: the minimum at the top.
TAPITrackBar* CreateVerticalTrackBar(HWND parent, int x, int y, int width, int height, int min,
                                     int max, THook onChange);
