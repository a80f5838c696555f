// The message storm: the running program (main window with its list box and button, and a
// colour dialog with its group box, radio buttons and Close button), with a form window of the
// layer beside it (labels, a check box, a default and a cancel button on a coloured window) and a
// second layer window with a text box, a multi-line text box, a drop-down list, a tree view and a
// tab, receives 120,000 messages with random numbers and parameters, sent to every one of its
// windows.
// Afterwards the program still works (a click recolours, Tab moves the focus, Esc closes the
// dialog), so does the form (its colour answers, a click on the check box, Enter and Esc) and,
// once the program has ended, nothing of the layer is left.
//
// The storm is random but seeded: a fixed seed by default, another with APIO_STORM_SEED=n; the
// seed is printed, so any run can be replayed.
//
// What is not sent, and why (everything else is, with whatever parameters were drawn):
// - Messages whose documented effect is to destroy a window or end the program: WM_DESTROY,
//   WM_NCDESTROY, WM_CLOSE, WM_QUIT, WM_ENDSESSION, WM_MDIDESTROY, WM_SYSCOMMAND (SC_CLOSE;
//   the rest of it is below); WM_COMMAND to the main window with code 0 and identifier 200
//   (File/Exit); WM_COMMAND to the dialog with identifier 2 (IDCANCEL closes it, whatever the
//   code); a click of the Close button, which closes its dialog: WM_COMMAND with BN_CLICKED
//   and lParam the Close button (to any window), and BM_CLICK, WM_LBUTTONUP and WM_KEYUP to it
//   (the button clicks on the button-up that follows a button-down or Space).
// - Messages that open a modal loop, which would hold the storm: WM_SYSCOMMAND (moving, sizing,
//   the menus, minimising...); WM_COMMAND to the main window with code 0 and identifier 202
//   (the About box) and, with the same rule, 201 (Test!, which opens another dialog each time and
//   is the stress test's subject); WM_COMMAND with LBN_ERRSPACE and lParam a list box (its
//   warning box); LB_INITSTORAGE (a large count fails and the list box reports LBN_ERRSPACE);
//   the non-client button messages WM_NCLBUTTONDOWN ... WM_NCXBUTTONDBLCLK (their default
//   starts moving, sizing, the system menu, or waits for the button to come up);
//   WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_SYSDEADCHAR, and WM_KEYUP of F10 or Alt (the
//   menu loop); 0x0313, the undocumented message with which the platform pops the system
//   menu up. WM_CONTEXTMENU and WM_RBUTTONUP are sent with a point off the screen (or -1):
//   on a caption their default opens the system menu; to the text boxes they are not sent (their
//   default opens the edit menu wherever the point is). WM_ENTERMENULOOP,
//   WM_EXITMENULOOP, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE and WM_ENTERIDLE are notifications that
//   start nothing, and are sent.
// - EM_SETMARGINS is sent with each margin below 32,766 pixels (EC_USEFONTINFO, 0xFFFF, as drawn):
//   Wine 8's edit control, given a margin of 32,766 or more, then hangs in WM_LBUTTONDBLCLK,
//   EM_SETSEL or WM_CHAR (a plain CreateWindowExW EDIT does it too; 30,000 is fine). That is
//   the platform's fault, not the layer's, and it would hold the storm.
// - Messages whose parameters the platform itself dereferences (in the default procedures or
//   when it converts them for the controls' Unicode procedures) are sent with valid pointers:
//   WM_SETTEXT (the window's own text), WM_GETTEXT, WM_ASKCBFORMATNAME, WM_GETMINMAXINFO,
//   WM_NCCALCSIZE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_STYLECHANGING,
//   WM_STYLECHANGED, WM_SIZING, WM_MOVING, WM_GETDLGCODE, WM_WININICHANGE, WM_DEVMODECHANGE,
//   EM_REPLACESEL, EM_GETLINE, the edit messages that read or write through their parameters
//   (EM_GETSEL, EM_GETRECT, EM_SETRECT, EM_SETRECTNP, EM_SETTABSTOPS), and the list and combo
//   box string, text, rectangle and array messages (the item indexes of both are drawn from -1
//   to 9: Wine's list box does not check every index it is given); and the messages with a device
//   context in wParam get a real one or 0 (Wine's drawing trusts the type bits of a DC handle, and
//   a garbage one may pass for a metafile DC and be read through): WM_PAINT, WM_ERASEBKGND,
//   WM_ICONERASEBKGND, WM_PRINT, WM_PRINTCLIENT and the WM_CTLCOLOR messages. Those whose
//   structures belong to things this program does not have are not sent: WM_CREATE and WM_NCCREATE
//   (sent by window creation only, with the creation parameters the binding trusts; sent again they
//   would build a second set of controls), WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM,
//   WM_COMPAREITEM (owner-drawn items), WM_MDICREATE, WM_NEXTMENU, WM_MENUGETOBJECT,
//   WM_GETTITLEBARINFOEX, WM_DPICHANGED, WM_GETDPISCALEDSIZE, the IME messages (forwarded to the
//   IME window, which reads structures through lParam), and the button class's BCM_ messages,
//   the edit's ECM_ messages (the cue banner's and balloon tip's texts through lParam),
//   EM_SETHANDLE and EM_SETWORDBREAKPROC (a memory handle and a procedure the edit would use),
//   CB_INITSTORAGE (as LB_INITSTORAGE). WM_INPUTLANGCHANGEREQUEST is not sent: its default switches
//   the thread's keyboard layout; nor BM_SETSTYLE: a button made an automatic radio button looks
//   for its group with Wine's GetNextDlgGroupItem, which on these windows goes round for ever.
// - The tree view's and the tab's own messages (TVM_, TCM_ and CCM_) are not sent to them: most
//   read or write structures through lParam. Nor WM_LBUTTONDOWN and WM_RBUTTONDOWN to the tree:
//   it waits in a loop of its own for the button to come up (the start of a drag). WM_NOTIFY, whose
//   header the common controls' router and the tree's own procedure read, is sent with a valid,
//   zeroed header (a drawn window as its sender, a drawn code).
// - Numbers from 0x80000000 up: Windows reserves them, and Wine uses them for its own internal
//   messages, handled before any window procedure (one destroys the window, others read
//   structures through lParam). Numbers from 0x10000 to 0x7FFFFFFF are sent.
// - Two things the storm may change are put back before the program is checked: drawing
//   switched off by WM_SETREDRAW (Wine clears WS_VISIBLE for it, and Tab skips invisible
//   controls) and the dialog hidden by WM_SHOWWINDOW (with a nonzero lParam the default hides
//   an owned pop-up).
// - The list view on the second window: its LVM_ messages that take only indexes and sizes are
//   sent (the indexes drawn from -1 to 9), the rest of the LVM_ range, which reads or writes
//   structures through lParam, and the CCM_ range (a colour scheme through lParam) are not sent
//   to it; nor are its button-down messages (WM_LBUTTONDOWN, WM_RBUTTONDOWN and their double
//   clicks), with which Wine's list view waits in a loop of its own for the mouse to move or the
//   button to come up. WM_NOTIFY, which the layer's router reads through lParam, is sent to every
//   window with a valid header (from the list view or another window, with a list view code or
//   another) and a zeroed body but for its first two numbers (the row and column of most
//   notifications).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "APIControl/CheckBox.h"
#include "APIControl/ComboBox.h"
#include "APIControl/Edit.h"
#include "APIControl/Label.h"
#include "APIControl/StdControls.h"
#include "CommonControls/DateTimePicker.h"
#include "CommonControls/ListView.h"
#include "CommonControls/StatusBar.h"
#include "CommonControls/Tab.h"
#include "CommonControls/TrackBar.h"
#include "CommonControls/TreeView.h"
#include "CommonControls/UpDown.h"
#include "app/ColorDialog.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

