#include <gtest/gtest.h>

#include "platform/base/object.h"

namespace {

class Vehicle : public base::Object {
  QV_CLASS(Vehicle, base::Object)
};

class Truck : public Vehicle {
  QV_CLASS(Truck, Vehicle)
 public:
  static std::shared_ptr<Truck> create() {
    auto truck = std::make_shared<Truck>();
    truck->madeByFactory = true;
    return truck;
  }
  bool madeByFactory = false;
};

QV_REGISTER_CLASS(Vehicle)
QV_REGISTER_CLASS(Truck)

TEST(ClassRegistry, CreatesByNameThroughTheClassFactory) {
  auto object = base::ClassRegistry::create("Truck");
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->className(), "Truck");
  EXPECT_TRUE(std::static_pointer_cast<Truck>(object)->madeByFactory);
  EXPECT_EQ(base::ClassRegistry::create("Bicycle"), nullptr);
}

TEST(ClassRegistry, KindOfFollowsRegisteredSuperclasses) {
  Truck truck;
  EXPECT_TRUE(truck.isKindOfClass("Truck"));
  EXPECT_TRUE(truck.isKindOfClass("Vehicle"));
  EXPECT_TRUE(truck.isKindOfClass("NSObject"));
  EXPECT_FALSE(Vehicle().isKindOfClass("Truck"));
}

}  // namespace
