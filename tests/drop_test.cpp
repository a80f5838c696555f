// Dropped files: a real HDROP (a DROPFILES block in global memory with wide, double-nul
// terminated paths, as the shell makes it) posted or sent as WM_DROPFILES to a layer window;
// the hook reads each path in UTF-8 (non-ASCII, beyond the BMP, beyond MAX_PATH) and the point,
// the drop is always finished, also when the hook destroys the window or there is no hook.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"
#include "tests/support/Wide.h"

namespace {

// A drop of paths at pt, as the shell hands it over: the block belongs to the receiver, which
// frees it with DragFinish.
HGLOBAL MakeDrop(const std::vector<std::string>& paths, POINT pt) {
  std::wstring list;
  for (const std::string& p : paths) list += Wide(p) + L'\0';
  list += L'\0';
  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->pt = pt;
  files->fNC = FALSE;
  files->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(),
         list.size() * sizeof(wchar_t));
  (void)GlobalUnlock(block);
  return block;
}

// True once the block was freed (DragFinish frees the drop's block).
bool Freed(HGLOBAL block) { return GlobalFlags(block) == GMEM_INVALID_HANDLE; }

struct TDrop {
  const void* Sender;
  std::vector<std::string> Paths;
  POINT Point;
  bool PastTheEnd;  // DroppedFile for index Count answered false with an empty path
};
std::vector<TDrop>& Drops() {
  static std::vector<TDrop> drops;
  return drops;
}
void ReadDrop(TMsgRecord& msg) {
  TDrop d = {SenderOf<TFileDrop>(msg), {}, DroppedPoint(msg), false};
  const int count = DroppedFileCount(msg);
  for (int i = 0; i < count; ++i) {
    TString path("left over");
    EXPECT_TRUE(DroppedFile(msg, i, path)) << i;
    d.Paths.push_back(path.c_str());
  }
  TString beyond("left over");
  d.PastTheEnd = !DroppedFile(msg, count, beyond) && beyond.Empty();
  Drops().push_back(d);
}
void DestroyingDrop(TMsgRecord& msg) {
  ReadDrop(msg);
  (void)DestroyWindow(SenderOf<TFileDrop>(msg)->Parent);
}

void StoppingDrop(TMsgRecord& msg) {
  ReadDrop(msg);
  (void)AcceptFiles(SenderOf<TFileDrop>(msg)->Parent, nullptr);  // frees the hook's own sender
}

std::string LongPath() {
  std::string p = "C:\\long";
  while (p.size() < 320) p += "\\Verzeichnis-日本-" + std::to_string(p.size());
  return p + "\\file.txt";
}

typedef ControlTest Drop;

TEST_F(Drop, TheHookReadsEachPathInUtf8AndTheDropIsFinished) {
  HWND w = Parent("DropTarget");
  TFileDrop* drop = AcceptFiles(w, ReadDrop);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(AcceptFiles(w, ReadDrop), drop) << "one object a window";
  EXPECT_TRUE(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "DragAcceptFiles";

  const std::string longPath = LongPath();
  ASSERT_GT(longPath.size(), 300u);
  const struct {
    const char* Name;
    std::vector<std::string> Paths;
    bool Post;
  } cases[] = {
      {"one plain path, posted", {"C:\\notes\\todo.txt"}, true},
      {"non-ASCII and beyond the BMP, sent",
       {"C:\\Données\\Überblick.txt", "C:\\日本\\表.csv", "C:\\🙂\\𝄞.txt"},
       false},
      {"beyond MAX_PATH", {longPath, "C:\\short.txt"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Drops().clear();
    const HGLOBAL block = MakeDrop(c.Paths, {30, 40});
    ASSERT_NE(block, nullptr);
    if (c.Post) {
      ASSERT_TRUE(PostMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0));
      (void)PumpMessages();
    } else {
      EXPECT_EQ(SendMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 0);
    }
    ASSERT_EQ(Drops().size(), 1u) << "one hook call";
    EXPECT_EQ(Drops()[0].Sender, drop);
    EXPECT_EQ(Drops()[0].Paths, c.Paths);
    EXPECT_EQ(Drops()[0].Point.x, 30);
    EXPECT_EQ(Drops()[0].Point.y, 40);
    EXPECT_TRUE(Drops()[0].PastTheEnd) << "an index past the last";
    EXPECT_TRUE(Freed(block)) << "DragFinish";
  }
}

TEST_F(Drop, TheDropIsFinishedWhenTheHookDestroysTheWindowOrStopsAcceptingAndAcceptingStops) {
  HWND w = Parent("DropDestroyed");
  ASSERT_NE(AcceptFiles(w, DestroyingDrop), nullptr);
  Drops().clear();
  HGLOBAL block = MakeDrop({"C:\\a.txt"}, {1, 2});
  EXPECT_EQ(SendMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 0);
  EXPECT_EQ(Drops().size(), 1u);
  EXPECT_FALSE(IsWindow(w)) << "the hook destroyed the window";
  EXPECT_TRUE(Freed(block)) << "finished all the same (the test allocator saw nothing freed read)";

  w = Parent("DropStoppedInItsHook");
  ASSERT_NE(AcceptFiles(w, StoppingDrop), nullptr);
  Drops().clear();
  block = MakeDrop({"C:\\b.txt"}, {1, 2});
  EXPECT_EQ(SendMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 0);
  EXPECT_EQ(Drops().size(), 1u);
  EXPECT_TRUE(Freed(block)) << "finished after the hook freed its TFileDrop";
  EXPECT_EQ(SubClassOf<TFileDrop>(w), nullptr);

  w = Parent("DropStopped");
  ASSERT_NE(AcceptFiles(w, ReadDrop), nullptr);
  EXPECT_EQ(AcceptFiles(w, nullptr), nullptr);
  EXPECT_FALSE(GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "takes no drops";
  EXPECT_EQ(SubClassOf<TFileDrop>(w), nullptr) << "its object freed";
  EXPECT_EQ(AcceptFiles(nullptr, ReadDrop), nullptr) << "no window";
}

TEST_F(Drop, TheMessageFilterIsLookedUpByName) {
  HWND w = Parent("DropFilter");
  const bool present =
      GetProcAddress(GetModuleHandleA("user32"), "ChangeWindowMessageFilterEx") != nullptr;
  // Wine 8 exports a stub that answers success; its programs run at one level, so the filter
  // itself is untested here. Without the call the answer is false and nothing else changes.
  EXPECT_EQ(AllowDropsFromLowerLevels(w), present);
  RecordProperty("ChangeWindowMessageFilterEx", present ? "present" : "absent");
  ASSERT_NE(AcceptFiles(w, ReadDrop), nullptr);
  Drops().clear();
  (void)SendMessageA(w, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({"C:\\x"}, {0, 0})), 0);
  EXPECT_EQ(Drops().size(), 1u) << "drops arrive after the filter change";
}

}  // namespace
