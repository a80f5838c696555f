/*
 * Creates and destroys one real, hidden window.
 */
#include <windows.h>
#include <gtest/gtest.h>
TEST(Smoke, CreatesAWindow) {
  HWND w =
      CreateWindowExA(0, "STATIC", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Fatal, so a null handle never reaches DestroyWindow.
  ASSERT_NE(w, nullptr);
  DestroyWindow(w);
}
