/*
 * Turns a window's WM_DROPFILES into a call of the program's hook and reads the dropped paths out
 * as UTF-8. AcceptFiles ties a TFileDrop to the window and switches dropping on; its
 * DefaultHandler then runs the hook and ends the drop. The reading calls take the drop handle from
 * the record's WParam, so they work only until DragFinish, which follows the hook's return.
 */
#include "Exchange/DroppedFiles.h"

#include <shellapi.h>

#include "Unicode/Utf8.h"

const TClassTag TFileDrop::ClassTag(&TObject::ClassTag, "TFileDrop");

namespace {
HDROP DropOf(const TMsgRecord& msg) { return reinterpret_cast<HDROP>(msg.WParam); }
}  // namespace

void TFileDrop::Create(HWND wnd) {
  TSubClass::Create(wnd);
  MessageDispatcher->AddRoute(WM_DROPFILES, this);
}

void TFileDrop::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg != WM_DROPFILES) return;
  const HDROP drop = DropOf(msg);
  // The hook works on a copy, so nothing it writes there reaches msg, which is answered below.
  TMsgRecord copy = msg;
  // Nothing of the object is read afterwards: the hook may have freed it with its window.
  (void)CallObjectHook(OnDrop, *this, copy);
  DragFinish(drop);
  msg.Answer(0);
}

TFileDrop* AcceptFiles(HWND wnd, THook onDrop) {
  if (!IsWindow(wnd)) return nullptr;
  if (!onDrop) {
    DragAcceptFiles(wnd, FALSE);
    delete SubClassOf<TFileDrop>(wnd);
    return nullptr;
  }
  TFileDrop* drop = SubClassOf<TFileDrop>(wnd, true);
  drop->OnDrop = onDrop;
  DragAcceptFiles(wnd, TRUE);
  (void)AllowDropsFromLowerLevels(wnd);
  return drop;
}

bool AllowDropsFromLowerLevels(HWND wnd) {
  typedef BOOL(WINAPI * TChangeFilter)(HWND, UINT, DWORD, void*);
  // Through a generic function type: a cast straight to the exact one draws a warning.
  const auto change = reinterpret_cast<TChangeFilter>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("user32"), "ChangeWindowMessageFilterEx")));
  if (!change) return false;
  const DWORD allow = 1;                                        // MSGFLT_ALLOW
  const UINT messages[] = {WM_DROPFILES, WM_COPYDATA, 0x0049};  // 0x0049: WM_COPYGLOBALDATA
  bool all = true;
  // The call stands before && all, so one refusal does not keep the later messages from being
  // tried.
  for (UINT msg : messages) all = change(wnd, msg, allow, nullptr) && all;
  return all;
}

int DroppedFileCount(const TMsgRecord& msg) {
  // The index 0xFFFFFFFF asks for the number of files instead of a path.
  return static_cast<int>(DragQueryFileW(DropOf(msg), 0xFFFFFFFF, nullptr, 0));
}

bool DroppedFile(const TMsgRecord& msg, int index, TString& path) {
  path.Assign(nullptr);
  if (index < 0 || index >= DroppedFileCount(msg)) return false;
  const UINT i = static_cast<UINT>(index);
  // A null buffer makes the call answer the path's length without its terminator: a path of 300
  // units gets a buffer of 301.
  const int units = static_cast<int>(DragQueryFileW(DropOf(msg), i, nullptr, 0));
  TScratch<wchar_t, MAX_PATH + 1> wide(units + 1);
  const int got =
      static_cast<int>(DragQueryFileW(DropOf(msg), i, wide.Data, static_cast<UINT>(units + 1)));
  const int bytes = Utf8Length(wide.Data, got);
  TScratch<char, 3 * MAX_PATH + 1> utf8(bytes + 1);
  path.Assign(utf8.Data, WideToUtf8(wide.Data, got, utf8.Data, bytes + 1));
  return true;
}

POINT DroppedPoint(const TMsgRecord& msg) {
  POINT pt = {0, 0};
  (void)DragQueryPoint(DropOf(msg), &pt);
  return pt;
}
