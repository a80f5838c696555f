// The list views of docs/common-controls.md: a report list of files that sorts by a click on a
// column's header (again: the other way) and opens a row by Enter or a double click, and a
// virtual list of a million lines that the program holds itself. A status line under each says
// what the list did and shows.
#include "tests/list_view_form.h"

#include <stdio.h>
#include <string.h>

#include "APIObjects.h"

namespace {

struct TFile {
  const char* Name;
  int Size;
  const char* Kind;
};
const TFile Files[] = {{"notes.txt", 1200, "Note"},   {"photo.jpg", 48000, "Picture"},
                       {"budget.xls", 9000, "Sheet"}, {"app.exe", 250000, "Program"},
                       {"readme.md", 3100, "Text"},   {"song.mp3", 3800000, "Sound"}};
const int Lines = 1000000;

TAPIListView* FileList;
TAPILabel* FileStatus;
TAPIListView* LineList;
TAPILabel* LineStatus;
int SortColumn = -1;
bool Ascending = true;

const TFile& FileOf(const TAPIListView& list, int row) { return Files[list.GetRowData(row)]; }

// "<what>; order <names, top to bottom>; arrow <column> up|down"
void ShowFiles(const char* what) {
  char text[512];
  int n = snprintf(text, sizeof text, "%s; order", what);
  for (int row = 0; row < FileList->GetRowCount(); ++row)
    n += snprintf(text + n, sizeof text - static_cast<size_t>(n), " %s",
                  FileOf(*FileList, row).Name);
  const TSortArrow arrow = SortColumn < 0 ? SortNone : FileList->GetSortArrow(SortColumn);
  (void)snprintf(text + n, sizeof text - static_cast<size_t>(n), "; arrow %d %s", SortColumn,
                 arrow == SortUp     ? "up"
                 : arrow == SortDown ? "down"
                                     : "none");
  (void)FileStatus->SetText(text);
}

// The rows' data are their files' places in Files.
int CompareFiles(LPARAM a, LPARAM b, int column) {
  const TFile& x = Files[a];
  const TFile& y = Files[b];
  if (column == 1) return x.Size < y.Size ? -1 : x.Size > y.Size ? 1 : 0;
  return strcmp(column == 0 ? x.Name : x.Kind, column == 0 ? y.Name : y.Kind);
}

// A header clicked: sorted by its column, the other way round when it was already.
void HeaderClicked(TMsgRecord& msg) {
  const int column = static_cast<int>(msg.WParam);
  Ascending = column == SortColumn ? !Ascending : true;
  SortColumn = column;
  (void)SenderOf<TAPIListView>(msg)->Sort(CompareFiles, column, Ascending);
  ShowFiles("sorted");
}

void FileOpened(TMsgRecord& msg) {
  char what[64];
  (void)snprintf(what, sizeof what, "opened %s",
                 FileOf(*FileList, static_cast<int>(msg.WParam)).Name);
  ShowFiles(what);
}

void FileSelected(TMsgRecord&) {
  const int row = FileList->GetSelectedRow();
  char what[64];
  (void)snprintf(what, sizeof what, "selected %s", row < 0 ? "none" : FileOf(*FileList, row).Name);
  ShowFiles(what);
}

// The virtual list's cells, made when asked: "Line <n>" and n * 7 modulo 1000.
void LineCell(TMsgRecord& msg) {
  auto* cell = reinterpret_cast<TListCell*>(msg.WParam);
  const int line = cell->Row + 1;
  if (cell->Column == 0)
    (void)snprintf(cell->Text, static_cast<size_t>(cell->Size), "Line %d", line);
  else
    (void)snprintf(cell->Text, static_cast<size_t>(cell->Size), "%d", line * 7 % 1000);
}

// "rows <first shown>-<last shown> focus <row>", kept up to date as the list scrolls.
void ShowLines(TMsgRecord&) {
  const int top = LineList->GetTopRow();
  int last = top + LineList->GetRowsPerPage() - 1;
  if (last >= Lines) last = Lines - 1;
  char text[96];
  (void)snprintf(text, sizeof text, "rows %d-%d focus %d", top, last, LineList->GetFocusedRow());
  char now[96] = {};
  (void)LineStatus->GetText(now, sizeof now);
  if (strcmp(now, text) != 0) (void)LineStatus->SetText(text);
}

}  // namespace

void MakeListViewForm(TSDIMainWindow* w) {
  FileList = CreateListView(w->Handle, 10, 10, 330, 200, ListFullRowSelect | ListGridLines);
  (void)FileList->AddColumn("Name", 120);
  (void)FileList->AddColumn("Size", 80, AlignRight);
  (void)FileList->AddColumn("Kind", 90, AlignCentre);
  for (int i = 0; i < static_cast<int>(sizeof Files / sizeof Files[0]); ++i) {
    const int row = FileList->AddRow(Files[i].Name, i);  // the row's data: its file
    char size[16];
    (void)snprintf(size, sizeof size, "%d", Files[i].Size);
    (void)FileList->SetCellText(row, 1, size);
    (void)FileList->SetCellText(row, 2, Files[i].Kind);
  }
  FileList->OnColumnClick = HeaderClicked;
  FileList->OnItemActivate = FileOpened;
  FileList->OnSelChange = FileSelected;
  FileStatus = CreateLabel(w->Handle, 10, 215, 330, 40, "");
  ShowFiles("ready");

  LineList = CreateListView(w->Handle, 350, 10, 250, 200, ListVirtual | ListFullRowSelect);
  (void)LineList->AddColumn("Line", 120);
  (void)LineList->AddColumn("Value", 80, AlignRight);
  LineList->OnGetCell = LineCell;
  (void)LineList->SetVirtualCount(Lines);
  LineStatus = CreateLabel(w->Handle, 350, 215, 250, 20, "");
  (void)CreateTimer(w->Handle, 50, true, ShowLines);
  (void)FileList->Focus();
}
