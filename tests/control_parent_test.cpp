// A control window used as a parent, and procedures put on top of the layer's: whoever leaves a
// window's procedure chain while not on top of it keeps the chain intact, and nothing
// registered under a control window leaks or stops hearing its notifications.
#include <gtest/gtest.h>

#include "APIControl/Edit.h"
#include "APIWindow/ObjectWindowProc.h"
#include "UtilClass/ControlGroup.h"
#include "tests/ControlFixtures.h"
#include "tests/support/TestAllocator.h"

namespace {

void RadioClicked(TMsgRecord& msg) { LogHook("radio", msg); }

WNDPROC ClassProcOf(HWND wnd) {
  return reinterpret_cast<WNDPROC>(GetClassLongPtrA(wnd, GCLP_WNDPROC));
}
WNDPROC ProcOf(HWND wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(wnd, GWLP_WNDPROC)); }

// A procedure of someone else's, put on top of a window after the layer subclassed it: it counts
// what it sees and passes everything on.
const char ForeignProperty[] = "TESTFOREIGNPROC";
int ForeignSetTexts = 0;
int ForeignNcDestroys = 0;
LRESULT CALLBACK ForeignProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto below = reinterpret_cast<WNDPROC>(GetPropA(wnd, ForeignProperty));
  if (msg == WM_SETTEXT) ++ForeignSetTexts;
  if (msg == WM_NCDESTROY) {
    ++ForeignNcDestroys;
    (void)RemovePropA(wnd, ForeignProperty);
  }
  return CallWindowProcA(below, wnd, msg, wParam, lParam);
}
void PutForeignProcOn(HWND wnd) {
  ForeignSetTexts = 0;
  ForeignNcDestroys = 0;
  const LONG_PTR below =
      SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForeignProc));
  (void)SetPropA(wnd, ForeignProperty, reinterpret_cast<HANDLE>(below));
}

// A group box of the layer holding a radio group: the group box's window is the radio group's
// parent, so the registry subclasses it on top of the group box's own procedure.
class ControlParentTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Top = Parent();
    Box = CreateGroupBox(Top, 10, 10, 200, 150, "Box");
    BoxWnd = Box->Handle;
    Radios = CreateRadioGroup(BoxWnd, true, 10, 20, 150, 100, 3, RadioClicked);
    ASSERT_EQ(ProcOf(BoxWnd), DispatcherProc);
  }
  HWND Radio(int i) const { return reinterpret_cast<HWND>(Radios->ItemHandles.Get(i)); }
  HWND Top = nullptr;
  TAPIGroupBox* Box = nullptr;
  HWND BoxWnd = nullptr;
  TRadioGroup* Radios = nullptr;
};

// Each way the group box goes frees the radio group too and leaves no window in the registry
// (the fixture's leak check runs after each case).
TEST_F(ControlParentTest, DestroyingTheTopWindowFreesWhatIsRegisteredUnderTheGroupBox) {
  (void)DestroyWindow(Top);
  EXPECT_FALSE(MessageDispatcher->IsSubclassed(BoxWnd));
  EXPECT_FALSE(MessageDispatcher->IsSubclassed(Top));
  EXPECT_EQ(Leak.Leaked(), 0) << "the radio group outlived its parent window";
}

TEST_F(ControlParentTest, DestroyingTheGroupBoxWindowFreesItsRadioGroup) {
  (void)DestroyWindow(BoxWnd);
  EXPECT_FALSE(MessageDispatcher->IsSubclassed(BoxWnd));
  EXPECT_TRUE(IsFreedBlock(Box)) << "the group box object outlived its window";
  EXPECT_TRUE(IsFreedBlock(Radios)) << "the radio group outlived its parent window";
}

TEST_F(ControlParentTest, DeletingTheGroupBoxObjectKeepsTheRadiosRouted) {
  const WNDPROC buttonProc = ClassProcOf(BoxWnd);
  delete Box;
  // The registry's procedure stays on top and now calls the button class's procedure itself.
  EXPECT_EQ(ProcOf(BoxWnd), DispatcherProc);
  EXPECT_EQ(MessageDispatcher->PreviousProc(BoxWnd), buttonProc);
  EXPECT_FALSE(GetPropA(BoxWnd, PrevProcProperty));
  (void)SendMessageA(Radio(2), BM_CLICK, 0, 0);
  ASSERT_EQ(HookCalls().size(), 1u) << "the radio's click was not routed to its group";
  EXPECT_EQ(Radios->ItemIndex, 2);
  EXPECT_EQ(WindowText(BoxWnd), "Box");  // the window still works as a group box
}

// A control object deleted while someone else's (ANSI) procedure is on top of its window: the
// chain stays as it is, and the layer's procedure, unbound, passes every message on. For an ANSI
// control and for the Unicode ones (subclassed with SetWindowLongPtrW, unbound in that form).
TEST_F(ControlTest, DeletingAControlUnderAForeignProcedureKeepsTheChain) {
  struct TCase {
    const char* Name;
    TAPIControl* (*Make)(HWND parent);
    bool Unicode;
  };
  const TCase cases[] = {
      {"button",
       [](HWND parent) -> TAPIControl* {
         return CreateButton(parent, 10, 10, 80, 25, "Before", nullptr);
       },
       false},
      {"edit",
       [](HWND parent) -> TAPIControl* {
         return CreateEdit(parent, 10, 10, 80, 25, "Before", nullptr);
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAPIControl* control = c.Make(Parent());
    const HWND wnd = control->Handle;
    ASSERT_EQ(IsWindowUnicode(wnd) != FALSE, c.Unicode);
    PutForeignProcOn(wnd);
    (void)SetWindowTextA(wnd, "Bound");
    EXPECT_EQ(WindowText(wnd), "Bound");
    delete control;
    EXPECT_EQ(ProcOf(wnd), ForeignProc);
    EXPECT_FALSE(GetPropA(wnd, ObjectProperty));
    (void)SetWindowTextA(wnd, "After");
    EXPECT_EQ(ForeignSetTexts, 2) << "the foreign procedure was cut out of the chain";
    EXPECT_EQ(WindowText(wnd), "After") << "the unbound procedure did not pass the text on";
    (void)DestroyWindow(wnd);
    EXPECT_EQ(ForeignNcDestroys, 1);
  }
}

// A parent subclassed by the registry, then by someone else: at its destruction the registry
// frees the window's objects but stays in the chain, so the procedure above sees the window's
// last message, and the registry forgets the window then.
TEST_F(ControlTest, ParentDestroyedUnderAForeignProcedureKeepsTheChain) {
  const HWND top = Parent();
  (void)CreateButton(top, 10, 10, 80, 25, "Button", nullptr);
  PutForeignProcOn(top);
  (void)DestroyWindow(top);
  EXPECT_EQ(ForeignNcDestroys, 1) << "the foreign procedure was cut out of the chain";
  EXPECT_FALSE(MessageDispatcher->IsSubclassed(top));
  EXPECT_EQ(Leak.Leaked(), 0);
}

}  // namespace
