// The text controls and the item calls: the text box (single and multi-line) and the drop-down
// list as Unicode windows whose texts are UTF-8 at the layer's interface, the edit's limit,
// OnChange and OnSelChange for what the user does (not for the caller's calls), the combo box's
// closed height, the item calls of list boxes and combo boxes, and typed text through real
// input, with the multi-line edit's Tab, Enter and Esc under the dialog-message handling.
#include <functional>
#include <string.h>

#include <string>

#include "APIObjects.h"
#include "tests/ControlFixtures.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/Wide.h"

namespace {

// Drives edits, combo boxes and list boxes as real child windows and compares what the wrapper
// calls answer with what the window itself holds. Text goes in through the wrapper, through sent
// messages or through real keyboard input, and comes back through small reading helpers. The hooks
// raise file-wide counters, so a test that counts sets its counter to zero first. The item calls
// are wrapped in one table of functions, which lets the same checks run on both kinds of list.
// Tests with real input must bring the parent to the front and set the focus before typing, then
// pump messages until the effect shows.
typedef ControlTest TextControls;

// Asks Win32 directly instead of the wrapper, so a test can see the UTF-16 the window really
// holds. The extra element is for the terminator GetWindowTextW writes; the second resize drops it
// by the count returned.
std::wstring WideText(HWND wnd) {
  std::wstring w(static_cast<size_t>(GetWindowTextLengthW(wnd)) + 1, L'\0');
  w.resize(static_cast<size_t>(GetWindowTextW(wnd, &w[0], static_cast<int>(w.size()))));
  return w;
}

// Reads through the wrapper, whose length counts UTF-8 bytes. The final resize trusts GetText's
// count, so a wrong count shows up as a wrong string in the caller's comparison. A negative count
// would become a huge size_t here.
std::string TextOf(const TAPIControl& c) {
  std::string text(static_cast<size_t>(c.GetTextLength()) + 1, '\0');
  text.resize(static_cast<size_t>(c.GetText(&text[0], static_cast<int>(text.size()))));
  return text;
}

// Texts that must come back byte for byte: ASCII, Latin, Greek, CJK, a character outside the
// basic plane (a surrogate pair in UTF-16), and a long one.
const std::string RoundTrips[] = {"",
                                  "plain",
                                  "apr\xC3\xA8s",
                                  "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
                                  "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                  "smile \xF0\x9F\x98\x80 end",
                                  std::string(3000, 'x') + "\xE2\x82\xAC"};

TEST_F(TextControls, DescriptionsMakeUnicodeWindowsAndLeaveTheOthersAnsi) {
  HWND p = Parent();
  // The rows create the controls while the table is being initialized, so the parent has to exist
  // before it.
  const struct {
    const char* Name;
    TAPIControl* Control;
    const char* Class;
    DWORD Style;
    DWORD ExStyle;
    bool Unicode;
  } cases[] = {
      {"text box", CreateEdit(p, 10, 10, 100, 22, nullptr, nullptr), "Edit",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, true},
      {"multi-line text box", CreateMultiLineEdit(p, 10, 40, 100, 60, nullptr, nullptr), "Edit",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
           ES_WANTRETURN,
       WS_EX_CLIENTEDGE, true},
      {"drop-down list", CreateComboBox(p, 10, 110, 100, 22, nullptr), "ComboBox",
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, true},
      {"button", CreateButton(p, 120, 10, 80, 24, "B", nullptr), "Button", TAPIButton::Kind.Style,
       0, false},
      {"list box", CreateListBox(p, 120, 40, 80, 60, nullptr), "ListBox", TAPIListBox::Kind.Style,
       WS_EX_CLIENTEDGE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    char cls[32] = {};
    (void)GetClassNameA(c.Control->Handle, cls, sizeof(cls));
    // Window class names ignore case, so the comparison does too.
    EXPECT_STRCASEEQ(cls, c.Class);
    // Bits the platform adds itself (a combo box's CBS_HASSTRINGS, an edit's border) aside, and
    // the scroll bar, which it shows when there is something to scroll.
    const auto style = static_cast<DWORD>(GetWindowLongW(c.Control->Handle, GWL_STYLE));
    const DWORD expected = c.Style & ~static_cast<DWORD>(WS_VSCROLL);
    // Checks that the expected bits are present and lets extra ones pass. A multi-line edit
    // without ES_WANTRETURN fails here, while a border bit added by the system does not.
    EXPECT_EQ(style & expected, expected);
    const auto ex = static_cast<DWORD>(GetWindowLongW(c.Control->Handle, GWL_EXSTYLE));
    // Just this one bit is compared, so a row's ExStyle must be either 0 or WS_EX_CLIENTEDGE. For
    // the combo box and the button, 0 demands that the bit is absent.
    EXPECT_EQ(ex & WS_EX_CLIENTEDGE, c.ExStyle);
    EXPECT_EQ(IsWindowUnicode(c.Control->Handle) != FALSE, c.Unicode);
    EXPECT_EQ(GetPropA(c.Control->Handle, "OBJECT"), c.Control) << "bound to its object";
  }
}

TEST_F(TextControls, TextsComeBackByteForByte) {
  HWND p = Parent();
  TAPIEdit* edits[] = {CreateEdit(p, 10, 10, 200, 22, nullptr, nullptr),
                       CreateMultiLineEdit(p, 10, 40, 200, 60, nullptr, nullptr)};
  // The limit is lifted before the loop over the texts, so the 3001-character one does not depend
  // on the control's default limit.
  for (TAPIEdit* e : edits) {
    (void)e->SetLimit(0);
    for (const std::string& text : RoundTrips) {
      SCOPED_TRACE(text.substr(0, 20));
      EXPECT_TRUE(e->SetText(text.c_str()));
      EXPECT_EQ(WideText(e->Handle), Wide(text)) << "the window holds the UTF-16 form";
      // The last text tells bytes from UTF-16 units: 3000 letters and a euro sign are 3003 bytes
      // but 3001 units, and 3003 is the answer wanted.
      EXPECT_EQ(e->GetTextLength(), static_cast<int>(text.size())) << "length in bytes";
      EXPECT_EQ(TextOf(*e), text);
    }
  }
  // A text handed over at creation has to be converted from UTF-8 just as one given to SetText.
  TAPIEdit* created = CreateEdit(p, 10, 110, 200, 22, "\xCE\xA9 created", nullptr);
  EXPECT_EQ(TextOf(*created), "\xCE\xA9 created");
}

// The text is 1 + 2 + 4 = 7 bytes, so 8 is the smallest size that takes it whole. At size 7 there
// is room for six bytes besides the terminator; "a" and the e acute use three, and the remaining
// three cannot hold a four-byte character.
TEST_F(TextControls, GetTextCutsAtACharacterAndWritesNothingPastTheBuffer) {
  HWND p = Parent();
  TAPIEdit* e = CreateEdit(p, 10, 10, 200, 22, "a\xC3\xA9\xF0\x9F\x98\x80", nullptr);
  const struct {
    int Size;
    // Built with an explicit length of 10, because the zero in the middle would otherwise end the
    // string.
    std::string Expected;  // what the buffer holds, with its terminator, then untouched bytes
  } cases[] = {
      {1, std::string("\0#########", 10)},
      {2, std::string("a\0########", 10)},
      {3, std::string("a\0########", 10)},  // half of the e acute would not fit
      {4, std::string("a\xC3\xA9\0######", 10)},
      {7, std::string("a\xC3\xA9\0######", 10)},  // nor three quarters of the smile
      {8, std::string("a\xC3\xA9\xF0\x9F\x98\x80\0##", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    char buffer[10];
    memset(buffer, '#', sizeof(buffer));
    const int n = e->GetText(buffer, c.Size);
    // Compares the whole array, including the filler behind the terminator, so a single byte
    // written past the given size is noticed.
    EXPECT_EQ(std::string(buffer, sizeof(buffer)), c.Expected);
    // The count leaves out the terminator: size 1 gives an empty string and 0.
    EXPECT_EQ(n, static_cast<int>(strlen(buffer)));
  }
}

// The limit counts UTF-16 units while the texts are UTF-8. With limit 4, the first three
// characters of mixed take three units and the smile needs two more, so it is left out whole and
// the result stays at three units.
TEST_F(TextControls, TheLimitBindsSetTextWithoutCuttingACharacter) {
  HWND p = Parent();
  TAPIEdit* e = CreateEdit(p, 10, 10, 200, 22, nullptr, nullptr);
  const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // 1 + 1 + 1 + 2 units
  const struct {
    int Limit;
    std::string Text, Expected;
  } cases[] = {
      {5, "abcdefgh", "abcde"},
      {3, mixed, "a\xC3\xA9\xE2\x82\xAC"},
      {4, mixed, "a\xC3\xA9\xE2\x82\xAC"},  // the limit falls inside the smile's pair
      {5, mixed, mixed},
      {1, "\xF0\x9F\x98\x80", ""},
  };
  // One edit serves all rows, so a row also starts with the text and limit the previous one left
  // behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Limit << " " << c.Text);
    EXPECT_TRUE(e->SetLimit(c.Limit));
    EXPECT_EQ(e->GetLimit(), c.Limit);
    // A text cut to the limit still counts as success, so the return value does not tell the
    // caller that something was dropped.
    EXPECT_TRUE(e->SetText(c.Text.c_str()));
    EXPECT_EQ(TextOf(*e), c.Expected);
  }
  // A lower limit cuts the text there is.
  EXPECT_TRUE(e->SetLimit(10));
  EXPECT_TRUE(e->SetText("0123456789"));
  // No SetText follows: lowering the limit must shorten the ten digits already in the edit by
  // itself.
  EXPECT_TRUE(e->SetLimit(4));
  EXPECT_EQ(TextOf(*e), "0123");
}

TEST_F(TextControls, LongTextsAreKeptWholeOrCutAtTheLimitSet) {
  HWND p = Parent();
  const std::string ascii(1 << 20, 'm');
  std::string latin;
  for (int i = 0; i < (1 << 19); ++i) latin += "\xC3\xA9";  // a megabyte of two-byte characters
  // A file of 100,000 characters in lines of 100, and a line of as many.
  const std::string line(100000, 'f');
  std::string file;
  // 98 letters and a line break make 100 bytes, times 1000 lines. The letter changes from line to
  // line, so a lost or misplaced line is not hidden by identical neighbours.
  for (int i = 0; i < 1000; ++i) file += std::string(98, static_cast<char>('a' + i % 26)) + "\r\n";
  const struct {
    const char* Name;
    bool MultiLine;
    int Limit;  // -1: the platform's default
    const std::string* Text;
    // Bytes, not characters: a limit of 1000 on the two-byte text leaves 2000.
    size_t Bytes;  // -1: the default limit's
  } cases[] = {
      // No limit set: the platform's typing limit (30,000 under Wine) binds the user only.
      {"single line, no limit set", false, -1, &line, line.size()},
      {"multi-line, no limit set", true, -1, &file, file.size()},
      {"single line, 1000", false, 1000, &ascii, 1000},
      {"multi-line, 1000 two-byte characters", true, 1000, &latin, 2000},
      {"multi-line, limit 0: as many as the platform allows", true, 0, &file, file.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAPIEdit* e = c.MultiLine ? CreateMultiLineEdit(p, 10, 10, 200, 60, nullptr, nullptr)
                              : CreateEdit(p, 10, 10, 200, 22, nullptr, nullptr);
    // With -1 the edit keeps the limit it was created with, which is what the first two rows are
    // about.
    if (c.Limit >= 0) (void)e->SetLimit(c.Limit);
    // Read before SetText and compared afterwards, so a SetText that lifted the limit to get a
    // long text in and did not put it back would show.
    const LRESULT typing = SendMessageW(e->Handle, EM_GETLIMITTEXT, 0, 0);
    // Counted after the control exists, so blocks that its creation allocated do not enter the
    // comparison.
    const long blocks = LiveBlocks();
    EXPECT_TRUE(e->SetText(c.Text->c_str()));
    EXPECT_EQ(LiveBlocks(), blocks) << "the long text's scratch block is given back";
    const std::string text = TextOf(*e);
    EXPECT_EQ(text.size(), c.Bytes);
    // Compared inside EXPECT_TRUE, so a failure does not print up to a megabyte of text twice.
    EXPECT_TRUE(text == c.Text->substr(0, c.Bytes)) << "the text set, or its start";
    EXPECT_EQ(SendMessageW(e->Handle, EM_GETLIMITTEXT, 0, 0), typing)
        << "SetText leaves the typing limit as it is";
    (void)DestroyWindow(e->Handle);
  }
}

TEST_F(TextControls, WithoutALimitGetLimitAnswersThePlatformsAsAPositiveNumber) {
  HWND p = Parent();
  for (bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine ? "multi-line" : "single line");
    TAPIEdit* e = multiLine ? CreateMultiLineEdit(p, 10, 10, 200, 60, nullptr, nullptr)
                            : CreateEdit(p, 10, 10, 200, 22, nullptr, nullptr);
    // A lower bound instead of an exact number, as the default differs between platforms.
    EXPECT_GE(e->GetLimit(), 30000) << "the typing limit before any SetLimit";
    EXPECT_TRUE(e->SetLimit(0));
    // A multi-line edit answers 0xFFFFFFFF, which is no int.
    EXPECT_GE(e->GetLimit(), 0x7FFFFFFE) << "as many as the platform allows";
    (void)DestroyWindow(e->Handle);
  }
}

// Shared by both hooks below, so the count carries on when a test swaps one hook for the other.
int Changes = 0;
void CountChange(TMsgRecord&) { ++Changes; }
// Counts before it sets the text. If SetText called OnChange again, the hook would call itself
// without end instead of returning with one more count.
void SetOwnText(TMsgRecord& msg) {
  ++Changes;
  (void)SenderOf<TAPIEdit>(msg)->SetText("set by the hook");
}

TEST_F(TextControls, OnChangeHearsTheUserNotSetText) {
  HWND p = Parent();
  for (bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine ? "multi-line" : "single line");
    Changes = 0;
    TAPIEdit* e = multiLine ? CreateMultiLineEdit(p, 10, 10, 200, 60, "start", CountChange)
                            : CreateEdit(p, 10, 10, 200, 22, "start", CountChange);
    EXPECT_EQ(Changes, 0) << "creation with a text";
    EXPECT_TRUE(e->SetText("by the program"));
    // A null text empties the edit: after the next typed character the text is just "x".
    EXPECT_TRUE(e->SetText(nullptr));
    EXPECT_EQ(Changes, 0) << "SetText";
    (void)SendMessageW(e->Handle, WM_CHAR, L'x', 1);
    // SendMessage returns after the edit has handled the character, so the count can be checked at
    // once, without focus or pumping.
    EXPECT_EQ(Changes, 1) << "a typed character";
    EXPECT_EQ(TextOf(*e), "x");
    // A hook that sets the text is not called again by its own SetText.
    e->OnChange = SetOwnText;
    (void)SendMessageW(e->Handle, WM_CHAR, L'y', 1);
    // One from the earlier "x" and one for "y"; a third would mean the hook's own SetText was
    // reported.
    EXPECT_EQ(Changes, 2);
    // The hook runs after the character went in, so its text replaces "xy".
    EXPECT_EQ(TextOf(*e), "set by the hook");
    (void)DestroyWindow(e->Handle);
  }
}

TEST_F(TextControls, ReadOnlyAndPasswordForms) {
  HWND p = Parent();
  TAPIEdit* e = CreateEdit(p, 10, 10, 200, 22, "kept", CountChange);
  EXPECT_FALSE(e->IsReadOnly());
  EXPECT_TRUE(e->SetReadOnly(true));
  EXPECT_TRUE(e->IsReadOnly());
  (void)SendMessageW(e->Handle, WM_CHAR, L'x', 1);
  EXPECT_EQ(TextOf(*e), "kept") << "the user cannot change a read-only text";
  EXPECT_TRUE(e->SetText("the program can"));
  EXPECT_EQ(TextOf(*e), "the program can");
  EXPECT_TRUE(e->SetReadOnly(false));
  EXPECT_FALSE(e->IsReadOnly());

  EXPECT_TRUE(e->SetPassword(true));
  // The mask is asked from the window itself, since the wrapper's GetText goes on returning the
  // real text.
  EXPECT_EQ(SendMessageW(e->Handle, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_EQ(TextOf(*e), "the program can") << "the text itself stays";
  EXPECT_TRUE(e->SetPassword(false));
  EXPECT_EQ(SendMessageW(e->Handle, EM_GETPASSWORDCHAR, 0, 0), 0);

  // The parent handle is expected to name no window, so creation fails and an object without a
  // window remains. Its setters must answer false and its getters false or 0.
  TAPIEdit* dead = CreateEdit(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C)), 0, 0, 9, 9,
                              nullptr, nullptr);
  EXPECT_FALSE(dead->SetReadOnly(true));
  EXPECT_FALSE(dead->IsReadOnly());
  EXPECT_FALSE(dead->SetPassword(true));
  EXPECT_FALSE(dead->SetLimit(5));
  EXPECT_EQ(dead->GetLimit(), 0);
  // Deleted by hand, as there is no window whose end could free it.
  delete dead;
}

int SelChanges = 0;
void CountSelChange(TMsgRecord&) { ++SelChanges; }

TEST_F(TextControls, ComboBoxHeightIsTheClosedHeightAndTheListHasRoom) {
  HWND p = Parent();
  TAPIComboBox* c = CreateComboBox(p, 10, 20, 150, 24, CountSelChange);
  for (int i = 0; i < 20; ++i) (void)c->AddItem(("item " + std::to_string(i)).c_str());
  const int item = static_cast<int>(SendMessageW(c->Handle, CB_GETITEMHEIGHT, 0, 0));
  const TBox closed = PlaceInParent(c->Handle);
  EXPECT_EQ(closed.X, 10);
  EXPECT_EQ(closed.Y, 20);
  EXPECT_EQ(closed.Width, 150);
  // Separates the closed field from the field plus its list. With 16-pixel items the bound is 42,
  // while eight items alone would take 128.
  EXPECT_LT(closed.Height, 2 * item + 10) << "the window shows the closed field only";
  RECT dropped = {};
  (void)SendMessageW(c->Handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // The rectangle is the one for the dropped state, so the room can be measured without opening
  // the list.
  EXPECT_GE(dropped.bottom - dropped.top, 8 * item) << "room for eight items below it";

  // The height a drop-down list's window is given normally includes its list. Passing 24 on
  // unchanged would shrink the list's room, which the second query of the dropped rectangle would
  // show.
  EXPECT_TRUE(c->SetBounds(30, 40, 120, 24));
  const TBox moved = PlaceInParent(c->Handle);
  EXPECT_EQ(moved.X, 30);
  EXPECT_EQ(moved.Width, 120);
  EXPECT_EQ(moved.Height, closed.Height) << "the closed field follows the font";
  (void)SendMessageW(c->Handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_GE(dropped.bottom - dropped.top, 8 * item);

  // The user's choice calls OnSelChange; SetItemIndex does not.
  SelChanges = 0;
  // Gives the arrow key a known start: from item 0, Down must lead to item 1.
  c->SetItemIndex(0);
  EXPECT_EQ(SelChanges, 0);
  (void)SendMessageW(c->Handle, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SelChanges, 1);
  EXPECT_EQ(c->GetItemIndex(), 1);
  char text[16];
  EXPECT_EQ(c->GetText(text, sizeof(text)), 6);
  EXPECT_STREQ(text, "item 1") << "its text is the selected item's";
}

// Exact means the same bytes. CB_FINDSTRINGEXACT ignores case and would stop at "Apple" (index 0)
// when asked for "apple", so its answer alone is not enough. "apple" is also added twice, and the
// first one, index 2, is expected.
TEST_F(TextControls, ComboBoxSetTextSelectsTheItemOfExactlyThatText) {
  HWND p = Parent();
  TAPIComboBox* c = CreateComboBox(p, 10, 20, 150, 24, nullptr);
  for (const char* item : {"Apple", "Banana", "apple", "\xC3\x84pfel", "\xC3\xA4pfel", "apple"})
    (void)c->AddItem(item);
  const struct {
    const char* Text;
    bool Set;
    // The empty text is a success that ends with no selection; an unknown text ends the same way
    // but answers false.
    int Index;  // selected afterwards, -1 none
  } cases[] = {
      {"apple", true, 2},  // not "Apple", which only differs in case
      {"Apple", true, 0},
      {"APPLE", false, -1},
      {"\xC3\xA4pfel", true, 4},
      {"\xC3\x84PFEL", false, -1},
      {"Banana", true, 1},
      {"Banan", false, -1},
      {"", true, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Text);
    // Starts each row with a selection, so that an expected -1 proves it was cleared and not
    // merely absent.
    c->SetItemIndex(1);
    EXPECT_EQ(c->SetText(k.Text), k.Set);
    EXPECT_EQ(c->GetItemIndex(), k.Index) << "no match selects nothing";
    EXPECT_EQ(TextOf(*c), k.Index >= 0 ? k.Text : "");
  }
}

// The item calls, on a list box and a drop-down list alike.
struct TItems {
  // The functions hold a plain pointer to the control and do not own it, so they may be called
  // just as long as the object lives.
  const char* Name;
  // Kept beside the functions for the test that looks at the handle and deletes the object itself.
  TAPIControl* Control;
  std::function<int(const char*)> Add;
  std::function<int(int, const char*)> Insert;
  std::function<bool(int)> Delete;
  std::function<void()> Clear;
  std::function<int()> Count, Index;
  std::function<void(int)> Select;
  // Index, buffer, size. A null buffer with size 0 asks for the length alone; -1 means there is no
  // such item.
  std::function<int(int, char*, int)> Text;
  std::function<bool(int, LPARAM)> SetData;
  std::function<LPARAM(int)> Data;
};
// The calls are resolved on T, so the two classes need the same member names but no common base
// for them. The initializers must follow the field order: swapping two with the same signature,
// such as Count and Index, would still compile.
template <class T>
TItems ItemsOf(const char* name, T* c) {
  return {name,
          c,
          [c](const char* t) { return c->AddItem(t); },
          [c](int i, const char* t) { return c->InsertItem(i, t); },
          [c](int i) { return c->DeleteItem(i); },
          [c] { c->ClearItems(); },
          [c] { return c->GetItemCount(); },
          [c] { return c->GetItemIndex(); },
          [c](int i) { c->SetItemIndex(i); },
          [c](int i, char* b, int n) { return c->GetItemText(i, b, n); },
          [c](int i, LPARAM d) { return c->SetItemData(i, d); },
          [c](int i) { return c->GetItemData(i); }};
}

// Asks for the length first, then reads into a buffer of exactly that size plus the terminator. A
// failure becomes a text such as "<-1>", which then shows up in the caller's comparison.
std::string ItemText(const TItems& l, int index) {
  const int n = l.Text(index, nullptr, 0);
  if (n < 0) return "<" + std::to_string(n) + ">";
  std::string text(static_cast<size_t>(n) + 1, '\0');
  EXPECT_EQ(l.Text(index, &text[0], n + 1), n);
  text.resize(static_cast<size_t>(n));
  return text;
}

// A bar stands between items, so "one|two|three|" is four items, the last of them empty.
std::string AllItems(const TItems& l) {
  std::string all;
  for (int i = 0; i < l.Count(); ++i) all += (i ? "|" : "") + ItemText(l, i);
  return all;
}

TEST_F(TextControls, ItemCallsOnListBoxesAndComboBoxes) {
  HWND p = Parent();
  const TItems lists[] = {ItemsOf("list box", CreateListBox(p, 10, 10, 150, 100, nullptr)),
                          ItemsOf("drop-down list", CreateComboBox(p, 170, 10, 150, 24, nullptr))};
  for (const TItems& l : lists) {
    SCOPED_TRACE(l.Name);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Index(), -1) << "nothing selected";
    EXPECT_EQ(l.Add("one"), 0);
    EXPECT_EQ(l.Add("three"), 1);
    EXPECT_EQ(l.Insert(1, "two"), 1);
    EXPECT_EQ(l.Insert(3, nullptr), 3) << "at the end; null is an empty text";
    EXPECT_EQ(AllItems(l), "one|two|three|");
    // Out of range: -1 or false, and nothing changes.
    EXPECT_EQ(l.Insert(5, "x"), -1);
    // The list box and combo box messages take -1 as "at the end", so the wrapper has to refuse it
    // itself.
    EXPECT_EQ(l.Insert(-1, "x"), -1);
    EXPECT_FALSE(l.Delete(4));
    EXPECT_FALSE(l.Delete(-1));
    EXPECT_EQ(l.Text(4, nullptr, 0), -1);
    EXPECT_FALSE(l.SetData(4, 1));
    // Failure is -1 here as well, so it cannot be told from an item whose stored data is -1.
    EXPECT_EQ(l.Data(4), -1);
    EXPECT_EQ(AllItems(l), "one|two|three|");
    EXPECT_TRUE(l.Delete(3));
    EXPECT_EQ(l.Count(), 3);

    l.Select(2);
    EXPECT_EQ(l.Index(), 2);
    l.Select(7);
    // A combo box drops its selection when CB_SETCURSEL gets an index past the end, so the range
    // has to be checked before the message is sent.
    EXPECT_EQ(l.Index(), 2) << "an index out of range changes nothing";
    l.Select(-1);
    EXPECT_EQ(l.Index(), -1) << "-1 clears the selection";

    // Pointer-wide data: a value that needs the whole width of LPARAM.
    const LPARAM wide = static_cast<LPARAM>(reinterpret_cast<INT_PTR>(&l) ^ 0x5A5A5A5A);
    EXPECT_TRUE(l.SetData(1, wide));
    EXPECT_EQ(l.Data(1), wide);
    // Data belongs to the single item: item 0, for which none was set, still reads 0.
    EXPECT_EQ(l.Data(0), 0);

    // A text that does not fit is not copied, and nothing is written past size.
    char b[8];
    memset(b, '#', sizeof(b));
    // "three" needs six bytes with its terminator. At size 5 the buffer gets just an empty string,
    // and the returned 5, not less than the size, tells the caller that the text did not fit.
    EXPECT_EQ(l.Text(2, b, 5), 5) << "the length of \"three\"";
    EXPECT_EQ(std::string(b, 8), std::string("\0#######", 8));
    EXPECT_EQ(l.Text(2, b, 6), 5);
    EXPECT_EQ(std::string(b, 8), std::string("three\0##", 8));

    // Nothing is lost: every text comes back byte for byte.
    for (const std::string& text : RoundTrips) {
      SCOPED_TRACE(text.substr(0, 20));
      const int i = l.Add(text.c_str());
      // Stops the test here, since reading back at a negative index would say nothing about the
      // text.
      ASSERT_GE(i, 0);
      EXPECT_EQ(ItemText(l, i), text);
    }
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
  }
}

TEST_F(TextControls, ItemCallsWithoutAWindowAnswerFailure) {
  const HWND none = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x0BADF00C));
  const TItems lists[] = {ItemsOf("list box", CreateListBox(none, 10, 10, 150, 100, nullptr)),
                          ItemsOf("drop-down list", CreateComboBox(none, 0, 0, 150, 24, nullptr))};
  for (const TItems& l : lists) {
    SCOPED_TRACE(l.Name);
    // The rest makes sense just for an object without a window, so the test ends here if one was
    // created after all.
    ASSERT_EQ(l.Control->Handle, nullptr);
    char b[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(l.Add("x"), -1);
    EXPECT_EQ(l.Insert(0, "x"), -1);
    EXPECT_FALSE(l.Delete(0));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Index(), -1);
    l.Select(0);
    EXPECT_EQ(l.Text(0, b, 4), -1);
    // Without a window the buffer is not touched at all, unlike the case of a buffer that is too
    // small, which gets an empty string.
    EXPECT_EQ(std::string(b, 4), "####");
    EXPECT_FALSE(l.SetData(0, 1));
    EXPECT_EQ(l.Data(0), -1);
    delete l.Control;
  }
}

// Real input: the keyboard's events through SendInput, the messages through the layer's loop
// with the dialog keys of cell.

// Pumps the loop with cell's dialog keys until done() holds, for at most about two seconds.
bool PumpUntil(const HWND* cell, const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    PumpMessages(cell);
    // Tested after the pump, so done() sees the effect of the messages just handled.
    if (done()) return true;
    Sleep(10);
  }
  // One last look after the final sleep, for a change that needs no further message.
  return done();
}