const int StormSize = 120000;

TSDIMainWindow* TextWindow = nullptr;
TAPIEdit* StormEdit = nullptr;
TAPIEdit* StormMultiLine = nullptr;
TAPIComboBox* StormCombo = nullptr;
TAPITreeView* StormTree = nullptr;
TAPITab* StormTab = nullptr;
int TreeSelections = 0, TabSwitches = 0;  // their hooks' calls
TAPIListView* StormList = nullptr;
// The status bar and the controls of a value, whose own messages (WM_USER up, DTM_, CCM_) read
// and write through lParam; their hooks' calls.
std::vector<HWND> StormValueControls;
int ValueHooks = 0;
int StormListHooks = 0;

struct TTarget {
  HWND Wnd;
  std::string Name;
  int Sent;
};

// The program's windows, and other handles that parameters may carry.
struct TWorld {
  std::vector<TTarget> Targets;
  std::vector<HWND> Others;  // a window of another class, the desktop, a destroyed window
  HWND Main, Dialog, Close;
  HWND Tree, Tab;
  std::vector<HWND> ListBoxes;
  std::vector<HWND> Edits;  // their default for WM_CONTEXTMENU is the edit menu's modal loop
  std::vector<WORD> Ids;    // the controls' identifiers
  std::vector<UINT> Registered;
  HDC MemoryDC;
};

// Valid blocks for the messages whose parameters point somewhere.
struct TScratch {
  char Text[512];
  char Name[512];
  MINMAXINFO MinMax;
  RECT Rect;
  NCCALCSIZE_PARAMS CalcSize;
  WINDOWPOS Pos;
  STYLESTRUCT Style;
  MSG Message;
  COMBOBOXINFO Combo;
  int Ints[64];
  // A notification header with room for the largest notification the controls read or write
  // (NMTVDISPINFOW, NMTREEVIEWW, the list view's), zeroed for each WM_NOTIFY.
  union {
    char Bytes[256];  // first, so that {} zeroes all of it
    NMHDR Header;
    NMTREEVIEWW Tree;
  } Notify;
} Scratch;
const char StormText[] = "storm";

UINT_PTR Draw(std::mt19937& rng) { return static_cast<UINT_PTR>(rng()); }

// A message number: the system and class range most often, the layer's own messages, the
// private ranges, registered messages, and numbers above 0xFFFF (whose low 16 bits the
// dispatch tables key on).
UINT DrawMessage(std::mt19937& rng, const TWorld& w) {
  static const UINT layerMessages[] = {WM_COMMAND,     WM_CTLCOLORLISTBOX, WM_CONTEXTMENU,
                                       WM_ACTIVATE,    WM_ERASEBKGND,      WM_SETCURSOR,
                                       WM_PAINT,       BM_CLICK,           BM_SETCHECK,
                                       LB_SETCURSEL,   WM_KEYDOWN,         WM_CHAR,
                                       WM_LBUTTONDOWN, WM_LBUTTONUP,       WM_LBUTTONDBLCLK};
  const unsigned r = rng() % 100;
  if (r < 40) return rng() % WM_USER;
  if (r < 55) return layerMessages[rng() % (sizeof(layerMessages) / sizeof(layerMessages[0]))];
  if (r < 65) return WM_USER + rng() % (WM_APP - WM_USER);
  if (r < 73) return WM_APP + rng() % (0xC000 - WM_APP);
  if (r < 80) return 0xC000 + rng() % 0x4000;
  if (r < 88) return w.Registered[rng() % w.Registered.size()];
  if (r < 94) return (1 + rng() % 0x7FFF) << 16 | layerMessages[rng() % 8];
  return (static_cast<UINT>(rng()) | 0x10000) & 0x7FFFFFFF;
}

