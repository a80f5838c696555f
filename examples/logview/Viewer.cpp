// The main window: a filter and a find box over the list of lines, a progress bar while a file
// loads, the counts in the status bar; the file loads, and the filter and the order are made, as
// background jobs.
#include "Viewer.h"

const char AppName[] = "LogView";

const TClassTag TViewer::ClassTag(&TObject::ClassTag, "TViewer");

TViewer::~TViewer() {
  // The jobs are freed with the window, before this; what they left is freed here.
  LayerFree(Rows);
  LayerFree(Request.Rows);
}

namespace {

// The status bar's parts: lines, shown, selected, and a message.
enum { PartLines, PartShown, PartSelected, PartMessage };

// A piece of the index, handed over by the load job: Count line starts after the header, the
// last one's line ending at End.
struct TLinePart {
  size_t End;
  size_t Count;
  size_t* Starts() { return reinterpret_cast<size_t*>(this + 1); }
};

// The first piece is small, so the first rows show at once; the others larger.
const int FirstPartLines = 1024;
const int PartLines_ = 65536;

int LineOfRow(const TViewer& viewer, int row) { return viewer.Rows ? viewer.Rows[row] : row; }

void ShowStatus(TViewer& viewer, const char* text) {
  (void)viewer.Status->SetPartText(PartMessage, text);
}

void ShowCounts(TViewer& viewer) {
  TStringBuilder text;
  const int lines = viewer.File.LineCount();
  text.Format(lines == 1 ? "{} line" : "{} lines", lines);
  (void)viewer.Status->SetPartText(PartLines, text.c_str());
  text.Clear();
  text.Format("{} shown", viewer.List->GetRowCount());
  (void)viewer.Status->SetPartText(PartShown, text.c_str());
  text.Clear();
  text.Format("{} selected", viewer.List->GetSelectedRows(nullptr, 0));
  (void)viewer.Status->SetPartText(PartSelected, text.c_str());
}

// The columns for the file's format: the line number, then its fields named by the first line
// (or one column for the text), drawn once when all are made.
void MakeColumns(TViewer& viewer) {
  TAPIListView& list = *viewer.List;
  (void)SetRedraw(list.Handle, false);
  while (list.DeleteColumn(0)) {}
  (void)list.AddColumn("Line", 64, AlignRight);
  const int fields = viewer.File.FieldCount();
  // As wide as the list beside its vertical scroll bar (a line longer than that is cut at
  // LogCellChars anyway): a horizontal scroll bar would make each new count cost tens of
  // milliseconds more under Wine.
  RECT inside = {};
  (void)GetClientRect(list.Handle, &inside);
  const int text = inside.right - 64 - GetSystemMetrics(SM_CXVSCROLL);
  if (viewer.File.Format() == LogText) (void)list.AddColumn("Text", text > 100 ? text : 100);
  for (int f = 0; viewer.File.Format() != LogText && f < fields; ++f) {
    TStringBuilder name;
    viewer.File.ColumnTitle(f, name);
    (void)list.AddColumn(name.c_str(), 120);
  }
  (void)SetRedraw(list.Handle, true);
}

// The platform's list measures its rows at its first drawing that has rows (under Wine that also
// sets its scroll bars anew: tens of milliseconds). Done once, before any file, for a row of no
// file drawn into memory, so that a file's first rows do not wait for it.
void MeasureRowsOnce(TAPIListView& list) {
  const HDC screen = GetDC(list.Handle);
  const HDC memory = CreateCompatibleDC(screen);
  (void)list.SetVirtualCount(1);
  (void)SendMessageW(list.Handle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  (void)list.SetVirtualCount(0);
  (void)DeleteDC(memory);
  (void)ReleaseDC(list.Handle, screen);
}

// The model's question between its pieces of work: the job asked to stop (context: its
// TJobContext).
bool AskedToStop(void* context) { return static_cast<TJobContext*>(context)->Cancelled(); }

// The view job's work, on its own thread: the lines holding the text, then their order.
int ViewWork(TJobContext& job) {
  auto& request = *static_cast<TViewRequest*>(job.Input);
  const TLogFile& file = *request.File;
  const int lines = file.LineCount();
  auto* rows = static_cast<int*>(LayerTryAlloc(static_cast<size_t>(lines > 0 ? lines : 1) * 4));
  if (!rows) return 1;
  const char* text = request.Text.c_str();
  const int bytes = request.Text.Length();
  int count = 0;
  for (int line = 0; line < lines; ++line) {
    if ((line & 0xFFFF) == 0) {
      if (job.Cancelled()) break;
      job.Progress(line, lines);
    }
    if (file.LineHas(line, text, bytes)) rows[count++] = line;
  }
  if (request.Field > -2 && !job.Cancelled()) {
    job.Progress(0, 0);
    (void)SortLines(file, rows, count, request.Field, request.Ascending, AskedToStop, &job);
  }
  request.Rows = rows;
  request.Count = count;
  return 0;
}

// A job's progress in the status bar's message: what it does, and how far it has come when it
// counts (a sort does not: it says its other word).
void ShowProgress(TMsgRecord& msg, const char* counted, const char* uncounted) {
  TViewer* viewer = StateOf<TViewer>(msg);
  const TBackgroundJob* job = SenderOf<TBackgroundJob>(msg);
  if (!viewer || !job) return;
  TStringBuilder text;
  if (job->Total() == 0)
    text.Format("{}...", uncounted);
  else
    text.Format("{}... {}%", counted, job->Percent());
  ShowStatus(*viewer, text.c_str());
}

void ViewProgress(TMsgRecord& msg) { ShowProgress(msg, "Filtering", "Sorting"); }

void ViewDone(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  if (!state) return;
  TViewer& viewer = *state;
  const bool cancelled = viewer.View->WasCancelled();
  viewer.View = nullptr;
  viewer.Bar->SetVisible(false);
  if (cancelled || msg.WParam != 0) {
    LayerFree(viewer.Request.Rows);
    viewer.Request.Rows = nullptr;
    ShowStatus(viewer, cancelled ? "Filter cancelled" : "No memory for the filter");
    return;
  }
  LayerFree(viewer.Rows);
  viewer.Rows = viewer.Request.Rows;
  viewer.RowCount = viewer.Request.Count;
  viewer.Request.Rows = nullptr;
  (void)viewer.List->ClearSelection();
  (void)viewer.List->SetVirtualCount(viewer.RowCount);
  (void)InvalidateRect(viewer.List->Handle, nullptr, TRUE);
  (void)PaintNow(viewer.List->Handle);
  ShowCounts(viewer);
  ShowStatus(viewer, "");
  if (viewer.Measuring && viewer.FilterUs < 0) {
    viewer.FilterUs = viewer.Filtering.ElapsedMicroseconds();
    MeasurementDone(viewer);
  }
}

// The filter and the order made anew in the background, the job before cancelled (and waited
// for: it stops within a few thousand lines). While the file loads, the load's end starts it.
void StartView(TViewer& viewer) {
  delete viewer.View;
  viewer.View = nullptr;
  LayerFree(viewer.Request.Rows);
  viewer.Request.Rows = nullptr;
  if (viewer.Load) return;
  char text[1024];
  (void)viewer.Filter->GetText(text, sizeof(text));
  const int field = viewer.SortColumn < 0 ? -2 : viewer.SortColumn - 1;
  if (!text[0] && field == -2) {
    // Every line in the file's order: no job.
    LayerFree(viewer.Rows);
    viewer.Rows = nullptr;
    (void)viewer.List->ClearSelection();
    (void)viewer.List->SetVirtualCount(viewer.File.LineCount());
    (void)InvalidateRect(viewer.List->Handle, nullptr, TRUE);
    ShowCounts(viewer);
    ShowStatus(viewer, "");
    return;
  }
  viewer.Request.File = &viewer.File;
  viewer.Request.Text.Assign(text);
  viewer.Request.Field = field;
  viewer.Request.Ascending = viewer.Ascending;
  viewer.Request.Count = 0;
  viewer.Filtering.Restart();
  viewer.View =
      RunInBackground(viewer.Window->Handle, ViewWork, &viewer.Request, ViewProgress, ViewDone);
  if (!viewer.View) {
    ShowStatus(viewer, "The filter could not start");
    return;
  }
  viewer.View->ShowProgressIn(*viewer.Bar);
  viewer.Bar->SetVisible(true);
}

// The load job's work, on its own thread: the text decoded, the line starts found and handed
// over piece by piece.
int LoadWork(TJobContext& job) {
  auto* file = static_cast<TLogFile*>(job.Input);
  if (!file->Decode(AskedToStop, &job)) return job.Cancelled() ? 0 : 1;
  const size_t total = file->TextSize();
  size_t pos = 0;
  long long lines = 0;
  int room = FirstPartLines;
  while (!job.Cancelled() && lines < LogMaxLines) {
    auto* part = static_cast<TLinePart*>(
        LayerAlloc(sizeof(TLinePart) + static_cast<size_t>(room) * sizeof(size_t)));
    const int count = file->ScanLines(pos, part->Starts(), room);
    if (count == 0) {
      LayerFree(part);
      break;
    }
    part->Count = static_cast<size_t>(count);
    part->End = pos;
    lines += count;
    job.Progress(static_cast<long long>(pos), static_cast<long long>(total));
    if (!job.Deliver(part)) break;  // cancelled, or no room: the part is freed
    room = PartLines_;
  }
  return 0;
}

// The list's count follows the index at most every CountInterval microseconds (and at the end):
// the platform's list takes tens of milliseconds for each new count under Wine.
const long long CountInterval = 250000;

void ShowLineCount(TViewer& viewer) {
  const int lines = viewer.File.LineCount();
  if (!viewer.Rows && viewer.List->GetRowCount() != lines)
    (void)viewer.List->SetVirtualCount(lines);
  ShowCounts(viewer);
  viewer.Counted.Restart();
}

void LoadResult(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  auto* part = reinterpret_cast<TLinePart*>(msg.LParam);
  if (!state || !part) return;
  TViewer& viewer = *state;
  const bool first = viewer.File.LineCount() == 0;
  (void)viewer.File.AddLines(part->Starts(), static_cast<int>(part->Count), part->End);
  if (first && !viewer.Rows) {
    // The first rows are drawn at once, before the counts and the next pieces.
    (void)viewer.List->SetVirtualCount(viewer.File.LineCount());
    (void)PaintNow(viewer.List->Handle);
  }
  if (first || viewer.Counted.ElapsedMicroseconds() >= CountInterval) ShowLineCount(viewer);
}

// The load's words follow its bar at most every CountInterval (each costs the status bar a
// drawing; the bar itself follows every delivery).
void LoadProgress(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  if (!viewer || viewer->Said.ElapsedMicroseconds() < CountInterval) return;
  ShowProgress(msg, "Loading", "Loading");
  viewer->Said.Restart();
}

void LoadDone(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  if (!state) return;
  TViewer& viewer = *state;
  const bool cancelled = viewer.Load->WasCancelled();
  viewer.Load = nullptr;
  // The last row is available once the list has its count: the rest is the window's words.
  const int lines = viewer.File.LineCount();
  if (!viewer.Rows && viewer.List->GetRowCount() != lines)
    (void)viewer.List->SetVirtualCount(lines);
  if (viewer.LoadedUs < 0) viewer.LoadedUs = viewer.Chosen.ElapsedMicroseconds();
  viewer.Bar->SetVisible(false);
  ShowLineCount(viewer);
  TStringBuilder text;
  if (msg.WParam != 0)
    text.Append("No memory to decode the file");
  else if (cancelled)
    text.Format("Loading cancelled: {} lines loaded", viewer.File.LineCount());
  ShowStatus(viewer, text.c_str());
  if (viewer.Filter->GetTextLength() > 0 || viewer.SortColumn >= 0) {
    StartView(viewer);
    if (viewer.View) return;
  }
  if (viewer.Measuring) MeasurementDone(viewer);
}

// The list's hooks.

void GetCell(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  if (!state || !cell) return;
  TViewer& viewer = *state;
  if (cell->Row < 0 || cell->Row >= (viewer.Rows ? viewer.RowCount : viewer.File.LineCount()))
    return;
  const int line = LineOfRow(viewer, cell->Row);
  if (cell->Column == 0) {
    if (cell->Size >= NumberTextSize) (void)FormatInt64(line + 1, cell->Text);
  } else {
    (void)viewer.File.FieldText(line, cell->Column - 1, cell->Text, cell->Size);
  }
  if (viewer.FirstRowUs < 0) viewer.FirstRowUs = viewer.Chosen.ElapsedMicroseconds();
}

// Type-ahead finds the line number typed.
void FindItem(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(msg.LParam);
  msg.Answer(-1);
  if (!viewer || !find->lvfi.psz) return;
  int number = 0;
  for (const wchar_t* c = find->lvfi.psz; *c; ++c) {
    if (*c < L'0' || *c > L'9' || number > 100000000) return;
    number = number * 10 + (*c - L'0');
  }
  const int rows = viewer->List->GetRowCount();
  for (int r = 0; r < rows; ++r)
    if (LineOfRow(*viewer, r) + 1 == number) {
      msg.Answer(r);
      return;
    }
}

void SelectionChanged(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) ShowCounts(*viewer);
}

// A header click orders by that column, a second click on it the other way.
void ColumnClicked(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  if (!state || state->File.LineCount() == 0) return;
  TViewer& viewer = *state;
  const int column = static_cast<int>(msg.WParam);
  viewer.Ascending = column == viewer.SortColumn ? !viewer.Ascending : true;
  viewer.SortColumn = column;
  (void)viewer.List->SetSortArrow(column, viewer.Ascending ? SortUp : SortDown);
  StartView(viewer);
}

// The selected rows' fields, tab-separated, a line each, on the clipboard.
void CopySelected(TViewer& viewer) {
  const int count = viewer.List->GetSelectedRows(nullptr, 0);
  if (count <= 0) return;
  auto* rows = static_cast<int*>(LayerTryAlloc(static_cast<size_t>(count) * sizeof(int)));
  if (!rows) return;
  const int got = viewer.List->GetSelectedRows(rows, count);
  TStringBuilder text;
  char* field = nullptr;
  int room = 0;
  for (int i = 0; i < got && i < count; ++i) {
    const int line = LineOfRow(viewer, rows[i]);
    const int need = viewer.File.FieldRoom(line);
    if (need > room) {
      LayerFree(field);
      room = need;
      field = static_cast<char*>(LayerAlloc(static_cast<size_t>(room)));
    }
    for (int f = 0; f < viewer.File.FieldCount(); ++f) {
      if (f > 0) text.AppendChar('\t');
      const int bytes = viewer.File.FieldText(line, f, field, room, 0x7FFFFFFF);
      text.Append(field, bytes);
    }
    text.Append("\r\n");
  }
  LayerFree(field);
  LayerFree(rows);
  if (text.Failed() || !CopyText(viewer.Window->Handle, text.c_str()))
    ShowStatus(viewer, "The rows could not be copied");
}

void ListKeyDown(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  if (viewer && msg.WParam == static_cast<WPARAM>(KeyCtrl | 'C')) {
    msg.Answer(0);
    CopySelected(*viewer);
  }
}

// F3: the next shown row after the focused one whose line holds the find text, wrapping.
void FindNext(TViewer& viewer) {
  char text[1024];
  const int bytes = viewer.Find->GetText(text, sizeof(text));
  const int rows = viewer.List->GetRowCount();
  if (bytes == 0 || rows == 0) return;
  const int from = viewer.List->GetFocusedRow();
  for (int i = 1; i <= rows; ++i) {
    const int row = (from + i) % rows;
    if (viewer.File.LineHas(LineOfRow(viewer, row), text, bytes)) {
      (void)viewer.List->SetSelectedRow(row);
      ShowStatus(viewer, "");
      return;
    }
  }
  TStringBuilder message;
  message.Format("Not found: {}", text);
  ShowStatus(viewer, message.c_str());
}

void FindChosen(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) FindNext(*viewer);
}

