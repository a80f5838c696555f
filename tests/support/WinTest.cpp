/*
 * Drives real windows, input and child programs for the tests and measures what they leave behind.
 * SendInput only puts events in the system's queue, so the helpers that queue clicks or keys need
 * a pump afterwards; ClickAt and PressKeys bring their own, bounded by a number of rounds. The
 * message log hooks the calling thread and passes what it sees through one static pointer, while
 * the leak check compares block counts taken after pumping, so that work still queued is not
 * mistaken for a leak.
 */
#include "tests/support/WinTest.h"

#include "UtilClass/SubClass.h"
#include "UtilFunc/ProgramUtil.h"
#include "tests/support/TestAllocator.h"

// Answers true when a WM_QUIT was taken out of the queue, which ends nothing here. The ten rounds
// bound the work when handling messages keeps producing new ones.
bool PumpMessages(const HWND* cell) {
  bool quit = false;
  MSG msg;
  for (int round = 0; round < 10; ++round) {
    PumpWaitingMessages(cell);
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
    // Looks without removing: a message left by this round's handlers starts another round, an
    // empty queue ends the loop.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
  }
  return quit;
}

// Gives up silently after 10 s, so a caller has to test the condition itself afterwards. The
// unsigned subtraction stays right when GetTickCount wraps to 0.
void PumpUntil(bool (*done)()) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < 10000) {
    (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpMessages();
  }
}

static LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

HWND CreatePlainWindow(WNDPROC proc, const char* caption, DWORD style) {
  static const char className[] = "TestPlainWindow";
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  (void)RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, className, caption, style, 100, 100, 400, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  // Set only after creation, so proc does not see WM_NCCREATE or WM_CREATE; PlainProc handled
  // those. The class is shared by later calls, whose repeated registration fails harmlessly.
  if (wnd && proc) SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  return wnd;
}

COLORREF ClientPixel(HWND wnd, int x, int y) {
  (void)UpdateWindow(wnd);
  HDC dc = GetDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}

// Hook procedures get no user pointer, so they find their log here. Only one log may live at a
// time: a second takes over the entries, and the end of either clears the pointer.
static TMessageLog* ActiveLog = nullptr;

TMessageLog::TMessageLog() {
  ActiveLog = this;
  CallHook = SetWindowsHookExA(WH_CALLWNDPROC, CallProc, nullptr, GetCurrentThreadId());
  RetHook = SetWindowsHookExA(WH_CALLWNDPROCRET, RetProc, nullptr, GetCurrentThreadId());
}

TMessageLog::~TMessageLog() {
  UnhookWindowsHookEx(CallHook);
  UnhookWindowsHookEx(RetHook);
  ActiveLog = nullptr;
}

