// The tree view and tab form (tests/tree_tab_form.cpp) as a program for the end-to-end tests
// (tests/e2e/tree_tab_scenarios.py): a main window "TreeTabForm" run by RunWindowsLoop. At start
// it writes where a click lands on each tab and on each top node's button, in screen pixels
// ("tab <title> x,y", "button <text> x,y"), read by the driver, which cannot ask the controls
// across processes. Ends with the loop's answer once the window is closed; 1 when it could not
// be made.
#include <stdio.h>
#include <string.h>

#include "APIObjects.h"
#include "tests/tree_tab_form.h"

namespace {
void Print(const char* kind, const char* name, HWND wnd, POINT at) {
  (void)ClientToScreen(wnd, &at);
  printf("%s %s %ld,%ld\n", kind, name, at.x, at.y);
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  auto* main = new TSDIMainWindow;
  main->Create(nullptr, "TreeTabForm");
  main->OnWindowParams = [](TWindowParams& p) {
    p.X = 100;
    p.Y = 100;
  };
  main->OnDestroy = [](TMsgRecord&) { PostQuitMessage(0); };
  if (!main->Show()) return 1;
  main->SetClientWidth(320);
  main->SetClientHeight(270);
  MakeTreeTabForm(main);

  static const char* const titles[] = {"Files", "Options", "About"};
  for (int i = 0; i < 3; ++i) {
    RECT r = {};
    (void)SendMessageW(FormTab->Handle, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(&r));
    Print("tab", titles[i], FormTab->Handle, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // The button sits in the first indent of a row (lines at the root).
  const int indent = static_cast<int>(SendMessageW(FormTree->Handle, TVM_GETINDENT, 0, 0));
  for (HTREEITEM n = FormTree->GetFirstChild(TreeRoot); n; n = FormTree->GetNextSibling(n)) {
    RECT r = {};
    memcpy(&r, &n, sizeof n);
    (void)SendMessageW(FormTree->Handle, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    char text[32];
    (void)FormTree->GetNodeText(n, text, sizeof text);
    Print("button", text, FormTree->Handle, {r.left + indent / 2, (r.top + r.bottom) / 2});
  }
  (void)fflush(stdout);
  return RunWindowsLoop();
}
