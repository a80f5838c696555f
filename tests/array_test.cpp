// TArray: a table of operations on a counting element and on a plain record, checked against a
// model; growth that fails leaves the array as it was; a value taken from the array itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Containers/Array.h"
#include "UtilClass/Str.h"
#include "tests/support/TestAllocator.h"
#include "tests/support/WinTest.h"

namespace {

// Counts its constructions and destructions, and marks a moved-from or destroyed element, so
// that a missed, doubled or bytewise move shows up.
struct TCounted {
  // Both counters are static and shared by the tests below, so each test that uses them sets them
  // back to 0 first. Copies and moves count as constructions too, which makes Made - Gone the
  // number of objects alive at that moment, moved-from ones included.
  static int Made;
  static int Gone;
  int Value;
  TCounted* Self;  // this element's own address: a move as bytes leaves it wrong
  explicit TCounted(int value) : Value(value), Self(this) { ++Made; }
  TCounted(const TCounted& other) : Value(other.Value), Self(this) { ++Made; }
  TCounted(TCounted&& other) noexcept : Value(other.Value), Self(this) {
    other.Value = -1;  // moved from
    ++Made;
  }
  // Deleting this also leaves the type without a move assignment, so an array of TCounted has to
  // shift its elements by constructing and destroying them.
  TCounted& operator=(const TCounted&) = delete;
  // The address check runs only here, so an element moved as bytes is reported when it is
  // destroyed at its new place, not at the moment of the move.
  ~TCounted() {
    EXPECT_EQ(Self, this) << "an element was moved as bytes";
    Value = -2;
    ++Gone;
  }
};
int TCounted::Made = 0;
int TCounted::Gone = 0;

struct TRecord {  // trivially copyable: moves as bytes
  int Id;
  double Amount;
};

// Reads through begin and end, so an element left moved from inside the array would show up as -1
// in the result.
template <class T>
std::vector<int> Values(const TArray<T>& array) {
  std::vector<int> v;
  for (const T& item : array) v.push_back(item.Value);
  return v;
}

// Add and Clear ignore Index, Remove and Clear ignore Value. Answer is what the call must return;
// Clear returns nothing and counts as true.
struct TStep {
  enum TKind { Add, Insert, Remove, Clear } Kind;
  int Index;
  int Value;
  bool Answer;
};

TEST(Array, ATableOfOperationsMatchesAModelAndBalancesConstructions) {
  // The first eleven steps lead to 1 7 2 3 4 5 6. Remove at 6 then takes the last element and
  // leaves six, so the same Remove is now one past the end and refused. Insert accepts an index
  // equal to the count, as with 3 into three elements, but 7 into six is refused.
  const TStep steps[] = {
      {TStep::Add, 0, 1, true},      {TStep::Add, 0, 2, true},     {TStep::Insert, 0, 0, true},
      {TStep::Insert, 3, 3, true},   {TStep::Insert, 2, 9, true},  {TStep::Remove, 2, 0, true},
      {TStep::Remove, 0, 0, true},   {TStep::Add, 0, 4, true},     {TStep::Add, 0, 5, true},
      {TStep::Add, 0, 6, true},      {TStep::Insert, 1, 7, true},  {TStep::Remove, 6, 0, true},
      {TStep::Remove, 6, 0, false},  {TStep::Insert, 7, 0, false}, {TStep::Insert, -1, 0, false},
      {TStep::Remove, -1, 0, false}, {TStep::Clear, 0, 0, true},   {TStep::Add, 0, 8, true},
  };
  TCounted::Made = TCounted::Gone = 0;
  // Taken before the array exists and compared after the inner scope has destroyed it.
  const long blocks = LiveBlocks();
  {
    TArray<TCounted> array;
    std::vector<int> model;
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
      const TStep& s = steps[i];
      SCOPED_TRACE(testing::Message() << "step " << i);
      bool answer = true;
      switch (s.Kind) {
        case TStep::Add:
          // The temporary dies at the end of this statement, so the balance checked after the
          // switch counts the array's elements alone.
          answer = array.Add(TCounted(s.Value));
          if (answer) model.push_back(s.Value);
          break;
        case TStep::Insert:
          answer = array.Insert(s.Index, TCounted(s.Value));
          // The model follows only an accepted insert; a refused index such as -1 must not be
          // turned into an iterator.
          if (answer) model.insert(model.begin() + s.Index, s.Value);
          break;
        case TStep::Remove:
          answer = array.Remove(s.Index);
          if (answer) model.erase(model.begin() + s.Index);
          break;
        case TStep::Clear:
          array.Clear();
          model.clear();
          EXPECT_EQ(array.Capacity(), 0) << "Clear frees the block";
          break;
      }
      EXPECT_EQ(answer, s.Answer);
      EXPECT_EQ(Values(array), model);
      EXPECT_EQ(array.Count(), static_cast<int>(model.size()));
      EXPECT_EQ(TCounted::Made - TCounted::Gone, array.Count()) << "one live object per element";
    }
  }
  EXPECT_EQ(TCounted::Made, TCounted::Gone) << "every construction has its destruction";
  EXPECT_EQ(LiveBlocks(), blocks) << "the block is freed with the array";
}

