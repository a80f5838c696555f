// Control and radio identifiers stay within the 16 bits that WM_COMMAND carries: once a counter
// passes 0xFFFF it wraps to its start and skips identifiers that live siblings use, so a click
// never reads as a menu command or IDCANCEL. The counters are set just below 0x10000.
#include <gtest/gtest.h>

#include <vector>

#include "APIControl/Control.h"
#include "UtilClass/ControlGroup.h"
#include "app/ColorDialog.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/ControlFixtures.h"

namespace {

void ButtonClicked(TMsgRecord& msg) { LogHook("click", msg); }

// Restores both counters after a test that moved them.
class ControlIdTest : public ControlTest {
protected:
  void TearDown() override {
    NextControlID = ControlsBefore;
    NextRadioID = RadiosBefore;
    ControlTest::TearDown();
  }
  int ControlsBefore = NextControlID;
  int RadiosBefore = NextRadioID;
};

TEST_F(ControlIdTest, ControlIdentifiersWrapTo400AndSkipLiveSiblings) {
  const HWND parent = Parent();
  // A sibling that already holds 400, which the wrapped counter must not hand out again.
  const HWND sibling = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent,
                                       reinterpret_cast<HMENU>(400), nullptr, nullptr);
  ASSERT_TRUE(sibling);
  NextControlID = 0xFFFE;
  std::vector<TAPIButton*> buttons;
  for (int i = 0; i < 3; ++i)
    buttons.push_back(CreateButton(parent, 10, 10 + 30 * i, 80, 25, "B", ButtonClicked));
  const int expected[] = {0xFFFE, 0xFFFF, 401};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->ID, expected[i]) << "button " << i;
    EXPECT_EQ(GetDlgCtrlID(buttons[i]->Handle), buttons[i]->ID) << "button " << i;
  }
  EXPECT_EQ(NextControlID, 402);

  // The wrapped button's click reaches its own hook, with its identifier as the low word.
  (void)SendMessageA(buttons[2]->Handle, BM_CLICK, 0, 0);
  ASSERT_EQ(HookCalls().size(), 1u);
  EXPECT_EQ(LowWord(HookCalls()[0].Rec.WParam), 401);
}

TEST_F(ControlIdTest, RadioIdentifiersWrapTo10000) {
  const HWND parent = Parent();
  NextRadioID = 0xFFFF;
  TRadioGroup* group = CreateRadioGroup(parent, true, 10, 10, 100, 90, 3, nullptr);
  const int expected[] = {0xFFFF, 10000, 10001};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GetDlgCtrlID(reinterpret_cast<HWND>(group->ItemHandles.Get(i))), expected[i])
        << "item " << i;
}

// The program's own windows with the counters near the end: no button runs a menu command and
// no radio button closes its dialog.
class ProgramIdTest : public ControlIdTest {
protected:
  void TearDown() override {
    if (MainWindow && IsWindow(Main)) (void)DestroyWindow(Main);
    PumpMessages();
    MSG quit;
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    DialogHandle = nullptr;
    ControlIdTest::TearDown();
  }
  HWND Main = nullptr;
};

TEST_F(ProgramIdTest, TestFocusDoesNotRunExit) {
  // Unwrapped, the list box would get 0x10000 + 199 and "TestFocus" 0x10000 + 200: Exit's
  // identifier in the low word.
  NextControlID = 0x10000 + 199;
  ASSERT_TRUE(CreateMainWindow("APIDemo"));
  Main = MainWindow->Handle;
  EXPECT_EQ(MainListBox->ID, 400);
  EXPECT_EQ(TestFocusButton->ID, 401);
  (void)SendMessageA(TestFocusButton->Handle, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindow(Main)) << "clicking TestFocus closed the main window";
}

TEST_F(ProgramIdTest, AquaRecoloursInsteadOfClosingTheDialog) {
  ASSERT_TRUE(CreateMainWindow("APIDemo"));
  Main = MainWindow->Handle;
  // Unwrapped, "&Aqua" (the fourth item) would get 0x10002: IDCANCEL in the low word.
  NextRadioID = 0xFFFF;
  OpenColorDialog(Main);
  const HWND dialog = ColorDialog->Handle;
  const HWND aqua = reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(3));
  EXPECT_EQ(GetDlgCtrlID(aqua), 10002);
  (void)SendMessageA(aqua, BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindow(dialog)) << "clicking Aqua closed the colour dialog";
  EXPECT_EQ(ColorIndex, 3);
  (void)DestroyWindow(dialog);
}

}  // namespace
