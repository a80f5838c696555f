// Notification routing: TSubClass, the one registry MessageDispatcher, and DispatcherProc.
#pragma once
#include "UtilClass/IntegerList.h"

// Base of every object that hears messages arriving at a parent window. Create registers the
// object under Parent (creating the registry first if needed); the destruction unregisters it.
// An object lives until its owner deletes it or the registry deletes it when Parent receives
// WM_DESTROY.
class TSubClass : public TObject {
public:
  ~TSubClass() override;
  // Sets Parent and registers the object; the first object on a window subclasses it.
  virtual void Create(HWND parent);

  HWND Parent = nullptr;
};

// The registry: subclasses each parent window once, keeps the registered objects and the routes
// (message number, target), and delivers each routed message to the targets whose Parent is the
// window it arrived at, in the order the routes were added. Deliveries walk snapshot copies of the
// routes, so targets may add or remove routes meanwhile; a target freed during a walk is removed
// from the snapshot at once, so no walk, outer or nested, reaches it again.
class TMessageDispatcher : public TObject {
public:
  ~TMessageDispatcher() override;
  // Creates the seven lists; done by TSubClass::Create for the first object.
  void Create();
  // Appends obj; subclasses obj->Parent when it is not subclassed yet.
  void Register(TSubClass* obj);
  // Forgets obj and all its routes (also in the snapshot being walked).
  void Unregister(TSubClass* obj);
  // Adds a route: messages msg arriving at target->Parent are offered to target.
  void AddRoute(UINT msg, TSubClass* target);
  bool IsSubclassed(HWND wnd) const;
  bool IsNotSubclassed(HWND wnd) const;
  // The window's procedure before it was subclassed; 0 when it is not subclassed.
  WNDPROC PreviousProc(HWND wnd) const;
  // Delivery; reached from DispatcherProc with the window handle in msg.Result.
  void DefaultHandler(TMsgRecord& msg) override;

  TIntegerList Objects;
  TIntegerList Handles;
  TIntegerList PrevProcs;
  TIntegerList RouteMsgs;
  TIntegerList RouteTargets;
  TIntegerList SnapMsgs;
  TIntegerList SnapTargets;
  bool RoutesChanged = false;

private:
  void DestroyObjectsOf(HWND wnd);
  void Deliver(HWND wnd, TMsgRecord& msg);
};

// The single registry; null until the first TSubClass is created, deleted at program end.
extern TMessageDispatcher* MessageDispatcher;

// Window procedure installed on every subclassed parent: runs the previous procedure first, then
// offers the message to the routes; the first nonzero answer of a target replaces the previous
// procedure's. At WM_DESTROY (or WM_NCDESTROY, when the window goes without WM_DESTROY) it
// restores the previous procedure and the registry deletes the window's objects, newest first.
LRESULT CALLBACK DispatcherProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
