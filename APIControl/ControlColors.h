// TControlColors: the colours a control paints in when it asks its parent for them
// (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT). In a file of its own: a program whose controls use none
// links none of it.
#pragma once
#include "APIControl/Control.h"

// The colours of one control that asks its parent with a WM_CTLCOLOR... message: its own back
// and text colour when set, otherwise the background colour of the nearest layer window above it
// (TAPIWindow::Color, TAPIDialog::Color) behind the platform's text colour. It keeps one brush of
// the back colour (TBrushCache), deleted with the member. Outside a layer window, and without own
// colours, it leaves the answer to the parent.
//
// A control class opts in with a member `TControlColors Colors;`, one call in AfterCreate,
// `Colors.Route(*this, WM_CTLCOLORSTATIC)` (once per message its window sends: an edit also
// routes WM_CTLCOLOREDIT), and `if (Colors.Answer(*this, msg)) return;` first in its
// DefaultHandler. Answering allocates nothing but the brush.
class TControlColors {
public:
  TControlColors() = default;
  TControlColors(const TControlColors&) = delete;
  TControlColors& operator=(const TControlColors&) = delete;
  // Deletes the brush, if one was made.
  ~TControlColors();
  // Routes msg, arriving at control's parent, to control (call in AfterCreate).
  void Route(TSelfSubClass& control, UINT msg);
  // Answers a routed colour message from control's own window (LParam == its Handle): sets the
  // device context's colours and puts the brush in msg.Result. False for any other message.
  bool Answer(const TSelfSubClass& control, TMsgRecord& msg);
  // Paints control in back behind text from now on, and redraws it. cls names the control's
  // class for the debug builds' check that control is alive (its SetColors, ClearColors).
  void Set(const TSelfSubClass& control, const char* cls, COLORREF back, COLORREF text);
  // Goes back to the window's colour, and redraws control.
  void Clear(const TSelfSubClass& control, const char* cls);
  // True while own colours are set.
  bool IsSet() const { return Own; }

  COLORREF Back = 0;  // own colours, used while IsSet()
  COLORREF Text = 0;

private:
  TBrushCache Brush;
  bool Own = false;
};
