#include "Files/FileDialog.h"

#include <commdlg.h>
#include <string.h>

#include "Files/SafeFile.h"
#include "Unicode/Utf8.h"
#include "UtilClass/Memory.h"

namespace {

// The filter list in the platform's form: "name\0pattern\0...\0\0", in a block of the layer's
// heap; null without filters.
wchar_t* FilterList(const TFileFilter* filters, int count) {
  if (!filters || count <= 0) return nullptr;
  int units = 1;
  for (int i = 0; i < count; ++i)
    units += WideLength(filters[i].Name) + 1 + WideLength(filters[i].Pattern) + 1;
  wchar_t* list = static_cast<wchar_t*>(LayerAlloc(static_cast<size_t>(units) * sizeof(wchar_t)));
  wchar_t* at = list;
  for (int i = 0; i < count; ++i) {
    at += Utf8ToWide(filters[i].Name, at, units - static_cast<int>(at - list)) + 1;
    at += Utf8ToWide(filters[i].Pattern, at, units - static_cast<int>(at - list)) + 1;
  }
  *at = 0;
  return list;
}

bool RunFileDialog(const TFileDialogOptions& options, TString& path, bool save) {
  TScratch<wchar_t, 1> name(PathUnits);
  name.Data[0] = 0;
  if (options.InitialName) (void)Utf8ToWide(options.InitialName, name.Data, PathUnits);
  wchar_t* filters = FilterList(options.Filters, options.FilterCount);
  const TWideText extension(options.DefaultExtension);
  const TWideText folder(options.InitialFolder);
  const TWideText title(options.Title);

  OPENFILENAMEW ofn;
  memset(&ofn, 0, sizeof(ofn));
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = options.Owner;
  ofn.lpstrFilter = filters;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.Data;
  ofn.nMaxFile = PathUnits;
  // A null option stays null: the dialog's own title, folder and no default extension.
  ofn.lpstrInitialDir = options.InitialFolder ? folder.Data : nullptr;
  ofn.lpstrTitle = options.Title ? title.Data : nullptr;
  ofn.lpstrDefExt = options.DefaultExtension ? extension.Data : nullptr;
  // The current folder stays the program's; the read-only box is not offered (a save never
  // writes a read-only file, see SafeFile).
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  LayerFree(filters);
  if (!chosen) return false;
  const int units = static_cast<int>(wcslen(name.Data));
  const int bytes = Utf8Length(name.Data, units) + 1;
  TScratch<char, 1> text(bytes);
  (void)WideToUtf8(name.Data, units, text.Data, bytes);
  path.Assign(text.Data);
  return true;
}

}  // namespace

bool ChooseFileToOpen(const TFileDialogOptions& options, TString& path) {
  return RunFileDialog(options, path, false);
}

bool ChooseFileToSave(const TFileDialogOptions& options, TString& path) {
  return RunFileDialog(options, path, true);
}
