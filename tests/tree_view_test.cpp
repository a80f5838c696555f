// The tree view on real comctl32 windows: its operations live and without a window, children
// supplied when a node first opens (by TVM_EXPAND, by keys and by a click on the button), the
// answer of OnExpanding reaching the control, OnSelChange from the keyboard, label editing taken
// and refused, what a hook may do to the node, the tree and the window, and bad input.
#include <string.h>

#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"

namespace {

// What the hooks saw, apart from the parent's own log of commands.
TEvents& Log() {
  static TEvents log;
  return log;
}

class TreeView : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Log().clear();
  }
};

HWND NotAWindow() { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)); }

std::string NodeText(const TAPITreeView& tree, HTREEITEM node) {
  char text[64];
  (void)tree.GetNodeText(node, text, sizeof text);
  return text;
}

// The texts of node's children, "a,b,c".
std::string Children(const TAPITreeView& tree, HTREEITEM node) {
  std::string seen;
  for (HTREEITEM c = tree.GetFirstChild(node); c; c = tree.GetNextSibling(c))
    seen += (seen.empty() ? "" : ",") + NodeText(tree, c);
  return seen;
}

// Whether the tree shows a button at node: its children as the control reckons them (asking the
// layer for a node with children to come).
bool HasButton(const TAPITreeView& tree, HTREEITEM node) {
  TVITEMW item = {};
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = node;
  (void)SendMessageW(tree.Handle, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.cChildren != 0;
}

TEST_F(TreeView, OperationsActOnALiveTreeAndAnswerFailureWithoutAWindow) {
  HWND p = Parent();
  TAPITreeView* trees[] = {CreateTreeView(p, 10, 10, 200, 200),
                           CreateTreeView(NotAWindow(), 10, 10, 200, 200)};
  const char* const expected[] = {
      "add 1 1 1 count 3 text 7:Grüße,c,b data 7 0 parent 1 0 next 1 set 1 Welt cut 3:Wel "
      "expand 1 1 collapse 1 0 select 1 1 0 remove 0 0 1 1 clear 1 0",
      "add 0 0 0 count 0 text 0:,, data 0 0 parent 0 0 next 0 set 0  cut 0: "
      "expand 0 0 collapse 0 0 select 0 0 0 remove 0 0 0 0 clear 0 0"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "live" : "without a window");
    TAPITreeView& t = *trees[i];
    const auto b = [](bool v) { return std::to_string(v); };
    // One step a statement: the order of the calls is the order written.
    std::string seen;
    const auto add = [&seen](const char* label, const std::string& value) {
      seen += (seen.empty() ? "" : " ") + std::string(label) + (*label ? " " : "") + value;
    };
    HTREEITEM top = t.AddNode(TreeRoot, "Grüße", 7);
    HTREEITEM child = t.AddNode(top, "c");
    HTREEITEM other = t.AddNode(nullptr, "b", 0);
    add("add", b(top) + " " + b(child) + " " + b(other));
    add("count", std::to_string(t.GetCount()));
    char text[16];
    const int n = t.GetNodeText(top, text, sizeof text);
    add("text",
        std::to_string(n) + ":" + text + "," + NodeText(t, child) + "," + NodeText(t, other));
    add("data", std::to_string(t.GetNodeData(top)) + " " + std::to_string(t.GetNodeData(nullptr)));
    add("parent",
        b(t.GetParentNode(child) == top && top) + " " + b(t.GetParentNode(top) != nullptr));
    add("next", b(t.GetNextSibling(top) == other && t.GetFirstChild(TreeRoot) == top && top));
    add("set", b(t.SetNodeText(top, "Welt")));
    add("", NodeText(t, top));
    char cut[4] = {'#', '#', '#', '#'};
    const int c = t.GetNodeText(top, cut, 4);
    add("cut", std::to_string(c) + ":" + std::string(cut, static_cast<size_t>(c)));
    add("expand", b(t.Expand(top)));
    add("", b(t.IsExpanded(top)));
    add("collapse", b(t.Collapse(top)));
    add("", b(t.IsExpanded(top)));
    add("select", b(t.Select(child)));
    add("", b(t.GetSelected() == child && child));
    (void)t.Select(nullptr);
    add("", b(t.GetSelected() != nullptr));
    // Null and the root are not nodes to remove (the root would be every node: Clear).
    add("remove", b(t.RemoveNode(nullptr)));
    add("", b(t.RemoveNode(TreeRoot)));
    add("", b(t.RemoveNode(top)));
    add("", b(t.GetCount() == 1));
    add("clear", b(t.Clear()));
    add("", std::to_string(t.GetCount()));
    EXPECT_EQ(seen, expected[i]);
  }
  delete trees[1];
}

