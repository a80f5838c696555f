// The in-process binding on real windows: the layer's procedures read their bindings from the
// table while the properties are still set as before; every window's entry goes with its window,
// whichever way the window goes, so that its handle value, when it comes back, finds nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include "APIObjects.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {
// This program always runs with the table, chosen before its first window.
const bool InProcess = UseInProcessBinding();

int Clicks = 0;
void CountClick(TMsgRecord&) { ++Clicks; }
void DestroyParentOnClick(TMsgRecord& msg) {
  (void)DestroyWindow(GetParent(SenderOf<TAPIButton>(msg)->Handle));
}
void RefuseCreation(TMsgRecord& msg) { msg.Result = -1; }

TSDIMainWindow* MakeWindow(THook onCreate = nullptr) {
  auto* window = new TSDIMainWindow;
  window->Create(nullptr, "BindingTest");
  window->OnCreate = onCreate;
  return window;
}

TEST(InProcessBinding, ReadsComeFromTheTableAndThePropertiesStaySet) {
  ASSERT_TRUE(InProcess);
  EXPECT_TRUE(UseInProcessBinding()) << "a second call from the same thread answers true";
  const int before = InProcessBindingCount();
  TSDIMainWindow* window = MakeWindow();
  ASSERT_TRUE(window->Show());
  const HWND main = window->Handle;
  TAPIButton* button = CreateButton(main, 10, 10, 100, 30, "Click", CountClick);
  const HWND buttonWnd = button->Handle;
  EXPECT_EQ(InProcessBindingCount(), before + 2);  // one entry a window, both bindings in it
  // Outside code reads the properties as before.
  EXPECT_EQ(GetPropA(main, "OBJECT"), static_cast<void*>(window));
  EXPECT_EQ(GetPropA(buttonWnd, "OBJECT"), static_cast<void*>(button));
  EXPECT_NE(GetPropA(buttonWnd, "WNDPROC"), nullptr);
  // A change made outside is not seen: without its property the button still reaches its hook.
  (void)RemovePropA(buttonWnd, "OBJECT");
  Clicks = 0;
  (void)SendMessageA(buttonWnd, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(IsLayerWindow(main));
  (void)DestroyWindow(main);
  (void)PumpMessages();
  EXPECT_EQ(InProcessBindingCount(), before);
  EXPECT_EQ(GetPropA(buttonWnd, "WNDPROC"), nullptr);  // the window is gone: nothing to read
}

// Each way a window goes: its entry (and its children's) goes with it, and nothing leaks.
TEST(InProcessBinding, EveryEntryGoesWithItsWindow) {
  struct TCase {
    const char* Name;
    void (*Run)();
  };
  const TCase cases[] = {
      {"the main window destroyed with its controls",
       [] {
         TSDIMainWindow* w = MakeWindow();
         ASSERT_TRUE(w->Show());
         (void)CreateButton(w->Handle, 10, 10, 100, 30, "B", nullptr);
         (void)CreateListBox(w->Handle, 10, 50, 100, 80, nullptr);
         (void)DestroyWindow(w->Handle);
       }},
      {"a control destroyed alone",
       [] {
         TSDIMainWindow* w = MakeWindow();
         ASSERT_TRUE(w->Show());
         TAPIButton* b = CreateButton(w->Handle, 10, 10, 100, 30, "B", nullptr);
         (void)DestroyWindow(b->Handle);
         (void)PumpMessages();
         EXPECT_TRUE(IsLayerWindow(w->Handle));
         (void)DestroyWindow(w->Handle);
       }},
      {"a click whose hook destroys the window",
       [] {
         TSDIMainWindow* w = MakeWindow();
         ASSERT_TRUE(w->Show());
         TAPIButton* b = CreateButton(w->Handle, 10, 10, 100, 30, "B", DestroyParentOnClick);
         (void)SendMessageA(b->Handle, BM_CLICK, 0, 0);
       }},
      {"a creation that OnCreate refuses",
       [] { EXPECT_FALSE(MakeWindow(RefuseCreation)->Show()); }},
      {"a modeless dialog with a control",
       [] {
         auto* d = new TModelessDialog;
         d->Create(nullptr, "BindingTestDialog");
         ASSERT_NE(d->Show(), nullptr);
         (void)CreateButton(d->Handle, 10, 10, 80, 30, "B", nullptr);
         (void)DestroyWindow(d->Handle);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int entries = InProcessBindingCount();
    const long blocks = LiveBlocks();
    c.Run();
    (void)PumpMessages();
    EXPECT_EQ(InProcessBindingCount(), entries);
    EXPECT_EQ(LiveBlocks(), blocks);
  }
}

// The table is keyed by handle value, and a handle value comes back with a later window (Wine
// hands out a freed slot again with its generation counted up, and the generation wraps after
// 65,534 uses; making that happen takes minutes under Wine). What a returning value could meet is
// an entry its old window left: right after the window has gone, its old handle value must find
// nothing, in the table or through the property the lookup falls back to.
TEST(InProcessBinding, AGoneWindowsHandleValueFindsNothing) {
  TSDIMainWindow* window = MakeWindow();
  ASSERT_TRUE(window->Show());
  TAPIButton* button = CreateButton(window->Handle, 10, 10, 100, 30, "B", nullptr);
  const HWND oldMain = window->Handle;
  const HWND oldButton = button->Handle;
  ASSERT_EQ(BoundProps.Get(oldButton, ObjectProperty), static_cast<void*>(button));
  (void)DestroyWindow(oldMain);
  (void)PumpMessages();
  for (const HWND old : {oldMain, oldButton}) {
    EXPECT_EQ(BoundProps.Get(old, ObjectProperty), nullptr);
    EXPECT_EQ(BoundProps.Get(old, PrevProcProperty), nullptr);
    EXPECT_FALSE(IsLayerWindow(old));
  }
}
}  // namespace
