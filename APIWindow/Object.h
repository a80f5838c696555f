// The dispatch contract: the message record, the root class TObject with HandleMessage and
// DefaultHandler, per-class message-handler tables, and TLiveGuard, which tells code that called
// out (a hook, a nested message) whether its object was freed meanwhile.
#pragma once
#include <windows.h>
#include <stddef.h>

// The record handed to objects. Some paths carry an object or a window handle in Msg or Result,
// so every field is pointer-wide.
struct TMsgRecord {
  UINT_PTR Msg;  // message number (all bits compared by the window classes)
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;  // the answer; 0 lets the platform or the previous procedure answer
};

// A hook: a plain procedure taking the record by reference; null means none.
typedef void (*THook)(TMsgRecord& msg);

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

  // Objects come from LayerAlloc and go back with LayerFree.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  // The root's table: empty.
  static const TMessageTable MessageTable;

protected:
  // This object's class table; overridden by each class that declares one.
  virtual const TMessageTable* GetMessageTable() const { return &MessageTable; }

private:
  friend class TLiveGuard;
  TLiveGuard* Guards = nullptr;  // innermost live guard on this object, chained outward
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
