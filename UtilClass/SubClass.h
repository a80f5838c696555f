// Notification routing: TSubClass, the one registry MessageDispatcher, and DispatcherProc.
#pragma once
#include "UtilClass/IntegerList.h"

// Base of every object that hears messages arriving at a parent window. Create registers the
// object under Parent (creating the registry first if needed); the destruction unregisters it.
// An object lives until its owner deletes it or the registry deletes it when Parent receives
// WM_DESTROY.
class TSubClass : public TObject {
public:
  // Unregisters the object and its routes; the parent window stays subclassed.
  ~TSubClass() override;
  // Sets Parent and registers the object; the first object on a window subclasses it.
  virtual void Create(HWND parent);
  // Calls OnDestroy once (the object in msg.Msg), before the object is freed with its window or
  // its parent's; answers whether the object still lives (the hook may have freed it).
  bool CallDestroyHook();

  HWND Parent = nullptr;      // the window whose messages the object hears
  THook OnDestroy = nullptr;  // before the layer frees the object: release what UserData holds
};

// The registry: subclasses each parent window once, keeps the registered objects and the routes
// (message number, target), and delivers each routed message to the targets whose Parent is the
// window it arrived at, in the order the routes were added, until one answers. Deliveries walk
// snapshot copies of the routes, so targets may add or remove routes meanwhile; a target freed
// during a walk is removed from the snapshot at once, so no walk, outer or nested, reaches it
// again.
class TMessageDispatcher : public TObject {
public:
  // Frees the lists, not the objects: it goes at program end, when no window is left.
  ~TMessageDispatcher() override;
  // Creates the seven lists; done by TSubClass::Create for the first object.
  void Create();
  // Appends obj; subclasses obj->Parent when it is not subclassed yet (a Unicode window with
  // DispatcherProcW, see UnicodeDispatch; else with DispatcherProc).
  void Register(TSubClass* obj);
  // Forgets obj and all its routes (also in the snapshot being walked).
  void Unregister(TSubClass* obj);
  // Adds a route: messages msg arriving at target->Parent are offered to target.
  void AddRoute(UINT msg, TSubClass* target);
  // Whether the registry has subclassed wnd (and the negation).
  bool IsSubclassed(HWND wnd) const;
  bool IsNotSubclassed(HWND wnd) const;
  // The window's procedure before it was subclassed; 0 when it is not subclassed.
  WNDPROC PreviousProc(HWND wnd) const;
  // The procedure below the registry's on wnd, from, leaves the chain: the registry calls to
  // instead. False (nothing changed) when the registry's saved procedure for wnd is not from.
  bool ReplacePreviousProc(HWND wnd, WNDPROC from, WNDPROC to);
  // Delivery; reached from DispatcherProc with the window handle in msg.Result.
  void DefaultHandler(TMsgRecord& msg) override;

  TIntegerList Objects;       // registered objects, oldest first
  TIntegerList Handles;       // subclassed windows ...
  TIntegerList PrevProcs;     // ... and their procedures from before, at the same index
  TIntegerList RouteMsgs;     // routes: message numbers ...
  TIntegerList RouteTargets;  // ... and their targets, at the same index, in the order added
  TIntegerList SnapMsgs;      // the copy of the routes that deliveries walk
  TIntegerList SnapTargets;
  bool RoutesChanged = false;  // routes changed since the copy was taken

  // Takes the registry's procedure off wnd when it is on top of the chain, putting the saved one
  // back; false when another procedure was put on top later, which still calls it.
  bool Unhook(HWND wnd);
  // Forgets wnd's saved procedure: the window is unhooked or gone.
  void Forget(HWND wnd);

private:
  void DestroyObjectsOf(HWND wnd);
  void Deliver(HWND wnd, TMsgRecord& copy);
};

// The single registry; null until the first TSubClass is created, deleted at program end.
extern TMessageDispatcher* MessageDispatcher;