// A parameter: 0, small numbers, -1, handles of the program's windows and of others, command
// words with the controls' identifiers and notification codes, and garbage of full width.
UINT_PTR DrawParam(std::mt19937& rng, const TWorld& w) {
  switch (rng() % 11) {
    case 0:
      return 0;
    case 1:
      return 1 + rng() % 255;
    case 2:
      return static_cast<UINT_PTR>(-1);
    case 3:
      return reinterpret_cast<UINT_PTR>(w.Targets[rng() % w.Targets.size()].Wnd);
    case 4:
      return reinterpret_cast<UINT_PTR>(w.Others[rng() % w.Others.size()]);
    case 5:
      return rng() & 0xFFFF;
    case 6: {
      const WORD codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 0xFFFE, 0xFFFF};
      return MAKEWPARAM(w.Ids[rng() % w.Ids.size()], codes[rng() % 10]);
    }
    case 7:
      return reinterpret_cast<UINT_PTR>(w.Targets[rng() % w.Targets.size()].Wnd) + 1;
    case 8:
      return static_cast<UINT_PTR>(Draw(rng)) << (sizeof(UINT_PTR) > 4 ? 32 : 0) | Draw(rng);
    default:
      return Draw(rng);
  }
}

// A point far off the screen (client or screen coordinates alike).
LPARAM OffScreen(std::mt19937& rng) {
  return MAKELPARAM(-static_cast<short>(3000 + rng() % 20000),
                    -static_cast<short>(3000 + rng() % 20000));
}

bool Contains(const std::vector<HWND>& v, HWND h) {
  for (HWND x : v)
    if (x == h) return true;
  return false;
}

// An item index for the list box class: -1 (none, or all) to 9. Wine's list box does not check
// every index it is given against its items.
WPARAM ListIndex(std::mt19937& rng) {
  return static_cast<WPARAM>(static_cast<int>(rng() % 11) - 1);
}

enum TVerdict { Send, NotSent };

// The list view's messages of the file comment's rule: index-only ones with drawn indexes.
TVerdict PrepareListView(UINT msg, WPARAM& wp, LPARAM& lp, std::mt19937& rng) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return NotSent;
    case LVM_DELETEITEM:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_ENSUREVISIBLE:
      wp = ListIndex(rng);
      return Send;
    case LVM_REDRAWITEMS:
      wp = ListIndex(rng);
      lp = static_cast<LPARAM>(ListIndex(rng));
      return Send;
    case LVM_SETCOLUMNWIDTH:
      wp = ListIndex(rng);
      lp = static_cast<LPARAM>(rng() % 300);
      return Send;
    case LVM_SETSELECTIONMARK:
      lp = static_cast<LPARAM>(ListIndex(rng));
      return Send;
    case LVM_SCROLL:
      wp = rng() % 200;
      lp = static_cast<LPARAM>(rng() % 200);
      return Send;
    case LVM_GETITEMCOUNT:
    case LVM_GETHEADER:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_UPDATE:
      return Send;
    default:
      return NotSent;
  }
}

