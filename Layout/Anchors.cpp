#include "Layout/Anchors.h"

#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "UtilClass/Memory.h"
#include "UtilClass/SubClass.h"

namespace {
// The edges of the default anchor, which never moves a control.
const UINT Unmoved = AnchorLeft | AnchorTop;

// One axis: where the control goes and how long it is for a client length of now, from its
// recorded start and length within a client length of then.
void PlaceAxis(bool nearEdge, bool farEdge, int start, int len, int then, int now, int& pos,
               int& length) {
  const int farDistance = then - start - len;
  if (nearEdge && farEdge) {
    pos = start;
    length = now - farDistance - pos;
    if (length < 0) length = 0;
  } else if (farEdge) {
    pos = now - farDistance - len;
    length = len;
  } else if (nearEdge || then <= 0) {
    pos = start;
    length = len;
  } else {
    // Neither edge: the centre keeps its proportion of the client length.
    const int centre = start + len / 2;
    pos = MulDiv(centre, now, then) - len / 2;
    length = len;
  }
}

// value, recorded in pixels at from, as pixels at to: through 96-DPI units, so that a position
// and a size each scale by the units rule, and the record itself never changes: back at its DPI
// every control is where it was.
int AtDpi(LONG value, UINT from, UINT to) { return PixelsAtDpi(static_cast<int>(value), from, to); }

RECT Place(const TLayout::TEntry& e, int width, int height, UINT dpi) {
  int x, y, w, h;
  PlaceAxis((e.Edges & AnchorLeft) != 0, (e.Edges & AnchorRight) != 0,
            AtDpi(e.Bounds.left, e.Dpi, dpi), AtDpi(e.Bounds.right, e.Dpi, dpi),
            AtDpi(e.Client.cx, e.Dpi, dpi), width, x, w);
  PlaceAxis((e.Edges & AnchorTop) != 0, (e.Edges & AnchorBottom) != 0,
            AtDpi(e.Bounds.top, e.Dpi, dpi), AtDpi(e.Bounds.bottom, e.Dpi, dpi),
            AtDpi(e.Client.cy, e.Dpi, dpi), height, y, h);
  RECT r = {x, y, w, h};  // x, y, width, height
  return r;
}

// The entry is still the control it was made for: the object is still registered (its
// destruction unregisters it, and a destroyed window frees its object), only then is it read, and
// it still has that window, a child of the layout's window. The registry's list is read in-process:
// a property read would be a round trip to the window server for every control at every resize.
bool LiveControl(const TSelfSubClass* control, HWND wnd, HWND parent) {
  const TListItem item = reinterpret_cast<TListItem>(control);
  return MessageDispatcher && MessageDispatcher->Objects.IndexOf(item) != -1 &&
         control->Handle == wnd && GetParent(wnd) == parent;
}
bool Live(const TLayout::TEntry& e, HWND parent) { return LiveControl(e.Control, e.Wnd, parent); }

// SWP_NOCOPYBITS: each moved child repaints all of itself. Under Wine the bits a batch copies from
// the children's old places can land on a neighbour (a drop-down then shows a text box's old
// pixels until it is clicked); on Windows the flag costs a repaint of the moved controls only.
const UINT MoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS;
}  // namespace

const TClassTag TLayout::ClassTag(&TObject::ClassTag, "TLayout");

UINT LayoutDpi(HWND wnd) {
  // A layer window's children are laid out at the DPI its object keeps (the last WM_DPICHANGED's,
  // also when that was sent by hand); any other window is at the platform's DPI for it.
  if (IsLayerWindow(wnd))
    if (const UINT dpi = static_cast<TWindowObject*>(BoundProps.Get(wnd, ObjectProperty))->Dpi)
      return dpi;
  return WindowDpi(wnd);
}

int LayoutScale(HWND wnd, int value) { return ScaleToDpi(value, LayoutDpi(wnd)); }

// TLayout

void TLayout::Create(HWND parent) {
  TSubClass::Create(parent);
  MessageDispatcher->AddRoute(WM_SIZE, this);
  MessageDispatcher->AddRoute(WM_GETMINMAXINFO, this);
  // Children are not painted over by the parent's erase, and a class of the layer's own stops
  // repainting the whole client area at each step of a resize: no flicker.
  const LONG_PTR style = GetWindowLongPtrA(parent, GWL_STYLE);
  if (!(style & WS_CLIPCHILDREN))
    (void)SetWindowLongPtrA(parent, GWL_STYLE, style | WS_CLIPCHILDREN);
  if (IsLayerWindow(parent)) {
    const ULONG_PTR cls = GetClassLongPtrA(parent, GCL_STYLE);
    const ULONG_PTR redraw = CS_HREDRAW | CS_VREDRAW;
    if (cls & redraw)
      (void)SetClassLongPtrA(parent, GCL_STYLE, static_cast<LONG_PTR>(cls & ~redraw));
  }
}