// The layer object of a kind under a window (its menu bar, its layout, its button keys): the
// oldest object registered under wnd whose class is tag's or derives from it; null when there is
// none, for a null wnd, and before the registry exists. The registry's own list, read in-process:
// the object is found until it is freed, with its window or by its owner, and needs no property.
TSubClass* FindSubClass(HWND wnd, const TClassTag& tag);

// FindSubClass for class T (T::ClassTag); when there is none and make is true, a new T made
// under wnd (T::Create registers it and adds its routes), which the registry frees with wnd.
template <class T>
T* SubClassOf(HWND wnd, bool make = false) {
  auto* obj = static_cast<T*>(FindSubClass(wnd, T::ClassTag));
  if (!obj && make) {
    obj = new T;
    obj->Create(wnd);
  }
  return obj;
}

// How the registry holds Unicode windows. Set by the Unicode controls when the first is made
// (APIControl/UnicodeControl), so that a program without them links none of it; while it is
// null every window is subclassed as an ANSI one. Hook puts DispatcherProcW on wnd when it is a
// Unicode window (IsWindowUnicode) and answers the procedure replaced, 0 for an ANSI window;
// Unhook takes DispatcherProcW off wnd when it is on top, putting the saved procedure back.
struct TUnicodeDispatch {
  LONG_PTR (*Hook)(HWND wnd);
  bool (*Unhook)(HWND wnd);
};
extern const TUnicodeDispatch* UnicodeDispatch;

// The registry's window procedure, for ANSI windows and (Unicode) for Unicode ones: runs the
// previous procedure first (CallWindowProcA or W), then offers the message to the routes; the
// first answer of a target (a nonzero Result, or TMsgRecord::Answer) replaces the previous
// procedure's. At WM_DESTROY (or
// WM_NCDESTROY, when the window goes without WM_DESTROY) the registry deletes the window's
// objects, newest first, and restores the previous procedure if its own is still on top;
// otherwise it keeps forwarding until the window's WM_NCDESTROY, so that the chain above it stays
// intact. In the header so that only a program with Unicode controls makes the second form.
template <bool Unicode>
LRESULT CALLBACK DispatcherProcOf(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessageDispatcher* dispatcher = MessageDispatcher;
  if (!dispatcher) return 0;
  const int index = dispatcher->Handles.IndexOf(reinterpret_cast<TListItem>(wnd));
  if (index == -1) return 0;
  const WNDPROC prev = reinterpret_cast<WNDPROC>(dispatcher->PrevProcs.Get(index));
  LRESULT r;
  if constexpr (Unicode)
    r = CallWindowProcW(prev, wnd, msg, wParam, lParam);
  else
    r = CallWindowProcA(prev, wnd, msg, wParam, lParam);
  TMsgRecord rec = {msg, wParam, lParam, reinterpret_cast<LRESULT>(wnd)};
  // WM_NCDESTROY reaches this procedure when no WM_DESTROY came through it (Wine skips
  // WM_DESTROY when WM_CREATE refuses the creation; or the window was subclassed during its
  // WM_DESTROY), or when a procedure put on top later kept it in the chain: the window and its
  // objects are released then. The procedure below may have left the chain during the call and
  // handed its own previous one over, so the saved one is read anew.
  const bool ending = msg == WM_DESTROY || msg == WM_NCDESTROY;
  const bool unhooked = ending && dispatcher->Unhook(wnd);
  dispatcher->HandleMessage(rec);
  if (unhooked || msg == WM_NCDESTROY) dispatcher->Forget(wnd);
  return rec.HasAnswer() ? rec.Result : r;
}

// The procedure on every subclassed ANSI window ...
constexpr WNDPROC DispatcherProc = DispatcherProcOf<false>;
// ... and on every Unicode one, which so stays a Unicode window (typed characters reach it as
// UTF-16) and whose targets see the W forms of its messages.
constexpr WNDPROC DispatcherProcW = DispatcherProcOf<true>;
