/*
 * Wraps the platform's tree view window, which holds the nodes, their texts and their values; the
 * object adds the options and hooks. Calls from the program check that the tree is alive, then
 * send a message, with UTF-8 text converted to UTF-16 on the way in and back on the way out.
 * Notifications come the other way through DefaultHandler, which picks the hook, and a hook uses
 * NodeOf and EditedText to read the record it was given. Children that come late tie both ways
 * together: AddNode marks the node, DefaultHandler answers for its button, and OnExpanding
 * supplies the children.
 */
#include "CommonControls/TreeView.h"

#include "Diagnostics/Misuse.h"
#include "Unicode/Utf8.h"

const TClassTag TAPITreeView::ClassTag(&TCommonControl::ClassTag, "TAPITreeView",
                                       &TAPITreeView::Kind);

namespace {
// The tree's window after the debug builds' check that tree is alive.
HWND LiveTree(const TAPITreeView* tree, const char* call) {
  // Comes before Handle is read. The handle returned may still be 0, which the callers or GetItem
  // and NextItem test.
  CheckLive(tree, "TAPITreeView", call);
  return tree->Handle;
}

// Reads the mask's fields of node into item (text into a caller's buffer); false on failure.
bool GetItem(HWND wnd, HTREEITEM node, TVITEMW& item) {
  // The caller has set mask and, for a text, the buffer and its size.
  item.hItem = node;
  return wnd && node && SendMessageW(wnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

HTREEITEM NextItem(HWND wnd, HTREEITEM node, UINT relation) {
  // The selection and the first top node are asked of the whole tree, so only these two relations
  // go without a node.
  if (!wnd || (!node && relation != TVGN_CARET && relation != TVGN_ROOT)) return nullptr;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(wnd, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(node)));
}

int CopyText(const wchar_t* text, char* buffer, int size) {
  if (!buffer || size < 1) return 0;
  // Ended before the conversion, so a null text leaves an empty string and not the buffer's old
  // content.
  buffer[0] = 0;
  return text ? WideToUtf8(text, lstrlenW(text), buffer, size) : 0;
}

const NMHDR* TreeHeader(const TMsgRecord& msg) {
  // NMHDR is the first member of the larger notification structures, so the same pointer can be
  // cast to one of them once the code is known.
  return reinterpret_cast<const NMHDR*>(msg.LParam);
}
}  // namespace

void TAPITreeView::FillCreateParams(TAPICreateParams& params) {
  TCommonControl::FillCreateParams(params);
  // The mask lets just these two bits through; any other bit in Options is dropped.
  params.Style |= Options & (TVS_LINESATROOT | TVS_EDITLABELS);
}

void TAPITreeView::DefaultHandler(TMsgRecord& msg) {
  if (msg.Msg != WM_NOTIFY || !Handle || !msg.LParam) return;
  const NMHDR* header = TreeHeader(msg);
  if (header->hwndFrom != Handle) return;
  switch (header->code) {
    case TVN_GETDISPINFOW: {
      // A node added with children to come (I_CHILDRENCALLBACK) shows a button until it has
      // opened once; afterwards the button follows the children it got.
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(msg.LParam);
      // The request may be for other fields, which are left as they came.
      if (!(info->item.mask & TVIF_CHILDREN)) return;
      // 1 before the first opening. After it, 1 with a first child and 0 without, so the button
      // goes when OnExpanding added nothing.
      info->item.cChildren =
          !(info->item.state & TVIS_EXPANDEDONCE) || NextItem(Handle, info->item.hItem, TVGN_CHILD);
      return;
    }
    case TVN_SELCHANGEDW:
      (void)CallAnsweringHook(OnSelChange, *this, msg);  // nothing of the tree is read afterwards
      return;
    case TVN_ITEMEXPANDINGW: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(msg.LParam);
      // The mask strips extra flags: TVE_EXPAND with TVE_EXPANDPARTIAL is 0x4002, and 0x4002 & 3
      // is 2, an opening; TVE_COLLAPSE gives 1 and is passed over. The state test keeps a reopened
      // node from getting its children twice.
      const bool first = (change->action & (TVE_EXPAND | TVE_COLLAPSE)) == TVE_EXPAND &&
                         !(change->itemNew.state & TVIS_EXPANDEDONCE);
      if (first) (void)CallAnsweringHook(OnExpanding, *this, msg);
      return;
    }
    case TVN_ENDLABELEDITW:
      // A cancelled edit (no text) changes nothing; a typed one is taken unless the hook answers 0.
      if (!reinterpret_cast<const NMTVDISPINFOW*>(msg.LParam)->item.pszText) return;
      // Answered before the hook, so the text is also taken when there is no hook or it gives no
      // answer; a hook's own answer comes later and replaces this one.
      msg.Answer(TRUE);
      (void)CallAnsweringHook(OnEndLabelEdit, *this, msg);
      return;
    default:
      return;
  }
}

