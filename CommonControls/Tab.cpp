#include "CommonControls/Tab.h"

#include "Diagnostics/Misuse.h"
#include "Layout/Dpi.h"
#include "Unicode/Utf8.h"
#include "UtilFunc/ProgramUtil.h"

const TClassTag TAPITab::ClassTag(&TCommonControl::ClassTag, "TAPITab", &TAPITab::Kind);

namespace {
// Every tab with a window, in the order made: the ones Ctrl+Tab may switch. One loop filter
// serves them all, so any number of tabs takes one place in the loop's short list. Made with the
// first tab and freed with the last, as the filter is.
TIntegerList* Tabs = nullptr;

bool IsOrHolds(HWND outer, HWND wnd) { return outer == wnd || IsChild(outer, wnd); }
}  // namespace

TAPITab::~TAPITab() {
  const int index = Tabs ? Tabs->IndexOf(reinterpret_cast<TListItem>(this)) : -1;
  if (index == -1) return;
  Tabs->Delete(index);
  if (Tabs->Count() > 0) return;
  (void)RemoveLoopFilter(Keys, nullptr);
  delete Tabs;
  Tabs = nullptr;
}

void TAPITab::AfterCreate() {
  TCommonControl::AfterCreate();
  if (!Handle) return;
  if (!Tabs) Tabs = new TIntegerList;
  Tabs->Add(reinterpret_cast<TListItem>(this));
  (void)AddLoopFilter(Keys, nullptr);
}

bool TAPITab::Keys(MSG& msg, void*) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0)
    return false;
  const HWND focus = GetFocus();
  if (!focus) return false;
  const HWND top = GetAncestor(focus, GA_ROOT);
  TAPITab* chosen = nullptr;
  for (int i = 0; Tabs && i < Tabs->Count(); ++i) {
    auto* tab = reinterpret_cast<TAPITab*>(Tabs->Get(i));
    if (GetAncestor(tab->Handle, GA_ROOT) != top) continue;
    if (tab->Holds(focus)) {
      chosen = tab;
      break;
    }
    if (!chosen) chosen = tab;
  }
  if (!chosen) return false;
  (void)chosen->StepPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);  // may free any tab
  return true;
}

bool TAPITab::Holds(HWND focus) const {
  if (focus == Handle) return true;
  for (int i = 0; i < PageWindows.Count(); ++i)
    if (IsOrHolds(reinterpret_cast<HWND>(PageWindows.Get(i)), focus)) return true;
  return false;
}

void TAPITab::DefaultHandler(TMsgRecord& msg) {
  if (!IsNotify(msg, TCN_SELCHANGE)) return;
  ShowPage(GetPage());
  (void)CallAnsweringHook(OnPageChange, *this, msg);  // nothing of the tab is read afterwards
}

int TAPITab::AddPage(const char* title) {
  CheckLive(this, "TAPITab", "AddPage");
  if (!Handle) return -1;
  const TWideText wide(title);
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  item.pszText = wide.Data;
  const int count = GetPageCount();
  const auto index = static_cast<int>(SendMessageW(
      Handle, TCM_INSERTITEMW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item)));
  return index < 0 ? -1 : index;
}

int TAPITab::GetPageCount() const {
  CheckLive(this, "TAPITab", "GetPageCount");
  return Handle ? static_cast<int>(SendMessageW(Handle, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

bool TAPITab::AddToPage(int page, HWND window) {
  CheckLive(this, "TAPITab", "AddToPage");
  if (page < 0 || page >= GetPageCount() || !window || !IsWindow(window) || window == Handle)
    return false;
  const auto item = reinterpret_cast<TListItem>(window);
  const int index = PageWindows.IndexOf(item);
  if (index == -1) {
    PageWindows.Add(item);
    WindowPages.Add(page);
  } else {
    WindowPages.Put(index, page);
  }
  (void)ShowWindow(window, page == GetPage() ? SW_SHOWNA : SW_HIDE);
  // Beneath its page's windows, so they take the clicks and the tab paints none over them.
  (void)SetWindowPos(Handle, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  return true;
}

bool TAPITab::AddToPage(int page, const TSelfSubClass* control) {
  return control && AddToPage(page, control->Handle);
}

bool TAPITab::SelectPage(int page) {
  CheckLive(this, "TAPITab", "SelectPage");
  if (page < 0 || page >= GetPageCount()) return false;
  (void)SendMessageW(Handle, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  ShowPage(page);
  return true;
}

int TAPITab::GetPage() const {
  CheckLive(this, "TAPITab", "GetPage");
  return Handle ? static_cast<int>(SendMessageW(Handle, TCM_GETCURSEL, 0, 0)) : -1;
}

void TAPITab::ShowPage(int page) {
  const HWND focus = GetFocus();
  bool focusHidden = false;
  // The hidden ones first, so that a window moved between pages never shows twice.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < PageWindows.Count(); ++i) {
      const auto wnd = reinterpret_cast<HWND>(PageWindows.Get(i));
      if (!IsWindow(wnd)) {
        // Its window went (with its control, or destroyed by the program): forgotten.
        PageWindows.Delete(i);
        WindowPages.Delete(i);
        --i;
        continue;
      }
      const bool shown = WindowPages.Get(i) == page;
      if (shown != (pass == 1)) continue;
      if (!shown && focus && IsOrHolds(wnd, focus)) focusHidden = true;
      (void)ShowWindow(wnd, shown ? SW_SHOWNA : SW_HIDE);
    }
  }
  if (focusHidden) (void)SetFocus(Handle);
}

RECT TAPITab::GetPageArea() const {
  CheckLive(this, "TAPITab", "GetPageArea");
  RECT r = {0, 0, 0, 0};
  if (!Handle || !GetWindowRect(Handle, &r)) return RECT{0, 0, 0, 0};
  (void)MapWindowPoints(nullptr, GetParent(Handle), reinterpret_cast<POINT*>(&r), 2);
  (void)SendMessageW(Handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  const UINT dpi = WindowDpi(Handle);
  return RECT{UnitsFromDpi(r.left, dpi), UnitsFromDpi(r.top, dpi),
              UnitsFromDpi(r.right - r.left, dpi), UnitsFromDpi(r.bottom - r.top, dpi)};
}

bool TAPITab::StepPage(int step) {
  CheckLive(this, "TAPITab", "StepPage");
  const int count = GetPageCount();
  if (count < 1) return false;
  const int page = ((GetPage() + step) % count + count) % count;
  (void)SendMessageW(Handle, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  // Told as a click on a tab tells it: the parent's routes hear it, and the tab's own handling
  // (ShowPage, OnPageChange) runs last; nothing of the tab is read afterwards.
  NMHDR header = {Handle, static_cast<UINT_PTR>(ID), static_cast<UINT>(TCN_SELCHANGE)};
  (void)SendMessageW(Parent, WM_NOTIFY, static_cast<WPARAM>(ID), reinterpret_cast<LPARAM>(&header));
  return true;
}

TAPITab* CreateTab(HWND parent, int x, int y, int width, int height) {
  return CreateControl(new TAPITab, parent, x, y, width, height);
}