// Applies the rules of the file comment to a drawn message: makes its parameters valid where
// the platform reads through them, or answers NotSent.
TVerdict Prepare(const TWorld& w, HWND to, UINT msg, WPARAM& wp, LPARAM& lp, std::mt19937& rng) {
  const WORD id = LOWORD(wp), code = HIWORD(wp);
  const HWND from = reinterpret_cast<HWND>(lp);
  // The tree view's and the tab's own messages read and write structures through lParam.
  if ((to == w.Tree || to == w.Tab) && ((msg >= TV_FIRST && msg <= TV_FIRST + 0xFF) ||
                                        (msg >= TCM_FIRST && msg <= TCM_FIRST + 0xFF) ||
                                        (msg >= CCM_FIRST && msg <= CCM_FIRST + 0xFF)))
    return NotSent;
  // The tree's button-down waits in a loop of its own for the button to come up (a drag).
  if (to == w.Tree && (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN)) return NotSent;
  // The value controls' own messages, and their button-downs (a drag, an auto-repeat, a calendar).
  for (const HWND v : StormValueControls)
    if (to == v && ((msg >= WM_USER && msg < 0x8000) || msg == WM_LBUTTONDOWN ||
                    msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN))
      return NotSent;
  if (to == StormList->Handle &&
      ((msg >= LVM_FIRST && msg < LVM_FIRST + 0x100) ||
       (msg >= CCM_FIRST && msg < CCM_FIRST + 0x100) || msg == WM_LBUTTONDOWN ||
       msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK))
    return PrepareListView(msg, wp, lp, rng);
  switch (msg) {
    // A header the router (and the controls' own procedures) read: from one of the windows or the
    // list, with a code of the tree's, the tab's, the list's or any; a list's notification names
    // two rows, in range or not.
    case WM_NOTIFY: {
      static const UINT codes[] = {TVN_SELCHANGEDW,
                                   TVN_ITEMEXPANDINGW,
                                   TVN_GETDISPINFOW,
                                   TVN_ENDLABELEDITW,
                                   TCN_SELCHANGE,
                                   TCN_SELCHANGING,
                                   NM_CLICK,
                                   NM_CUSTOMDRAW,
                                   LVN_ITEMACTIVATE,
                                   LVN_ITEMCHANGED,
                                   LVN_ODSTATECHANGED,
                                   LVN_COLUMNCLICK,
                                   LVN_GETDISPINFOW,
                                   LVN_ODCACHEHINT,
                                   LVN_ODFINDITEMW,
                                   LVN_ENDLABELEDITW,
                                   0};
      Scratch.Notify = {};
      const bool toList = rng() % 2 != 0;
      Scratch.Notify.Header.hwndFrom =
          toList ? StormList->Handle : reinterpret_cast<HWND>(DrawParam(rng, w));
      Scratch.Notify.Header.idFrom = static_cast<UINT_PTR>(rng() % 1000);
      Scratch.Notify.Header.code =
          rng() % 4 ? codes[rng() % (sizeof(codes) / sizeof(codes[0]))] : static_cast<UINT>(rng());
      if (toList) {
        int* body = reinterpret_cast<int*>(Scratch.Notify.Bytes + sizeof(NMHDR));
        body[0] = static_cast<int>(ListIndex(rng));
        body[1] = static_cast<int>(ListIndex(rng));
      }
      lp = reinterpret_cast<LPARAM>(&Scratch.Notify);
      return Send;
    }
    // Destroy or end.
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_CLOSE:
    case WM_QUIT:
    case WM_ENDSESSION:
    case WM_MDIDESTROY:
    case WM_SYSCOMMAND:
      return NotSent;
    case WM_COMMAND:
      if (to == w.Main && code == 0 && (id == MenuExit || id == MenuTest || id == MenuAbout))
        return NotSent;
      if (to == w.Dialog && id == IDCANCEL) return NotSent;
      if (from == w.Close && code == BN_CLICKED) return NotSent;
      if (Contains(w.ListBoxes, from) && code == static_cast<WORD>(LBN_ERRSPACE)) return NotSent;
      return Send;
    case BM_CLICK:
    case WM_LBUTTONUP:
    case WM_KEYUP:
      if (to == w.Close) return NotSent;
      if (msg == WM_KEYUP && (wp == VK_F10 || wp == VK_MENU || wp == VK_LMENU || wp == VK_RMENU))
        return NotSent;
      return Send;
    // Modal loops.
    case LB_INITSTORAGE:
    case CB_INITSTORAGE:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case 0x0313:  // WM_POPUPSYSTEMMENU (undocumented): the system menu at lParam's point
      return NotSent;
    case WM_CONTEXTMENU:
    case WM_RBUTTONUP:
      if (Contains(w.Edits, to)) return NotSent;
      lp = rng() % 4 ? OffScreen(rng) : -1;
      return Send;
    // Structures and strings the platform reads or writes.
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_MDICREATE:
    case WM_NEXTMENU:
    case WM_MENUGETOBJECT:
    case 0x033F:  // WM_GETTITLEBARINFOEX
    case 0x02E0:  // WM_DPICHANGED
    case 0x02E4:  // WM_GETDPISCALEDSIZE
    case WM_INPUTLANGCHANGEREQUEST:
    case EM_SETHANDLE:
    case EM_SETWORDBREAKPROC:
      return NotSent;
    case EM_GETSEL:
    case CB_GETEDITSEL:
      wp = rng() % 2 ? reinterpret_cast<WPARAM>(&Scratch.Ints[0]) : 0;
      lp = rng() % 2 ? reinterpret_cast<LPARAM>(&Scratch.Ints[1]) : 0;
      return Send;
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case CB_GETDROPPEDCONTROLRECT:
      (void)GetClientRect(to, &Scratch.Rect);
      lp = reinterpret_cast<LPARAM>(&Scratch.Rect);
      return Send;
    case EM_SETMARGINS: {
      // Wine 8's edit control hangs later on a margin of 32,766 or more (see the file comment).
      // Each half is folded below that without drawing again, so the storm's sequence is kept.
      const auto fold = [](WORD m) {
        return m == EC_USEFONTINFO || m < 32766 ? m : static_cast<WORD>(m % 30000);
      };
      const UINT_PTR bits = static_cast<UINT_PTR>(lp);
      lp = static_cast<LPARAM>(MAKELONG(fold(LOWORD(bits)), fold(HIWORD(bits))));
      return Send;
    }
    case EM_SETTABSTOPS:
      wp %= 64;
      for (int& i : Scratch.Ints) i = static_cast<int>(rng() % 200);
      lp = reinterpret_cast<LPARAM>(Scratch.Ints);
      return Send;
    case CB_GETCOMBOBOXINFO:
      Scratch.Combo = COMBOBOXINFO();
      Scratch.Combo.cbSize = sizeof(COMBOBOXINFO);
      lp = reinterpret_cast<LPARAM>(&Scratch.Combo);
      return Send;
    case WM_SETTEXT:
      (void)GetWindowTextA(to, Scratch.Text, sizeof(Scratch.Text));
      lp = reinterpret_cast<LPARAM>(Scratch.Text);
      return Send;
    case WM_GETTEXT:
    case WM_ASKCBFORMATNAME:
      wp = sizeof(Scratch.Text);
      lp = reinterpret_cast<LPARAM>(Scratch.Text);
      return Send;
    case WM_GETMINMAXINFO:
      Scratch.MinMax = MINMAXINFO();
      lp = reinterpret_cast<LPARAM>(&Scratch.MinMax);
      return Send;
    case WM_NCCALCSIZE:
      (void)GetWindowRect(to, &Scratch.Rect);
      wp = rng() % 2;
      if (wp) {
        for (RECT& r : Scratch.CalcSize.rgrc) r = Scratch.Rect;
        Scratch.Pos = {to,
                       nullptr,
                       Scratch.Rect.left,
                       Scratch.Rect.top,
                       0,
                       0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE};
        Scratch.CalcSize.lppos = &Scratch.Pos;
        lp = reinterpret_cast<LPARAM>(&Scratch.CalcSize);
      } else {
        lp = reinterpret_cast<LPARAM>(&Scratch.Rect);
      }
      return Send;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      RECT r;
      (void)GetWindowRect(to, &r);
      Scratch.Pos = {to,
                     nullptr,
                     r.left,
                     r.top,
                     r.right - r.left,
                     r.bottom - r.top,
                     static_cast<UINT>(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                                       (rng() % 2 ? SWP_NOREDRAW : 0))};
      lp = reinterpret_cast<LPARAM>(&Scratch.Pos);
      return Send;
    }
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
      wp = rng() % 2 ? static_cast<WPARAM>(GWL_STYLE) : static_cast<WPARAM>(GWL_EXSTYLE);
      Scratch.Style.styleOld = Scratch.Style.styleNew =
          static_cast<DWORD>(GetWindowLongA(to, static_cast<int>(wp)));
      lp = reinterpret_cast<LPARAM>(&Scratch.Style);
      return Send;
    case WM_SIZING:
    case WM_MOVING:
      (void)GetWindowRect(to, &Scratch.Rect);
      wp = 1 + rng() % 8;
      lp = reinterpret_cast<LPARAM>(&Scratch.Rect);
      return Send;
    case WM_GETDLGCODE:
      Scratch.Message = MSG();
      Scratch.Message.hwnd = to;
      lp = rng() % 2 ? reinterpret_cast<LPARAM>(&Scratch.Message) : 0;
      return Send;
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
      wp = ListIndex(rng);
      lp = reinterpret_cast<LPARAM>(StormText);
      return Send;
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE:
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_DIR:
    case LB_ADDFILE:
    case CB_ADDSTRING:
    case CB_DIR:
      lp = reinterpret_cast<LPARAM>(StormText);
      return Send;
    case LB_GETTEXT:
    case CB_GETLBTEXT:
      wp = ListIndex(rng);
      lp = reinterpret_cast<LPARAM>(Scratch.Text);  // the items are the storm's short texts
      return Send;
    case EM_GETLINE:
      *reinterpret_cast<WORD*>(Scratch.Text) = sizeof(Scratch.Text) - 1;
      lp = reinterpret_cast<LPARAM>(Scratch.Text);
      return Send;
    case LB_GETSELITEMS:
    case LB_SETTABSTOPS:
      wp %= 64;
      for (int& i : Scratch.Ints) i = static_cast<int>(rng() % 200);
      lp = reinterpret_cast<LPARAM>(Scratch.Ints);
      return Send;
    case LB_GETITEMRECT:
      wp = ListIndex(rng);
      lp = reinterpret_cast<LPARAM>(&Scratch.Rect);
      return Send;
    case LB_DELETESTRING:
    case LB_GETTEXTLEN:
    case LB_SETCURSEL:
    case LB_GETSEL:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    case LB_GETITEMHEIGHT:
    case LB_SETITEMHEIGHT:
    case LB_SETANCHORINDEX:
    case CB_DELETESTRING:
    case CB_GETLBTEXTLEN:
    case CB_SETCURSEL:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT:
    case CB_SETTOPINDEX:
      wp = ListIndex(rng);
      return Send;
    case LB_SETSEL:
      lp = static_cast<LPARAM>(ListIndex(rng));
      return Send;
    case LB_SELITEMRANGE:
      lp = MAKELPARAM(ListIndex(rng), ListIndex(rng));
      return Send;
    case LB_SELITEMRANGEEX:
      wp = ListIndex(rng);
      lp = static_cast<LPARAM>(ListIndex(rng));
      return Send;
    // A button of another kind: Wine's automatic radio button looks for its group among the
    // parent's children with GetNextDlgGroupItem, which here goes round for ever.
    case BM_SETSTYLE:
      return NotSent;
    // A device context in wParam: the platform's drawing trusts the type bits of a DC handle
    // (a garbage one may pass for a metafile DC and be read through), so a real one, or 0.
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      wp = rng() % 3 ? reinterpret_cast<WPARAM>(w.MemoryDC) : 0;
      return Send;
    default:
      break;
  }
  if (msg >= WM_NCLBUTTONDOWN && msg <= 0x00AD) return NotSent;  // ... WM_NCXBUTTONDBLCLK
  if (msg >= WM_IME_STARTCOMPOSITION && msg <= WM_IME_COMPOSITION) return NotSent;
  if (msg >= WM_IME_SETCONTEXT && msg <= WM_IME_KEYUP) return NotSent;
  if (msg >= 0x1600 && msg <= 0x160F) return NotSent;               // BCM_FIRST ...
  if (msg >= ECM_FIRST && msg <= ECM_FIRST + 0xFF) return NotSent;  // EM_SETCUEBANNER ...
  return Send;
}

