/*
 * Checks how classes are created by name and how objects answer questions about their class. The
 * registry maps a name to a superclass name and a factory, and its entries can be swapped and put
 * back, while isKindOfClass follows the class declarations and works without the registry. The
 * small Vehicle hierarchy leaves one class unregistered to keep these two sources apart. The
 * registry is shared by all tests here, so a test that replaces an entry has to restore it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/object.h"

namespace {

class Vehicle : public base::Object {
  QV_CLASS(Vehicle, base::Object)
};

class Truck : public Vehicle {
  QV_CLASS(Truck, Vehicle)
 public:
  // Sets a flag that plain construction leaves false, so a test can tell whether the registry went
  // through this function or built the object directly.
  static std::shared_ptr<Truck> create() {
    auto truck = std::make_shared<Truck>();
    truck->madeByFactory = true;
    return truck;
  }
  bool madeByFactory = false;
};

// Never registered, between two registered classes: ancestry must not depend on the registry.
class TipperTruck : public Truck {
  QV_CLASS(TipperTruck, Truck)
};

class MiningTipper : public TipperTruck {
  QV_CLASS(MiningTipper, TipperTruck)
};

QV_REGISTER_CLASS(Vehicle)
QV_REGISTER_CLASS(Truck)
QV_REGISTER_CLASS(MiningTipper)

TEST(ClassRegistry, CreatesByNameThroughTheClassFactory) {
  auto object = base::ClassRegistry::create("Truck");
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->className(), "Truck");
  EXPECT_TRUE(std::static_pointer_cast<Truck>(object)->madeByFactory);
  EXPECT_EQ(base::ClassRegistry::create("Bicycle"), nullptr);
}

namespace standin {
// A test's own class of the registered name, as a screen's test stands in for the screens it opens.
class Truck : public Vehicle {
  // Reports the same class name as the other Truck but has no factory function of its own, so the
  // two can be told apart only by their C++ type.
  QV_CLASS(Truck, Vehicle)
};
}  // namespace standin

TEST(ClassRegistry, AReplacedClassIsCreatedUntilTheOldRegistrationIsPutBack) {
  using base::ClassRegistry;
  // replace returns the entry it displaced, or nothing if the name was free. That result must be
  // kept, since it is the only way back to the original factory.
  auto previous = ClassRegistry::replace(
      "Truck", ClassRegistry::Registration{"Vehicle", ClassRegistry::factoryOf<standin::Truck>()});
  ASSERT_TRUE(previous.has_value());
  EXPECT_NE(std::dynamic_pointer_cast<standin::Truck>(ClassRegistry::create("Truck")), nullptr);
  // Puts the original back and receives the temporary entry in exchange. That entry is reused
  // below under the name "Bicycle", which is why its superclass is "Vehicle".
  auto standIn = ClassRegistry::replace("Truck", std::move(previous));
  EXPECT_TRUE(standIn.has_value());
  EXPECT_TRUE(std::static_pointer_cast<Truck>(ClassRegistry::create("Truck"))->madeByFactory);

  // A name that was not registered is registered for a while, then gone again.
  EXPECT_FALSE(ClassRegistry::replace("Bicycle", std::move(standIn)).has_value());
  EXPECT_TRUE(ClassRegistry::contains("Bicycle"));
  EXPECT_EQ(ClassRegistry::superclassName("Bicycle"), "Vehicle");
  // Passing no registration removes the name, and the result still hands back the entry that was
  // there.
  EXPECT_TRUE(ClassRegistry::replace("Bicycle", std::nullopt).has_value());
  EXPECT_FALSE(ClassRegistry::contains("Bicycle"));
  EXPECT_EQ(ClassRegistry::create("Bicycle"), nullptr);
}

TEST(ClassIdentity, KindOfFollowsTheDeclarationsRegisteredOrNot) {
  struct Case {
    std::shared_ptr<base::Object> object;
    std::vector<std::string> kinds;
    std::vector<std::string> notKinds;
  };
  // Each row lists the full chain up to "NSObject" and some names that must not match. "Tipper"
  // shows that a part of a name is not enough. MiningTipper comes from the registry although its
  // direct superclass is not registered, so a lookup by registered superclass would break off
  // there.
  const Case cases[] = {
      {std::make_shared<Vehicle>(), {"Vehicle", "NSObject"}, {"Truck", "TipperTruck"}},
      {std::make_shared<Truck>(), {"Truck", "Vehicle", "NSObject"}, {"TipperTruck"}},
      {std::make_shared<TipperTruck>(),
       {"TipperTruck", "Truck", "Vehicle", "NSObject"},
       {"MiningTipper", "Tipper"}},
      {base::ClassRegistry::create("MiningTipper"),
       {"MiningTipper", "TipperTruck", "Truck", "Vehicle", "NSObject"},
       {"Bicycle"}},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.object, nullptr);
    for (const auto& kind : c.kinds)
      EXPECT_TRUE(c.object->isKindOfClass(kind)) << c.object->className() << " " << kind;
    for (const auto& kind : c.notKinds)
      EXPECT_FALSE(c.object->isKindOfClass(kind)) << c.object->className() << " " << kind;
  }
}

TEST(ClassIdentity, SelfAndWeakSelfAreTypedAndDoNotKeepTheObjectAlive) {
  auto truck = std::make_shared<TipperTruck>();
  // self is a second owner, so both it and truck have to be reset before the weak pointer can
  // expire.
  std::shared_ptr<TipperTruck> self = truck->self();
  EXPECT_EQ(self, truck);
  std::weak_ptr<TipperTruck> weak = truck->weakSelf();
  self.reset();
  truck.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
