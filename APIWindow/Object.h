// The dispatch contract: the message record, the root class TObject with HandleMessage and
// DefaultHandler, per-class message-handler tables, TLiveGuard, which tells code that called out
// (a hook, a nested message) whether its object was freed meanwhile, and CallHook, the one way
// the layer calls a hook.
#pragma once
#include <windows.h>
#include <stddef.h>

#include <type_traits>

// The record handed to objects. Some paths carry an object or a window handle in Msg or Result,
// so every field is pointer-wide.
//
// The answer: a nonzero Result is the window's answer; a Result of 0 lets the platform (or the
// previous procedure) answer. A hook or handler that must answer 0, or any value, without that
// default processing (a WM_QUERYENDSESSION refused) calls Answer(value): the window procedure then
// returns Result as it stands. On a control the class's own procedure has run first (as for any
// answer): Answer replaces its return value, nothing more. A modeless dialog's hooks work on a
// copy, so neither Result nor Answer has an effect there.
struct TMsgRecord {
  UINT_PTR Msg = 0;  // message number (all bits compared by the window classes)
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;     // the answer; 0 lets the platform or the previous procedure answer
  bool Answered = false;  // set by Answer: Result is the answer, 0 included

  // Makes value the answer, 0 included, with no default processing after it.
  void Answer(LRESULT value) {
    Result = value;
    Answered = true;
  }
  // True when Result is to be returned as it is: set by Answer, or nonzero.
  bool HasAnswer() const { return Result != 0 || Answered; }
};

// A hook: a plain procedure taking the record by reference; null means none.
typedef void (*THook)(TMsgRecord& msg);

// A key: a virtual-key code ('A'..'Z', '0'..'9', VK_F5, VK_DELETE, ...) plus modifier flags,
// e.g. KeyCtrl | 'S', KeyCtrl | KeyShift | 'N', VK_F5. 0 means no key. The menu's shortcuts take
// this form, and a control's OnKeyDown hook receives it.
typedef UINT TKey;
enum : UINT { KeyShift = 0x100, KeyCtrl = 0x200, KeyAlt = 0x400 };