// What the program looks like to the storm, read once it is up.
TWorld Survey() {
  TWorld w;
  w.Main = MainWindow->Handle;
  w.Dialog = ColorDialog->Handle;
  w.Close = CloseButton->Handle;
  w.Targets.push_back({w.Main, "main window", 0});
  w.Targets.push_back({MainListBox->Handle, "list box", 0});
  w.Targets.push_back({TestFocusButton->Handle, "TestFocus button", 0});
  w.Targets.push_back({w.Dialog, "colour dialog", 0});
  w.Targets.push_back({ColorGroupBox->Handle, "group box", 0});
  for (int i = 0; i < ColorRadioGroup->ItemCount; ++i)
    w.Targets.push_back({reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(i)),
                         "radio button " + std::to_string(i), 0});
  w.Targets.push_back({w.Close, "Close button", 0});
  w.Targets.push_back({TextWindow->Handle, "text window", 0});
  w.Targets.push_back({StormEdit->Handle, "text box", 0});
  w.Targets.push_back({StormMultiLine->Handle, "multi-line text box", 0});
  w.Targets.push_back({StormCombo->Handle, "drop-down list", 0});
  w.Tree = StormTree->Handle;
  w.Tab = StormTab->Handle;
  w.Targets.push_back({w.Tree, "tree view", 0});
  w.Targets.push_back({w.Tab, "tab", 0});
  w.Targets.push_back({StormList->Handle, "list view", 0});
  const char* const valueNames[] = {"status bar", "track bar", "up-down", "date picker"};
  for (size_t i = 0; i < StormValueControls.size(); ++i)
    w.Targets.push_back({StormValueControls[i], valueNames[i], 0});
  w.ListBoxes.push_back(MainListBox->Handle);
  w.Edits = {StormEdit->Handle, StormMultiLine->Handle};
  for (const TTarget& t : w.Targets) w.Ids.push_back(static_cast<WORD>(GetDlgCtrlID(t.Wnd)));
  for (int id : {200, 201, 202, IDOK, IDCANCEL}) w.Ids.push_back(static_cast<WORD>(id));
  const HWND gone = CreatePlainWindow(nullptr, "Gone");
  (void)DestroyWindow(gone);
  w.Others = {CreatePlainWindow(nullptr, "Storm bystander", WS_OVERLAPPEDWINDOW),
              GetDesktopWindow(), gone, nullptr};
  for (const char* name :
       {"APIStormMessage", "APIStormOther", "commdlg_help", "MSWHEEL_ROLLMSG", "TaskbarCreated"})
    w.Registered.push_back(RegisterWindowMessageA(name));
  w.MemoryDC = CreateCompatibleDC(nullptr);
  return w;
}

