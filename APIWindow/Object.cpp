/*
 * Routes each message through the class tables, nearest class first, with the virtual
 * DefaultHandler as fallback, and tracks running hooks. CallHook links a frame and a live guard,
 * both on its own stack, so the destructor can tell callers further out that their object is gone.
 */
#include "APIWindow/Object.h"

#include "UtilClass/Memory.h"

const TMessageTable TObject::MessageTable = {nullptr, nullptr, 0};
const TClassTag TObject::ClassTag(nullptr, "TObject");

const THookFrame* InnermostHook = nullptr;

TObject::~TObject() {
  // A guard with a null Obj skips its own unlinking, which would otherwise write into the freed
  // object.
  for (TLiveGuard* guard = Guards; guard; guard = guard->Next) guard->Obj = nullptr;
#ifndef NDEBUG
  // Volatile: a store into an object whose lifetime ends here would otherwise be dropped.
  *static_cast<volatile DWORD*>(&Signature) = 0;
#endif
}

void TObject::HandleMessage(TMsgRecord& msg) {
  // Higher bits are ignored: a Msg of 0x10111 reaches the entry keyed 0x0111.
  const WORD key = LowWord(msg.Msg);
  if (key != 0 && key < 0xC000) {
    for (const TMessageTable* table = GetMessageTable(); table; table = table->Base) {
      for (int i = 0; i < table->Count; ++i) {
        if (table->Entries[i].Key == key) {
          table->Entries[i].Handler(*this, msg);
          // The handler may have freed this object, so no member is touched after it.
          return;
        }
      }
    }
  }
  DefaultHandler(msg);
}

void TObject::DefaultHandler(TMsgRecord&) {}

bool TObject::IsKindOf(const TClassTag& tag) const {
  for (const TClassTag* t = &GetClassTag(); t; t = t->Base)
    if (t == &tag) return true;
  return false;
}

void* TObject::operator new(size_t size) { return LayerAlloc(size); }

void TObject::operator delete(void* block) { LayerFree(block); }

bool CallHook(THook hook, TObject& sender, TMsgRecord& rec) {
  if (!hook) return true;
  TLiveGuard guard(sender);
  const THookFrame frame = {&sender, &rec, &guard, InnermostHook};
  InnermostHook = &frame;
  hook(rec);
  // Read from the local frame, not from sender, which the hook may have freed.
  InnermostHook = frame.Outer;
  return !guard.Freed();
}
