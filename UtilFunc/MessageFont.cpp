// UseMessageFont, in a file of its own: only a program that calls it links the shutdown object
// that frees the font.
#include "UtilFunc/WindowUtil.h"

namespace {
HFONT MessageFont = nullptr;

// Module shutdown: the font goes after the message loop, when no control uses it any more.
struct TMessageFontShutdown {
  ~TMessageFontShutdown() {
    if (!MessageFont) return;
    if (DefaultControlFont() == MessageFont) SetDefaultControlFont(nullptr);
    (void)DeleteObject(MessageFont);
    MessageFont = nullptr;
  }
} MessageFontShutdown;
}  // namespace

HFONT UseMessageFont() {
  if (!MessageFont) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
      MessageFont = CreateFontIndirectA(&metrics.lfMessageFont);
  }
  SetDefaultControlFont(MessageFont);
  return MessageFont;
}