TLayout::~TLayout() { LayerFree(Entries); }

void TLayout::Record(TEntry& e) {
  RECT r = {};
  (void)GetWindowRect(e.Wnd, &r);
  (void)MapWindowPoints(nullptr, Parent, reinterpret_cast<POINT*>(&r), 2);
  e.Bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  e.Dpi = LayoutDpi(Parent);
  // A minimised window's client area is empty, and the controls are not laid out for it: the
  // client size is taken at the next WM_SIZE that is not a minimise (see Settle).
  if (IsIconic(Parent)) {
    e.Client = {-1, -1};
    return;
  }
  RECT client = {};
  (void)GetClientRect(Parent, &client);
  e.Client = {client.right, client.bottom - BottomBand()};
}

void TLayout::Settle(int width, int height) {
  const UINT dpi = LayoutDpi(Parent);
  for (int i = 0; i < Count; ++i) {
    TEntry& e = Entries[i];
    if (e.Client.cx >= 0) continue;
    e.Client = {AtDpi(width, dpi, e.Dpi), AtDpi(height, dpi, e.Dpi)};
  }
}

void TLayout::Set(TSelfSubClass* control, UINT edges) {
  Prune();
  int i = 0;
  while (i < Count && Entries[i].Control != control) ++i;
  if (edges == Unmoved) {
    if (i == Count) return;
    Entries[i] = Entries[Count - 1];  // the order of the entries does not matter
    --Count;
    return;
  }
  if (i == Count) {
    if (Count == Capacity) {
      const int capacity = Capacity ? Capacity * 2 : 8;
      auto* grown =
          static_cast<TEntry*>(LayerAlloc(sizeof(TEntry) * static_cast<size_t>(capacity)));
      for (int k = 0; k < Count; ++k) grown[k] = Entries[k];
      LayerFree(Entries);
      Entries = grown;
      Capacity = capacity;
    }
    ++Count;
  }
  TEntry& e = Entries[i];
  e.Control = control;
  e.Wnd = control->Handle;
  e.Edges = edges;
  Record(e);
}

void TLayout::Prune() {
  int kept = 0;
  for (int i = 0; i < Count; ++i)
    if (Live(Entries[i], Parent)) Entries[kept++] = Entries[i];
  Count = kept;
}

void TLayout::Recapture() {
  Prune();
  for (int i = 0; i < Count; ++i) Record(Entries[i]);
}

int TLayout::BottomBand() {
  if (!Bar) return 0;
  if (!LiveControl(Bar, BarWnd, Parent)) {
    Bar = nullptr;
    return 0;
  }
  if (!(GetWindowLongPtrA(BarWnd, GWL_STYLE) & WS_VISIBLE)) return 0;
  RECT r = {};
  (void)GetWindowRect(BarWnd, &r);
  return r.bottom - r.top;
}

