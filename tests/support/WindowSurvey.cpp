// Lists another program's windows as text, for the end-to-end driver (tests/e2e) and for people.
// Under Wine's virtual desktop a program's windows are not X windows, so X tools cannot see them.
//
//   WindowSurvey.exe windows <class or caption>
//     Every process that owns a top-level window whose class name or caption equals the
//     argument: its GUI thread's state (active window, focus, capture, menu mode, moving or
//     sizing by mouse, foreground), then each of its top-level windows (z-order, topmost
//     first) with all descendants below it, indented one level per generation. Exit 0; 1 when
//     no window matches.
//   WindowSurvey.exe text-image <text>...
//     Each text drawn in the menu font as a menu bar draws it ("&" marks a mnemonic): its size
//     and its dark pixels, so that the driver can find the text in a screenshot. Exit 0.
//
// Each line is a kind followed by key=value fields; texts are UTF-8 (read through the W calls, so
// as the window shows them), quoted with C escapes (\r, \n, \t, \\, \", \xNN below 32).
// A list box's or combo box's items (the first 100) follow its window line, one "item" line
// each, one level deeper. Rectangles are left,top,right,bottom in screen pixels; colours are
// COLORREF values (red in the lowest byte). The only messages sent are queries (BM_GETCHECK,
// LB_GETCOUNT, LB_GETTEXT,
// ...), never commands: the driver acts through real input only.
#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

void PrintQuoted(const char* key, const char* s) {
  printf(" %s=\"", key);
  static const char special[] = "\r\n\t\\\"";
  static const char escaped[] = "rnt\\\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    if (const char* hit = strchr(special, *p))
      printf("\\%c", escaped[hit - special]);
    else if (*p < 32 || *p == 127)
      printf("\\x%02x", *p);
    else
      putchar(*p);
  }
  putchar('"');
}

void PrintHandle(const char* key, HWND w) {
  printf(" %s=0x%llx", key, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)));
}

void PrintRect(const char* key, const RECT& r) {
  printf(" %s=%ld,%ld,%ld,%ld", key, r.left, r.top, r.right, r.bottom);
}

// A query answered by the window's own thread; bounded, so a hung program cannot hang us.
bool Query(HWND w, UINT msg, LRESULT& answer, WPARAM wp = 0, LPARAM lp = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, 2000, &result)) return false;
  answer = static_cast<LRESULT>(result);
  return true;
}

// UTF-16 text as UTF-8 into out (size bytes, terminated).
void ToUtf8(const wchar_t* text, char* out, int size) {
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, nullptr, nullptr) == 0) out[0] = 0;
}

// The window's text as it shows it: WM_GETTEXT, marshalled across processes (GetWindowTextW
// would read only the text stored with the window, not an edit's or a combo box's own).
void WindowText(HWND w, char* out, int size) {
  wchar_t text[1024] = {};
  LRESULT copied = 0;
  if (!Query(w, WM_GETTEXT, copied, 1024, reinterpret_cast<LPARAM>(text))) text[0] = 0;
  ToUtf8(text, out, size);
}

// The items of a list box or combo box (the W item messages, which are marshalled across
// processes): one "item" line each with its index and text, for the first MaxItems (the window's
// line has the count: a list of 100,000 tasks would take seconds to read whole).
const LRESULT MaxItems = 100;
void PrintItems(HWND w, int depth, UINT countMsg, UINT lengthMsg, UINT textMsg) {
  LRESULT count = 0;
  if (!Query(w, countMsg, count)) return;
  if (count > MaxItems) count = MaxItems;
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = 0;
    wchar_t text[1024] = {};
    const WPARAM index = static_cast<WPARAM>(i);
    if (!Query(w, lengthMsg, length, index) || length < 0 || length >= 1024) continue;
    LRESULT copied = 0;
    if (!Query(w, textMsg, copied, index, reinterpret_cast<LPARAM>(text))) continue;
    char utf8[4096];
    ToUtf8(text, utf8, sizeof(utf8));
    for (int d = 0; d < depth; ++d) fputs("  ", stdout);
    printf("item index=%ld", static_cast<long>(i));
    PrintQuoted("text", utf8);
    putchar('\n');
  }
}

