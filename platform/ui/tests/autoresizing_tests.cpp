// The autoresizing rule for every combination of a mask's three parts on one axis, checked on
// both axes.

#include <gtest/gtest.h>

#include "platform/ui/view.h"
#include "tests/support/ui/view_tree_dump.h"

namespace ui {
namespace {

// Each flag says whether a part may change: lead is the left or top margin, length the width or
// height, and trail the right or bottom margin. Flexible parts share the 100 points of growth in
// proportion to their old sizes. With lead and length flexible, 20 and 60 share it as 25 and 75,
// so the origin becomes 45 and the size 135.
struct AxisCase {
  bool lead, length, trail;
  double origin, size;  // expected after the superview grows from 200 to 300
};

// The child starts at 20 with length 60 in a superview of 200: margins 20 and 120.
const AxisCase kAxisCases[] = {
    {false, false, false, 20, 60},            // trailing margin absorbs the change
    {true, false, false, 120, 60},            // leading margin takes it all
    {false, true, false, 20, 160},            // length takes it all
    {false, false, true, 20, 60},             // trailing margin takes it all
    {true, true, false, 20 + 25, 60 + 75},    // 20 : 60
    {true, false, true, 20 + 100.0 / 7, 60},  // 20 : 120
    {false, true, true, 20, 60 + 100.0 / 3},  // 60 : 120
    {true, true, true, 20 + 10, 60 + 30},     // 20 : 60 : 120
};

TEST(AutoresizingTest, SharesTheSizeChangeAmongFlexibleParts) {
  for (const auto& c : kAxisCases) {
    AutoresizingMask horizontal = (c.lead ? Autoresizing::FlexibleLeftMargin : 0) |
                                  (c.length ? Autoresizing::FlexibleWidth : 0) |
                                  (c.trail ? Autoresizing::FlexibleRightMargin : 0);
    AutoresizingMask vertical = (c.lead ? Autoresizing::FlexibleTopMargin : 0) |
                                (c.length ? Autoresizing::FlexibleHeight : 0) |
                                (c.trail ? Autoresizing::FlexibleBottomMargin : 0);
    // The two children mirror each other across the diagonal, so one expected origin and size
    // serves both axes. Each carries a mask for its long axis alone, which is why 5 and 10 must
    // survive on the other.
    auto parent = View::create({0, 0, 200, 200});
    auto across = View::create({20, 5, 60, 10});
    auto down = View::create({5, 20, 10, 60});
    across->setAutoresizingMask(horizontal);
    down->setAutoresizingMask(vertical);
    parent->addSubview(across);
    parent->addSubview(down);

    // Only a change of the parent's size moves the children, so masks and subviews have to be in
    // place before this call.
    parent->setFrame({0, 0, 300, 300});

    SCOPED_TRACE(testing::Message() << c.lead << c.length << c.trail);
    // Shares such as 100 / 7 have no exact binary form, hence the tolerance here, while the
    // untouched axis is compared exactly.
    EXPECT_NEAR(across->frame().origin.x, c.origin, 1e-9);
    EXPECT_NEAR(across->frame().size.width, c.size, 1e-9);
    EXPECT_EQ(across->frame().origin.y, 5);
    EXPECT_EQ(across->frame().size.height, 10);
    EXPECT_NEAR(down->frame().origin.y, c.origin, 1e-9);
    EXPECT_NEAR(down->frame().size.height, c.size, 1e-9);
  }
}

TEST(AutoresizingTest, ShrinksAndSplitsEquallyWhenFlexiblePartsAreEmpty) {
  auto parent = View::create({0, 0, 100, 100});
  // The child fills the width, so both flexible margins are 0 and offer no proportion to share by.
  // The 40 points of growth are then halved, giving an origin of 20.
  auto child = View::create({0, 0, 100, 50});
  child->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin);
  parent->addSubview(child);
  parent->setFrame({0, 0, 140, 100});
  EXPECT_EQ(child->frame(), Rect(20, 0, 100, 50));
  parent->setFrame({0, 0, 60, 100});
  // Going from 140 to 60 takes 80 away, 40 from each 20-point margin, so the origin goes negative
  // rather than the fixed width shrinking.
  EXPECT_NEAR(child->frame().origin.x, -20, 1e-9);
}

TEST(AutoresizingTest, PropagatesDownTheTreeAndCanBeSwitchedOff) {
  auto screen = View::create({0, 0, 320, 480});
  auto bar = View::create({0, 436, 320, 44});
  bar->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  auto button = View::create({270, 0, 50, 44});
  button->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
  auto fixed = View::create({0, 0, 320, 10});
  fixed->setAutoresizingMask(Autoresizing::FlexibleWidth);
  // The switch governs the view's children and not the view itself: it still widens to 375 with
  // the screen, while the inner view stays at 320 despite its flexible width.
  fixed->setAutoresizesSubviews(false);
  auto inner = View::create({0, 0, 320, 10});
  inner->setAutoresizingMask(Autoresizing::FlexibleWidth);
  screen->addSubview(bar);
  bar->addSubview(button);
  screen->addSubview(fixed);
  fixed->addSubview(inner);

  // The screen gains 55 across and 187 down. The bar's top goes from 436 to 623, and its own
  // widening by 55 then carries the button from 270 to 325.
  screen->setFrame({0, 0, 375, 667});

  EXPECT_EQ(qvtest::dumpViewTree(*screen),
            "View {{0, 0}, {375, 667}}\n"
            "  View {{0, 623}, {375, 44}}\n"
            "    View {{325, 0}, {50, 44}}\n"
            "  View {{0, 0}, {375, 10}}\n"
            "    View {{0, 0}, {320, 10}}\n");
}

TEST(AutoresizingTest, BoundsChangeWithoutSizeChangeLeavesSubviews) {
  auto parent = View::create({0, 0, 100, 100});
  auto child = View::create({10, 10, 10, 10});
  // A flexible width would make any resize pass visible in the child's frame.
  child->setAutoresizingMask(Autoresizing::FlexibleWidth);
  parent->addSubview(child);
  parent->setBounds({0, 50, 100, 100});  // scrolled, not resized
  parent->setCenter({200, 200});
  EXPECT_EQ(child->frame(), Rect(10, 10, 10, 10));
}

}  // namespace
}  // namespace ui