int TLayout::PlaceBar(int width, int height) {
  if (!LiveControl(Bar, BarWnd, Parent)) {
    Bar = nullptr;
    return 0;
  }
  // SIZE_RESTORED also for a maximised window: a status bar docks itself only for that or
  // SIZE_MAXIMIZED, and the parent's size is its own to read.
  (void)SendMessageA(BarWnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  return BottomBand();
}

void TLayout::DockBottom(TSelfSubClass* bar) {
  Bar = bar;
  BarWnd = bar ? bar->Handle : nullptr;
  Refresh();
}

void TLayout::Refresh() {
  if (IsIconic(Parent)) return;
  RECT client = {};
  if (GetClientRect(Parent, &client)) Apply(client.right, client.bottom);
}

void TLayout::Apply(int width, int height) {
  // Only a layout with a docked bar does more than this test.
  if (Bar) {
    TLiveGuard guard(*this);
    const int band = PlaceBar(width, height);
    if (guard.Freed()) return;  // the bar's messages may destroy the window
    height = band < height ? height - band : 0;
  }
  Prune();
  int moving = 0;
  for (int i = 0; i < Count; ++i)
    if (Entries[i].Edges != Unmoved) ++moving;
  LastPass.Moved = 0;
  LastPass.Deferred = false;
  // A minimised window has nothing to lay out; restoring it lays out again.
  if (moving == 0 || IsIconic(Parent)) return;
  Settle(width, height);
  // After a DPI change the records, kept at the DPI they were taken at, are placed at the new one.
  const UINT dpi = LayoutDpi(Parent);
  HDWP batch = BeginDeferWindowPos(moving);
  for (int i = 0; batch && i < Count; ++i) {
    const TEntry& e = Entries[i];
    if (e.Edges == Unmoved) continue;
    const RECT r = Place(e, width, height, dpi);
    batch = DeferWindowPos(batch, e.Control->Handle, nullptr, r.left, r.top, r.right, r.bottom,
                           MoveFlags);
  }
  TLiveGuard guard(*this);
  // The children's messages during the moves may destroy the window and free this layout.
  if (batch && EndDeferWindowPos(batch)) {
    if (!guard.Freed()) LastPass = {moving, true};
    return;
  }
  if (guard.Freed()) return;
  // No batch could be made (a failed DeferWindowPos has freed it): each child on its own, each
  // entry checked again since the moves before it may have destroyed controls.
  int moved = 0;
  for (int i = 0; i < Count; ++i) {
    const TEntry e = Entries[i];
    if (e.Edges == Unmoved || !Live(e, Parent)) continue;
    const RECT r = Place(e, width, height, dpi);
    (void)SetWindowPos(e.Control->Handle, nullptr, r.left, r.top, r.right, r.bottom, MoveFlags);
    if (guard.Freed()) return;
    ++moved;
  }
  LastPass = {moved, false};
}

void TLayout::LimitTrackSize(MINMAXINFO& info) const {
  if (MinWidth <= 0 && MinHeight <= 0) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(Parent, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(Parent, GWL_EXSTYLE));
  const BOOL menu = !(style & WS_CHILD) && GetMenu(Parent) != nullptr;
  RECT r = {0, 0, LayoutScale(Parent, MinWidth), LayoutScale(Parent, MinHeight)};
  (void)AdjustWindowRectEx(&r, style, menu, exStyle);
  const LONG w = r.right - r.left;
  const LONG h = r.bottom - r.top;
  if (MinWidth > 0 && info.ptMinTrackSize.x < w) info.ptMinTrackSize.x = w;
  if (MinHeight > 0 && info.ptMinTrackSize.y < h) info.ptMinTrackSize.y = h;
}

void TLayout::DefaultHandler(TMsgRecord& msg) {
  // The answer stays 0, so that routes after this one hear the message too.
  if (msg.Msg == WM_SIZE) {
    if (msg.WParam == SIZE_MINIMIZED) return;  // nothing to see; restoring lays out again
    const UINT_PTR size = static_cast<UINT_PTR>(msg.LParam);
    Apply(LowWord(size), HighWord(size));
  } else if (msg.Msg == WM_GETMINMAXINFO) {
    LimitTrackSize(*reinterpret_cast<MINMAXINFO*>(msg.LParam));
  }
}

// The free routines

TLayout* LayoutOf(HWND parent) {
  if (!IsWindow(parent)) return nullptr;
  return SubClassOf<TLayout>(parent);
}

bool Anchor(TSelfSubClass* control, UINT edges) {
  if (!control || (edges & ~static_cast<UINT>(AnchorAll)) != 0) return false;
  CheckLive(control, nullptr, "Anchor");
  if (!control->HasWindow() || !IsWindow(control->Parent) ||
      GetParent(control->Handle) != control->Parent)
    return false;
  // The default anchor needs no layout: it only takes an earlier anchor away.
  TLayout* layout = SubClassOf<TLayout>(control->Parent, edges != Unmoved);
  if (layout) layout->Set(control, edges);
  return true;
}

UINT AnchorsOf(const TSelfSubClass* control) {
  if (control) CheckLive(control, nullptr, "AnchorsOf");
  const TLayout* layout = control ? LayoutOf(control->Parent) : nullptr;
  if (!layout) return Unmoved;
  for (int i = 0; i < layout->Count; ++i) {
    const TLayout::TEntry& e = layout->Entries[i];
    if (e.Control == control && Live(e, layout->Parent)) return e.Edges;
  }
  return Unmoved;
}

bool SetMinClientSize(TAPIWindow2* window, int width, int height) {
  if (!window) return false;
  CheckLive(window, nullptr, "SetMinClientSize");
  if (!IsWindow(window->Handle) || width < 0 || height < 0) return false;
  TLayout* layout = SubClassOf<TLayout>(window->Handle, true);
  layout->MinWidth = width;
  layout->MinHeight = height;
  return true;
}

bool DockBottom(TSelfSubClass* bar) {
  if (!bar) return false;
  CheckLive(bar, nullptr, "DockBottom");
  if (!bar->HasWindow() || !IsWindow(bar->Parent) || GetParent(bar->Handle) != bar->Parent)
    return false;
  SubClassOf<TLayout>(bar->Parent, true)->DockBottom(bar);
  return true;
}

void RecaptureAnchors(HWND parent) {
  TLayout* layout = LayoutOf(parent);
  if (layout) layout->Recapture();
}