// The form beside the program, owned by its main window: a coloured layer window with a label in
// the window's colour, a label with colours of its own, a check box, an OK button that is the
// default button, a Cancel button that is the cancel button, and a plain edit to press Enter in
// (not a target: the storm's rules cover no edit messages).
struct TForm {
  HWND Wnd = nullptr;
  HWND Edit = nullptr;
  TAPILabel* Label = nullptr;
  TAPILabel* OwnLabel = nullptr;
  TAPICheckBox* Check = nullptr;
  TAPIButton* Ok = nullptr;
  TAPIButton* Cancel = nullptr;
  int OkClicks = 0, CancelClicks = 0, CheckClicks = 0;
} Form;
const COLORREF FormColor = RGB(40, 120, 60);
const COLORREF OwnBack = RGB(200, 200, 40), OwnText = RGB(10, 10, 90);

void FormCreate(TMsgRecord& msg) {
  const HWND wnd = SenderOf<TSDIMainWindow>(msg)->Handle;
  Form.Wnd = wnd;
  Form.Label = CreateLabel(wnd, 10, 10, 120, 18, "Label");
  Form.OwnLabel = CreateLabel(wnd, 10, 32, 120, 18, "Own colours");
  Form.OwnLabel->SetColors(OwnBack, OwnText);
  Form.Check =
      CreateCheckBox(wnd, 10, 54, 120, 20, "Check", [](TMsgRecord&) { ++Form.CheckClicks; });
  Form.Edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 80,
                              120, 22, wnd, nullptr, nullptr, nullptr);
  Form.Ok = CreateButton(wnd, 140, 10, 80, 24, "OK", [](TMsgRecord&) { ++Form.OkClicks; });
  Form.Cancel =
      CreateButton(wnd, 140, 40, 80, 24, "Cancel", [](TMsgRecord&) { ++Form.CancelClicks; });
  EXPECT_TRUE(Form.Ok->SetDefault(true));
  EXPECT_TRUE(Form.Cancel->SetCancel(true));
}

// Shows the form, off the program's windows, and adds its windows to the storm's targets.
void MakeForm(TWorld& w) {
  Form = TForm();
  auto* form = new TSDIMainWindow;
  form->Create(w.Main, "APIStormForm");
  form->Color = FormColor;
  // Top right, clear of the main window and its colour dialog: the checks afterwards click them.
  form->OnWindowParams = [](TWindowParams& p) {
    p.X = 720;
    p.Y = 10;
    p.Width = 260;
    p.Height = 160;
  };
  form->OnCreate = FormCreate;
  ASSERT_TRUE(form->Show());
  const TTarget targets[] = {{Form.Wnd, "form", 0},
                             {Form.Label->Handle, "form label", 0},
                             {Form.OwnLabel->Handle, "form label with own colours", 0},
                             {Form.Check->Handle, "form check box", 0},
                             {Form.Ok->Handle, "form default button", 0},
                             {Form.Cancel->Handle, "form cancel button", 0}};
  for (const TTarget& t : targets) {
    w.Targets.push_back(t);
    if (t.Wnd != Form.Wnd) w.Ids.push_back(static_cast<WORD>(GetDlgCtrlID(t.Wnd)));
  }
}

// The colours the form's label gives the device context when it asks its window for them.
void FormLabelColours(HDC dc, const TAPILabel* label, COLORREF back, COLORREF text) {
  (void)SetTextColor(dc, RGB(1, 2, 3));
  const LRESULT brush = SendMessageA(Form.Wnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(label->Handle));
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(brush)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetBkColor(dc), back);
  EXPECT_EQ(GetTextColor(dc), text);
}

// The message being sent, for the watchdog: a storm that stops moving is held in a modal loop
// (or hangs), and the watchdog names the message that did it before ending the program.
struct TCurrent {
  const char* Name;
  LONG Index;
  UINT Msg;
  UINT_PTR WParam, LParam;
  HWND Wnd;
};
volatile TCurrent Current;

const int RecentCount = 16;
TCurrent Recent[RecentCount];

DWORD WINAPI Watchdog(LPVOID) {
  LONG last = -1;
  for (int still = 0;; Sleep(2000)) {
    const LONG now = Current.Index;
    still = now == last ? still + 1 : 0;
    last = now;
    if (still == 5) {
      fprintf(stderr, "the storm's last messages, oldest first:\n");
      for (int i = 1; i <= RecentCount; ++i) {
        const TCurrent& r = Recent[(now + i) % RecentCount];
        if (r.Name)
          fprintf(stderr, "  0x%X to the %s, wParam %p, lParam %p\n", r.Msg, r.Name,
                  reinterpret_cast<void*>(r.WParam), reinterpret_cast<void*>(r.LParam));
      }
      fprintf(stderr, "storm held at message %ld: 0x%X to the %s (%p), wParam %p, lParam %p\n",
              now + 1, Current.Msg, Current.Name, static_cast<void*>(Current.Wnd),
              reinterpret_cast<void*>(Current.WParam), reinterpret_cast<void*>(Current.LParam));
      fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 3);
    }
  }
}

// The same storm on every run unless APIO_STORM_SEED asks for another.
const unsigned DefaultStormSeed = 271828;

unsigned StormSeed() {
  char text[32] = {};
  if (GetEnvironmentVariableA("APIO_STORM_SEED", text, sizeof(text)))
    return static_cast<unsigned>(strtoul(text, nullptr, 10));
  return DefaultStormSeed;
}

