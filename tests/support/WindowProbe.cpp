// Tells the scripts whether a top-level window with a given caption exists.
// Under Wine's virtual desktop a program's windows are not X windows, so X tools cannot see them.
//
//   WindowProbe.exe <caption>
//     found:     prints "left top right bottom visible foreground" (screen pixels, 0/1), exit 0
//     not found: prints nothing, exit 1
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: WindowProbe.exe <caption>\n");
    return 2;
  }
  HWND w = FindWindowA(nullptr, argv[1]);
  if (!w) return 1;
  RECT r;
  if (!GetWindowRect(w, &r)) return 1;
  printf("%ld %ld %ld %ld %d %d\n", r.left, r.top, r.right, r.bottom, IsWindowVisible(w) ? 1 : 0,
         GetForegroundWindow() == w ? 1 : 0);
  return 0;
}
