/*
 * Follows one badge on a row through text, alignment and size changes, reading its frame after
 * each to check that it is placed by its centre and is empty without text.
 */
#include "platform/ui/badge_view.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(BadgeViewTest, SitsWhereItsAlignmentAndAdjustmentSayAndHidesWhenEmpty) {
  auto row = View::create({0, 0, 375, 60});
  auto badge = BadgeView::create(row, BadgeAlignment::CenterRight);
  badge->setBadgePositionAdjustment({-47, 0});
  EXPECT_EQ(badge->badgeFrame(), Rect());
  badge->setBadgeText("3");
  Rect frame = badge->badgeFrame();
  EXPECT_EQ(frame.center(), Point(375 - 47, 30));
  EXPECT_EQ(frame.width(), frame.height());  // a single digit makes a round badge
  badge->setBadgeText("99+");
  EXPECT_GT(badge->badgeFrame().width(), badge->badgeFrame().height());
  EXPECT_FALSE(badge->isUserInteractionEnabled());

  row->setFrame({0, 0, 320, 60});
  badge->layoutIfNeeded();
  // The anchor is the row's right edge, so layout moves the centre from 328 to 273.
  EXPECT_EQ(badge->badgeFrame().center().x, 320 - 47);
  badge->setBadgeAlignment(BadgeAlignment::TopLeft);
  badge->setBadgePositionAdjustment({});
  badge->layoutIfNeeded();
  EXPECT_EQ(badge->badgeFrame().center(), Point(0, 0));
  badge->setBadgeText("");
  EXPECT_EQ(badge->badgeFrame(), Rect());
}

}  // namespace
}  // namespace ui