TEST(Array, TrivialRecordsMoveAsBytesAndMoveOnlyElementsByTheirMove) {
  TArray<TRecord> records;
  // Inserting at the front reverses the order: record i ends at index 99 - i, so index 50 holds
  // record 49 with the amount 73.5.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(records.Insert(0, TRecord{i, i * 1.5}));
  ASSERT_EQ(records.Count(), 100);
  EXPECT_EQ(records[0].Id, 99);
  EXPECT_EQ(records[99].Id, 0);
  EXPECT_EQ(records[50].Amount, 49 * 1.5);
  ASSERT_TRUE(records.Remove(0));
  EXPECT_EQ(records[0].Id, 98);

  TArray<TString> names;  // movable, not copyable: TString owns a block
  const char* texts[] = {"Zürich", "Ελλάδα", "日本", "🙂 beyond the plane"};
  for (const char* t : texts) ASSERT_TRUE(names.Add(TString(t)));
  ASSERT_TRUE(names.Insert(1, TString("inserted")));
  std::vector<std::string> got;
  for (const TString& n : names) got.push_back(n.c_str());
  EXPECT_EQ(got, (std::vector<std::string>{"Zürich", "inserted", "Ελλάδα", "日本",
                                           "🙂 beyond the plane"}));
}

TEST(Array, AValueTakenFromTheArrayItselfIsWholeWhenTheArrayGrowsOrShifts) {
  TCounted::Made = TCounted::Gone = 0;
  {
    TArray<TCounted> array;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(array.Add(TCounted(i)));
    ASSERT_EQ(array.Count(), array.Capacity()) << "the next Add grows the block";
    // The argument refers into the block that this growth replaces, so its value 1 must be taken
    // before that block goes. The array is then 0 1 2 3 1.
    ASSERT_TRUE(array.Add(array[1]));        // a copy of an element of the old block
    // Once the elements have shifted up by one, index 3 holds 2, so a reference read too late
    // would insert 2 instead of 3.
    ASSERT_TRUE(array.Insert(0, array[3]));  // in place: the shift moves the element copied
    EXPECT_EQ(Values(array), (std::vector<int>{3, 0, 1, 2, 3, 1}));
  }
  EXPECT_EQ(TCounted::Made, TCounted::Gone);
}

TEST(Array, AFailedGrowthAnswersFalseAndLeavesTheArrayAndTheValueAsTheyWere) {
  TCounted::Made = TCounted::Gone = 0;
  {
    TArray<TCounted> array;
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(array.Add(TCounted(i)));
    ASSERT_EQ(array.Count(), array.Capacity());
    const TCounted* before = &array[0];
    // From here the array's requests for memory fail, until the call with -1 lifts it. The array
    // is full, so each call below needs a new block.
    FailTryAllocsAfter(0);
    TCounted value(7);
    // std::move is only a cast: value loses its content when an element is constructed from it,
    // which a refused Add must not reach.
    EXPECT_FALSE(array.Add(std::move(value))) << "Add";
    EXPECT_FALSE(array.Insert(2, TCounted(8))) << "Insert";
    EXPECT_FALSE(array.Add(array[0])) << "Add of its own element";
    EXPECT_FALSE(array.Reserve(100)) << "Reserve";
    FailTryAllocsAfter(-1);
    EXPECT_EQ(value.Value, 7) << "a value refused is not moved from";
    EXPECT_EQ(Values(array), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(&array[0], before) << "the block stays";
    EXPECT_EQ(array.Capacity(), 4);
    // The temporary 8 is already destroyed, and the refused copy of array[0] must not have left an
    // object behind.
    EXPECT_EQ(TCounted::Made - TCounted::Gone, 5) << "the four elements and value";
    EXPECT_TRUE(array.Add(std::move(value))) << "the heap has room again";
    EXPECT_EQ(Values(array), (std::vector<int>{0, 1, 2, 3, 7}));

    TArray<TRecord> empty;
    FailTryAllocsAfter(0);
    EXPECT_FALSE(empty.Add(TRecord{1, 1.0})) << "the first block";
    FailTryAllocsAfter(-1);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Capacity(), 0);
  }
  EXPECT_EQ(TCounted::Made, TCounted::Gone);
}

TEST(Array, ACountWhoseBytesDoNotFitTheAddressSpaceIsRefused) {
  struct TBig {
    char Bytes[4096];
  };
  TArray<TBig> big;
  // The product is 2^43 - 4096 bytes; cut to 32 bits it would become 2^32 - 4096, a wrong size
  // that must not pass for the real one.
  EXPECT_FALSE(big.Reserve(0x7FFFFFFF)) << "8 TB on 64 bits, more than 4 GB on 32";
  EXPECT_EQ(big.Capacity(), 0);
  TArray<TRecord> records;
  EXPECT_TRUE(records.Reserve(1000));
  EXPECT_EQ(records.Capacity(), 1000);
  // Kept while the array is still empty, so that the thousand Adds can be shown to have stayed in
  // the reserved block.
  const TRecord* data = records.begin();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(records.Add(TRecord{i, 0}));
  EXPECT_EQ(records.begin(), data) << "reserved room: no growth";
}

}  // namespace

namespace {
// A debug build of the layer (ProgramSupportProbe.exe): an index out of range stops the program.
TEST(ArrayDebugBuild, AnIndexOutOfRangeEndsTheProcessNamingTheCall) {
  const struct {
    const char* Arg;
    const char* Output;
  } cases[] = {
      {"array-index", "APIObjects: TArray::operator[]: index out of range"},
      {"array-remove", "APIObjects: TArray::Remove: index out of range"},
  };
  // Each call runs in a child process because the stop ends the whole process, which would take
  // the test program with it. The message is searched for within the output, so other text around
  // it does no harm.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arg);
    std::string output;
    EXPECT_EQ(RunChildProcess("ProgramSupportProbe.exe", c.Arg, output), 3u);
    EXPECT_NE(output.find(c.Output), std::string::npos) << "output: " << output;
  }
}
}  // namespace
