// What the end-to-end scenarios of the example LogView.exe read and do from outside:
//
//   LogViewProbe view          prints what the window shows: its list's row count, top row, rows
//                              per page, focused and selected rows, the top row's place in the
//                              client area, each column's title and sort arrow, the cells of the
//                              rows on screen, the status bar's parts ("rows N", "top N",
//                              "page N", "focused N", "selected N...", "rowtop Y", "rowheight H",
//                              "column I ARROW TITLE", "cell ROW TEXT\tTEXT...", "status I TEXT")
//   LogViewProbe settings      prints the viewer's settings file (its path on the first line,
//                              then its bytes; "missing" when there is none)
//   LogViewProbe settings-clear deletes it, so that a run starts as the first one
//   LogViewProbe clipboard     prints the clipboard's text (UTF-8), exit code 2 when it has none
//   LogViewProbe drop PATH     hands the path to LogViewDropHost.exe's window (WM_COPYDATA),
//                              which drops it on itself as the shell does
// Exit code 2 when there is no LogView window.
//
// The list view's and the status bar's messages carry pointers that no platform marshals across
// processes: the records live in a block made in the viewer's process (VirtualAllocEx), written
// and read back with WriteProcessMemory and ReadProcessMemory, as Windows' own inspection tools
// read other programs' lists.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "ExampleProbe.h"

namespace {

const int TextUnits = 2048;

void WriteWide(const wchar_t* text) {
  char bytes[TextUnits * 3 + 1];
  const int n = WideToUtf8(text, lstrlenW(text), bytes, sizeof(bytes));
  Write(bytes, static_cast<DWORD>(n));
}
void WriteNumber(const char* name, long long value) {
  TStringBuilder line;
  line.Format("{} {}\n", name, value);
  Write(line.c_str());
}

// A block in the viewer's process: a record and the text it points to.
struct TRemote {
  HANDLE Process = nullptr;
  char* Block = nullptr;
  explicit TRemote(HWND wnd) {
    DWORD id = 0;
    (void)GetWindowThreadProcessId(wnd, &id);
    Process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (Process)
      Block = static_cast<char*>(
          VirtualAllocEx(Process, nullptr, 65536, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  }
  ~TRemote() {
    if (Block) (void)VirtualFreeEx(Process, Block, 0, MEM_RELEASE);
    if (Process) (void)CloseHandle(Process);
  }
  bool Put(const void* data, size_t bytes, size_t at = 0) {
    return Block && WriteProcessMemory(Process, Block + at, data, bytes, nullptr);
  }
  bool Get(void* data, size_t bytes, size_t at = 0) {
    return Block && ReadProcessMemory(Process, Block + at, data, bytes, nullptr);
  }
  // The text the record left at offset at, terminated.
  void Text(wchar_t* text, size_t at) {
    text[0] = 0;
    (void)Get(text, TextUnits * sizeof(wchar_t), at);
    text[TextUnits - 1] = 0;
  }
};

const size_t TextAt = 4096;  // where the texts go in the block, past the record

void ShowColumns(HWND list, TRemote& remote) {
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  for (int i = 0; i < count; ++i) {
    HDITEMW item = {};
    item.mask = HDI_FORMAT | HDI_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(remote.Block + TextAt);
    item.cchTextMax = TextUnits;
    wchar_t text[TextUnits];
    if (!remote.Put(&item, sizeof(item)) ||
        !SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(remote.Block)) ||
        !remote.Get(&item, sizeof(item)))
      continue;
    remote.Text(text, TextAt);
    TStringBuilder line;
    line.Format("column {} {} ", i,
                item.fmt & HDF_SORTUP     ? "up"
                : item.fmt & HDF_SORTDOWN ? "down"
                                          : "none");
    Write(line.c_str());
    WriteWide(text);
    Write("\n");
  }
}

int ShowView() {
  const HWND main = FindWindowW(L"LogView", nullptr);
  if (!main) return 2;
  const HWND list = FindWindowExW(main, nullptr, L"SysListView32", nullptr);
  const HWND status = FindWindowExW(main, nullptr, L"msctls_statusbar32", nullptr);
  if (!list || !status) return 2;
  TRemote remote(list);
  if (!remote.Block) return 1;
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  WriteNumber("rows", rows);
  WriteNumber("top", top);
  WriteNumber("page", page);
  WriteNumber("focused", SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                      MAKELPARAM(LVNI_FOCUSED, 0)));
  TStringBuilder selected;
  selected.Append("selected");
  int row = -1;
  for (int i = 0; i < 50; ++i) {
    row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                        MAKELPARAM(LVNI_SELECTED, 0)));
    if (row < 0) break;
    selected.Format(" {}", row);
  }
  selected.Append("\n");
  Write(selected.c_str());
  RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
  if (rows > 0 && remote.Put(&bounds, sizeof(bounds)) &&
      SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                   reinterpret_cast<LPARAM>(remote.Block)) &&
      remote.Get(&bounds, sizeof(bounds))) {
    WriteNumber("rowtop", bounds.top);
    WriteNumber("rowheight", bounds.bottom - bounds.top);
  }
  ShowColumns(list, remote);
  const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int r = top; r < rows && r <= top + page; ++r) {
    TStringBuilder line;
    line.Format("cell {}", r);
    Write(line.c_str());
    for (int c = 0; c < columns; ++c) {
      LVITEMW item = {};
      item.mask = LVIF_TEXT;
      item.iItem = r;
      item.iSubItem = c;
      item.pszText = reinterpret_cast<wchar_t*>(remote.Block + TextAt);
      item.cchTextMax = TextUnits;
      wchar_t zero = 0;
      wchar_t text[TextUnits];
      (void)remote.Put(&zero, sizeof(zero), TextAt);
      if (remote.Put(&item, sizeof(item)))
        (void)SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r),
                           reinterpret_cast<LPARAM>(remote.Block));
      remote.Text(text, TextAt);
      Write(c == 0 ? " " : "\t");
      WriteWide(text);
    }
    Write("\n");
  }
  TRemote bar(status);
  const int parts = static_cast<int>(SendMessageW(status, SB_GETPARTS, 0, 0));
  for (int p = 0; p < parts && bar.Block; ++p) {
    wchar_t zero = 0;
    wchar_t text[TextUnits];
    (void)bar.Put(&zero, sizeof(zero), TextAt);
    (void)SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(p),
                       reinterpret_cast<LPARAM>(bar.Block + TextAt));
    bar.Text(text, TextAt);
    TStringBuilder line;
    line.Format("status {} ", p);
    Write(line.c_str());
    WriteWide(text);
    Write("\n");
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 1;
  if (argc == 2 && lstrcmpW(argv[1], L"view") == 0) return ShowView();
  if (argc == 2 && lstrcmpW(argv[1], L"settings") == 0) return ShowSettingsOf("LogView");
  if (argc == 2 && lstrcmpW(argv[1], L"settings-clear") == 0) return ClearSettingsOf("LogView");
  if (argc == 2 && lstrcmpW(argv[1], L"clipboard") == 0) return ShowClipboard();
  // The viewer's window class; the point is inside its list.
  if (argc == 3 && lstrcmpW(argv[1], L"drop") == 0)
    return SendDropRequest(L"LogView", 40, 60, argv + 2, 1);
  return 1;
}