TEST_F(TreeView, TheOptionsMakeTheStyles) {
  HWND p = Parent();
  const struct {
    DWORD Options;
    DWORD Want;
  } cases[] = {{TreePlain, 0},
               {TreeLinesAtRoot, TVS_LINESATROOT},
               {TreeEditLabels, TVS_EDITLABELS},
               {TreeLinesAtRoot | TreeEditLabels, TVS_LINESATROOT | TVS_EDITLABELS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    TAPITreeView* t = CreateTreeView(p, 0, 0, 50, 50, c.Options);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(t->Handle, GWL_STYLE));
    EXPECT_EQ(style & (TVS_LINESATROOT | TVS_EDITLABELS), c.Want);
    EXPECT_EQ(style & (TVS_HASLINES | TVS_HASBUTTONS),
              static_cast<DWORD>(TVS_HASLINES | TVS_HASBUTTONS));
  }
}

// Lazy children: OnExpanding adds "<parent>.1" and "<parent>.2" under the node it is told of,
// or with StopNext set answers TRUE once (the node stays closed).
bool StopNext = false;
bool AddNone = false;  // the next time adds no children
void AddLazyChildren(TMsgRecord& msg) {
  auto* tree = SenderOf<TAPITreeView>(msg);
  const HTREEITEM node = TAPITreeView::NodeOf(msg);
  const std::string name = NodeText(*tree, node);
  Log().push_back("expanding " + name);
  if (StopNext || AddNone) {
    if (StopNext) msg.Answer(TRUE);
    StopNext = AddNone = false;
    return;
  }
  for (const char* n : {".1", ".2"}) (void)tree->AddNode(node, (name + n).c_str(), 0, true);
}

TEST_F(TreeView, ANodeWithChildrenToComeGetsThemWhenItFirstOpens) {
  HWND p = Parent();
  TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200);
  t->OnExpanding = AddLazyChildren;
  HTREEITEM lazy = t->AddNode(TreeRoot, "n", 0, true);
  HTREEITEM plain = t->AddNode(TreeRoot, "p");
  EXPECT_TRUE(HasButton(*t, lazy)) << "a button before it has children";
  EXPECT_FALSE(HasButton(*t, plain));
  EXPECT_EQ(t->GetFirstChild(lazy), nullptr);

  // Stopped: the answer reaches the control, the node stays closed and asks again next time.
  StopNext = true;
  EXPECT_FALSE(t->Expand(lazy));
  EXPECT_FALSE(t->IsExpanded(lazy));
  EXPECT_EQ(Children(*t, lazy), "");
  EXPECT_TRUE(t->Expand(lazy));
  EXPECT_TRUE(t->IsExpanded(lazy));
  EXPECT_EQ(Children(*t, lazy), "n.1,n.2");
  // Once opened, closing and opening again asks no more.
  EXPECT_TRUE(t->Collapse(lazy));
  EXPECT_TRUE(t->Expand(lazy));
  EXPECT_EQ(Children(*t, lazy), "n.1,n.2");
  EXPECT_EQ(Log(), (TEvents{"expanding n", "expanding n"}));
  EXPECT_TRUE(HasButton(*t, lazy)) << "the button follows its children now";

  // By the keyboard: Right opens the selected node, + (the keypad's) too.
  Log().clear();
  HTREEITEM first = t->GetFirstChild(lazy);
  HTREEITEM second = t->GetNextSibling(first);
  ASSERT_TRUE(t->Select(first));
  (void)SendMessageW(t->Handle, WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_TRUE(t->Select(second));
  (void)SendMessageW(t->Handle, WM_KEYDOWN, VK_ADD, 0);
  EXPECT_EQ(Log(), (TEvents{"expanding n.1", "expanding n.2"}));
  EXPECT_EQ(Children(*t, first), "n.1.1,n.1.2");
  EXPECT_EQ(Children(*t, second), "n.2.1,n.2.2");

  // A node that got no children stays closed. Under Wine it has not opened once, so it keeps
  // its button and is asked again the next time (the platform decides that, not the layer).
  Log().clear();
  HTREEITEM empty = t->AddNode(TreeRoot, "e", 0, true);
  AddNone = true;
  EXPECT_FALSE(t->Expand(empty));
  EXPECT_FALSE(t->IsExpanded(empty));
  EXPECT_TRUE(HasButton(*t, empty));
  EXPECT_TRUE(t->Expand(empty));
  EXPECT_EQ(Children(*t, empty), "e.1,e.2");
  EXPECT_EQ(Log(), (TEvents{"expanding e", "expanding e"}));
}

