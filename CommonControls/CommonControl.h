// The base of the common controls (comctl32): TCommonControl, the class registration each one
// does once, and TNotifyRouter, which hands a parent's WM_NOTIFY, WM_HSCROLL and WM_VSCROLL to
// the control that sent them. Only a program that makes a common control links this and
// imports comctl32.dll.
#pragma once
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "APIControl/Control.h"

// Registers the common control window classes of icc (ICC_... flags, InitCommonControlsEx),
// each set once per process; answers false when the platform refused.
bool InitCommonClasses(DWORD icc);

// A common control: its window class is registered (icc, given by the concrete class) before
// its window is made; its parent's WM_NOTIFY, WM_HSCROLL and WM_VSCROLL that name its window
// (NMHDR::hwndFrom, or lParam) reach its object through the parent's one TNotifyRouter, and it
// sends its notifications in their W form (the router answers the control's WM_NOTIFYFORMAT
// with NFR_UNICODE), so texts stay UTF-16 up to the layer's UTF-8. Its window is an ANSI window:
// every text goes by the control's W messages. Ownership as TSelfSubClass.
class TCommonControl : public TAPIControl {
public:
  explicit TCommonControl(DWORD icc) : Classes(icc) {}
  // Registers the class (InitCommonClasses) and fills the rest from the description.
  void FillCreateParams(TAPICreateParams& params) override;
  // Joins the parent's router and has the control ask its notification format anew (the answer
  // at creation came before the router knew the window). No WM_COMMAND route: the common
  // controls notify by WM_NOTIFY.
  void AfterCreate() override;
  // True when msg is the WM_NOTIFY code from this control's own window; a control without a
  // window hears none.
  bool IsNotify(const TMsgRecord& msg, UINT code) const {
    if (msg.Msg != WM_NOTIFY || !Handle || !msg.LParam) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(msg.LParam);
    return header->hwndFrom == Handle && header->code == code;
  }
  // Sends a W message whose lParam is the UTF-16 form of text (null: empty).
  LRESULT SendText(UINT message, WPARAM wParam, const char* text) const;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TCommonControl TTagged;

private:
  DWORD Classes;  // ICC_... flags of the window class
};

// Calls hook on a copy of msg with control as its sender (CallObjectHook), then hands the hook's
// answer (Result, Answered) back to msg, which the parent's procedure returns to the control.
// Nothing of control is read after the hook. Answers whether control still lives.
bool CallAnsweringHook(THook hook, TCommonControl& control, TMsgRecord& msg);

// One per parent window that holds a common control, made by the first: routes the parent's
// WM_NOTIFY, WM_NOTIFYFORMAT, WM_HSCROLL and WM_VSCROLL and offers each only to the common
// control whose window it names, when that control's Parent is this window (messages naming
// any other window, or none, go on to the other routes). Freed by the registry with the window.
class TNotifyRouter : public TSubClass {
public:
  void Create(HWND parent) override;
  void DefaultHandler(TMsgRecord& msg) override;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TNotifyRouter TTagged;
};
