#include "UtilClass/SubClass.h"

#include "Diagnostics/Misuse.h"

TMessageDispatcher* MessageDispatcher = nullptr;
const TUnicodeDispatch* UnicodeDispatch = nullptr;

namespace {
// Module shutdown: the registry goes after the message loop, when no window is left.
struct TDispatcherShutdown {
  ~TDispatcherShutdown() {
    delete MessageDispatcher;
    MessageDispatcher = nullptr;
  }
} DispatcherShutdown;

TListItem AsItem(const void* p) { return reinterpret_cast<TListItem>(p); }
TSubClass* AsObject(TListItem item) { return reinterpret_cast<TSubClass*>(item); }
}  // namespace

// TSubClass

void TSubClass::Create(HWND parent) {
#ifndef NDEBUG
  if (!IsWindow(parent))
    ReportMisuse(GetClassTag().Name, "Create", "the parent is not a window (null or destroyed)");
#endif
  if (!MessageDispatcher) {
    MessageDispatcher = new TMessageDispatcher;
    MessageDispatcher->Create();
  }
  Parent = parent;
  MessageDispatcher->Register(this);
}

bool TSubClass::CallDestroyHook() {
  const THook hook = OnDestroy;
  OnDestroy = nullptr;  // once: a hook that destroys the window reaches here again
  TMsgRecord rec = {WM_DESTROY, 0, 0, 0};
  return CallObjectHook(hook, *this, rec);
}

TSubClass::~TSubClass() {
  if (MessageDispatcher) MessageDispatcher->Unregister(this);
}

TSubClass* FindSubClass(HWND wnd, const TClassTag& tag) {
  const TMessageDispatcher* dispatcher = MessageDispatcher;
  for (int i = 0; wnd && dispatcher && i < dispatcher->Objects.Count(); ++i) {
    TSubClass* obj = AsObject(dispatcher->Objects.Get(i));
    if (obj->Parent == wnd && obj->IsKindOf(tag)) return obj;
  }
  return nullptr;
}

// TMessageDispatcher

void TMessageDispatcher::Create() {
  TIntegerList* const lists[] = {&Objects,      &Handles,  &PrevProcs,  &RouteMsgs,
                                 &RouteTargets, &SnapMsgs, &SnapTargets};
  for (TIntegerList* list : lists) list->Create(16, 16);
  RoutesChanged = false;
}

TMessageDispatcher::~TMessageDispatcher() { RoutesChanged = false; }

void TMessageDispatcher::Register(TSubClass* obj) {
  Objects.Add(AsItem(obj));
  const HWND parent = obj->Parent;
  if (IsNotSubclassed(parent)) {
    Handles.Add(AsItem(parent));
    // A Unicode window stays one (DispatcherProcW); the calls answer the procedure replaced.
    const LONG_PTR unicode = UnicodeDispatch ? UnicodeDispatch->Hook(parent) : 0;
    PrevProcs.Add(static_cast<TListItem>(
        unicode
            ? unicode
            : SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DispatcherProc))));
  }
}

void TMessageDispatcher::Unregister(TSubClass* obj) {
  const TListItem item = AsItem(obj);
  Objects.Delete(Objects.IndexOf(item));
  for (int i = RouteTargets.Count() - 1; i >= 0; --i) {
    if (RouteTargets.Get(i) == item) {
      RouteTargets.Delete(i);
      RouteMsgs.Delete(i);
    }
  }
  // A walk may be running over the snapshot: blank the object there so it is never reached.
  for (int i = 0; i < SnapTargets.Count(); ++i)
    if (SnapTargets.Get(i) == item) SnapTargets.Put(i, 0);
  RoutesChanged = true;
}

void TMessageDispatcher::AddRoute(UINT msg, TSubClass* target) {
  RouteMsgs.Add(static_cast<TListItem>(msg));
  RouteTargets.Add(AsItem(target));
  RoutesChanged = true;
}

bool TMessageDispatcher::IsSubclassed(HWND wnd) const {
  return Handles.Count() > 0 && Handles.IndexOf(AsItem(wnd)) != -1;
}

bool TMessageDispatcher::IsNotSubclassed(HWND wnd) const { return !IsSubclassed(wnd); }

WNDPROC TMessageDispatcher::PreviousProc(HWND wnd) const {
  const int i = Handles.IndexOf(AsItem(wnd));
  return i == -1 ? nullptr : reinterpret_cast<WNDPROC>(PrevProcs.Get(i));
}

bool TMessageDispatcher::ReplacePreviousProc(HWND wnd, WNDPROC from, WNDPROC to) {
  const int i = Handles.IndexOf(AsItem(wnd));
  if (i == -1 || PrevProcs.Get(i) != reinterpret_cast<TListItem>(from)) return false;
  PrevProcs.Put(i, reinterpret_cast<TListItem>(to));
  return true;
}

bool TMessageDispatcher::Unhook(HWND wnd) {
  if (GetWindowLongPtrA(wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(DispatcherProc))
    return UnicodeDispatch && UnicodeDispatch->Unhook(wnd);
  (void)SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviousProc(wnd)));
  return true;
}

void TMessageDispatcher::Forget(HWND wnd) {
  const int i = Handles.IndexOf(AsItem(wnd));
  PrevProcs.Delete(i);
  Handles.Delete(i);
}

// The walk works on DispatcherProc's own record, which reads only the answer afterwards: a
// working copy would hand the targets the same record and write back the same answer.
void TMessageDispatcher::DefaultHandler(TMsgRecord& msg) {
  const HWND wnd = reinterpret_cast<HWND>(msg.Result);
  msg.Result = 0;
  if (msg.Msg == WM_DESTROY || msg.Msg == WM_NCDESTROY) {
    DestroyObjectsOf(wnd);
    return;
  }
  Deliver(wnd, msg);
}

void TMessageDispatcher::DestroyObjectsOf(HWND wnd) {
  // Newest first. A destruction may unregister other objects too, so each index is re-checked.
  // Walked again while any is found: a destroy hook may register new objects under wnd.
  for (bool found = true; found;) {
    found = false;
    for (int i = Objects.Count() - 1; i >= 0; --i) {
      TSubClass* obj = AsObject(Objects.Get(i));
      if (!obj || obj->Parent != wnd) continue;
      found = true;
      Objects.Delete(i);
      if (obj->CallDestroyHook()) delete obj;
      if (i > Objects.Count()) i = Objects.Count();
    }
  }
}

void TMessageDispatcher::Deliver(HWND wnd, TMsgRecord& copy) {
  const TListItem msgNo = static_cast<TListItem>(copy.Msg);
  if (RouteMsgs.IndexOf(msgNo) == -1) return;
  if (RoutesChanged) {
    RouteMsgs.CopyTo(SnapMsgs);
    RouteTargets.CopyTo(SnapTargets);
    RoutesChanged = false;
  }
  const int n = SnapMsgs.Count();
  for (int i = 0; i < n; ++i) {
    if (SnapMsgs.Get(i) != msgNo) continue;
    // Read anew each time: a target handled before may have freed this one (then it is 0) or a
    // nested delivery may have refreshed the snapshot.
    TSubClass* target = AsObject(SnapTargets.Get(i));
    if (!target || target->Parent != wnd) continue;
    target->HandleMessage(copy);
    if (copy.HasAnswer()) return;
  }
}
