// Layout that follows the window: controls anchored to the edges of their parent's client area,
// moved on WM_SIZE in one DeferWindowPos batch, above a bar docked at the bottom edge (a status
// bar), and a window's minimum client size.
//
// The layout of a parent window is a TLayout registered with the registry under that window: it
// hears the window's WM_SIZE and WM_GETMINMAXINFO through routes, after the window's own
// procedure (so a program's WM_SIZE hook runs first and sees the children where they were), and
// the registry frees it with the window. A program that uses none of this links none of it.
#pragma once
#include "APIControl/Control.h"
#include "APIWindow/APIWindow.h"

// The edges a control keeps its distance to. Left and right: the width follows the parent's;
// right only: it moves with the right edge; neither: its centre keeps its proportion of the
// client width. The same holds for top and bottom.
enum : UINT {
  AnchorLeft = 1,
  AnchorTop = 2,
  AnchorRight = 4,
  AnchorBottom = 8,
  AnchorNone = 0,
  AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

// What the last layout of a window did: the children it moved and whether one DeferWindowPos
// batch moved them (false: SetWindowPos for each, after the batch could not be made).
struct TLayoutPass {
  int Moved;
  bool Deferred;
};

// One window's layout: the anchored controls with their distances, the docked bar and the minimum
// client size. Made by the first Anchor, DockBottom or SetMinClientSize on the window, freed by the
// registry with it.
class TLayout : public TSubClass {
public:
  // Frees the entries.
  ~TLayout() override;
  // Registers under parent with routes for WM_SIZE and WM_GETMINMAXINFO; gives the window
  // WS_CLIPCHILDREN and, for a window the layer created, a class without CS_HREDRAW|CS_VREDRAW.
  void Create(HWND parent) override;
  // Records control's distances to the anchored edges; replaces an earlier anchor of it.
  void Set(TSelfSubClass* control, UINT edges);
  // Records the distances of every entry afresh, from where the controls are now.
  void Recapture();
  // Moves the anchored controls for a client area of width x height (nothing while the window is
  // minimised): the docked bar first, then the anchored controls in the area above it.
  void Apply(int width, int height);
  // Lays out again for the window's client size now (nothing while it is minimised).
  void Refresh();
  // Docks bar at the bottom edge (null: none): at every layout it is sent WM_SIZE first, with
  // which its own procedure keeps it there, full width (as a status bar's does), and the
  // anchored controls are laid out in the client area less its height while it is shown, so
  // that a bottom-anchored control keeps its distance to the bar's top edge. Replaces an
  // earlier bar; lays out again at once.
  void DockBottom(TSelfSubClass* bar);
  // The height in pixels the docked bar takes from the client area now: 0 without a bar (or
  // once it is freed or has left the window) and while it is hidden.
  int BottomBand();
  // Raises the minimum track size in info to MinWidth x MinHeight of client area.
  void LimitTrackSize(MINMAXINFO& info) const;
  // Routed messages: WM_SIZE and WM_GETMINMAXINFO of Parent.
  void DefaultHandler(TMsgRecord& msg) override;

  // Per anchored control: the object, its window, its edges and its distances as recorded.
  struct TEntry {
    TSelfSubClass* Control;
    HWND Wnd;
    UINT Edges;
    RECT Bounds;  // x, y, width, height in the parent's client area, in pixels when recorded
    SIZE Client;  // the parent's client size then; -1 x -1 until the first WM_SIZE after a
                  // record taken while the parent was minimised
    UINT Dpi;     // the parent's DPI then: at another DPI the record is scaled through 96-DPI
                  // units, position and size each, and is itself never changed
  };
  TEntry* Entries = nullptr;
  int Count = 0;
  int Capacity = 0;
  int MinWidth = 0;  // minimum client size in 96-DPI units, scaled when applied; 0: none
  int MinHeight = 0;
  TLayoutPass LastPass = {0, false};
  TSelfSubClass* Bar = nullptr;  // the docked bar, read only while it is live (as an entry)
  HWND BarWnd = nullptr;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TLayout TTagged;

private:
  // Drops the entries whose control was freed or whose window left the parent.
  void Prune();
  void Record(TEntry& e);
  // Gives the records taken while the parent was minimised the client size width x height.
  void Settle(int width, int height);
  // Sends the docked bar its WM_SIZE for a client area of width x height and answers the band
  // it then takes (BottomBand).
  int PlaceBar(int width, int height);
};

// Anchors control (its window and parent must exist) to the edges of its parent's client area,
// AnchorLeft|AnchorTop being the default, which never moves it. The distances are taken from
// where the control is now, in pixels (while the window is minimised, to the client size of its
// next WM_SIZE that is not a minimise). A second call replaces the edges and distances. False,
// and nothing changed, for a control without a window or edges beyond AnchorAll.
bool Anchor(TSelfSubClass* control, UINT edges);
// The edges control is anchored to, or AnchorLeft|AnchorTop when it has no anchor.
UINT AnchorsOf(const TSelfSubClass* control);
// Keeps the client area of window at least width x height, given in 96-DPI units (scaled to the
// window's DPI each time the platform asks for the minimum): the window's minimum track size
// follows, from AdjustWindowRectEx of its styles and menu. 0 x 0 removes the minimum. False,
// and nothing changed, without a window or for a negative size.
bool SetMinClientSize(TAPIWindow2* window, int width, int height);
// Records the distances of parent's anchored controls afresh (after they were laid out anew, e.g.
// for another DPI); nothing when parent has no layout.
void RecaptureAnchors(HWND parent);
// The layout of parent, or null when nothing was anchored or docked there and no minimum size set.
TLayout* LayoutOf(HWND parent);
// Docks bar (its window and parent must exist) at the bottom edge of its parent's layout, made
// when there is none (TLayout::DockBottom); false, nothing changed, for a bar without a window.
bool DockBottom(TSelfSubClass* bar);
// The DPI wnd's children are laid out at: for a layer window the one its object keeps (the last
// WM_DPICHANGED's), for any other window WindowDpi.
UINT LayoutDpi(HWND wnd);
// value in 96-DPI units as pixels at wnd's DPI (ScaleToDpi): for a layer window the DPI its
// children are laid out at, for any other window WindowDpi.
int LayoutScale(HWND wnd, int value);