TEST_F(TreeView, AClickOnTheButtonOpensANodeWithChildrenToCome) {
  HWND p = Parent();
  SetForegroundWindow(p);
  TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200);
  t->OnExpanding = AddLazyChildren;
  HTREEITEM lazy = t->AddNode(TreeRoot, "n", 0, true);
  RECT r = {};
  memcpy(&r, &lazy, sizeof lazy);  // TVM_GETITEMRECT takes the node in the rectangle
  ASSERT_TRUE(SendMessageW(t->Handle, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)));
  // The button sits left of the text, one indent from the line's start.
  const int indent = static_cast<int>(SendMessageW(t->Handle, TVM_GETINDENT, 0, 0));
  POINT at = {r.left + indent / 2, (r.top + r.bottom) / 2};
  ClientToScreen(t->Handle, &at);
  ClickAt(at.x, at.y);
  EXPECT_EQ(Log(), TEvents{"expanding n"});
  EXPECT_TRUE(t->IsExpanded(lazy));
  EXPECT_EQ(Children(*t, lazy), "n.1,n.2");
}

void LogSelection(TMsgRecord& msg) {
  auto* tree = SenderOf<TAPITreeView>(msg);
  const HTREEITEM node = TAPITreeView::NodeOf(msg);
  Log().push_back("sel " + NodeText(*tree, node) +
                  (node == tree->GetSelected() ? "" : " (not selected)"));
}

TEST_F(TreeView, OnSelChangeHearsTheKeyboardAndSelect) {
  HWND p = Parent();
  TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200);
  HTREEITEM a = t->AddNode(TreeRoot, "a");
  (void)t->AddNode(TreeRoot, "b");
  (void)t->AddNode(TreeRoot, "c");
  t->OnSelChange = LogSelection;
  ASSERT_TRUE(t->Select(a));
  (void)SendMessageW(t->Handle, WM_KEYDOWN, VK_DOWN, 0);
  (void)SendMessageW(t->Handle, WM_KEYDOWN, VK_END, 0);
  (void)SendMessageW(t->Handle, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Log(), (TEvents{"sel a", "sel b", "sel c", "sel b"}));
}

// Label editing: the hook sees the typed text and refuses "no".
void CheckEdit(TMsgRecord& msg) {
  char text[32];
  const int n = TAPITreeView::EditedText(msg, text, sizeof text);
  Log().push_back("edited " + std::string(text) + " " + std::to_string(n));
  if (std::string(text) == "no") msg.Answer(0);
}

// Opens node's label editor, puts text into it and ends the edit by a real Enter (cancel: Esc).
void EditLabel(TAPITreeView& t, HTREEITEM node, const wchar_t* text, bool cancel = false) {
  const auto edit = reinterpret_cast<HWND>(
      SendMessageW(t.Handle, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(node)));
  ASSERT_NE(edit, nullptr);
  (void)SetWindowTextW(edit, text);
  EXPECT_EQ(GetFocus(), edit);
  PressKeyInput(cancel ? VK_ESCAPE : VK_RETURN);
  PumpAsWindowsLoop();
  EXPECT_FALSE(IsWindow(edit)) << "the edit ended";
}

TEST_F(TreeView, ALabelEditIsTakenUnlessTheHookAnswersZero) {
  HWND p = Parent();
  SetForegroundWindow(p);
  TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200, TreeEditLabels);
  HTREEITEM node = t->AddNode(TreeRoot, "old");
  EditLabel(*t, node, L"first");
  EXPECT_EQ(NodeText(*t, node), "first") << "taken without a hook";
  t->OnEndLabelEdit = CheckEdit;
  EditLabel(*t, node, L"no");
  EXPECT_EQ(NodeText(*t, node), "first") << "refused by the hook's answer 0";
  EditLabel(*t, node, L"Straße");
  EXPECT_EQ(NodeText(*t, node), "Straße");
  EditLabel(*t, node, L"cancelled", true);
  EXPECT_EQ(NodeText(*t, node), "Straße");
  EXPECT_EQ(Log(), (TEvents{"edited no 2", "edited Straße 7"})) << "a cancel calls no hook";
}