// A parent in front of everything, active, with the focus on first.
void Front(HWND p, HWND first) {
  (void)SetWindowPos(p, HWND_TOPMOST, 100, 100, 400, 300, SWP_SHOWWINDOW);
  (void)SetForegroundWindow(p);
  (void)SetActiveWindow(p);
  (void)SetFocus(first);
  // Handles the messages that showing and activating the window left in the queue, before a test
  // starts typing.
  PumpMessages(&p);
}

TEST_F(TextControls, TypedTextArrivesWhole) {
  HWND p = Parent();
  TAPIEdit* edits[] = {CreateEdit(p, 10, 10, 300, 22, nullptr, nullptr),
                       CreateMultiLineEdit(p, 10, 40, 300, 80, nullptr, nullptr)};
  // Latin, Cyrillic (outside the Western code page), CJK and a character outside the basic plane.
  const std::string typed =
      "\xC3\xA9t\xC3\xA9 \xD0\xB6\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C "
      "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
  for (TAPIEdit* e : edits) {
    Front(p, e->Handle);
    // SendInput goes to whatever window has the focus, so without it the keys would land
    // elsewhere.
    ASSERT_EQ(GetFocus(), e->Handle);
    TypeUnicode(Wide(typed));
    // Waits for the length and not for the text itself, so a wrong text of full length ends the
    // wait and is shown by the comparison below.
    EXPECT_TRUE(PumpUntil(&p, [e, &typed] { return TextOf(*e).size() >= typed.size(); }));
    EXPECT_EQ(TextOf(*e), typed);
  }
}