// The second window, whose text controls take the storm too (on a window of their own, so that
// the program's Tab order stays as the checks below expect).
void MakeTextWindow() {
  TextWindow = new TSDIMainWindow;
  TextWindow->Create(nullptr, "StormText");
  // Bottom left, clear of the colour dialog and the main window: the checks afterwards click them.
  TextWindow->OnWindowParams = [](TWindowParams& p) {
    p.X = 10;
    p.Y = 520;
    p.Width = 250;
    p.Height = 200;
  };
  TextWindow->Show();
  StormEdit = CreateEdit(TextWindow->Handle, 10, 10, 120, 22, "edit", nullptr);
  StormMultiLine = CreateMultiLineEdit(TextWindow->Handle, 10, 40, 120, 60, "lines", nullptr);
  StormCombo = CreateComboBox(TextWindow->Handle, 10, 110, 120, 22, nullptr);
  for (const char* item : {"one", "two", "three"}) (void)StormCombo->AddItem(item);
  // A tree with a node whose children come when it opens, and a tab of two pages.
  StormTree = CreateTreeView(TextWindow->Handle, 140, 10, 100, 80);
  const HTREEITEM top = StormTree->AddNode(TreeRoot, "top", 0, true);
  (void)StormTree->AddNode(TreeRoot, "other");
  (void)StormTree->Select(top);
  StormTree->OnSelChange = [](TMsgRecord&) { ++TreeSelections; };
  StormTree->OnExpanding = [](TMsgRecord& msg) {
    auto* tree = SenderOf<TAPITreeView>(msg);
    (void)tree->AddNode(TAPITreeView::NodeOf(msg), "child");
  };
  StormTab = CreateTab(TextWindow->Handle, 140, 95, 100, 60);
  for (const char* title : {"1", "2"})
    (void)StormTab->AddToPage(StormTab->AddPage(title),
                              CreateLabel(TextWindow->Handle, 150, 125, 40, 16, title));
  StormTab->OnPageChange = [](TMsgRecord&) { ++TabSwitches; };
  StormList = CreateListView(TextWindow->Handle, 140, 10, 100, 120, ListMultiSelect);
  StormList->OnItemActivate = StormList->OnSelChange = StormList->OnColumnClick =
      StormList->OnGetCell = StormList->OnFindItem = [](TMsgRecord&) { ++StormListHooks; };
  for (const char* column : {"Name", "Size"}) (void)StormList->AddColumn(column, 45);
  for (const char* row : {"one", "two", "three"}) (void)StormList->AddRow(row);
  // A status bar docked at the bottom, a track bar, an up-down on a text box, a date picker.
  const THook counted = [](TMsgRecord&) { ++ValueHooks; };
  const int parts[] = {80, 0};
  TAPIStatusBar* status = CreateStatusBar(TextWindow->Handle, parts, 2);
  status->OnClick = counted;
  TAPITrackBar* track = CreateTrackBar(TextWindow->Handle, 250, 10, 100, 24, 0, 100, counted);
  TAPIUpDown* upDown =
      CreateUpDown(TextWindow->Handle,
                   CreateEdit(TextWindow->Handle, 250, 40, 60, 22, "1", nullptr), 0, 100, counted);
  upDown->OnChanging = counted;
  TAPIDateTimePicker* picker =
      CreateDateTimePicker(TextWindow->Handle, 250, 70, 100, 22, ShortDate);
  picker->OnChange = counted;
  StormValueControls = {status->Handle, track->Handle, upDown->Handle, picker->Handle};
}

// A key pressed in the window that has the focus, through the program's loop.
void PressKey(WPARAM key) {
  const HWND focus = GetFocus();
  (void)PostMessageA(focus, WM_KEYDOWN, key, 1);
  (void)PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
  PumpMessages(&DialogHandle);
}

