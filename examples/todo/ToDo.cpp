// The program's name and the way from a hook to the state.
#include "ToDo.h"

const char AppName[] = "To-do";

TToDo* StateOf(const TMsgRecord& msg) {
  const TObject* sender = HookSender(msg);
  return sender ? sender->UserDataAs<TToDo>() : nullptr;
}
