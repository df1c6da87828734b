/*
 * Follows the chosen area through storing, announcing, copying to the temporary area and clearing,
 * and checks that it does not carry over into another sandbox.
 */
#include <gtest/gtest.h>

#include "app/core/session/TQAreaModel.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "tests/support/base/test_environment.h"

namespace {

std::shared_ptr<TQAreaModel> beijing() {
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "110000";
  area->pName = "北京";
  area->cid = "110100";
  area->cName = "北京";
  return area;
}

TEST(TQAreaModelTest, CurrentAreaIsStoredAnnouncedAndCopiedToTheTemporaryArea) {
  int updates = 0;
  // Each set is announced once, clearing included, so the counter goes from 0 to 1 to 2.
  auto token = base::NotificationCenter::defaultCenter().observe(
      &updates, TQAreaModel::kAreaUpdateNotification, nullptr,
      [&](const base::Notification&) { ++updates; });
  EXPECT_FALSE(TQAreaModel::currentArea());
  ASSERT_TRUE(TQAreaModel::setCurrentArea(beijing()));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(TQAreaModel::currentArea()->cName, "北京");
  EXPECT_EQ(TQAreaModel::currentTemArea()->pid, "110000");

  ASSERT_TRUE(TQAreaModel::setCurrentArea(nullptr));
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(TQAreaModel::currentArea());
  // The temporary area is kept.
  EXPECT_EQ(TQAreaModel::currentTemArea()->pid, "110000");
}

TEST(TQAreaModelTest, TheAreaInMemoryBelongsToItsSandbox) {
  ASSERT_TRUE(TQAreaModel::setCurrentArea(beijing()));
  // The area was set under the first root; an area held in memory without regard to the sandbox
  // would still be returned here.
  base::Sandbox::open(qvtest::sandboxRoot() + "/another");
  EXPECT_FALSE(TQAreaModel::currentArea());
}

}  // namespace