HTREEITEM TAPITreeView::AddNode(HTREEITEM parent, const char* text, LPARAM data,
                                bool childrenToCome) {
  const HWND wnd = LiveTree(this, "AddNode");
  if (!wnd) return nullptr;
  // Must live until the message below returns, as insert points into it.
  const TWideText wide(text);
  TVINSERTSTRUCTW insert = {};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = wide.Data;
  insert.item.lParam = data;
  if (childrenToCome) {
    insert.item.mask |= TVIF_CHILDREN;
    // Makes the tree ask with TVN_GETDISPINFOW whether to draw a button, which DefaultHandler
    // answers.
    insert.item.cChildren = I_CHILDRENCALLBACK;
  }
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(wnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool TAPITreeView::RemoveNode(HTREEITEM node) {
  const HWND wnd = LiveTree(this, "RemoveNode");
  // TVI_ROOT (and 0) would remove every node: that is Clear.
  if (!wnd || !node || node == TVI_ROOT) return false;
  return SendMessageW(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node)) != FALSE;
}

bool TAPITreeView::Clear() {
  const HWND wnd = LiveTree(this, "Clear");
  return wnd && SendMessageW(wnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != FALSE;
}

int TAPITreeView::GetCount() const {
  const HWND wnd = LiveTree(this, "GetCount");
  return wnd ? static_cast<int>(SendMessageW(wnd, TVM_GETCOUNT, 0, 0)) : 0;
}

bool TAPITreeView::SetNodeText(HTREEITEM node, const char* text) {
  const HWND wnd = LiveTree(this, "SetNodeText");
  if (!wnd || !node) return false;
  const TWideText wide(text);
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.hItem = node;
  item.pszText = wide.Data;
  return SendMessageW(wnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

int TAPITreeView::GetNodeText(HTREEITEM node, char* buffer, int size) const {
  const HWND wnd = LiveTree(this, "GetNodeText");
  if (!buffer || size < 1) return 0;
  buffer[0] = 0;
  // Each UTF-16 unit is at least one UTF-8 byte: size units hold all that fits in buffer.
  TScratch<wchar_t, 256> wide(size);
  wide.Data[0] = 0;
  TVITEMW item = {};
  item.mask = TVIF_TEXT;
  item.pszText = wide.Data;
  item.cchTextMax = size;
  // On failure buffer is already an empty string.
  if (!GetItem(wnd, node, item)) return 0;
  // Read through item.pszText, not wide.Data, because the platform may point it at a text of its
  // own. Three letters of two bytes each with size 5 give two letters, 4 bytes and the terminator.
  return CopyText(item.pszText, buffer, size);
}

LPARAM TAPITreeView::GetNodeData(HTREEITEM node) const {
  TVITEMW item = {};
  item.mask = TVIF_PARAM;
  // A stored 0 and a failure look the same to the caller.
  return GetItem(LiveTree(this, "GetNodeData"), node, item) ? item.lParam : 0;
}

HTREEITEM TAPITreeView::GetParentNode(HTREEITEM node) const {
  return NextItem(LiveTree(this, "GetParentNode"), node, TVGN_PARENT);
}

HTREEITEM TAPITreeView::GetFirstChild(HTREEITEM node) const {
  const HWND wnd = LiveTree(this, "GetFirstChild");
  // TVI_ROOT is no real node, so its first child is asked for as the tree's first top node. A walk
  // over the top starts here with TreeRoot and goes on with GetNextSibling until 0. A null node
  // answers 0, though AddNode takes it as the top.
  return node == TVI_ROOT ? NextItem(wnd, nullptr, TVGN_ROOT) : NextItem(wnd, node, TVGN_CHILD);
}

HTREEITEM TAPITreeView::GetNextSibling(HTREEITEM node) const {
  return NextItem(LiveTree(this, "GetNextSibling"), node, TVGN_NEXT);
}

bool TAPITreeView::Expand(HTREEITEM node) {
  const HWND wnd = LiveTree(this, "Expand");
  if (!wnd || !node) return false;
  // May run OnExpanding: nothing of the tree is read afterwards.
  return SendMessageW(wnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node)) != FALSE;
}

bool TAPITreeView::Collapse(HTREEITEM node) {
  const HWND wnd = LiveTree(this, "Collapse");
  if (!wnd || !node) return false;
  // Without TVE_COLLAPSERESET the children stay and the node still counts as opened once, so
  // opening it again does not run OnExpanding.
  return SendMessageW(wnd, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(node)) != FALSE;
}

bool TAPITreeView::IsExpanded(HTREEITEM node) const {
  const HWND wnd = LiveTree(this, "IsExpanded");
  if (!wnd || !node) return false;
  return (SendMessageW(wnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

HTREEITEM TAPITreeView::GetSelected() const {
  return NextItem(LiveTree(this, "GetSelected"), nullptr, TVGN_CARET);
}

bool TAPITreeView::Select(HTREEITEM node) {
  // A null node is let through, unlike in Expand: it clears the selection.
  const HWND wnd = LiveTree(this, "Select");
  // May run OnSelChange: nothing of the tree is read afterwards.
  return wnd && SendMessageW(wnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

HTREEITEM TAPITreeView::NodeOf(const TMsgRecord& msg) {
  const NMHDR* header = TreeHeader(msg);
  if (!header) return nullptr;
  // The code decides which structure lies behind the header, so it is tested before the cast.
  switch (header->code) {
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDINGW:
      return reinterpret_cast<const NMTREEVIEWW*>(header)->itemNew.hItem;
    case TVN_BEGINLABELEDITW:
    case TVN_ENDLABELEDITW:
      return reinterpret_cast<const NMTVDISPINFOW*>(header)->item.hItem;
    default:
      return nullptr;
  }
}

int TAPITreeView::EditedText(const TMsgRecord& msg, char* buffer, int size) {
  const NMHDR* header = TreeHeader(msg);
  // Other notifications have no edited text at this place; for them CopyText gets null and leaves
  // buffer empty.
  const bool edit = header && header->code == TVN_ENDLABELEDITW;
  return CopyText(edit ? reinterpret_cast<const NMTVDISPINFOW*>(header)->item.pszText : nullptr,
                  buffer, size);
}

TAPITreeView* CreateTreeView(HWND parent, int x, int y, int width, int height, DWORD options) {
  auto* tree = new TAPITreeView;
  // Set before CreateControl, since FillCreateParams reads it while the window is made; a later
  // change does not reach the style.
  tree->Options = options;
  return CreateControl(tree, parent, x, y, width, height);
}
