// Keeps a Wine prefix's desktop alive between test programs.
//
// Wine's desktop process (explorer) exits shortly after the last program that uses the desktop,
// and the next program then pays for starting it again, and hands it its own stdout and stderr:
// CTest waits on those pipes until its time-out. The test scripts start this program once,
// detached from every stream, before the tests; it owns a hidden window and waits.
//
//   DesktopKeeper.exe          wait until the event below is set, WM_QUIT arrives, or killed
//   DesktopKeeper.exe --stop   set the event, so that every waiting keeper in the prefix ends
#include <windows.h>
#include <string.h>

namespace {

const char kStopEvent[] = "APIObjectsDesktopKeeperStop";

LRESULT CALLBACK KeeperProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

int Stop() {
  HANDLE ev = OpenEventA(EVENT_MODIFY_STATE, FALSE, kStopEvent);
  if (!ev) return 1;  // no keeper is running
  SetEvent(ev);
  CloseHandle(ev);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmdLine, int) {
  if (cmdLine && strstr(cmdLine, "--stop")) return Stop();

  // Manual reset: one --stop ends every keeper waiting on it.
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, kStopEvent);
  if (!ev) return 2;

  WNDCLASSA wc = {};
  wc.lpfnWndProc = KeeperProc;
  wc.hInstance = inst;
  wc.lpszClassName = "APIObjectsDesktopKeeper";
  if (!RegisterClassA(&wc)) return 3;
  // Never shown: creating it is what attaches this process to the desktop.
  HWND w = CreateWindowExA(0, wc.lpszClassName, "DesktopKeeper", WS_OVERLAPPED, 0, 0, 1, 1, nullptr,
                           nullptr, inst, nullptr);
  if (!w) return 4;

  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &ev, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) break;
    if (r != WAIT_OBJECT_0 + 1) break;  // wait failed: nothing sensible left to do
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        CloseHandle(ev);
        return 0;
      }
      DispatchMessageA(&m);
    }
  }
  DestroyWindow(w);
  CloseHandle(ev);
  return 0;
}
