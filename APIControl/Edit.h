// The text box: TAPIEdit (single line), TAPIMultiLineEdit, CreateEdit and CreateMultiLineEdit.
#pragma once
#include "APIControl/ControlColors.h"
#include "APIControl/UnicodeControl.h"

// A text box ("EDIT", a Unicode window) that calls OnChange when the user changes its text
// (EN_CHANGE); SetText never calls it. A limit set with SetLimit counts characters as the edit
// does (UTF-16 units) and binds typing, pasting and SetText alike; SetText cuts a longer text at
// it, never inside a character (nor so inside a UTF-8 sequence). Without one SetText keeps the
// whole text, and only the platform's typing limit binds the user. Freed with its window or its
// parent window (see TSelfSubClass); the caller never frees it.
class TAPIEdit : public TUnicodeControl {
public:
  // A visible single-line text box and tab stop with a client edge, scrolling sideways.
  static constexpr TControlDescription Kind = {"EDIT",
                                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                               WS_EX_CLIENTEDGE,
                                               "APIEdit",
                                               0,
                                               0,
                                               0,
                                               0,
                                               true};
  // Routes WM_COMMAND, and the colour messages its window sends the parent.
  void AfterCreate() override;
  // Its colours; EN_CHANGE from this edit's own window (not while SetText runs): OnChange, the
  // edit in Msg; and its answer to the dialog keys (see TAPIMultiLineEdit).
  void DefaultHandler(TMsgRecord& msg) override;
  // Paints the edit in back behind text from now on (an editable edit otherwise keeps the
  // platform's colours; a read-only one takes its layer window's background), and redraws it.
  void SetColors(COLORREF back, COLORREF text) { Colors.Set(*this, "TAPIEdit", back, text); }
  // Goes back to the colours above.
  void ClearColors() { Colors.Clear(*this, "TAPIEdit"); }
  // Read-only (the user may select and copy, not change) or not; false without a window.
  bool SetReadOnly(bool readOnly);
  // True while the edit is read-only; false without a window.
  bool IsReadOnly() const;
  // Shows each character as '*' (a password box) or shows the text; false without a window. A
  // multi-line edit shows its text either way.
  bool SetPassword(bool password);
  // The most characters the edit holds, for the user and SetText (0: as many as the platform
  // allows); a longer text is cut at once. False without a window.
  bool SetLimit(int characters);
  // The edit's limit in characters as the platform keeps it: the one set, or its typing limit
  // before any (INT_MAX for one beyond int's range); 0 without a window.
  int GetLimit() const;

  THook OnChange = nullptr;
  TControlColors Colors;     // own colours and the brush of the answers
  bool SettingText = false;  // true while SetText runs: its EN_CHANGE is not the user's
  int Limit = 0;             // the limit set with SetLimit; 0: none, SetText keeps everything

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIEdit TTagged;

protected:
  // SetText's work: keeps at most the limit set with SetLimit, and OnChange is not called.
  bool WriteText(const char* text) override;
};

// A multi-line text box: a vertical scroll bar, and Enter makes a new line. Under the
// dialog-message handling (RunMessageLoop's cell, IsDialogMessage) Tab moves on to the next
// control (the edit sends WM_NEXTDLGCTL to its parent: a layer window answers it itself, on
// any other parent the edit answers it) and Esc is left to
// the window (a dialog closes, a main window stays): the edit never sees it.
class TAPIMultiLineEdit : public TAPIEdit {
public:
  // As TAPIEdit's, multi-line, with a vertical scroll bar; Enter makes a new line.
  static constexpr TControlDescription Kind = {"EDIT",
                                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
                                                   ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                               WS_EX_CLIENTEDGE,
                                               "APIEdit",
                                               0,
                                               0,
                                               0,
                                               0,
                                               true};

  // TAPIEdit's routes, and WM_NEXTDLGCTL arriving at a parent the layer did not make: the edit
  // sends it on Tab once the dialog-message handling has asked for its keys.
  void AfterCreate() override;
  // WM_NEXTDLGCTL moves the focus as the dialog manager does; the rest as TAPIEdit.
  void DefaultHandler(TMsgRecord& msg) override;

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPIMultiLineEdit TTagged;
};

// A single-line text box on parent at x, y, width by height with text (null: empty) and a
// change hook (or none).
TAPIEdit* CreateEdit(HWND parent, int x, int y, int width, int height, const char* text,
                     THook onChange);
// A multi-line text box on parent, as CreateEdit.
TAPIEdit* CreateMultiLineEdit(HWND parent, int x, int y, int width, int height, const char* text,
                              THook onChange);