LRESULT CALLBACK TMessageLog::CallProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && ActiveLog) {
    const CWPSTRUCT* m = reinterpret_cast<CWPSTRUCT*>(lParam);
    // Logged on the way in, with no answer yet. With nested sends the inner message's two entries
    // come before the outer one's return entry.
    ActiveLog->Log.push_back({m->hwnd, m->message, m->wParam, m->lParam, 0, false});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TMessageLog::RetProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && ActiveLog) {
    const CWPRETSTRUCT* m = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    ActiveLog->Log.push_back({m->hwnd, m->message, m->wParam, m->lParam, m->lResult, true});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Searches from the newest entry back and leaves result untouched when no such message has
// returned.
bool TMessageLog::LastAnswer(HWND wnd, UINT msg, LRESULT& result) const {
  for (auto it = Log.rbegin(); it != Log.rend(); ++it) {
    if (it->Returned && it->Wnd == wnd && it->Msg == msg) {
      result = it->Result;
      return true;
    }
  }
  return false;
}

// Counts the entries made on the way in, so a message that was sent and answered counts once.
int TMessageLog::Count(HWND wnd, UINT msg) const {
  int n = 0;
  for (const TLoggedMessage& m : Log)
    if (!m.Returned && m.Wnd == wnd && m.Msg == msg) ++n;
  return n;
}

TLeakCheck::TLeakCheck() {
  // The dispatcher outlives the check, so it is made before the starting count; otherwise its
  // blocks would show up as leaked.
  if (!MessageDispatcher) {
    MessageDispatcher = new TMessageDispatcher;
    MessageDispatcher->Create();
  }
  PumpMessages();
  Start = LiveBlocks();
}

long TLeakCheck::Leaked() const {
  PumpMessages();
  return LiveBlocks() - Start;
}

// Creates brushes until the system refuses, deletes them all and returns how many fitted. The
// static vector keeps its capacity between calls.
long GdiHeadroom() {
  // Windows' default quota is 10,000 objects, Wine's table about 65,000: bound the probe above
  // both.
  static std::vector<HBRUSH> made;
  made.clear();
  made.reserve(70000);
  while (made.size() < 200000) {
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    if (!brush) break;
    made.push_back(brush);
  }
  for (HBRUSH brush : made) (void)DeleteObject(brush);
  return static_cast<long>(made.size());
}

// The child's rectangle in its parent's client coordinates; the two corners are mapped as two
// points.
RECT ChildRect(HWND child) {
  RECT r;
  (void)GetWindowRect(child, &r);
  (void)MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

POINT ClientOrigin(HWND wnd) {
  POINT p = {0, 0};
  (void)ClientToScreen(wnd, &p);
  return p;
}

void QueueClick(int x, int y, DWORD down, DWORD up) {
  // Every event carries the point itself (absolute, normalised to 0..65535), so the click cannot
  // land where the cursor was before a separate move took effect.
  const int w = GetSystemMetrics(SM_CXSCREEN);
  const int h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in[3] = {};
  const DWORD flags[3] = {0, down, up};
  for (int i = 0; i < 3; ++i) {
    in[i].type = INPUT_MOUSE;
    // Rounds up, because rounding down can land one pixel short. With w = 800 and x = 101 this
    // gives 8274, which maps back to 8274 * 800 / 65536 = 101; 8273 would map to 100. The product
    // fits an int only for x below 32768.
    in[i].mi.dx = (x * 65536 + w - 1) / w;
    in[i].mi.dy = (y * 65536 + h - 1) / h;
    in[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags[i];
  }
  (void)SendInput(3, in, sizeof(INPUT));
}

void ClickAt(int x, int y) {
  QueueClick(x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  // The input arrives through the queue: dispatch until it has been taken (bounded).
  for (int i = 0; i < 50; ++i) {
    PumpMessages();
    // At least three rounds run, giving the input time to arrive before an empty queue is
    // believed.
    if (i >= 2 && !(GetQueueStatus(QS_INPUT) & QS_INPUT)) break;
    Sleep(10);
  }
}

void ClickWindow(HWND wnd) {
  RECT r;
  (void)GetWindowRect(wnd, &r);
  ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string BinDir() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

// Returns the child's exit code, 0xFFFFFFFF when the log file could not be made, or 0xFFFFFFFE
// when the child did not start or was ended after 10 s. Output holds at most the first 1024 bytes
// of stdout and stderr together. Since arg becomes part of the file name, it must be valid there:
// "Probe.exe" with "two words" logs to "Probe.exe_two_words.txt".
DWORD RunChildProcess(const char* exe, const char* arg, std::string& output, int showCommand) {
  // In the prefix's temporary folder: tests run side by side, each in a prefix of its own, and
  // two of them may run the same probe with the same argument.
  char temp[MAX_PATH];
  const DWORD n = GetTempPathA(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) return 0xFFFFFFFF;
  std::string name = std::string(exe) + "_" + arg + ".txt";
  for (char& c : name)
    if (c == ' ') c = '_';
  const std::string log = std::string(temp, n) + name;
  // TRUE makes the handle inheritable, without which the child could not write to it.
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0xFFFFFFFF;
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = file;
  si.hStdError = file;
  // 0 is SW_HIDE, a real choice, so a negative value stands for no request.
  if (showCommand >= 0) {
    si.dwFlags |= STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
  }
  PROCESS_INFORMATION pi = {};
  const std::string path = BinDir() + exe;
  std::string cmd = "\"" + path + "\" \"" + arg + "\"";
  DWORD code = 0xFFFFFFFE;
  if (CreateProcessA(path.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                     &pi)) {
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0)
      GetExitCodeProcess(pi.hProcess, &code);
    else
      TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  // Closed before reading: the open below shares reading only and would fail while this write
  // handle exists.
  CloseHandle(file);
  output.clear();
  HANDLE in = CreateFileA(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  char buf[1024];
  DWORD got = 0;
  if (in != INVALID_HANDLE_VALUE && ReadFile(in, buf, sizeof(buf), &got, nullptr))
    output.assign(buf, got);
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  return code;
}

void PressKeyInput(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  (void)SendInput(2, in, sizeof(INPUT));
}

// The low byte of a key is its virtual key code, the flags its modifiers. KeyCtrl | 'S' becomes
// Ctrl down, S down, S up, Ctrl up; modifiers are released in reverse order and not held over to
// the next key.
void QueueKeys(std::initializer_list<UINT> keys) {
  std::vector<INPUT> in;
  auto add = [&in](WORD vk, DWORD flags) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = flags;
    in.push_back(i);
  };
  const WORD mods[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
  const UINT flags[] = {KeyCtrl, KeyShift, KeyAlt};
  for (UINT key : keys) {
    for (int m = 0; m < 3; ++m)
      if (key & flags[m]) add(mods[m], 0);
    add(static_cast<WORD>(key & 0xFF), 0);
    add(static_cast<WORD>(key & 0xFF), KEYEVENTF_KEYUP);
    for (int m = 2; m >= 0; --m)
      if (key & flags[m]) add(mods[m], KEYEVENTF_KEYUP);
  }
  (void)SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void PressKeys(std::initializer_list<UINT> keys) {
  QueueKeys(keys);
  PumpAsWindowsLoop();
}

// Hands messages to DispatchWindowsMessage, unlike PumpMessages, and keeps no note of a WM_QUIT.
void PumpAsWindowsLoop() {
  for (int i = 0; i < 50; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchWindowsMessage(msg);
    if (i >= 2 && !(GetQueueStatus(QS_ALLINPUT) & QS_INPUT)) break;
    Sleep(10);
  }
}

// Sends each UTF-16 unit as its own key press, so a character outside the basic plane goes as two.
// Nothing is pumped here; the caller does that.
void TypeUnicode(const std::wstring& text) {
  std::vector<INPUT> in;
  for (wchar_t ch : text) {
    INPUT down = {};
    down.type = INPUT_KEYBOARD;
    down.ki.wScan = static_cast<WORD>(ch);
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    in.push_back(down);
    in.push_back(up);
  }
  (void)SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}
