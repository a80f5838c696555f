// UseMessageFont, in a file of its own: only a program that calls it links the message fonts,
// their change at WM_DPICHANGED and the shutdown object that frees them.
#include <windows.h>

#include "Layout/Dpi.h"
#include "Layout/Fonts.h"
#include "UtilFunc/WindowUtil.h"

namespace {
// The message fonts made, one per DPI; entry 0 is the system DPI's, which UseMessageFont answers
// and which stays until the end.
struct TDpiFont {
  UINT Dpi;
  HFONT Font;
};
const int MaxDpiFonts = 8;
TDpiFont DpiFonts[MaxDpiFonts] = {};
int DpiFontCount = 0;

typedef BOOL(WINAPI* TParametersForDpi)(UINT action, UINT param, PVOID value, UINT ini, UINT dpi);

// The message font for dpi: from SystemParametersInfoForDpi where the system has it, else the
// system DPI's metrics with the height scaled by dpi / system DPI. 0 when the system gives none.
TParametersForDpi ParametersForDpi = nullptr;
bool ParametersForDpiLooked = false;

HFONT MakeMessageFont(UINT dpi) {
  if (!ParametersForDpiLooked) {
    ParametersForDpiLooked = true;
    ParametersForDpi = reinterpret_cast<TParametersForDpi>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32"), "SystemParametersInfoForDpi")));
  }
  const TParametersForDpi forDpi = ParametersForDpi;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
      return nullptr;
    LONG& height = metrics.lfMessageFont.lfHeight;
    height = MulDiv(height, static_cast<int>(dpi), static_cast<int>(WindowDpi(nullptr)));
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The entry of dpi, or -1.
int FindDpiFont(UINT dpi) {
  for (int i = 0; i < DpiFontCount; ++i)
    if (DpiFonts[i].Dpi == dpi) return i;
  return -1;
}

// The font for dpi, made on the first call for it. With the table full, the system DPI's.
HFONT FontForDpi(UINT dpi) {
  const int i = FindDpiFont(dpi);
  if (i >= 0) return DpiFonts[i].Font;
  if (DpiFontCount == MaxDpiFonts) return DpiFonts[0].Font;
  const HFONT font = MakeMessageFont(dpi);
  if (font) DpiFonts[DpiFontCount++] = {dpi, font};
  return font;
}

HFONT FontForParent(HWND parent) { return FontForDpi(WindowDpi(parent)); }

// A search through windows for one whose font is Font.
struct TFontSearch {
  HFONT Font;
  bool Found;
};

BOOL CALLBACK FindFontIn(HWND wnd, LPARAM lParam) {
  auto* search = reinterpret_cast<TFontSearch*>(lParam);
  if (reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)) == search->Font)
    search->Found = true;
  return !search->Found;  // stops at the first
}

BOOL CALLBACK FindFontInTop(HWND wnd, LPARAM lParam) {
  (void)FindFontIn(wnd, lParam);
  if (!reinterpret_cast<TFontSearch*>(lParam)->Found)
    (void)EnumChildWindows(wnd, FindFontIn, lParam);
  return !reinterpret_cast<TFontSearch*>(lParam)->Found;
}

// Frees the fonts of other DPIs than the system's that no window of this thread uses.
void ReleaseUnusedFonts() {
  for (int i = DpiFontCount - 1; i > 0; --i) {
    TFontSearch search = {DpiFonts[i].Font, false};
    (void)EnumThreadWindows(GetCurrentThreadId(), FindFontInTop, reinterpret_cast<LPARAM>(&search));
    if (search.Found) continue;
    (void)DeleteObject(DpiFonts[i].Font);
    DpiFonts[i] = DpiFonts[--DpiFontCount];
  }
}

// A font change in the windows below one window: From is replaced by To.
struct TFontChange {
  HFONT From;
  HFONT To;
};

BOOL CALLBACK ChangeFontOf(HWND wnd, LPARAM lParam) {
  const auto* change = reinterpret_cast<const TFontChange*>(lParam);
  if (reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)) == change->From)
    (void)SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(change->To), TRUE);
  return TRUE;
}

// At WM_DPICHANGED: every window below wnd that has the message font of oldDpi gets the one of
// newDpi; then the fonts nothing uses any more go.
void ChangeDpiFonts(HWND wnd, UINT oldDpi, UINT newDpi) {
  const int i = FindDpiFont(oldDpi);
  if (i < 0) return;
  TFontChange change = {DpiFonts[i].Font, FontForDpi(newDpi)};
  if (change.To && change.To != change.From)
    (void)EnumChildWindows(wnd, ChangeFontOf, reinterpret_cast<LPARAM>(&change));
  ReleaseUnusedFonts();
}

// Module shutdown: the fonts go after the message loop, when no control uses them any more.
struct TMessageFontShutdown {
  ~TMessageFontShutdown() {
    if (DpiFontCount == 0) return;
    if (DefaultControlFont() == DpiFonts[0].Font) SetDefaultControlFont(nullptr);
    for (int i = 0; i < DpiFontCount; ++i) (void)DeleteObject(DpiFonts[i].Font);
    DpiFontCount = 0;
  }
} MessageFontShutdown;
}  // namespace

HFONT UseMessageFont() {
  // Entry 0: the system DPI's (the first font made).
  const HFONT font = DpiFontCount ? DpiFonts[0].Font : FontForDpi(WindowDpi(nullptr));
  SetDefaultControlFont(font);
  if (font) SetControlFontForDpi(FontForParent, ChangeDpiFonts);
  return font;
}
