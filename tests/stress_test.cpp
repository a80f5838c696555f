// Stress, with figures: open and close cycles of the program's colour dialog through the
// program's own routines, alternating the four ways a dialog closes (its Close button, Esc
// through the dialog keys, IDCANCEL, its owner destroyed), in blocks of 1,000 (ten blocks make
// the 10,000); and 1,000 controls created and destroyed on one window. The layer's live heap
// blocks and the process's GDI objects must be the same at the end as after the first cycle.
//
// GDI objects are counted with GdiHeadroom (GetGuiResources is a stub under Wine): a brush or
// any other GDI object left behind lowers it by one.
#include <gtest/gtest.h>
#include <stdio.h>

#include <vector>

#include "APIControl/StdControls.h"
#include "app/ColorDialog.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// The main window as the program creates it.
HWND StartMainWindow(const char* title) {
  EXPECT_TRUE(CreateMainWindow(title));
  const HWND main = MainWindow ? MainWindow->Handle : nullptr;
  (void)PumpMessages(&DialogHandle);
  return main;
}

// Ends the main window as File/Exit does and drains the quit message it posts.
void EndMainWindow(HWND main) {
  if (IsWindow(main)) (void)SendMessageA(main, WM_COMMAND, MAKEWPARAM(MenuExit, 0), 0);
  EXPECT_TRUE(PumpMessages(&DialogHandle)) << "the main window's end posts the quit message";
  DialogHandle = nullptr;
}

enum TWay { CloseButtonWay, EscWay, IdCancelWay, OwnerWay, WayCount };
const char* const WayNames[] = {"Close button", "Esc", "IDCANCEL", "owner destroyed"};

const int CyclesPerBlock = 1000;

// Blocks of cycles; cycle n closes its dialog in way n % 4.
class ColourDialogStress : public testing::TestWithParam<int> {};

TEST_P(ColourDialogStress, ThousandCycles) {
  const int first = GetParam() * CyclesPerBlock;
  TLeakCheck leak;
  ColorIndex = 0;
  HWND main = StartMainWindow("APIStress");
  ASSERT_TRUE(IsWindow(main));
  long blocksAfterFirst = 0, gdiAfterFirst = 0;
  int closed[WayCount] = {};
  const DWORD start = GetTickCount();
  for (int cycle = first; cycle < first + CyclesPerBlock; ++cycle) {
    const TWay way = static_cast<TWay>(cycle % WayCount);
    // Test! as the menu bar sends it.
    (void)SendMessageA(main, WM_COMMAND, MAKEWPARAM(MenuTest, 0), 0);
    const HWND dialog = ColorDialog->Handle;  // the dialog just opened: alive
    ASSERT_TRUE(IsWindow(dialog)) << "cycle " << cycle;
    // A colour chosen in each cycle: the cycle's radio item recolours the main window.
    const int item = cycle % 5;
    (void)SendMessageA(reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(item)), BM_CLICK, 0,
                       0);
    ASSERT_EQ(MainWindow->Color, ColorTable[item]) << "cycle " << cycle;
    switch (way) {
      case CloseButtonWay:
        (void)SendMessageA(CloseButton->Handle, BM_CLICK, 0, 0);
        break;
      case EscWay:
        // The dialog is active, so its cell names it, and Esc in it becomes IDCANCEL.
        ASSERT_EQ(DialogHandle, dialog) << "cycle " << cycle;
        (void)PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 1);
        (void)PostMessageA(dialog, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        break;
      case IdCancelWay:
        (void)SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        break;
      case OwnerWay:
        (void)SendMessageA(main, WM_COMMAND, MAKEWPARAM(MenuExit, 0), 0);
        break;
      case WayCount:
        break;
    }
    const bool running = !PumpMessages(&DialogHandle);
    ASSERT_FALSE(IsWindow(dialog)) << "cycle " << cycle << ": " << WayNames[way];
    ++closed[way];
    if (way == OwnerWay) {
      // The main window went with its dialog and posted the quit message: a fresh one.
      ASSERT_FALSE(running) << "cycle " << cycle;
      ASSERT_FALSE(IsWindow(main));
      DialogHandle = nullptr;
      main = StartMainWindow("APIStress");
      ASSERT_TRUE(IsWindow(main)) << "cycle " << cycle;
    }
    if (cycle == first) {
      blocksAfterFirst = LiveBlocks();
      gdiAfterFirst = GdiHeadroom();
    } else if ((cycle - first) % 500 == 499) {
      ASSERT_EQ(LiveBlocks(), blocksAfterFirst) << "after cycle " << cycle;
    }
  }
  const long blocksAtEnd = LiveBlocks();
  const long gdiAtEnd = GdiHeadroom();
  printf(
      "colour dialog cycles %d to %d: %d by the Close button, %d by Esc, %d by IDCANCEL, %d "
      "with the owner, in %lu ms; live layer blocks after the first %ld, at the end %ld; GDI "
      "headroom after the first %ld, at the end %ld\n",
      first, first + CyclesPerBlock - 1, closed[CloseButtonWay], closed[EscWay],
      closed[IdCancelWay], closed[OwnerWay], GetTickCount() - start, blocksAfterFirst, blocksAtEnd,
      gdiAfterFirst, gdiAtEnd);
  EXPECT_EQ(blocksAtEnd, blocksAfterFirst) << "layer blocks left behind";
  EXPECT_EQ(gdiAtEnd, gdiAfterFirst) << "GDI objects (brushes) left behind";
  EndMainWindow(main);
  EXPECT_EQ(leak.Leaked(), 0);
}