// Enter in the find box finds, as F3.
void FindKeyDown(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  if (viewer && msg.WParam == VK_RETURN) {
    msg.Answer(0);
    FindNext(*viewer);
  }
}

void FilterChanged(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) StartView(*viewer);
}

// Esc: the load or the filter stops (OnDone still runs).
void CancelChosen(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  if (!viewer) return;
  if (viewer->Load) viewer->Load->Cancel();
  if (viewer->View) viewer->View->Cancel();
}

void CopyChosen(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) CopySelected(*viewer);
}

void OpenChosen(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  if (!viewer) return;
  static const TFileFilter filters[] = {
      {"Logs (*.log;*.txt;*.csv;*.tsv)", "*.log;*.txt;*.csv;*.tsv"}, {"All files", "*.*"}};
  TFileDialogOptions options;
  options.Owner = viewer->Window->Handle;
  options.Filters = filters;
  options.FilterCount = 2;
  TString path;
  if (ChooseFileToOpen(options, path)) (void)OpenLog(*viewer, path.c_str());
}

void ExitChosen(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) (void)viewer->Window->Close();
}

void FilesDropped(TMsgRecord& msg) {
  TViewer* viewer = StateOf<TViewer>(msg);
  TString path;
  if (viewer && DroppedFile(msg, 0, path)) (void)OpenLog(*viewer, path.c_str());
}

