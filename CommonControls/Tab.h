// TAPITab, pages by title each showing its own controls, and CreateTab.
#pragma once
#include "CommonControls/CommonControl.h"
#include "UtilClass/IntegerList.h"

// A tab control ("SysTabControl32"): one tab per page, and for each page the windows shown while
// it is the selected one and hidden while another is, switched on a click on a tab, Ctrl+Tab and
// Ctrl+Shift+Tab anywhere in its top-level window (under RunWindowsLoop: a loop filter while any
// tab lives), and SelectPage. The page windows stay owned
// by their parent window as usual; the tab keeps only their handles, and forgets those whose
// window has gone at the next switch. Without a window a call answers failure (-1, false, an
// empty area). Freed with its window or its parent window (see TSelfSubClass); the caller never
// frees it.
class TAPITab : public TCommonControl {
public:
  TAPITab() : TCommonControl(ICC_TAB_CLASSES) {}
  // Leaves the tabs Ctrl+Tab switches (the loop filter goes with the last tab).
  ~TAPITab() override;
  // A visible tab control at 0, 0 with no size.
  static constexpr TControlDescription Kind = {
      WC_TABCONTROLA, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, "", 0, 0, 0, 0};
  // Joins the tabs Ctrl+Tab switches (a tab without a window does not).
  void AfterCreate() override;
  // TCN_SELCHANGE from its window: the new page's windows shown, the others hidden, then
  // OnPageChange.
  void DefaultHandler(TMsgRecord& msg) override;

  // Adds a page at the end with a tab titled title (null: empty); answers its index, -1 on
  // failure. The first page added becomes the selected one.
  int AddPage(const char* title);
  // The number of pages; 0 without a window.
  int GetPageCount() const;
  // Puts window on page (moving it from the page it was on), shown when page is the selected
  // one and hidden otherwise, and keeps the tab beneath it; false for a page out of range or a
  // handle that is no window.
  bool AddToPage(int page, HWND window);
  // The same for control's window.
  bool AddToPage(int page, const TSelfSubClass* control);
  // Selects page and shows its windows, hiding the others; no OnPageChange (the program knows).
  // False for a page out of range.
  bool SelectPage(int page);
  // The selected page; -1 when there is none.
  int GetPage() const;
  // The area inside the tab where a page's controls go (TCM_ADJUSTRECT), in the parent's
  // client area: left, top, WIDTH, HEIGHT in 96-DPI units, as SetBounds(RECT) takes it. All 0
  // without a window.
  RECT GetPageArea() const;
  // Moves to the page step places on (wrapping round) as a user's switch does, OnPageChange
  // included (what Ctrl+Tab and Ctrl+Shift+Tab do); false with no pages or no window.
  bool StepPage(int step);

  THook OnPageChange = nullptr;  // after the user switched pages; GetPage() is the new one

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPITab TTagged;

private:
  // The loop filter of every tab: Ctrl+Tab and Ctrl+Shift+Tab to the tab that holds the focus,
  // else to the first tab of the focus's top-level window.
  static bool Keys(MSG& msg, void* context);
  // Shows the windows of page and hides the others (handles whose window went are forgotten);
  // the focus, if it was in a window now hidden, goes to the tab.
  void ShowPage(int page);
  // True when focus is the tab, one of its page windows or inside one.
  bool Holds(HWND focus) const;

  TIntegerList PageWindows;  // the windows on pages
  TIntegerList WindowPages;  // the page of each, at the same index
};

// A tab control on parent at x, y, width by height (96-DPI units), with no pages yet.
TAPITab* CreateTab(HWND parent, int x, int y, int width, int height);
