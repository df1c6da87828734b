/*
 * Checks the table that attaches values of any type to an object under a key, above all when those
 * values are released. Most tests store a value on a Holder, then replace, clear or remove it and
 * look at what the table answers. Release is observed through Witness, whose destructor sets a
 * flag owned by the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/base/associated_values.h"

namespace {

// Only the address of a key tells it apart: all three hold the same value, yet each names its own
// entry. They must therefore be separate objects and be passed by pointer.
const char kTitleKey = 0;
const char kHandlerKey = 0;
const char kOwnerKey = 0;

class Holder : public base::Object {
  QV_CLASS(Holder, base::Object)
};

// Tells when it is released.
struct Witness {
  // The flag must outlive the Witness, whose destructor writes through the pointer. The tests
  // create it with make_shared and store the pointer, since the end of any temporary copy would
  // set the flag too early.
  explicit Witness(bool* released) : released(released) {}
  ~Witness() { *released = true; }
  bool* released;
};

TEST(AssociatedValuesTest, KeepsOneValuePerKeyOfTheStoredType) {
  auto holder = std::make_shared<Holder>();
  EXPECT_EQ(base::associatedValue<std::string>(*holder, &kTitleKey), nullptr);

  base::setAssociatedValue(*holder, &kTitleKey, std::string("1"));
  base::setAssociatedValue(*holder, &kHandlerKey, 7);
  base::setAssociatedValue(*holder, &kTitleKey, std::string("0"));

  ASSERT_NE(base::associatedValue<std::string>(*holder, &kTitleKey), nullptr);
  EXPECT_EQ(*base::associatedValue<std::string>(*holder, &kTitleKey), "0");
  EXPECT_EQ(*base::associatedValue<int>(*holder, &kHandlerKey), 7);
  // Asked for as another type, the value is not there.
  EXPECT_EQ(base::associatedValue<int>(*holder, &kTitleKey), nullptr);
  // Another object has values of its own.
  EXPECT_EQ(base::associatedValue<int>(*std::make_shared<Holder>(), &kHandlerKey), nullptr);

  // An empty value clears the entry for this key alone; the int under kHandlerKey is still there
  // afterwards.
  base::setAssociatedValue(*holder, &kTitleKey, {});
  EXPECT_EQ(base::associatedValue<std::string>(*holder, &kTitleKey), nullptr);
  EXPECT_EQ(*base::associatedValue<int>(*holder, &kHandlerKey), 7);
}

TEST(AssociatedValuesTest, AReplacedValueIsReleasedAtOnceAndTheRestWithTheObject) {
  bool firstReleased = false;
  bool secondReleased = false;
  auto holder = std::make_shared<Holder>();
  base::setAssociatedValue(*holder, &kOwnerKey, std::make_shared<Witness>(&firstReleased));
  base::setAssociatedValue(*holder, &kOwnerKey, std::make_shared<Witness>(&secondReleased));
  EXPECT_TRUE(firstReleased);
  EXPECT_FALSE(secondReleased);
  // Kept only to compare addresses later, never to be followed, as the object is gone after the
  // reset.
  const Holder* address = holder.get();
  holder.reset();
  // The next use of the table lets go of a freed object's values, and a new object at the same
  // address starts empty.
  auto other = std::make_shared<Holder>();
  base::setAssociatedValue(*other, &kTitleKey, std::string("x"));
  EXPECT_TRUE(secondReleased);
  // The allocator may or may not hand out the same address again, so the check for leftovers
  // applies only when it did.
  if (other.get() == address) {
    EXPECT_EQ(base::associatedValue<std::shared_ptr<Witness>>(*other, &kOwnerKey), nullptr);
  }
}

TEST(AssociatedValuesTest, RemovingAnObjectsValuesReleasesThemNow) {
  bool released = false;
  auto holder = std::make_shared<Holder>();
  base::setAssociatedValue(*holder, &kOwnerKey, std::make_shared<Witness>(&released));
  // The holder is still alive here, so the release comes from this call and not from the end of
  // the object.
  base::removeAssociatedValues(holder.get());
  EXPECT_TRUE(released);
  EXPECT_EQ(base::associatedValue<std::shared_ptr<Witness>>(*holder, &kOwnerKey), nullptr);
}

// A value whose release frees another object with values must not deadlock or lose them.
TEST(AssociatedValuesTest, ReleasingAValueMayFreeAnotherObjectWithValues) {
  bool innerReleased = false;
  auto outer = std::make_shared<Holder>();
  auto inner = std::make_shared<Holder>();
  base::setAssociatedValue(*inner, &kOwnerKey, std::make_shared<Witness>(&innerReleased));
  base::setAssociatedValue(*outer, &kOwnerKey, inner);
  // The table's entry on outer now holds the last reference to inner, so clearing that entry
  // destroys inner while the table is in use.
  inner.reset();
  base::setAssociatedValue(*outer, &kOwnerKey, {});
  // Inner's own values may wait for the next use of the table, so one more call is made before the
  // flag is checked.
  base::setAssociatedValue(*outer, &kTitleKey, std::string("next use"));
  EXPECT_TRUE(innerReleased);
}

TEST(AssociatedValuesTest, AWeakValueDoesNotKeepItsObjectAlive) {
  auto holder = std::make_shared<Holder>();
  auto delegate = std::make_shared<Holder>();
  base::setAssociatedValue(*holder, &kOwnerKey, std::weak_ptr<Holder>(delegate));
  // The value is found under its exact stored type, weak_ptr, and lock() must give back the very
  // same object.
  EXPECT_EQ(base::associatedValue<std::weak_ptr<Holder>>(*holder, &kOwnerKey)->lock(), delegate);
  delegate.reset();
  EXPECT_TRUE(base::associatedValue<std::weak_ptr<Holder>>(*holder, &kOwnerKey)->expired());
}

TEST(AssociatedValuesTest, ValueOrNewMakesTheValueOnce) {
  auto holder = std::make_shared<Holder>();
  // Held by reference, so the insertion below goes into the stored map. The second call must find
  // that map, since at() throws on a fresh, empty one.
  auto& table = base::associatedValueOrNew<std::map<std::string, int>>(*holder, &kHandlerKey);
  table["TouchUpInside"] = 64;
  EXPECT_EQ((base::associatedValueOrNew<std::map<std::string, int>>(*holder, &kHandlerKey)
                 .at("TouchUpInside")),
            64);
}

}  // namespace