void MakeMenu(TViewer& viewer) {
  TMenuBar* bar = CreateMenuBar(viewer.Window->Handle);
  if (!bar) return;
  viewer.Menu = bar;
  const HMENU file = bar->AddPopup(nullptr, "&File");
  (void)bar->AddItem(file, "&Open...", OpenChosen, KeyCtrl | 'O');
  (void)bar->AddSeparator(file);
  (void)bar->AddItem(file, "E&xit", ExitChosen);
  const HMENU edit = bar->AddPopup(nullptr, "&Edit");
  // Ctrl+C is the list's own key (ListKeyDown): the text boxes need it too.
  (void)bar->AddItem(edit, "&Copy rows\tCtrl+C", CopyChosen);
  (void)bar->AddItem(edit, "Find &next", FindChosen, VK_F3);
  (void)bar->AddItem(edit, "&Stop loading", CancelChosen, VK_ESCAPE);
  (void)bar->Attach();
}

void WindowCreate(TMsgRecord& msg) {
  TViewer* state = StateOf<TViewer>(msg);
  if (!state) return;
  TViewer& viewer = *state;
  const HWND w = viewer.Window->Handle;
  MakeMenu(viewer);
  (void)CreateLabel(w, 8, 11, 36, 20, "Filter:");
  viewer.Filter = CreateEdit(w, 46, 8, 220, 22, "", FilterChanged);
  (void)viewer.Filter->SetLimit(255);
  (void)CreateLabel(w, 276, 11, 30, 20, "Find:");
  viewer.Find = CreateEdit(w, 308, 8, 160, 22, "", nullptr);
  (void)viewer.Find->SetLimit(255);
  viewer.Find->OnKeyDown = FindKeyDown;
  viewer.Bar = CreateProgressBar(w, 478, 11, 154, 16);
  viewer.Bar->SetVisible(false);
  viewer.List =
      CreateListView(w, 0, 38, 640, 340, ListVirtual | ListFullRowSelect | ListMultiSelect);
  viewer.List->OnGetCell = GetCell;
  viewer.List->OnFindItem = FindItem;
  viewer.List->OnSelChange = SelectionChanged;
  viewer.List->OnColumnClick = ColumnClicked;
  viewer.List->OnKeyDown = ListKeyDown;
  static const int parts[] = {120, 120, 110, 0};
  viewer.Status = CreateStatusBar(w, parts, 4);
  MakeColumns(viewer);
  MeasureRowsOnce(*viewer.List);
  viewer.Window->SetClientWidth(640);
  viewer.Window->SetClientHeight(400);
  (void)Anchor(viewer.Filter, AnchorLeft | AnchorTop);
  (void)Anchor(viewer.Bar, AnchorTop | AnchorRight);
  (void)Anchor(viewer.List, AnchorAll);
  (void)SetMinClientSize(viewer.Window, 480, 200);
  ShowCounts(viewer);
  (void)AcceptFiles(w, FilesDropped);
  (void)viewer.List->Focus();
}

