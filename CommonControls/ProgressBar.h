// TAPIProgressBar, a bar that shows how far a piece of work has come, and CreateProgressBar.
#pragma once
#include "CommonControls/CommonControl.h"

// A progress bar ("msctls_progress32"): a range (0 to 100 at first), a position within it and a
// step, or a marquee, a block that runs along the bar while the amount of work is not known.
// It takes no input and sends no notification. Each call is one platform call (the marquee's
// two); without a window a call answers failure (false, 0). Freed with its window or its parent
// window (see TSelfSubClass); the caller never frees it.
class TAPIProgressBar : public TCommonControl {
public:
  TAPIProgressBar() : TCommonControl(ICC_PROGRESS_CLASS) {}
  // A visible bar at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, "", 0, 0, 0, 0};
  // Sets the range; false when min >= max (nothing changes) or without a window.
  bool SetRange(int min, int max);
  // The range's ends; both 0 without a window.
  void GetRange(int& min, int& max) const;
  // Moves the bar to position, kept within the range; false without a window.
  bool SetPosition(int position);
  // The position; 0 without a window.
  int GetPosition() const;
  // The amount StepIt adds (10 at first); false without a window.
  bool SetStep(int step);
  // Adds the step to the position, wrapping to the range's start past its end as the platform
  // does; false without a window.
  bool StepIt();
  // Runs (on) or stops the marquee, its block moving every interval milliseconds (0: the
  // platform's pace); while on, the position is not shown. False without a window.
  bool SetMarquee(bool on, UINT interval = 0);

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIProgressBar TTagged;
};

// A progress bar on parent at x, y, width by height (96-DPI units), range 0 to 100.
TAPIProgressBar* CreateProgressBar(HWND parent, int x, int y, int width, int height);