bool IsCheckable(const char* cls, LONG style) {
  if (_stricmp(cls, "Button") != 0) return false;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

void PrintWindow(HWND w, int depth) {
  char cls[256] = {};
  char text[4096] = {};
  (void)GetClassNameA(w, cls, sizeof(cls));
  WindowText(w, text, sizeof(text));
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(w, GWL_EXSTYLE);
  const bool child = (style & WS_CHILD) != 0;

  RECT wr = {}, cr = {};
  (void)GetWindowRect(w, &wr);
  (void)GetClientRect(w, &cr);
  POINT origin = {0, 0};
  (void)ClientToScreen(w, &origin);
  OffsetRect(&cr, origin.x, origin.y);

  for (int i = 0; i < depth; ++i) fputs("  ", stdout);
  printf("window");
  PrintHandle("hwnd", w);
  PrintHandle("parent", child ? GetParent(w) : nullptr);
  PrintHandle("owner", GetWindow(w, GW_OWNER));
  PrintQuoted("class", cls);
  PrintQuoted("text", text);
  if (child)
    printf(" id=%ld", static_cast<long>(GetWindowLongPtrA(w, GWLP_ID)));
  else
    PrintHandle("menu", reinterpret_cast<HWND>(GetMenu(w)));
  printf(" style=0x%08lx exstyle=0x%08lx visible=%d enabled=%d", static_cast<unsigned long>(style),
         static_cast<unsigned long>(exStyle), IsWindowVisible(w) ? 1 : 0,
         IsWindowEnabled(w) ? 1 : 0);
  PrintRect("rect", wr);
  PrintRect("client", cr);
  LRESULT answer = 0;
  if (IsCheckable(cls, style) && Query(w, BM_GETCHECK, answer))
    printf(" check=%ld", static_cast<long>(answer));
  const bool list = _stricmp(cls, "ListBox") == 0, combo = _stricmp(cls, "ComboBox") == 0;
  if (list && Query(w, LB_GETCOUNT, answer)) printf(" items=%ld", static_cast<long>(answer));
  if (list && Query(w, LB_GETCURSEL, answer)) printf(" selected=%ld", static_cast<long>(answer));
  if (combo && Query(w, CB_GETCURSEL, answer)) printf(" selected=%ld", static_cast<long>(answer));
  putchar('\n');
  if (list) PrintItems(w, depth + 1, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
  if (combo) PrintItems(w, depth + 1, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);

  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) PrintWindow(c, depth + 1);
}

const int kMaxProcesses = 16;

struct TMatch {
  const char* Name;
  DWORD Pids[kMaxProcesses];
  DWORD Threads[kMaxProcesses];
  int Count;
};

BOOL CALLBACK CollectMatches(HWND w, LPARAM lp) {
  auto* m = reinterpret_cast<TMatch*>(lp);
  char cls[256] = {}, text[256] = {};
  (void)GetClassNameA(w, cls, sizeof(cls));
  (void)GetWindowTextA(w, text, sizeof(text));
  if (strcmp(cls, m->Name) != 0 && strcmp(text, m->Name) != 0) return TRUE;
  DWORD pid = 0;
  const DWORD thread = GetWindowThreadProcessId(w, &pid);
  for (int i = 0; i < m->Count; ++i)
    if (m->Pids[i] == pid) return TRUE;
  if (m->Count < kMaxProcesses) {
    m->Pids[m->Count] = pid;
    m->Threads[m->Count] = thread;
    ++m->Count;
  }
  return TRUE;
}

struct TProcessWindows {
  DWORD Pid;
};

BOOL CALLBACK PrintProcessWindow(HWND w, LPARAM lp) {
  auto* p = reinterpret_cast<TProcessWindows*>(lp);
  DWORD pid = 0;
  (void)GetWindowThreadProcessId(w, &pid);
  if (pid == p->Pid) PrintWindow(w, 1);
  return TRUE;
}

void PrintSystem() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  (void)ReleaseDC(nullptr, screen);
  printf("screen width=%d height=%d dpi=%d\n", GetSystemMetrics(SM_CXSCREEN),
         GetSystemMetrics(SM_CYSCREEN), dpi);
  printf("metrics caption=%d smcaption=%d menu=%d frame=%d,%d dlgframe=%d,%d border=%d,%d\n",
         GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYSMCAPTION),
         GetSystemMetrics(SM_CYMENU), GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
         GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
         GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
  printf("colors btnface=0x%06lx window=0x%06lx menu=0x%06lx menutext=0x%06lx desktop=0x%06lx\n",
         GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_MENU),
         GetSysColor(COLOR_MENUTEXT), GetSysColor(COLOR_DESKTOP));
}

