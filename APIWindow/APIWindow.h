// The top-level window family: TAPIWindow -> TAPIWindow2 -> TAPIWindow3 -> TSDIMainWindow.
#pragma once
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/IntegerList.h"
#include "UtilClass/Str.h"

// The twelve arguments of CreateWindowExA, in order, as the platform takes them: X, Y, Width and
// Height are pixels, not 96-DPI units.
struct TWindowParams {
  DWORD ExStyle;
  LPCSTR ClassName;
  LPCSTR WindowName;
  DWORD Style;
  int X;
  int Y;
  int Width;
  int Height;
  HWND WndParent;
  HMENU Menu;
  HINSTANCE Instance;
  LPVOID Param;
};

// Hooks that may change the class record and the creation arguments before they are used.
typedef void (*TWindowClassProc)(WNDCLASSA& wndClass);
typedef void (*TWindowParamsProc)(TWindowParams& params);

// A top-level window whose class is named after its Title. Allocate with new, call Create, set
// hooks and Color, then Show once: from then on the window owns the object and frees it after
// WM_DESTROY. Free it yourself only if no window was ever created.
class TAPIWindow : public TWindowObject {
public:
  // Sets Parent, Title and Color (the button-face colour); creates no window.
  virtual void Create(HWND parent, const char* title);
  // Fills the class record (ObjectWindowProc, arrow cursor, class named Title), then OnWindowClass.
  virtual void FillWindowClass(WNDCLASSA& wndClass);
  // Fills the creation arguments (overlapped, visible, default place), then OnWindowParams.
  virtual void FillWindowParams(TWindowParams& params);
  // Registers the class, creates, shows and paints the window; answers whether the window exists
  // afterwards. On false the object belongs to the caller again if no window was made, and is
  // freed if the creation was refused (OnCreate answering -1) or the window closed meanwhile
  // (hold a TLiveGuard to tell). A second call answers false and does nothing.
  virtual bool Show();
  // Changes the background colour and repaints the client area when it differs; before Show it
  // only stores the colour.
  void SetColor(COLORREF value);
  // Sets the window's caption, not Title (the class name); false without a window.
  bool SetCaption(const char* text);
  // Hooks on copies of WM_CREATE, WM_DESTROY, WM_COMMAND, WM_CONTEXTMENU (when its hook is set);
  // fills the client area on erase.
  void DefaultHandler(TMsgRecord& msg) override;

  HWND Parent = nullptr;  // the owner window, or 0
  TString Title;          // the caption and the window class's name
  COLORREF Color = 0;     // background fill
  TWindowClassProc OnWindowClass = nullptr;
  TWindowParamsProc OnWindowParams = nullptr;
  THook OnCreate = nullptr;   // WM_CREATE; the window exists, children can be made here
  THook OnDestroy = nullptr;  // WM_DESTROY; the object is freed right after
  THook OnCommand = nullptr;  // WM_COMMAND: menu items, accelerators, notifications
  // WM_CONTEXTMENU: a right click or the menu key in the window, or in a control of it whose own
  // OnContextMenu is not set (WParam the window clicked, LParam the point: ContextMenuPoint)
  THook OnContextMenu = nullptr;
  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIWindow TTagged;

protected:
  // Handles the four messages every window of the family takes, hooks through CallHook; false
  // for any other.
  bool HandleCommonMessage(TMsgRecord& copy);
};

// Adds a per-object handler table filled at run time with AddHandler. Owned like TAPIWindow.
class TAPIWindow2 : public TAPIWindow {
public:
  // TAPIWindow's creation, then an empty handler table.
  void Create(HWND parent, const char* title) override;
  // Appends an entry: handler runs (on a copy) for msgNo, unless msgNo is taken before the table
  // or an earlier entry has the same number. handler must not be null.
  void AddHandler(UINT msgNo, THook handler);
  // The hooks of TAPIWindow, then the handler table for any other message.
  void DefaultHandler(TMsgRecord& msg) override;

  TIntegerList HandlerMsgs;   // the table: message numbers ...
  TIntegerList HandlerProcs;  // ... and their handlers, at the same index
  int HandlerCount = 0;       // entries in the table

protected:
  // Calls the first table entry registered for copy.Msg, if any.
  void CallTableHandler(TMsgRecord& copy);
};

// Adds a client-area cursor and size readers that report one more than the outer size, in 96-DPI
// units (Layout/Dpi.h). Owned like TAPIWindow.
class TAPIWindow3 : public TAPIWindow2 {
public:
  // As TAPIWindow2, and over the client area WM_SETCURSOR shows Cursor.
  void DefaultHandler(TMsgRecord& msg) override;
  // The readers measure an empty rectangle when there is no window, so they answer 1.
  int GetWidth() const;   // outer width in units (rounded to nearest) + 1
  int GetHeight() const;  // outer height in units (rounded to nearest) + 1

  HCURSOR Cursor = nullptr;  // shown over the client area; 0 hides the pointer there
};

// The application's main window: arrow cursor, centring and client-size setters. Owned like
// TAPIWindow: after Show its window frees it; end the message loop from OnDestroy.
class TSDIMainWindow : public TAPIWindow3 {
public:
  // TAPIWindow2's creation, with the arrow as Cursor.
  void Create(HWND parent, const char* title) override;
  // Centres the window on the screen.
  void Centre();
  int GetClientWidth() const;   // client width in units + 1
  int GetClientHeight() const;  // client height in units + 1
  // Resize so that the client area takes the value, in 96-DPI units scaled to the window's DPI.
  // Width alone leaves the client one pixel narrower and the window one pixel taller; width then
  // height gives the exact client size (at 144 DPI, 360 by 260 units are 540 by 390 pixels).
  void SetClientWidth(int value);
  void SetClientHeight(int value);

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TSDIMainWindow TTagged;
};