TEST(Storm, TheProgramStillWorksAfterwardsAndNothingLeaks) {
  TLeakCheck leak;
  ColorIndex = 0;
  ASSERT_TRUE(CreateMainWindow("APIStorm"));
  PumpMessages(&DialogHandle);
  (void)SendMessageA(MainWindow->Handle, WM_COMMAND, MAKEWPARAM(MenuTest, 0), 0);
  PumpMessages(&DialogHandle);
  MakeTextWindow();
  TWorld w = Survey();
  MakeForm(w);
  PumpMessages(&DialogHandle);
  const long blocksBefore = LiveBlocks();

  const unsigned seed = StormSeed();
  printf("storm seed %u (APIO_STORM_SEED=%u replays it)\n", seed, seed);
  fflush(stdout);
  std::mt19937 rng(seed);
  const HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  int sent = 0, notSent = 0, aboveFFFF = 0, registered = 0;
  const DWORD start = GetTickCount();
  while (sent < StormSize) {
    TTarget& t = w.Targets[rng() % w.Targets.size()];
    const UINT msg = DrawMessage(rng, w);
    WPARAM wp = DrawParam(rng, w);
    LPARAM lp = static_cast<LPARAM>(DrawParam(rng, w));
    if (Prepare(w, t.Wnd, msg, wp, lp, rng) == NotSent) {
      ++notSent;
      continue;
    }
    Current.Msg = msg;
    Current.Name = t.Name.c_str();
    Current.Wnd = t.Wnd;
    Current.WParam = wp;
    Current.LParam = static_cast<UINT_PTR>(lp);
    Recent[sent % RecentCount] = {t.Name.c_str(), sent, msg, wp, static_cast<UINT_PTR>(lp), t.Wnd};
    (void)SendMessageA(t.Wnd, msg, wp, lp);
    Current.Index = ++sent;
    ++t.Sent;
    aboveFFFF += msg > 0xFFFF;
    registered += msg >= 0xC000 && msg <= 0xFFFF;
    if (sent % 1000 == 0) PumpMessages(&DialogHandle);
    if (sent % 10000 == 0) {
      fprintf(stderr, "storm: %d sent, %lu ms\n", sent, GetTickCount() - start);
      fflush(stderr);
    }
    if (sent % 20000 == 0) {
      for (const TTarget& x : w.Targets)
        ASSERT_TRUE(IsWindow(x.Wnd))
            << x.Name << " is gone after message " << sent << " (seed " << seed << ")";
    }
  }
  PumpMessages(&DialogHandle);
  const DWORD took = GetTickCount() - start;
  (void)TerminateThread(watchdog, 0);
  (void)CloseHandle(watchdog);

  // Everything is still there and bound to a live object.
  for (const TTarget& t : w.Targets) {
    ASSERT_TRUE(IsWindow(t.Wnd)) << t.Name;
    const void* obj = GetPropA(t.Wnd, "OBJECT");
    EXPECT_FALSE(obj && IsFreedBlock(obj)) << t.Name;
  }
  EXPECT_EQ(LiveBlocks(), blocksBefore) << "the storm left layer blocks behind";

  // Put back what the storm may switch off (see the file comment), and let go of the mouse.
  for (const TTarget& t : w.Targets) (void)SendMessageA(t.Wnd, WM_SETREDRAW, TRUE, 0);
  (void)ShowWindow(w.Dialog, SW_SHOWNA);
  (void)ShowWindow(Form.Wnd, SW_SHOWNA);
  (void)ReleaseCapture();
  // Ends any mode a random message left a control in (a dropped-down list takes the next click
  // to close itself), as the system does before it activates another window.
  for (const TTarget& t : w.Targets) (void)SendMessageA(t.Wnd, WM_CANCELMODE, 0, 0);
  (void)SendMessageW(StormCombo->Handle, CB_SHOWDROPDOWN, FALSE, 0);
  (void)RedrawWindow(w.Main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  (void)RedrawWindow(w.Dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  PumpMessages(&DialogHandle);

  // The text controls still take and give their texts and items.
  EXPECT_TRUE(StormEdit->SetText("après"));
  char text[32] = {};
  EXPECT_EQ(StormEdit->GetText(text, sizeof(text)), 6);
  EXPECT_STREQ(text, "après");
  const int added = StormCombo->AddItem("après");
  ASSERT_GE(added, 0);
  EXPECT_EQ(StormCombo->GetItemText(added, text, sizeof(text)), 6);
  EXPECT_STREQ(text, "après");
  // So does the list view, and its hooks still run.
  const int row = StormList->AddRow("après");
  ASSERT_GE(row, 0);
  EXPECT_EQ(StormList->GetCellText(row, 0, text, sizeof(text)), 6);
  EXPECT_STREQ(text, "après");
  const int hooks = StormListHooks;
  EXPECT_TRUE(StormList->SetSelectedRow(row));
  EXPECT_GT(StormListHooks, hooks);

  // The tree still selects, with its hook, and the tab still steps to its other page.
  const int selections = TreeSelections, switches = TabSwitches;
  const HTREEITEM first = StormTree->GetFirstChild(TreeRoot);
  EXPECT_TRUE(StormTree->Select(StormTree->GetSelected() == first ? StormTree->GetNextSibling(first)
                                                                  : first));
  EXPECT_EQ(TreeSelections, selections + 1);
  const int page = StormTab->GetPage();
  EXPECT_TRUE(StormTab->StepPage(1));
  EXPECT_EQ(StormTab->GetPage(), page == 0 ? 1 : 0);
  EXPECT_EQ(TabSwitches, switches + 1);

  // A click still recolours: a real click on a radio button of the dialog.
  const int item = (ColorIndex + 2) % 5;
  const HWND radio = reinterpret_cast<HWND>(ColorRadioGroup->ItemHandles.Get(item));
  ClickWindow(radio);
  EXPECT_EQ(ColorIndex, item) << "the click reached the radio group";
  EXPECT_EQ(MainWindow->Color, ColorTable[item]);
  EXPECT_EQ(ClientPixel(w.Main, 100, 200), ColorTable[item]) << "and the main window shows it";

  // Tab still moves the focus between the main window's list box and button.
  (void)SetActiveWindow(w.Main);
  PumpMessages(&DialogHandle);
  EXPECT_EQ(DialogHandle, w.Main);
  (void)SetFocus(MainListBox->Handle);
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), TestFocusButton->Handle);
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), MainListBox->Handle);

  // And in the dialog, where Esc still closes it.
  (void)SetActiveWindow(w.Dialog);
  PumpMessages(&DialogHandle);
  EXPECT_EQ(DialogHandle, w.Dialog);
  (void)SetFocus(radio);
  PressKey(VK_TAB);
  EXPECT_NE(GetFocus(), radio) << "Tab moved the focus in the dialog";
  EXPECT_EQ(GetParent(GetFocus()), w.Dialog);
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(w.Dialog)) << "Esc closed the dialog";

  // The form: its labels still answer their colours, the window's and their own; a real click
  // toggles the check box; Enter in the edit presses OK and Esc presses Cancel, once each.
  FormLabelColours(w.MemoryDC, Form.Label, FormColor, GetSysColor(COLOR_WINDOWTEXT));
  FormLabelColours(w.MemoryDC, Form.OwnLabel, OwnBack, OwnText);
  const bool checked = Form.Check->GetChecked();
  const int checkClicks = Form.CheckClicks;
  ClickWindow(Form.Check->Handle);
  EXPECT_EQ(Form.CheckClicks, checkClicks + 1) << "the click reached the check box";
  EXPECT_NE(Form.Check->GetChecked(), checked);
  HWND formCell = Form.Wnd;
  (void)SetActiveWindow(Form.Wnd);
  (void)SetFocus(Form.Edit);
  const int ok = Form.OkClicks, cancel = Form.CancelClicks;
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    (void)PostMessageA(Form.Edit, WM_KEYDOWN, key, 1);
    (void)PostMessageA(Form.Edit, WM_KEYUP, key, 0xC0000001);
    PumpMessages(&formCell);
  }
  EXPECT_EQ(Form.OkClicks, ok + 1) << "Enter in the edit pressed the default button";
  EXPECT_EQ(Form.CancelClicks, cancel + 1) << "Esc pressed the cancel button";

  std::string perTarget;
  for (const TTarget& t : w.Targets)
    perTarget += (perTarget.empty() ? "" : ", ") + t.Name + " " + std::to_string(t.Sent);
  printf(
      "storm: %d messages sent in %lu ms (%d with numbers above 0xFFFF, %d registered or in "
      "the registered range), %d drawn and not sent by the rules; to %s\n",
      sent, took, aboveFFFF, registered, notSent, perTarget.c_str());

  // File/Exit ends the program; the layer's blocks are back where they were before it started.
  (void)SendMessageA(w.Main, WM_COMMAND, MAKEWPARAM(MenuExit, 0), 0);
  PumpMessages(&DialogHandle);
  DialogHandle = nullptr;
  (void)DestroyWindow(TextWindow->Handle);
  for (HWND other : w.Others)
    if (IsWindow(other) && other != GetDesktopWindow()) (void)DestroyWindow(other);
  (void)DeleteDC(w.MemoryDC);
  EXPECT_EQ(leak.Leaked(), 0) << "seed " << seed;
}

}  // namespace
