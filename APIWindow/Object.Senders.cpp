// SenderOf's support, in a file of its own: only a program that asks for senders links it.
#include "Diagnostics/Misuse.h"

namespace {
// The running hook call whose record is msg, else the innermost one; null when none runs.
const THookFrame* FrameOf(const TMsgRecord& msg) {
  for (const THookFrame* f = InnermostHook; f; f = f->Outer)
    if (f->Rec == &msg) return f;
  return InnermostHook;
}

// A class tag's name; a layer built as a release keeps none.
const char* NameOf(const char* name) { return name ? name : "(a class of a release build)"; }
}  // namespace

TObject* HookSender(const TMsgRecord& msg) {
  const THookFrame* f = FrameOf(msg);
  return f && !f->Guard->Freed() ? f->Sender : nullptr;
}

TObject* SenderOfKind(const TClassTag& asked, const TMsgRecord& msg, bool report) {
  const THookFrame* f = FrameOf(msg);
  if (f && !f->Guard->Freed() && f->Sender->IsKindOf(asked)) return f->Sender;
  if (report) SenderMismatch(asked, msg);
  return nullptr;
}

void SenderMismatch(const TClassTag& asked, const TMsgRecord& msg) {
  const THookFrame* f = FrameOf(msg);
  if (f && f->Guard->Freed()) return;  // the hook freed its own object: null is the answer
  char text[160];  // class names are short: wsprintfA's output stays far below this
  const char* found = f ? f->Sender->GetClassTag().Name : nullptr;
  if (f)
    (void)wsprintfA(text, "SenderOf<%s>: the hook's sender is a %s, not of that class\n",
                    NameOf(asked.Name), NameOf(found));
  else
    (void)wsprintfA(text, "SenderOf<%s>: no hook is running\n", NameOf(asked.Name));
  StopForMisuse(text);
}
