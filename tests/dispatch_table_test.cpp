// HandleMessage: class tables searched from the object's class up to the root, keyed on the low
// 16 bits, keys 0 and 0xC000 and above going straight to DefaultHandler; and TLiveGuard.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "APIWindow/Object.h"

namespace {

std::string Trail;

class TBaseWithTable : public TObject {
public:
  static const TMessageTable MessageTable;
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
  void DefaultHandler(TMsgRecord& msg) override {
    Trail += "default ";
    msg.Result = -1;
  }
};

void BaseOnTen(TObject&, TMsgRecord& msg) {
  Trail += "base10 ";
  msg.Result = 10;
}
void BaseOnTwenty(TObject&, TMsgRecord& msg) {
  Trail += "base20 ";
  msg.Result = 20;
}
const TMessageEntry BaseEntries[] = {{10, BaseOnTen}, {20, BaseOnTwenty}};
const TMessageTable TBaseWithTable::MessageTable = {&TObject::MessageTable, BaseEntries, 2};

// A class between the two with no table of its own.
class TMiddle : public TBaseWithTable {};

class TDerivedWithTable : public TMiddle {
public:
  static const TMessageTable MessageTable;
  const TMessageTable* GetMessageTable() const override { return &MessageTable; }
  int Seen = 0;
};

void DerivedOnTwenty(TObject& self, TMsgRecord& msg) {
  Trail += "derived20 ";
  static_cast<TDerivedWithTable&>(self).Seen++;
  msg.Result = 21;
}
void DerivedOnThirty(TObject&, TMsgRecord& msg) {
  Trail += "derived30 ";
  msg.Result = 30;
}
const TMessageEntry DerivedEntries[] = {{20, DerivedOnTwenty}, {30, DerivedOnThirty}};
// TMiddle::MessageTable names the nearest table above: TBaseWithTable's.
const TMessageTable TDerivedWithTable::MessageTable = {&TMiddle::MessageTable, DerivedEntries, 2};

TEST(DispatchTable, SearchesFromTheObjectsClassUpToTheRoot) {
  struct Case {
    UINT_PTR Msg;
    const char* ExpectTrail;
    LRESULT ExpectResult;
  } cases[] = {
      {10, "base10 ", 10},             // only the base has it
      {20, "derived20 ", 21},          // the derived entry hides the base's
      {30, "derived30 ", 30},          // only the derived class has it
      {40, "default ", -1},            // nobody: DefaultHandler
      {0x10014, "derived20 ", 21},     // keyed on the low 16 bits only
      {0, "default ", -1},             // key 0
      {0xC000, "default ", -1},        // registered-message range
      {0x1C000 + 20, "default ", -1},  // low word 0xC014
  };
  TDerivedWithTable* obj = new TDerivedWithTable;
  for (const Case& c : cases) {
    Trail.clear();
    TMsgRecord msg = {c.Msg, 1, 2, 0};
    obj->HandleMessage(msg);
    EXPECT_EQ(Trail, c.ExpectTrail) << "message 0x" << std::hex << c.Msg;
    EXPECT_EQ(msg.Result, c.ExpectResult) << "message 0x" << std::hex << c.Msg;
  }
  delete obj;
}

TEST(DispatchTable, ABaseObjectSeesOnlyItsOwnTable) {
  TBaseWithTable* obj = new TBaseWithTable;
  Trail.clear();
  TMsgRecord msg = {30, 0, 0, 0};
  obj->HandleMessage(msg);
  EXPECT_EQ(Trail, "default ");
  Trail.clear();
  msg = {20, 0, 0, 0};
  obj->HandleMessage(msg);
  EXPECT_EQ(Trail, "base20 ");
  delete obj;
}

TEST(DispatchTable, TheRootHasNoTableAndItsDefaultDoesNothing) {
  TObject* obj = new TObject;
  TMsgRecord msg = {10, 1, 2, 0};
  obj->HandleMessage(msg);
  EXPECT_EQ(msg.Result, 0);
  EXPECT_EQ(msg.WParam, 1u);
  delete obj;
}

TEST(LiveGuard, NestedGuardsAllLearnOfTheFree) {
  TObject* obj = new TObject;
  TLiveGuard outer(*obj);
  {
    TLiveGuard inner(*obj);
    EXPECT_FALSE(inner.Freed());
  }
  TLiveGuard inner2(*obj);
  delete obj;
  EXPECT_TRUE(outer.Freed());
  EXPECT_TRUE(inner2.Freed());
}

TEST(LiveGuard, AGuardOnALiveObjectUnlinksItself) {
  TObject* obj = new TObject;
  TObject* other = new TObject;
  TLiveGuard outer(*obj);
  // The inner guard's storage is used again, as the stack is, by a guard on another object: the
  // free of obj must reach neither that storage nor stop short of the outer guard.
  alignas(TLiveGuard) unsigned char place[sizeof(TLiveGuard)];
  TLiveGuard* inner = new (place) TLiveGuard(*obj);
  inner->~TLiveGuard();
  TLiveGuard* reused = new (place) TLiveGuard(*other);
  delete obj;
  EXPECT_TRUE(outer.Freed()) << "the guard below the gone one still learns of the free";
  EXPECT_FALSE(reused->Freed()) << "the free reached a guard that had gone";
  reused->~TLiveGuard();
  delete other;
}

}  // namespace