INSTANTIATE_TEST_SUITE_P(Block, ColourDialogStress, testing::Range(0, 10));

int Clicks = 0;
void CountClick(TMsgRecord&) { ++Clicks; }

// The brushes the list boxes answered with; each must be deleted once its list box is gone.
std::vector<HBRUSH> Brushes;
int BrushesAlive() {
  int n = 0;
  for (HBRUSH b : Brushes) n += GetObjectType(b) != 0;
  return n;
}

enum TKind { ButtonKind, ListBoxKind, GroupBoxKind, RadioKind, KindCount };

// One control of a kind on parent, made to do its work once: a button clicks, a list box
// paints (and so makes its brush), a radio group clicks, grows and shrinks.
TSubClass* MakeControl(HWND parent, TKind kind, int n) {
  const int x = 180 + n % 7 * 20, y = 10 + n % 11 * 20;
  switch (kind) {
    case ButtonKind: {
      TAPIButton* b = CreateButton(parent, x, y, 80, 24, "Stress", CountClick);
      (void)SendMessageA(b->Handle, BM_CLICK, 0, 0);
      return b;
    }
    case ListBoxKind: {
      TAPIListBox* l = CreateListBox(parent, x, y, 80, 60, nullptr);
      (void)SendMessageA(l->Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
      (void)RedrawWindow(l->Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      // What the list box was answered while it painted: its own brush.
      HDC dc = CreateCompatibleDC(nullptr);
      Brushes.push_back(reinterpret_cast<HBRUSH>(
          SendMessageA(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(l->Handle))));
      (void)DeleteDC(dc);
      return l;
    }
    case GroupBoxKind:
      return CreateGroupBox(parent, x, y, 80, 40, "Stress");
    case RadioKind: {
      TRadioGroup* g = CreateRadioGroup(parent, true, x, y, 80, 90, 3, CountClick);
      (void)SendMessageA(reinterpret_cast<HWND>(g->ItemHandles.Get(1)), BM_CLICK, 0, 0);
      g->SetCount(5);
      g->SetCount(2);
      return g;
    }
    case KindCount:
      break;
  }
  return nullptr;
}

// A cycle makes one control of each kind and destroys them, alternately through their windows
// (the window's WM_DESTROY frees the object) and by their owner deleting them (their windows
// then stay, plain, until destroyed); 250 cycles make the 1,000. Then 1,000 at once.
TEST(ControlStress, ThousandControlsCreatedAndDestroyedOnOneWindow) {
  TLeakCheck leak;
  HWND main = StartMainWindow("APIStressControls");
  ASSERT_TRUE(IsWindow(main));
  Clicks = 0;
  long blocksAfterFirst = 0, gdiAfterFirst = 0;
  int made = 0;
  for (int cycle = 0; cycle < 250; ++cycle) {
    const bool byWindow = cycle % 2 == 0;
    for (int k = 0; k < KindCount; ++k) {
      const TKind kind = static_cast<TKind>(k);
      TSubClass* obj = MakeControl(main, kind, made++);
      if (kind == RadioKind) {
        // A group has no window of its own: its owner deletes it, which destroys its items.
        delete obj;
        continue;
      }
      const HWND wnd = static_cast<TSelfSubClass*>(obj)->Handle;
      ASSERT_TRUE(IsWindow(wnd));
      if (byWindow) {
        TLiveGuard guard(*obj);
        (void)DestroyWindow(wnd);
        ASSERT_TRUE(guard.Freed()) << "its window freed it";
      } else {
        delete obj;
        ASSERT_TRUE(IsWindow(wnd)) << "the window stays, plain";
        (void)DestroyWindow(wnd);
      }
    }
    (void)PumpMessages(&DialogHandle);
    if (cycle == 0) {
      blocksAfterFirst = LiveBlocks();
      gdiAfterFirst = GdiHeadroom();
    }
  }
  EXPECT_EQ(Clicks, 250 * 2) << "every button and radio group clicked once";
  const long blocksAtEnd = LiveBlocks();
  const long gdiAtEnd = GdiHeadroom();
  printf(
      "controls created and destroyed one cycle at a time: %d; live layer blocks after the "
      "first cycle %ld, at the end %ld; GDI headroom after the first %ld, at the end %ld\n",
      made, blocksAfterFirst, blocksAtEnd, gdiAfterFirst, gdiAtEnd);
  EXPECT_EQ(blocksAtEnd, blocksAfterFirst);
  EXPECT_EQ(gdiAtEnd, gdiAfterFirst);

  EXPECT_EQ(BrushesAlive(), 0) << "every list box's brush went with it";

  // All at once: 1,000 controls live together on a second window of the layer, and go with it;
  // the registry frees them, newest first, at the window's WM_DESTROY. Twice: the platform keeps
  // some GDI objects once that many windows have existed (a plain-window version of this shows
  // the same), so the second round is measured against the first.
  long gdiAfterRound[2] = {}, blocksWithAll = 0;
  for (int round = 0; round < 2; ++round) {
    auto* host = new TSDIMainWindow;
    host->Create(main, "APIStressHost");
    host->Show();
    const HWND hostWnd = host->Handle;
    for (int n = 0; n < 1000; ++n) (void)MakeControl(hostWnd, static_cast<TKind>(n % KindCount), n);
    (void)PumpMessages(&DialogHandle);
    blocksWithAll = LiveBlocks();
    (void)DestroyWindow(hostWnd);
    (void)PumpMessages(&DialogHandle);
    EXPECT_EQ(LiveBlocks(), blocksAtEnd) << "round " << round;
    EXPECT_EQ(BrushesAlive(), 0) << "round " << round;
    gdiAfterRound[round] = GdiHeadroom();
  }
  printf(
      "controls live at once on one window, then freed with it: 2 rounds of 1000; live layer "
      "blocks with them %ld, after %ld; list box brushes answered %zu, alive %d; GDI headroom "
      "after the first round %ld, after the second %ld\n",
      blocksWithAll, LiveBlocks(), Brushes.size(), BrushesAlive(), gdiAfterRound[0],
      gdiAfterRound[1]);
  EXPECT_EQ(gdiAfterRound[1], gdiAfterRound[0]) << "GDI objects left behind";
  EndMainWindow(main);
  EXPECT_EQ(leak.Leaked(), 0);
}

}  // namespace