int Ticks = 0;
void CountTick(TMsgRecord&) { ++Ticks; }

TEST_F(TextControls, ARouteOnATextBoxKeepsItAUnicodeWindow) {
  HWND p = Parent();
  TAPIEdit* e = CreateEdit(p, 10, 10, 300, 22, nullptr, nullptr);
  // The registry subclasses the text box itself for its timer's WM_TIMER.
  Ticks = 0;
  TTimer* timer = CreateTimer(e->Handle, 10, true, CountTick);
  ASSERT_NE(timer, nullptr);
  // Replacing a window procedure through the A form of the call would turn the window into an ANSI
  // one, and characters outside the code page would be lost on their way in.
  EXPECT_TRUE(IsWindowUnicode(e->Handle)) << "the timer's procedure took the W form";
  Front(p, e->Handle);
  ASSERT_EQ(GetFocus(), e->Handle);
  const std::string typed = "\xE4\xBE\xA1 \xC3\xA9";  // U+4FA1, an e acute
  TypeUnicode(Wide(typed));
  EXPECT_TRUE(PumpUntil(&p, [e, &typed] { return TextOf(*e).size() >= typed.size(); }));
  EXPECT_EQ(TextOf(*e), typed);
  EXPECT_TRUE(PumpUntil(&p, [] { return Ticks > 0; })) << "and the timer runs";
  // The object goes first, the window after: the chain comes apart as it was made.
  delete timer;
  (void)DestroyWindow(e->Handle);
}

