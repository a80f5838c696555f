#include "APIWindow/APIWindow.h"

#include "Diagnostics/CodePageNotice.h"
#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "UtilFunc/WindowUtil.h"

const TClassTag TAPIWindow::ClassTag(&TObject::ClassTag, "TAPIWindow");
const TClassTag TSDIMainWindow::ClassTag(&TAPIWindow::ClassTag, "TSDIMainWindow");

// TAPIWindow

void TAPIWindow::Create(HWND parent, const char* title) {
  Parent = parent;
  Title.Assign(title);
  Color = ButtonFaceColor();
}

void TAPIWindow::FillWindowClass(WNDCLASSA& wndClass) {
  FillObjectClass(wndClass, Title.c_str(), LoadIconA(nullptr, IDI_APPLICATION), COLOR_WINDOW);
  if (OnWindowClass) OnWindowClass(wndClass);
}

void TAPIWindow::FillWindowParams(TWindowParams& params) {
  params.ExStyle = 0;
  params.ClassName = Title.c_str();
  params.WindowName = Title.c_str();
  params.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  params.X = CW_USEDEFAULT;
  params.Y = 0;
  params.Width = CW_USEDEFAULT;
  params.Height = 0;
  params.WndParent = Parent;
  params.Menu = nullptr;
  params.Instance = ProgramInstance();
  params.Param = this;
  if (OnWindowParams) OnWindowParams(params);
}

bool TAPIWindow::Show() {
  CheckLive(this, "TAPIWindow", "Show");
  if (Handle) {
#ifndef NDEBUG
    ReportMisuse(GetClassTag().Name, "Show", "called twice: the window exists already");
#endif
    return false;
  }
#ifndef NDEBUG
  NoteCodePage();
  if (Title.Length() == 0)
    ReportMisuse(GetClassTag().Name, "Show", "no title (it also names the window class)");
#endif
  WNDCLASSA wndClass{};
  FillWindowClass(wndClass);
  (void)RegisterClassA(&wndClass);  // fails harmlessly when the class exists
  TWindowParams p{};
  FillWindowParams(p);
  TLiveGuard guard(*this);
  const HWND created = CreateWindowExA(p.ExStyle, p.ClassName, p.WindowName, p.Style, p.X, p.Y,
                                       p.Width, p.Height, p.WndParent, p.Menu, p.Instance, p.Param);
  // Handle was set by ObjectWindowProc. A refused creation has already freed this object.
  if (guard.Freed() || !created) return false;
  // From here on only the local handle: showing and painting deliver messages whose handlers
  // may destroy the window, and with it this object.
  (void)ShowWindow(created, StartupShowCommand());
  (void)UpdateWindow(created);
  return IsWindow(created) != FALSE;
}

void TAPIWindow::SetColor(COLORREF value) {
  CheckLive(this, "TAPIWindow", "SetColor");
  if (value == Color) return;
  Color = value;
  // Without a window there is nothing to repaint (a null handle would repaint the whole desktop).
  if (Handle) (void)InvalidateRect(Handle, nullptr, TRUE);
}

bool TAPIWindow::SetCaption(const char* text) {
  CheckLive(this, "TAPIWindow", "SetCaption");
  return SetWindowTextA(Handle, text ? text : "") != FALSE;  // false: no window
}

bool TAPIWindow::HandleCommonMessage(TMsgRecord& copy) {
  switch (copy.Msg) {
    case WM_CREATE:
      (void)CallHook(OnCreate, *this, copy);
      return true;
    case WM_DESTROY:
      (void)CallHook(OnDestroy, *this, copy);
      return true;
    case WM_ERASEBKGND:
      copy.Result = FillClient(Handle, Color, reinterpret_cast<HDC>(copy.WParam));
      return true;
    case WM_COMMAND:
      (void)CallHook(OnCommand, *this, copy);
      return true;
    case WM_CONTEXTMENU:
      // Without the hook the message goes on to the handler table (TAPIWindow2).
      if (!OnContextMenu) return false;
      (void)CallHook(OnContextMenu, *this, copy);
      return true;
    default:
      return false;
  }
}

// Each DefaultHandler works on a copy and writes back only its answer (Result, Answered); after a
// hook nothing of the object is read, since the hook may have destroyed the window and with it the
// object.
void TAPIWindow::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  (void)HandleCommonMessage(copy);
  msg.Result = copy.Result;
  msg.Answered = copy.Answered;
}

// TAPIWindow2

void TAPIWindow2::Create(HWND parent, const char* title) {
  TAPIWindow::Create(parent, title);
  HandlerMsgs.Create(16, 16);
  HandlerProcs.Create(16, 16);
}

void TAPIWindow2::AddHandler(UINT msgNo, THook handler) {
  ++HandlerCount;
  HandlerMsgs.Put(HandlerCount - 1, static_cast<TListItem>(msgNo));
  HandlerProcs.Put(HandlerCount - 1, reinterpret_cast<TListItem>(handler));
}

void TAPIWindow2::CallTableHandler(TMsgRecord& copy) {
  if (HandlerCount <= 0) return;
  const int i = HandlerMsgs.IndexOf(static_cast<TListItem>(copy.Msg));
  if (i != -1) (void)CallHook(reinterpret_cast<THook>(HandlerProcs.Get(i)), *this, copy);
}

void TAPIWindow2::DefaultHandler(TMsgRecord& msg) {
  TMsgRecord copy = msg;
  if (!HandleCommonMessage(copy)) CallTableHandler(copy);
  msg.Result = copy.Result;
  msg.Answered = copy.Answered;
}

// TAPIWindow3

// WM_SETCURSOR is none of the common messages and calls no hook: it is answered here, and every
// other message goes TAPIWindow2's way.
void TAPIWindow3::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg != WM_SETCURSOR) {
    TAPIWindow2::DefaultHandler(msg);
  } else if (LowWord(static_cast<UINT_PTR>(msg.LParam)) == HTCLIENT) {
    (void)SetCursor(Cursor);
    msg.Result = 1;
  }
}

int TAPIWindow3::GetWidth() const { return MeasureInUnits(Handle, false, false) + 1; }

int TAPIWindow3::GetHeight() const { return MeasureInUnits(Handle, true, false) + 1; }

// TSDIMainWindow

void TSDIMainWindow::Create(HWND parent, const char* title) {
  TAPIWindow2::Create(parent, title);
  Cursor = LoadCursorA(nullptr, IDC_ARROW);
}

void TSDIMainWindow::Centre() { CenterWindow(Handle); }

int TSDIMainWindow::GetClientWidth() const { return MeasureInUnits(Handle, false, true) + 1; }

int TSDIMainWindow::GetClientHeight() const { return MeasureInUnits(Handle, true, true) + 1; }

// In pixels, as the readers' extra pixel makes it: the width alone is one pixel short and adds one
// to the height; the height alone adds one to the width.
void TSDIMainWindow::SetClientWidth(int value) {
  (void)ResizeInUnits(Handle, value, false, true, -1, 1);
}

void TSDIMainWindow::SetClientHeight(int value) {
  (void)ResizeInUnits(Handle, value, true, true, 0, 1);
}
