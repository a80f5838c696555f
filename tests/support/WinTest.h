// Helpers for tests on real windows: message pumping, plain windows with a procedure of the
// test's own, message logs from WH_CALLWNDPROC/WH_CALLWNDPROCRET hooks, pixels, leak checks.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// Dispatches every message waiting in this thread's queue as the program's loop does (the
// layer's PumpWaitingMessages, the dialog keys of the window in *cell first when cell is given),
// in at most ten rounds of its bound. A quit message is taken out of the queue, so that the
// messages behind it are dispatched too; answers whether one came.
bool PumpMessages(const HWND* cell = nullptr);
// Waits for this thread's messages and dispatches them (PumpMessages) until done answers true or
// the bound (10 s) has passed.
void PumpUntil(bool (*done)());

// A visible top-level window of a plain class whose procedure is proc (DefWindowProcA if null).
HWND CreatePlainWindow(WNDPROC proc = nullptr, const char* caption = "TestPlain",
                       DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);

// The colour of one client pixel of wnd, as the screen shows it.
COLORREF ClientPixel(HWND wnd, int x, int y);

struct TLoggedMessage {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;  // the answer (entries from WH_CALLWNDPROCRET only)
  bool Returned;   // false: seen on the way in; true: seen with its answer
};

// Records the messages sent to windows of this thread while it lives (sent messages only, as the
// two hooks see them). Only one log may be active at a time.
class TMessageLog {
public:
  TMessageLog();
  ~TMessageLog();
  const std::vector<TLoggedMessage>& Entries() const { return Log; }
  // The answer that wnd gave to the last msg it received; false when none was logged.
  bool LastAnswer(HWND wnd, UINT msg, LRESULT& result) const;
  // How many times wnd received msg (on the way in).
  int Count(HWND wnd, UINT msg) const;
  void Clear() { Log.clear(); }

private:
  static LRESULT CALLBACK CallProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK RetProc(int code, WPARAM wParam, LPARAM lParam);
  HHOOK CallHook;
  HHOOK RetHook;
  std::vector<TLoggedMessage> Log;
};

// Takes the count of the layer's live heap blocks at construction (creating the registry first,
// whose own lists live to the program's end); Leaked() pumps the queue and answers how many
// blocks more are live now.
class TLeakCheck {
public:
  TLeakCheck();
  long Leaked() const;

private:
  long Start;
};

// How many more GDI objects this process can create right now: brushes are made until the
// platform refuses one, then all deleted again. A GDI object leaked between two calls lowers the
// answer by one (GetGuiResources is a stub under Wine). Call it only where no painting runs.
long GdiHeadroom();

// A child window's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child);
// The screen point of a window's client-area origin.
POINT ClientOrigin(HWND wnd);

// A real left click at a screen point, through the input queue (SendInput), then pumped. Needs
// the desktop to itself: register such tests with DESKTOP.
void ClickAt(int x, int y);
// A real click at a screen point with the button whose down and up flags are given
// (MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, ...), every event carrying the point; not pumped.
void QueueClick(int x, int y, DWORD down, DWORD up);
// A real click in the middle of a window.
void ClickWindow(HWND wnd);

// The folder of the running test program, with its trailing backslash (APIDemo.exe and the
// helper programs are there too).
std::string BinDir();
// Runs the program exe (a file name in the test program's own folder) with one argument, quoted,
// its stdout and stderr into a file of the temporary folder; waits at most 10 seconds (then ends
// it). Answers the exit code (0xFFFFFFFE when it could not start or was ended) and puts what it
// wrote in output. A showCommand of 0 or more is given to it as its start-up show command
// (STARTF_USESHOWWINDOW).
DWORD RunChildProcess(const char* exe, const char* arg, std::string& output, int showCommand = -1);
// A real press and release of the key vk (SendInput), not pumped.
void PressKeyInput(WORD vk);
// Real presses and releases (SendInput) of each key in turn, a TKey (APIWindow/Object.h): the
// virtual key with the modifiers of its KeyCtrl, KeyShift and KeyAlt held around it; not pumped.
void QueueKeys(std::initializer_list<UINT> keys);
// QueueKeys, then the loop's dispatch (PumpAsWindowsLoop).
void PressKeys(std::initializer_list<UINT> keys);
// Dispatches the waiting messages as RunWindowsLoop does (DispatchWindowsMessage), until the
// input queue is empty (bounded: at most half a second).
void PumpAsWindowsLoop();

// Each UTF-16 unit of text typed as a real key press and release (SendInput, KEYEVENTF_UNICODE),
// not pumped.
void TypeUnicode(const std::wstring& text);