TEST_F(TextControls, MultiLineEditTakesEnterPassesTabAndLeavesEscToTheWindow) {
  HWND p = Parent();
  // Created before, between and after on purpose: the order of creation is the tab order the
  // checks below rely on.
  TAPIEdit* before = CreateEdit(p, 10, 10, 200, 22, nullptr, nullptr);
  TAPIEdit* lines = CreateMultiLineEdit(p, 10, 40, 200, 80, nullptr, nullptr);
  TAPIButton* after = CreateButton(p, 10, 130, 80, 24, "After", nullptr);
  Front(p, lines->Handle);
  ASSERT_EQ(GetFocus(), lines->Handle);
  TypeUnicode(L"a");
  PressKeyInput(VK_RETURN);
  TypeUnicode(L"b");
  // Four bytes, since the line break in the edit's text is a carriage return and a line feed.
  EXPECT_TRUE(PumpUntil(&p, [lines] { return TextOf(*lines).size() >= 4; }));
  EXPECT_EQ(TextOf(*lines), "a\r\nb") << "Enter makes a new line";

  PressKeyInput(VK_ESCAPE);
  // The condition does not come true, so this waits the full time and gives Esc every chance to do
  // something before the checks.
  PumpUntil(&p, [] { return false; });
  EXPECT_TRUE(IsWindow(p)) << "Esc never closes a main window";
  EXPECT_EQ(TextOf(*lines), "a\r\nb");

  PressKeyInput(VK_TAB);
  EXPECT_TRUE(PumpUntil(&p, [after] { return GetFocus() == after->Handle; }))
      << "Tab moves on to the next control";
  EXPECT_EQ(TextOf(*lines), "a\r\nb") << "and types no tab";
  // Shift+Tab: WM_NEXTDLGCTL with wParam 1 from the multi-line edit goes back.
  (void)SetFocus(lines->Handle);
  (void)SendMessageA(p, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(GetFocus(), before->Handle);
  (void)SendMessageA(p, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(after->Handle), TRUE);
  EXPECT_EQ(GetFocus(), after->Handle) << "the form that names the control";
}

TEST_F(TextControls, EscInAMultiLineEditClosesADialog) {
  HWND p = Parent();
  auto* d = new TModelessDialog;
  d->Create(p, "TextDialog");
  HWND cell = nullptr;
  d->ActiveHandleCell = &cell;
  const HWND dialog = d->Show();
  ASSERT_TRUE(IsWindow(dialog));
  TAPIEdit* lines = CreateMultiLineEdit(dialog, 5, 5, 80, 60, nullptr, nullptr);
  TAPIButton* next = CreateButton(dialog, 5, 70, 60, 20, "Next", nullptr);
  (void)SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  (void)SetForegroundWindow(dialog);
  (void)SetFocus(lines->Handle);
  // The pump is given the address of this cell, so from here on it handles the dialog's keys for
  // this window.
  cell = dialog;
  PressKeyInput(VK_TAB);
  EXPECT_TRUE(PumpUntil(&cell, [next] { return GetFocus() == next->Handle; }))
      << "the dialog answers WM_NEXTDLGCTL too";
  (void)SetFocus(lines->Handle);
  PressKeyInput(VK_ESCAPE);
  // The handle was copied from Show, so the check does not depend on what happens to the cell when
  // the dialog closes.
  EXPECT_TRUE(PumpUntil(&cell, [dialog] { return !IsWindow(dialog); }))
      << "Esc closes the dialog through IDCANCEL";
  EXPECT_TRUE(IsWindow(p));
}

}  // namespace
