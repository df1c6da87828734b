/*
 * Checks that turning the device through the application intake updates the current orientation
 * and notifies observers, and that the status bar keeps an orientation of its own, set by the
 * application.
 */
#include <gtest/gtest.h>

#include "platform/base/notification_center.h"
#include "platform/device/application_intake.h"
#include "platform/device/services.h"
#include "platform/ui/status_bar_orientation.h"

namespace {

TEST(DeviceOrientationTest, TurningThroughTheIntakeChangesTheOrientationAndPostsOncePerChange) {
  int posts = 0;
  auto token = base::NotificationCenter::defaultCenter().observe(
      &posts, device::kDeviceOrientationDidChangeNotification, nullptr,
      [&](const base::Notification&) { ++posts; });
  auto intake = device::Services::applicationIntake();
  intake->rotateDevice(device::DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(device::currentDeviceOrientation(), device::DeviceOrientation::LandscapeLeft);
  intake->rotateDevice(device::DeviceOrientation::LandscapeLeft);
  intake->rotateDevice(device::DeviceOrientation::FaceUp);
  // Three calls give two posts: the turn to LandscapeLeft and the one to FaceUp count, the
  // repeated LandscapeLeft does not.
  EXPECT_EQ(posts, 2);
  // Puts the device back upright, after the count has been checked because this turn is a change
  // as well.
  intake->rotateDevice(device::DeviceOrientation::Portrait);
}

TEST(DeviceOrientationTest, TheStatusBarTurnsToWhatTheApplicationSets) {
  EXPECT_EQ(ui::statusBarOrientation(), ui::InterfaceOrientation::Portrait);
  ui::setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight, true);
  EXPECT_TRUE(ui::isLandscape(ui::statusBarOrientation()));
  EXPECT_GT(ui::statusBarOrientationAnimationDuration(), 0);
  ui::setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
  EXPECT_FALSE(ui::isLandscape(ui::statusBarOrientation()));
}

}  // namespace
