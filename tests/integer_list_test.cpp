// The integer list: growth steps, bounds rules, Clear and CopyTo.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "UtilClass/IntegerList.h"
#include "tests/support/TestAllocator.h"

namespace {

// Exercises a growable list of integers through its public calls and its capacity fields. Most
// tests build a list with the fixture, which calls Create and then adds the starting items, edit
// it, and compare either the capacity or the whole contents. The contents are read back through
// Count and Get, so a wrong count fails the comparison just as a wrong item does. Table-driven
// tests make a new list for each case, so no case depends on the one before.
std::vector<TListItem> ItemsOf(const TIntegerList& list) {
  std::vector<TListItem> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

// Owns the list and deletes it at the end of the scope. Don't copy a fixture: both copies would
// delete the same list.
struct TListFixture {
  TIntegerList* List;
  TListFixture(int initial, int delta, std::initializer_list<TListItem> items) {
    List = new TIntegerList;
    List->Create(initial, delta);
    for (TListItem v : items) List->Add(v);
  }
  ~TListFixture() { delete List; }
};

TEST(IntegerList, CreationDefaults) {
  // Zero selects 16 for each argument on its own: Create(0, 10) gives a capacity of 16 but keeps
  // the step of 10. Positive values are kept as they are.
  struct Case {
    int Initial, Delta, ExpectInitial, ExpectDelta;
  } cases[] = {{0, 0, 16, 16}, {0, 10, 16, 10}, {16, 16, 16, 16}, {4, 3, 4, 3}};
  for (const Case& c : cases) {
    TListFixture f(c.Initial, c.Delta, {});
    SCOPED_TRACE(testing::Message() << "Create(" << c.Initial << ", " << c.Delta << ")");
    EXPECT_EQ(f.List->InitialCapacity, c.ExpectInitial);
    EXPECT_EQ(f.List->Capacity, c.ExpectInitial);
    EXPECT_EQ(f.List->Delta, c.ExpectDelta);
    EXPECT_EQ(f.List->Count(), 0);
    // Reading outside the items yields 0, yet that 0 is not an item, so the search for it must
    // still fail.
    EXPECT_EQ(f.List->Get(0), 0);
    EXPECT_EQ(f.List->IndexOf(0), -1);
  }
}

TEST(IntegerList, AddGrowsByOneStepAndKeepsItems) {
  TListFixture f(16, 16, {});
  // Values from 100 up can't be confused with the 0 that Get returns for an index out of range.
  for (int i = 0; i < 16; ++i) f.List->Add(100 + i);
  EXPECT_EQ(f.List->Capacity, 16);
  f.List->Add(116);
  EXPECT_EQ(f.List->Capacity, 32);
  ASSERT_EQ(f.List->Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(f.List->Get(i), 100 + i) << "item " << i;
}

TEST(IntegerList, PutGrowthLeavesAFreeSlotBeyondTheIndex) {
  // Growth starts once Index reaches Capacity and goes on by Delta until Capacity exceeds Index +
  // 1. Put(30) stops at 32, since 32 > 31; Put(31) needs more than 32 and so goes on to 48. With a
  // step of 10, Put(25) passes 26 and ends at 36.
  struct Case {
    int Delta, Index, ExpectCapacity;
  } cases[] = {{16, 15, 16}, {16, 16, 32}, {16, 30, 32}, {16, 31, 48},
               {16, 47, 64}, {10, 16, 26}, {10, 25, 36}};
  for (const Case& c : cases) {
    TListFixture f(16, c.Delta, {});
    SCOPED_TRACE(testing::Message() << "delta " << c.Delta << ", Put(" << c.Index << ")");
    f.List->Put(c.Index, 7);
    EXPECT_EQ(f.List->Capacity, c.ExpectCapacity);
    EXPECT_EQ(f.List->Count(), c.Index + 1);
    EXPECT_EQ(f.List->Get(c.Index), 7);
  }
}

TEST(IntegerList, EditsAndBounds) {
  struct Case {
    const char* Name;
    // An initializer_list doesn't own its items. Brace-initialising this aggregate keeps the
    // arrays behind it alive as long as the table; a constructor taking the list as a parameter
    // would not.
    std::initializer_list<TListItem> Start;
    void (*Edit)(TIntegerList&);
    std::vector<TListItem> Expect;
  } cases[] = {
      {"Delete(-1)", {5, 6, 7}, [](TIntegerList& l) { l.Delete(-1); }, {5, 6, 7}},
      {"Delete(Count)", {5, 6, 7}, [](TIntegerList& l) { l.Delete(3); }, {5, 6, 7}},
      {"Delete(last)", {5, 6, 7}, [](TIntegerList& l) { l.Delete(2); }, {5, 6}},
      {"Delete(0)", {5, 6, 7}, [](TIntegerList& l) { l.Delete(0); }, {6, 7}},
      {"Delete(middle)", {5, 6, 7, 8}, [](TIntegerList& l) { l.Delete(1); }, {5, 7, 8}},
      {"Put(Count) appends", {5, 6}, [](TIntegerList& l) { l.Put(2, 9); }, {5, 6, 9}},
      {"Put overwrites", {5, 6}, [](TIntegerList& l) { l.Put(0, 9); }, {9, 6}},
      {"Put(-1) ignored", {5, 6}, [](TIntegerList& l) { l.Put(-1, 9); }, {5, 6}},
  };
  for (const Case& c : cases) {
    TListFixture f(16, 16, c.Start);
    c.Edit(*f.List);
    EXPECT_EQ(ItemsOf(*f.List), c.Expect) << c.Name;
  }
}

TEST(IntegerList, ReadsAndSearches) {
  TListFixture f(16, 16, {4, 9, 4});
  // 4 is stored at 0 and 2; the search returns the first match.
  EXPECT_EQ(f.List->IndexOf(4), 0);
  EXPECT_EQ(f.List->IndexOf(9), 1);
  EXPECT_EQ(f.List->IndexOf(5), -1);
  EXPECT_EQ(f.List->Get(-1), 0);
  EXPECT_EQ(f.List->Get(3), 0);

  TListFixture empty(16, 16, {});
  empty.List->Put(3, 42);
  EXPECT_EQ(empty.List->Count(), 4);
  EXPECT_EQ(empty.List->Get(3), 42);
}

// The slots Put skips over read 0, whether they were never written (a fresh block holds the
// allocator's 0xCC pattern) or held items that were deleted.
TEST(IntegerList, PutPastTheEndLeavesNoGarbage) {
  TListFixture fresh(16, 16, {});
  fresh.List->Put(2, 5);
  EXPECT_EQ(ItemsOf(*fresh.List), (std::vector<TListItem>{0, 0, 5}));

  TListFixture reused(16, 16, {111, 222});
  // Deleting from the back empties the list while the block stays in use. Put(1, 7) then skips
  // slot 0, which held 111 and must now read 0.
  reused.List->Delete(1);
  reused.List->Delete(0);
  reused.List->Put(1, 7);
  EXPECT_EQ(ItemsOf(*reused.List), (std::vector<TListItem>{0, 7}));

  TListFixture grown(16, 16, {1});
  grown.List->Put(40, 9);  // the gap spans the old block and the grown part
  for (int i = 1; i < 40; ++i) ASSERT_EQ(grown.List->Get(i), 0) << "slot " << i;
  EXPECT_EQ(grown.List->Get(0), 1);
}

// A list used before Create, or created with negative arguments, still grows in bounded steps
// and keeps every item inside its block (Count never exceeds Capacity).
TEST(IntegerList, UsableBeforeCreateAndWithNegativeArguments) {
  struct Case {
    const char* Name;
    bool Created;
    int Initial, Delta;
  } cases[] = {{"never created", false, 0, 0},
               {"Create(-5, -3)", true, -5, -3},
               {"Create(4, -1)", true, 4, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made without the fixture, which would call Create in every case.
    TIntegerList* list = new TIntegerList;
    if (c.Created) list->Create(c.Initial, c.Delta);
    for (int i = 0; i < 40; ++i) {
      list->Add(i);
      ASSERT_LE(list->Count(), list->Capacity) << "after Add " << i;
    }
    list->Put(60, 99);
    ASSERT_EQ(list->Count(), 61);
    EXPECT_EQ(list->Get(39), 39);
    EXPECT_EQ(list->Get(50), 0);
    EXPECT_EQ(list->Get(60), 99);
    EXPECT_GT(list->Capacity, 61);
    delete list;
  }
}

// An index whose block could never be allocated changes nothing instead of overflowing the size.
TEST(IntegerList, PutBeyondAnyBlockChangesNothing) {
  TListFixture f(16, 16, {5, 6});
  // The index plus one is 0x7FFFFFFF, the largest 32-bit int, so no int capacity could exceed it
  // as Put's growth requires.
  f.List->Put(0x7FFFFFFE, 1);
  EXPECT_EQ(ItemsOf(*f.List), (std::vector<TListItem>{5, 6}));
  EXPECT_EQ(f.List->Capacity, 16);
}

TEST(IntegerList, ItemsArePointerWide) {
  TListFixture f(16, 16, {});
  // In a 64-bit build a stack address can need more than 32 bits, so storing it through an int
  // would change it.
  const TListItem wide = reinterpret_cast<TListItem>(&f);
  f.List->Add(wide);
  EXPECT_EQ(f.List->Get(0), wide);
  EXPECT_EQ(f.List->IndexOf(wide), 0);
}

TEST(IntegerList, ClearReturnsToTheInitialCapacity) {
  TListFixture f(16, 16, {});
  // Growth runs 16, 32, 48, the first step above 41, so Clear has a larger block to give up.
  f.List->Put(40, 1);
  EXPECT_EQ(f.List->Capacity, 48);
  f.List->Clear();
  EXPECT_EQ(f.List->Capacity, 16);
  EXPECT_EQ(f.List->Count(), 0);
  f.List->Clear();  // also on an empty list
  EXPECT_EQ(f.List->Capacity, 16);
}

TEST(IntegerList, CopyToMakesAnExactCopyWithTheTargetsOwnGrowth) {
  TListFixture source(16, 16, {1, 2, 3});
  // Ten items, more than the source has: any 9 left behind would show up after the three copied
  // ones.
  TListFixture target(0, 10, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  source.List->CopyTo(*target.List);
  EXPECT_EQ(ItemsOf(*target.List), (std::vector<TListItem>{1, 2, 3}));
  EXPECT_EQ(ItemsOf(*source.List), (std::vector<TListItem>{1, 2, 3}));
  EXPECT_EQ(target.List->Delta, 10);
  EXPECT_EQ(target.List->Capacity, 16);

  TListFixture big(16, 16, {});
  for (int i = 0; i < 40; ++i) big.List->Add(i);
  // The target still holds 1, 2, 3 here. Growing by the source's step of 16 would end at 48
  // instead of 46.
  big.List->CopyTo(*target.List);
  EXPECT_EQ(target.List->Count(), 40);
  EXPECT_EQ(target.List->Capacity, 46);  // 16 + 3 steps of 10 through Put
  EXPECT_EQ(target.List->Get(39), 39);
}

TEST(IntegerList, OwnsExactlyOneBlockWhateverItDoes) {
  // Taken before the inner scope, whose end runs the fixture's destructor, so the last check
  // counts after the list is gone.
  const long before = LiveBlocks();
  {
    TListFixture f(16, 16, {});
    for (int i = 0; i < 100; ++i) f.List->Add(i);
    f.List->Clear();
    f.List->Put(70, 1);
    EXPECT_EQ(LiveBlocks() - before, 2);  // the list object and its block
  }
  EXPECT_EQ(LiveBlocks(), before);
}

}  // namespace
