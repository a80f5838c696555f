// The platform's file dialogs (GetOpenFileNameW, GetSaveFileNameW) with UTF-8 texts. A program
// that uses them links comdlg32 (the package's link interface names it; a program that does not
// call them imports nothing from it).
#pragma once
#include <windows.h>

#include "UtilClass/Str.h"

// One line of a dialog's file type list: the text shown and its patterns, separated by ";"
// ({"To-do lists (*.todo)", "*.todo"}, {"All files", "*.*"}).
struct TFileFilter {
  const char* Name;
  const char* Pattern;
};

// What a file dialog shows. Every text is UTF-8; null means the platform's default.
struct TFileDialogOptions {
  HWND Owner = nullptr;                  // disabled while the dialog is open
  const TFileFilter* Filters = nullptr;  // FilterCount lines; the first is chosen at first
  int FilterCount = 0;
  const char* DefaultExtension = nullptr;  // without the dot ("todo"): added to a bare name
  const char* InitialFolder = nullptr;
  const char* InitialName = nullptr;  // the name (or path) the name field starts with
  const char* Title = nullptr;
};

// The open dialog: the file chosen must exist. Answers true and the chosen path (UTF-8, up to
// 32767 UTF-16 units) in path; false, with path unchanged, when the user cancels or the dialog
// fails (CommDlgExtendedError() then tells which: 0 for a cancel).
bool ChooseFileToOpen(const TFileDialogOptions& options, TString& path);
// The save dialog: its folder must exist, and a name that exists is confirmed by the user first.
// Answers as ChooseFileToOpen.
bool ChooseFileToSave(const TFileDialogOptions& options, TString& path);
