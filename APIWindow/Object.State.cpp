// StateOf's look-up, in a file of its own: only a program that asks for its state links it.
#include "APIWindow/ObjectWindowProc.h"
#include "Diagnostics/Misuse.h"
#include "UtilClass/SubClass.h"

namespace {
// Parents and owners followed at most: a chain longer than this is a loop.
const int MostLinks = 64;

// A class tag's name; a layer built as a release keeps none.
const char* NameOf(const TClassTag& tag) {
  return tag.Name ? tag.Name : "(a class of a release build)";
}

// The object bound to wnd, a window of this process; null for none.
TObject* BoundObject(HWND wnd) {
  DWORD process = 0;
  (void)GetWindowThreadProcessId(wnd, &process);
  if (process != GetCurrentProcessId()) return nullptr;  // its property means nothing here
  auto* obj = static_cast<TObject*>(BoundProps.Get(wnd, ObjectProperty));
  return obj && obj->IsLive() ? obj : nullptr;
}

// The next window up: a child window's parent, a top-level window's owner.
HWND Above(HWND wnd) {
  return (GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : GetWindow(wnd, GW_OWNER);
}

// The first window above sender whose object may hold the state: for an object registered under a
// window (a control, a group, a timer, a menu bar) that window; for a window or a dialog (bound to
// its window) the one above it; null when the sender has no window.
HWND FirstAbove(TObject* sender) {
  if (MessageDispatcher &&
      MessageDispatcher->Objects.IndexOf(reinterpret_cast<TListItem>(sender)) != -1)
    return static_cast<TSubClass*>(sender)->Parent;
  // The layer's other senders are window objects: trusted only when bound to their window.
  const HWND wnd = static_cast<TWindowObject*>(sender)->Handle;
  return wnd && IsWindow(wnd) && BoundObject(wnd) == sender ? Above(wnd) : nullptr;
}

// Writes "StateOf<asked>: " and the rest, and stops.
void StateMismatch(const TClassTag& asked, const char* what, const TClassTag* found) {
  char text[200];  // class names are short: wsprintfA's output stays far below this
  (void)wsprintfA(text, "StateOf<%s>: %s%s\n", NameOf(asked), what, found ? NameOf(*found) : "");
  StopForMisuse(text);
}
}  // namespace

TObject* StateOfKind(const TClassTag& asked, const TMsgRecord& msg, bool report) {
  TObject* sender = HookSender(msg);
  if (!sender) {
    // No hook runs, or the hook freed its own sender: then null is the answer.
    if (report && !InnermostHook) StateMismatch(asked, "no hook is running", nullptr);
    return nullptr;
  }
  void* state = sender->UserData;
  HWND wnd = state ? nullptr : FirstAbove(sender);
  for (int links = 0; !state && wnd && links < MostLinks; ++links, wnd = Above(wnd)) {
    const TObject* obj = BoundObject(wnd);
    if (obj) state = obj->UserData;
  }
  if (!state) {
    if (report)
      StateMismatch(asked, "no UserData up the chain from the hook's sender, a ",
                    &sender->GetClassTag());
    return nullptr;
  }
  auto* obj = static_cast<TObject*>(state);
  if (obj->IsLive() && obj->IsKindOf(asked)) return obj;
  if (report) {
    if (obj->IsLive())
      StateMismatch(asked, "the nearest UserData is a ", &obj->GetClassTag());
    else
      StateMismatch(asked, "the nearest UserData is no live object of the layer's classes",
                    nullptr);
  }
  return nullptr;
}
