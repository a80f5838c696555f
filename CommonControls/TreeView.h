// TAPITreeView, a tree of nodes with texts and values whose children may come when a node first
// opens, and CreateTreeView.
#pragma once
#include "CommonControls/CommonControl.h"

// The options of CreateTreeView, combined with |.
enum TTreeOptions : DWORD {
  TreePlain = 0,
  TreeLinesAtRoot = TVS_LINESATROOT,  // lines and buttons also at the top nodes
  TreeEditLabels = TVS_EDITLABELS,    // the user edits a node's text (OnEndLabelEdit)
};

// The parent of a node at the top, in AddNode.
const HTREEITEM TreeRoot = TVI_ROOT;

// A tree view ("SysTreeView32") with lines and buttons: nodes added under a parent, each with a
// UTF-8 text and a pointer-wide value, named by their HTREEITEM. A node added with children to
// come shows a button and gets its children from OnExpanding the first time it opens. Hooks get
// the tree in msg.Msg and the notification (NMHDR, NMTREEVIEWW, NMTVDISPINFOW) in msg.LParam;
// NodeOf(msg) names the node. Each call is one platform call; without a window, or for a null
// node, a call answers failure (false, 0, an empty text). Freed with its window or its parent
// window (see TSelfSubClass); the caller never frees it.
class TAPITreeView : public TCommonControl {
public:
  TAPITreeView() : TCommonControl(ICC_TREEVIEW_CLASSES) {}
  // A visible, bordered tree at 0, 0 with no size, its selection shown while it has no focus.
  static constexpr TControlDescription Kind = {WC_TREEVIEWA,
                                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                                                   WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS |
                                                   TVS_SHOWSELALWAYS,
                                               WS_EX_CLIENTEDGE,
                                               "",
                                               0,
                                               0,
                                               0,
                                               0};
  // The description's window with Options added.
  void FillCreateParams(TAPICreateParams& params) override;
  // The tree's notifications: its hooks, and the children-to-come buttons (TVN_GETDISPINFOW).
  void DefaultHandler(TMsgRecord& msg) override;

  // Adds a node at the end of parent's children (TreeRoot or 0: at the top) with text (null:
  // empty) and data; childrenToCome gives it a button before it has children, and OnExpanding
  // when it first opens. Answers the node; 0 on failure.
  HTREEITEM AddNode(HTREEITEM parent, const char* text, LPARAM data = 0,
                    bool childrenToCome = false);
  // Removes node and its children; false on failure.
  bool RemoveNode(HTREEITEM node);
  // Removes every node; false without a window.
  bool Clear();
  // The number of nodes; 0 without a window.
  int GetCount() const;
  // Sets node's text (null: empty); false on failure.
  bool SetNodeText(HTREEITEM node, const char* text);
  // Copies node's text as UTF-8 into buffer, cut to size - 1 bytes at a character's start and
  // terminated; answers the bytes copied. 0 (nothing written) for a null buffer or size < 1; an
  // empty text on failure.
  int GetNodeText(HTREEITEM node, char* buffer, int size) const;
  // The node's value; 0 on failure.
  LPARAM GetNodeData(HTREEITEM node) const;
  // The node's parent (0 at the top), its first child, its next sibling; 0 when there is none.
  HTREEITEM GetParentNode(HTREEITEM node) const;
  HTREEITEM GetFirstChild(HTREEITEM node) const;
  HTREEITEM GetNextSibling(HTREEITEM node) const;
  // Opens node (its first time runs OnExpanding, which may stop it); false when it did not open.
  bool Expand(HTREEITEM node);
  // Closes node; false on failure.
  bool Collapse(HTREEITEM node);
  // True when node is open.
  bool IsExpanded(HTREEITEM node) const;
  // The selected node; 0 when none.
  HTREEITEM GetSelected() const;
  // Selects node (0: no node), which runs OnSelChange; false on failure.
  bool Select(HTREEITEM node);

  // The node a hook's notification is about (the new selection, the opening node, the edited
  // node); 0 for a record that is no tree notification.
  static HTREEITEM NodeOf(const TMsgRecord& msg);
  // In OnEndLabelEdit: the text the user typed, as UTF-8, copied as GetNodeText does.
  static int EditedText(const TMsgRecord& msg, char* buffer, int size);

  DWORD Options = 0;               // TTreeOptions, read when the window is made
  THook OnSelChange = nullptr;     // after the selection changed (TVN_SELCHANGEDW)
  THook OnExpanding = nullptr;     // a node opens for the first time: add its children here;
                                   // msg.Answer(TRUE) keeps it closed (TVN_ITEMEXPANDINGW)
  THook OnEndLabelEdit = nullptr;  // the user ended editing a text: accepted unless the hook
                                   // answers 0 (TVN_ENDLABELEDITW); not called when cancelled

  static const TClassTag ClassTag;
  const TClassTag& GetClassTag() const override { return ClassTag; }
  typedef TAPITreeView TTagged;
};

// A tree view on parent at x, y, width by height (96-DPI units) with options (TTreeOptions).
TAPITreeView* CreateTreeView(HWND parent, int x, int y, int width, int height,
                             DWORD options = TreeLinesAtRoot);