// The low and the high 16 bits of a message parameter (LOWORD and HIWORD, pointer-wide input).
inline WORD LowWord(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HighWord(UINT_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

class TObject;

// One entry of a class's message-handler table: a 16-bit message key and the handler.
typedef void (*TMessageHandler)(TObject& self, TMsgRecord& msg);
struct TMessageEntry {
  WORD Key;
  TMessageHandler Handler;
};
// A class's table, chained to the nearest base class's table (Base), up to the root's empty one.
struct TMessageTable {
  const TMessageTable* Base;
  const TMessageEntry* Entries;
  int Count;
};

class TLiveGuard;

struct TControlDescription;

// What the layer knows of a class, without RTTI: its base class's tag (SenderOf's check), its
// name in debug builds (release builds keep none) and, for a control class, the description of
// its window (the creation path reads it). Each class a program may ask for declares
//     static const TClassTag ClassTag;
//     const TClassTag& GetClassTag() const override { return ClassTag; }
//     typedef <the class> TTagged;
// and defines ClassTag(&<base>::ClassTag, "<the class>"[, &<the class>::Kind]).
struct TClassTag {
#ifdef NDEBUG
  constexpr TClassTag(const TClassTag* base, const char*,
                      const TControlDescription* control = nullptr)
      : Base(base), Name(nullptr), Control(control) {}
#else
  constexpr TClassTag(const TClassTag* base, const char* name,
                      const TControlDescription* control = nullptr)
      : Base(base), Name(name), Control(control) {}
#endif
  const TClassTag* Base;
  const char* Name;                    // null in release builds
  const TControlDescription* Control;  // null for a class that describes no window
};

// Root of every class of the layer. Objects live on the layer's heap; `delete` runs the
// destruction step (the virtual destructor), which never destroys a window.
//
// A class declares a message-handler table by declaring
//     static const TMessageTable MessageTable;
//     const TMessageTable* GetMessageTable() const override { return &MessageTable; }
// and defining MessageTable = { &Base::MessageTable, entries, count }; `Base::MessageTable` names
// the nearest ancestor that has a table, since the static member is inherited.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // Marks every live guard on the object as freed.
  virtual ~TObject();

  // Delivers msg: to the handler for its low 16 bits in the class tables, searched from this
  // object's class up to the root, else to DefaultHandler. Keys 0 and >= 0xC000 go straight to
  // DefaultHandler.
  void HandleMessage(TMsgRecord& msg);
  // Receives what no table takes; the root's does nothing.
  virtual void DefaultHandler(TMsgRecord& msg);

  // True when this object is of the class of tag or of a class derived from it.
  bool IsKindOf(const TClassTag& tag) const;
  // The tag of this object's class.
  virtual const TClassTag& GetClassTag() const { return ClassTag; }

  // Objects come from LayerAlloc and go back with LayerFree.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  // The root's table: empty.
  static const TMessageTable MessageTable;
  static const TClassTag ClassTag;
  typedef TObject TTagged;

  // The program's own value (a pointer to its state, usually): the layer never reads it and never
  // frees what it points to. void*, so that any object pointer goes in without a cast and comes
  // back with UserDataAs.
  void* UserData = nullptr;
  // UserData as a T*.
  template <class T>
  T* UserDataAs() const {
    return static_cast<T*>(UserData);
  }
  // True until the object's destruction (debug builds clear the signature then; see CheckLive).
  bool IsLive() const { return Signature == LiveSignature; }
  static const DWORD LiveSignature = 0x4F424A21;  // "OBJ!"

protected:
  // This object's class table; overridden by each class that declares one.
  virtual const TMessageTable* GetMessageTable() const { return &MessageTable; }

private:
  friend class TLiveGuard;
  TLiveGuard* Guards = nullptr;  // innermost live guard on this object, chained outward
  // Set in every build, so that a program and a library of different builds agree on the
  // layout and the value; cleared at destruction by a debug build of the layer.
  DWORD Signature = LiveSignature;
};

// Held on the stack while code calls out of an object (a hook, a message that may destroy the
// object's window). If the object is freed meanwhile, its destruction marks every guard on it,
// and Freed() answers true: the caller must then touch the object no more.
class TLiveGuard {
public:
  // Watches obj until the guard goes out of scope.
  explicit TLiveGuard(TObject& obj) : Obj(&obj), Next(obj.Guards) { obj.Guards = this; }
  ~TLiveGuard() {
    if (Obj) Obj->Guards = Next;  // guards nest on the stack, so this one is innermost
  }
  TLiveGuard(const TLiveGuard&) = delete;
  TLiveGuard& operator=(const TLiveGuard&) = delete;

  // True once the watched object has been freed.
  bool Freed() const { return Obj == nullptr; }

private:
  friend class TObject;
  TObject* Obj;
  TLiveGuard* Next;
};

// Calls hook (nothing when it is null) on rec, with sender recorded as the object that raised it
// for the duration of the call (SenderOf; nested calls restore the outer one). Answers whether
// sender still lives afterwards: when false, the caller must touch nothing of it. Every hook the
// layer calls goes through here.
bool CallHook(THook hook, TObject& sender, TMsgRecord& rec);
// One running hook call, on CallHook's stack, chained to the call it runs inside (Outer).
struct THookFrame {
  TObject* Sender;
  const TMsgRecord* Rec;
  const TLiveGuard* Guard;
  const THookFrame* Outer;
};
// The innermost running hook call; null when no hook runs.
extern const THookFrame* InnermostHook;

// CallHook for the hooks of controls and groups, which receive their object in rec.Msg.
inline bool CallObjectHook(THook hook, TObject& sender, TMsgRecord& rec) {
  rec.Msg = reinterpret_cast<UINT_PTR>(&sender);
  return CallHook(hook, sender, rec);
}

// The object that raised the running hook whose record is msg (else the innermost running hook),
// or null when no hook runs or that object has been freed meanwhile.
TObject* HookSender(const TMsgRecord& msg);
// Called by a SenderOf<T> that found no object of T: unless the hook's sender was freed (then it
// returns), names the class asked for, the one found and the reason through OutputDebugStringA
// and stderr and ends the process with exit code 3.
void SenderMismatch(const TClassTag& asked, const TMsgRecord& msg);
// SenderOf's look-up: the hook's sender when it is of the class of asked (or derived), else null,
// after SenderMismatch when report is true.
TObject* SenderOfKind(const TClassTag& asked, const TMsgRecord& msg, bool report);

// SenderOf's and StateOf's common step: the look-up Find for T's tag, as a T*, reporting a
// mismatch when the program is a debug build (no NDEBUG).
typedef TObject* (*TTaggedLookup)(const TClassTag& asked, const TMsgRecord& msg, bool report);
template <class T, TTaggedLookup Find>
T* FindTagged(const TMsgRecord& msg) {
  static_assert(std::is_same<typename T::TTagged, T>::value, "T declares no ClassTag of its own");
#ifdef NDEBUG
  const bool report = false;
#else
  const bool report = true;
#endif
  return static_cast<T*>(Find(T::ClassTag, msg, report));
}

// The object of class T (or derived) that raised the running hook, from its record: a control,
// a group, a window or a dialog. Null when it is of another class, was freed meanwhile or no hook
// runs; debug builds end the process on the first and the last of these (SenderMismatch).
// The look-up is out of line, so the program's compiler sees no null path in the usual
// SenderOf<T>(msg)->... of a hook whose sender is known (-Wnull-dereference stays quiet).
template <class T>
T* SenderOf(const TMsgRecord& msg) {
  return FindTagged<T, SenderOfKind>(msg);
}

// StateOf's look-up: the nearest UserData up the chain from the hook's sender when it is an object
// of the class of asked (or derived), else null, after a report (StateMismatch's) when report is
// true (Object.State.cpp).
TObject* StateOfKind(const TClassTag& asked, const TMsgRecord& msg, bool report);

// The program's state in a hook, without a UserData on every control: the nearest UserData up the
// chain from the running hook's sender (msg is its record): the sender's own (a control's own
// UserData wins where set), then that of the object bound to the sender's window's parent (for a
// control, a group, a timer or a menu bar: the window it was made on; for a window or a dialog: its
// owner), then on up through parents (child windows) and owners (top-level ones) of this process.
// The state is an object of class T (or derived): a class of the program derived from TObject that
// declares its ClassTag, as SenderOf asks, so that the layer can check it. Null when the nearest
// UserData is of another class, none is set, the sender was freed meanwhile or no hook runs; debug
// builds end the process on all but the freed sender (exit code 3, naming the classes).
template <class T>
T* StateOf(const TMsgRecord& msg) {
  return FindTagged<T, StateOfKind>(msg);
}