// What an OnExpanding hook does to the node, the tree or the window: nothing of the tree is
// read afterwards, and nothing crashes (a read of a freed layer block would end the program).
enum TExpandAction {
  RemoveItsNode,
  ClearTheTree,
  DestroyTheTree,
  DeleteTheObject,
  DestroyTheParent
};
TExpandAction ExpandAction;
void ActInExpanding(TMsgRecord& msg) {
  auto* tree = SenderOf<TAPITreeView>(msg);
  Log().push_back("expanding");
  switch (ExpandAction) {
    case RemoveItsNode:
      (void)tree->RemoveNode(TAPITreeView::NodeOf(msg));
      break;
    case ClearTheTree:
      (void)tree->Clear();
      break;
    case DestroyTheTree:
      (void)DestroyWindow(tree->Handle);
      break;
    case DeleteTheObject:
      delete tree;
      break;
    case DestroyTheParent:
      (void)DestroyWindow(tree->Parent);
      break;
  }
}

TEST_F(TreeView, AnOnExpandingHookMayRemoveTheNodeTheTreeOrTheWindow) {
  const struct {
    const char* Name;
    TExpandAction Action;
  } cases[] = {{"removes its node", RemoveItsNode},
               {"clears the tree", ClearTheTree},
               {"destroys the tree's window", DestroyTheTree},
               {"deletes the tree object", DeleteTheObject},
               {"destroys the parent", DestroyTheParent}};
  for (bool byKey : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (byKey ? ", opened by Right" : ", opened by Expand"));
      Log().clear();
      HWND p = Parent();
      TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200);
      t->OnExpanding = ActInExpanding;
      HTREEITEM node = t->AddNode(TreeRoot, "n", 0, true);
      (void)t->AddNode(TreeRoot, "m", 0, true);
      ExpandAction = c.Action;
      const HWND wnd = t->Handle;
      if (byKey) {
        ASSERT_TRUE(t->Select(node));
        (void)SendMessageW(wnd, WM_KEYDOWN, VK_RIGHT, 0);
      } else {
        (void)t->Expand(node);
      }
      EXPECT_EQ(Log(), TEvents{"expanding"});
      const bool treeLives = c.Action == RemoveItsNode || c.Action == ClearTheTree;
      EXPECT_EQ(IsWindow(wnd) != FALSE, treeLives || c.Action == DeleteTheObject);
      if (treeLives) {
        EXPECT_EQ(t->GetCount(), c.Action == RemoveItsNode ? 1 : 0);
      }
      DestroyWindow(p);
    }
  }
}

TEST_F(TreeView, BadInputAnswersFailure) {
  HWND p = Parent();
  TAPITreeView* t = CreateTreeView(p, 10, 10, 200, 200);
  t->OnSelChange = LogSelection;
  t->OnEndLabelEdit = CheckEdit;
  // A text of a megabyte is kept whole and read back cut to the buffer.
  std::string big(1 << 20, 'x');
  HTREEITEM node = t->AddNode(TreeRoot, big.c_str());
  ASSERT_NE(node, nullptr);
  std::string back(big.size() + 1, '#');
  EXPECT_EQ(t->GetNodeText(node, &back[0], static_cast<int>(back.size())),
            static_cast<int>(big.size()));
  EXPECT_EQ(back.substr(0, big.size()), big);
  char small[4];
  EXPECT_EQ(t->GetNodeText(node, small, 4), 3);
  EXPECT_EQ(t->GetNodeText(node, nullptr, 10), 0);
  EXPECT_EQ(t->GetNodeText(node, small, 0), 0);
  // An edit that was cancelled (no text) calls no hook and answers 0.
  NMTVDISPINFOW info = {};
  info.hdr = {t->Handle, static_cast<UINT_PTR>(t->ID), static_cast<UINT>(TVN_ENDLABELEDITW)};
  info.item.hItem = node;
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)), 0);
  // A children question about a node the tree does not have: no children, and no crash.
  NMTVDISPINFOW ask = {};
  ask.hdr = {t->Handle, static_cast<UINT_PTR>(t->ID), static_cast<UINT>(TVN_GETDISPINFOW)};
  ask.item.mask = TVIF_CHILDREN;
  ask.item.hItem = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(0x0BADF00C));
  ask.item.state = TVIS_EXPANDEDONCE;
  ask.item.cChildren = 5;
  EXPECT_EQ(SendMessageW(p, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask)), 0);
  EXPECT_EQ(ask.item.cChildren, 0);
  // A record that is no tree notification names no node and no text.
  TMsgRecord none;
  EXPECT_EQ(TAPITreeView::NodeOf(none), nullptr);
  char text[8] = "#";
  EXPECT_EQ(TAPITreeView::EditedText(none, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  NMHDR other = {t->Handle, 0, NM_CLICK};
  none.LParam = reinterpret_cast<LPARAM>(&other);
  EXPECT_EQ(TAPITreeView::NodeOf(none), nullptr);
  EXPECT_EQ(Log(), TEvents{});
}

}  // namespace
