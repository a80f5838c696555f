// Mistakes a program can make with the layer, each made by its own process
// (support/MisuseProbe.cpp): a debug build of the layer stops it at the mistake with the class,
// the call and the reason on stderr and exit code 3; the release library answers failure and does
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/WinTest.h"

namespace {

struct TMistake {
  const char* Name;     // the probe's argument
  const char* Message;  // the debug build's line on stderr
  bool Release;         // whether the release build can answer failure (a freed object it can't)
};

void PrintTo(const TMistake& m, std::ostream* os) { *os << m.Name; }

class Mistake : public testing::TestWithParam<TMistake> {};

TEST_P(Mistake, DebugBuildStopsNamingIt) {
  std::string output;
  EXPECT_EQ(RunChildProcess("MisuseProbeDebug.exe", GetParam().Name, output), 3u)
      << "stopped with exit code 3, not run on, hung or crashed";
  EXPECT_EQ(output, std::string("APIObjects: ") + GetParam().Message + "\r\n")
      << "one line (stderr is in text mode)";
}

TEST_P(Mistake, ReleaseBuildAnswersFailure) {
  if (!GetParam().Release) GTEST_SKIP() << "a release build cannot detect this";
  std::string output;
  EXPECT_EQ(RunChildProcess("MisuseProbe.exe", GetParam().Name, output), 0u)
      << "the call answered failure; output: " << output;
  EXPECT_EQ(output, "") << "and printed nothing";
}

const TMistake Mistakes[] = {
    {"control on a null parent",
     "TAPIButton::Create: the parent is not a window (null or destroyed)", true},
    {"control on a destroyed parent",
     "TAPIButton::Create: the parent is not a window (null or destroyed)", true},
    {"window without a title", "TSDIMainWindow::Show: no title (it also names the window class)",
     true},
    {"dialog without a class name", "TModelessDialog::Show: no class name", true},
    {"loop without a window", "RunWindowsLoop: the thread has no visible window of the layer",
     true},
    {"loop with hidden windows only",
     "RunWindowsLoop: the thread has no visible window of the layer", true},
    {"classic loop without a window",
     "RunMessageLoop: the thread has no visible window of the layer", true},
    {"Show called twice", "TSDIMainWindow::Show: called twice: the window exists already", true},
    {"dialog Show called twice", "TModelessDialog::Show: called twice: the window exists already",
     true},
    {"window used after it was freed",
     "TAPIWindow::SetCaption: called on an object that has been freed", false},
    {"control used after it was freed",
     "TAPIControl::SetText: called on an object that has been freed", false},
    {"control called from another thread",
     "TAPIControl::SetText: called from a thread that does not own the window", false},
    {"minimum size set on a freed window",
     "SetMinClientSize: called on an object that has been freed", false},
};
INSTANTIATE_TEST_SUITE_P(Layer, Mistake, testing::ValuesIn(Mistakes));

// Every call the kit's controls add checks the object as the core's calls do: each used on a
// control freed with its window (the probe's table), in a debug build.
class FreedControl : public testing::TestWithParam<const char*> {};

TEST_P(FreedControl, DebugBuildStopsNamingTheCall) {
  std::string output;
  EXPECT_EQ(RunChildProcess("MisuseProbeDebug.exe", GetParam(), output), 3u)
      << "stopped with exit code 3, not run on, hung or crashed";
  EXPECT_EQ(output, std::string("APIObjects: ") + GetParam() +
                        ": called on an object that has been freed\r\n");
}

const char* const KitCalls[] = {
    "TAPIEdit::SetReadOnly",
    "TAPIEdit::IsReadOnly",
    "TAPIEdit::SetPassword",
    "TAPIEdit::SetLimit",
    "TAPIEdit::GetLimit",
    "TAPIEdit::SetColors",
    "TAPIEdit::ClearColors",
    "TAPICheckBox::SetChecked",
    "TAPICheckBox::GetChecked",
    "TAPICheckBox::SetColors",
    "TAPICheckBox::ClearColors",
    "TAPILabel::SetColors",
    "TAPILabel::ClearColors",
    "TAPIButton::SetDefault",
    "TAPIButton::SetCancel",
    "TAPIGroupBox::SetControlParent",
    "TAPIControl::SetBounds",
    "TAPIListBoxBase::AddItem",
    "TAPIListBoxBase::InsertItem",
    "TAPIListBoxBase::DeleteItem",
    "TAPIListBoxBase::ClearItems",
    "TAPIListBoxBase::GetItemCount",
    "TAPIListBoxBase::GetItemIndex",
    "TAPIListBoxBase::SetItemIndex",
    "TAPIListBoxBase::GetItemText",
    "TAPIListBoxBase::SetItemData",
    "TAPIListBoxBase::GetItemData",
    "TAPIComboBox::SetBounds",
    "TAPIComboBox::AddItem",
    "TAPIComboBox::InsertItem",
    "TAPIComboBox::DeleteItem",
    "TAPIComboBox::ClearItems",
    "TAPIComboBox::GetItemCount",
    "TAPIComboBox::GetItemIndex",
    "TAPIComboBox::SetItemIndex",
    "TAPIComboBox::GetItemText",
    "TAPIComboBox::SetItemData",
    "TAPIComboBox::GetItemData",
    "Anchor",
    "AnchorsOf",
};
INSTANTIATE_TEST_SUITE_P(Kit, FreedControl, testing::ValuesIn(KitCalls));

// The debug build's freed-block ring under threads: four threads free blocks at once and the
// heap is whole afterwards (a slot handed out twice would free its held block twice).
TEST(DebugAllocator, BlocksFreedFromSeveralThreadsAtOnceLeaveTheHeapWhole) {
  std::string output;
  EXPECT_EQ(RunChildProcess("MisuseProbeDebug.exe", "frees from threads", output), 0u) << output;
}

}  // namespace
