// Files dropped on a window from the shell: AcceptFiles, TFileDrop, and the calls a drop hook
// reads the paths with, in UTF-8. In a file pair of its own: a program that takes no drops links
// none of it (nor imports shell32.dll for it).
#pragma once
#include "UtilClass/Str.h"
#include "UtilClass/SubClass.h"

// Takes the drops on a window: registered under it, it hears its WM_DROPFILES and calls OnDrop
// with itself in msg.Msg (SenderOf<TFileDrop>) and the drop in msg.WParam, then finishes the drop
// (DragFinish) whatever the hook did, also when the hook destroyed the window. Made by
// AcceptFiles; freed with its window, or by AcceptFiles(wnd, nullptr).
class TFileDrop : public TSubClass {
public:
  // Registers under wnd and hears its WM_DROPFILES.
  void Create(HWND wnd) override;
  // WM_DROPFILES: OnDrop, then DragFinish; answered 0.
  void DefaultHandler(TMsgRecord& msg) override;

  THook OnDrop = nullptr;  // reads the drop with DroppedFileCount, DroppedFile and DroppedPoint

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TFileDrop TTagged;
};

// Makes wnd take files dropped on it (DragAcceptFiles) and call onDrop at each drop; a second call
// changes the hook. Also lets a program of a lower integrity level drop on an elevated one
// (AllowDropsFromLowerLevels). With a null onDrop the window takes drops no more and its TFileDrop
// is freed. Answers the window's TFileDrop; null for a null hook or when wnd is no window.
TFileDrop* AcceptFiles(HWND wnd, THook onDrop);
// Lets WM_DROPFILES, WM_COPYDATA and 0x0049 (WM_COPYGLOBALDATA, which carries the drop) from
// programs of a lower integrity level through to wnd (ChangeWindowMessageFilterEx, looked up by
// name: older systems lack it). True when the platform has the call and took all three; false
// otherwise, which changes nothing (a program that is not elevated needs none of it).
bool AllowDropsFromLowerLevels(HWND wnd);

// In a drop hook (msg is its record): the number of files dropped.
int DroppedFileCount(const TMsgRecord& msg);
// In a drop hook: the path of file index (0 to DroppedFileCount - 1) in UTF-8, of any length
// (beyond MAX_PATH too). False, with path empty, for an index out of range.
bool DroppedFile(const TMsgRecord& msg, int index, TString& path);
// In a drop hook: where the files were dropped, in the window's client coordinates.
POINT DroppedPoint(const TMsgRecord& msg);