void WindowDestroy(TMsgRecord& msg) {
  if (TViewer* viewer = StateOf<TViewer>(msg)) {
    (void)SaveWindowPlace(viewer->Window->Handle, viewer->Settings);
    (void)viewer->Settings.Save();
    // The jobs go with the window; not pointed to any more.
    viewer->Load = nullptr;
    viewer->View = nullptr;
  }
  PostQuitMessage(0);
}

}  // namespace

bool ShowMainWindow(TViewer& viewer) {
  viewer.Window = new TSDIMainWindow;
  viewer.Window->Create(nullptr, AppName);
  viewer.Window->UserData = &viewer;
  viewer.Window->OnCreate = WindowCreate;
  viewer.Window->OnDestroy = WindowDestroy;
  return viewer.Window->Show();
}

bool OpenLog(TViewer& viewer, const char* path) {
  viewer.Chosen.Restart();
  viewer.Said.Restart();  // "Loading..." is said below
  viewer.FirstRowUs = -1;
  viewer.LoadedUs = -1;
  // The jobs stop (and are waited for) before the file they read goes.
  delete viewer.Load;
  viewer.Load = nullptr;
  delete viewer.View;
  viewer.View = nullptr;
  LayerFree(viewer.Request.Rows);
  viewer.Request.Rows = nullptr;
  LayerFree(viewer.Rows);
  viewer.Rows = nullptr;
  viewer.RowCount = 0;
  if (viewer.List->GetRowCount() > 0) {
    (void)viewer.List->ClearSelection();
    (void)viewer.List->SetVirtualCount(0);
  }
  const bool opened = viewer.File.Open(path);
  // The work starts first: the window's own steps below take the time it needs for its first
  // lines.
  if (opened)
    viewer.Load =
        RunInBackground(viewer.Window->Handle, LoadWork, &viewer.File, LoadProgress, LoadDone);
  if (viewer.SortColumn >= 0) (void)viewer.List->SetSortArrow(-1, SortNone);
  viewer.SortColumn = -1;
  MakeColumns(viewer);
  if (!opened || !viewer.Load) {
    TStringBuilder message;
    if (opened)
      message.Append("The file could not be loaded (no thread)");
    else if (viewer.File.Error() == TLogError::TooLarge)
      message.Format("{} is {} bytes: this 32-bit program opens files up to {} bytes (1 GiB)", path,
                     viewer.File.FileSize(), LogSizeLimit32);
    else if (viewer.File.Error() == TLogError::CannotMap)
      message.Format("{} ({} bytes) could not be mapped (error {})", path, viewer.File.FileSize(),
                     viewer.File.Code());
    else
      message.Format("{} could not be opened (error {})", path, viewer.File.Code());
    viewer.File.Close();
    ShowCounts(viewer);
    ShowStatus(viewer, message.c_str());
    viewer.Path.Assign("");
    (void)viewer.Window->SetCaption(AppName);
    // Said in a message too (the status bar may cut it), but not while measuring unattended.
    if (!viewer.ExitWhenDone)
      (void)ShowMessage(viewer.Window->Handle, message.c_str(), AppName, MB_OK | MB_ICONWARNING);
    return false;
  }
  viewer.Load->OnResult = LoadResult;
  viewer.Load->ShowProgressIn(*viewer.Bar);
  viewer.Bar->SetVisible(true);
  viewer.Path.Assign(path);
  TStringBuilder title;
  title.Format("{} - {}", path, AppName);
  (void)viewer.Window->SetCaption(title.c_str());
  ShowStatus(viewer, "Loading...");
  return true;
}
