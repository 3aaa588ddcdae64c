/*
 * Checks the ownership and ordering rules of the component and collection classes. A component
 * created with an owner is freed by that owner, last created first, unless it was deleted before
 * and so left the owner's list. Collection items keep an index that can be moved and is
 * range-checked; a collection can be assigned from another one, and clearing frees its items from
 * the last one back.
 */
#include "classlib/Persistent.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "classlib/Exceptions.h"

using namespace classlib;

namespace {

std::vector<std::string> g_log;

struct Part : TComponent {
  std::string name;
  Part(TComponent* owner, std::string n) : TComponent(owner), name(std::move(n)) {}
  // Records each destruction in g_log, so the tests can check the order objects are freed in.
  ~Part() override { g_log.push_back(name); }
};

struct Thing : TCollectionItem {
  int value = 0;
  explicit Thing(TCollection* c) : TCollectionItem(c) {}
  ~Thing() override { g_log.push_back("item" + std::to_string(value)); }
  // Copies the value only from another Thing; any other source leaves this item unchanged.
  void Assign(const TPersistent* s) override {
    if (auto* i = dynamic_cast<const Thing*>(s)) value = i->value;
  }
};

struct Items : TCollection {
  Thing& Add() { return *new Thing(this); }
  ~Items() override { Clear(); }

 protected:
  TCollectionItem& NewItem() override { return Add(); }
};

}  // namespace

TEST(Component, OwnerFreesOwnedComponentsLastFirst) {
  g_log.clear();
  {
    Part owner(nullptr, "owner");
    new Part(&owner, "a");
    auto* b = new Part(&owner, "b");
    new Part(&owner, "c");
    delete b;  // leaves its owner's list
    EXPECT_EQ(owner.ComponentCount(), 2);
  }
  // The owner logs itself in its own destructor body, before its base frees what it owns; that
  // leaves c, then a.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b", "owner", "c", "a"}));
}

TEST(Collection, ItemsMoveClearAndAssign) {
  g_log.clear();
  Items items;
  for (int i = 0; i < 3; ++i) items.Add().value = i;
  auto& moved = static_cast<Thing&>(items.Item(2));
  // Values were 0, 1, 2; moving the third item to the front gives the order 2, 0, 1.
  moved.SetIndex(0);
  EXPECT_EQ(moved.Index(), 0);
  EXPECT_EQ(static_cast<Thing&>(items.Item(1)).value, 0);
  EXPECT_THROW_MSG(items.Item(3), EArgumentOutOfRangeException, "Argument out of range");
  EXPECT_THROW_MSG(moved.SetIndex(-1), EArgumentOutOfRangeException, "Argument out of range");

  Items copy;
  copy.Add().value = 9;
  // The Thing holding 9 is replaced by copies in the order 2, 0, 1.
  copy.Assign(&items);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(static_cast<Thing&>(copy.Item(0)).value, 2);
  copy.Assign(&copy);  // itself: unchanged
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_THROW_MSG(copy.Assign(nullptr), EConvertError, "Cannot assign a nil to a TCollection");

  g_log.clear();
  items.Clear();
  // Freed from the last index back through the order 2, 0, 1.
  EXPECT_EQ(g_log, (std::vector<std::string>{"item1", "item0", "item2"}));  // last first
}
