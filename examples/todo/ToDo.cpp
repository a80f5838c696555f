// The program's names and its state's class tag.
#include "ToDo.h"

const char AppName[] = "To-do";
const char SettingsName[] = "ToDo";

const TClassTag TToDo::ClassTag(&TObject::ClassTag, "TToDo");