int ListWindows(const char* name) {
  TMatch m = {};
  m.Name = name;
  (void)EnumWindows(CollectMatches, reinterpret_cast<LPARAM>(&m));
  if (m.Count == 0) return 1;
  PrintSystem();
  for (int i = 0; i < m.Count; ++i) {
    printf("process pid=%lu thread=%lu\n", m.Pids[i], m.Threads[i]);
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof(gui);
    if (GetGUIThreadInfo(m.Threads[i], &gui)) {
      printf("gui");
      PrintHandle("active", gui.hwndActive);
      PrintHandle("focus", gui.hwndFocus);
      PrintHandle("capture", gui.hwndCapture);
      PrintHandle("menuowner", gui.hwndMenuOwner);
      printf(" inmenu=%d inmovesize=%d", (gui.flags & GUI_INMENUMODE) ? 1 : 0,
             (gui.flags & GUI_INMOVESIZE) ? 1 : 0);
      PrintHandle("foreground", GetForegroundWindow());
      putchar('\n');
    }
    TProcessWindows p = {m.Pids[i]};
    (void)EnumWindows(PrintProcessWindow, reinterpret_cast<LPARAM>(&p));
  }
  return 0;
}

// Draws text black on white in the menu font into a bitmap of its own and prints the dark
// pixels row by row, '#' dark, '.' light: what the menu bar shows of that text, mnemonic
// underlined.
void PrintTextImage(HDC dc, const char* text) {
  RECT r = {0, 0, 0, 0};
  (void)DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_CALCRECT);
  const int w = r.right, h = r.bottom;
  printf("text");
  PrintQuoted("text", text);
  printf(" width=%d height=%d\n", w, h);
  if (w <= 0 || h <= 0) return;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return;
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  (void)FillRect(dc, &r, white);
  (void)SetBkMode(dc, TRANSPARENT);
  (void)SetTextColor(dc, RGB(0, 0, 0));
  (void)DrawTextA(dc, text, -1, &r, DT_SINGLELINE);
  (void)GdiFlush();
  const DWORD* px = static_cast<const DWORD*>(bits);
  for (int y = 0; y < h; ++y) {
    fputs("  row \"", stdout);
    for (int x = 0; x < w; ++x) {
      const DWORD c = px[y * w + x];
      const DWORD sum = (c & 0xff) + ((c >> 8) & 0xff) + ((c >> 16) & 0xff);
      putchar(sum < 384 ? '#' : '.');
    }
    fputs("\"\n", stdout);
  }
  (void)SelectObject(dc, oldBmp);
  (void)DeleteObject(bmp);
}

int TextImages(int count, char** texts) {
  NONCLIENTMETRICSA ncm = {};
  ncm.cbSize = sizeof(ncm);
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return 2;
  HFONT font = CreateFontIndirectA(&ncm.lfMenuFont);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  for (int i = 0; i < count; ++i) {
    PrintTextImage(dc, texts[i]);
  }
  (void)SelectObject(dc, oldFont);
  (void)DeleteDC(dc);
  (void)DeleteObject(font);
  return 0;
}

int Usage() {
  fprintf(stderr,
          "usage: WindowSurvey.exe windows <class or caption>\n"
          "       WindowSurvey.exe text-image <text>...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "windows") == 0) return ListWindows(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "text-image") == 0) return TextImages(argc - 2, argv + 2);
  return Usage();
}
