/*
 * Tests rectangles, points, insets and affine transforms together with their text forms, plus the
 * text form of a colour. Exact comparison is used where the arithmetic allows it, and a tolerance
 * of 1e-12 where an inverse or a rotation brings rounding.
 */
#include "platform/ui/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/color.h"

namespace ui {
namespace {

TEST(RectTest, ContainsExcludesTheRightAndBottomEdges) {
  Rect r(10, 20, 30, 40);
  struct Case {
    Point p;
    bool inside;
  } cases[] = {{{10, 20}, true},  {{39.9, 59.9}, true}, {{40, 30}, false},
               {{20, 60}, false}, {{9.99, 30}, false},  {{25, 19.99}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << toString(c.p);
}

TEST(RectTest, NegativeSizesAreStandardised) {
  // A width of -20 from x = 50 spans 30 to 50, and a height of -10 from y = 50 spans 40 to 50.
  Rect r(50, 50, -20, -10);
  EXPECT_EQ(r.minX(), 30);
  EXPECT_EQ(r.maxY(), 50);
  EXPECT_EQ(r.width(), 20);
  EXPECT_EQ(r.standardized(), Rect(30, 40, 20, 10));
  EXPECT_TRUE(r.contains(Point{35, 45}));
}

TEST(RectTest, IntersectionAndUnionFollowThePhone) {
  Rect a(0, 0, 10, 10);
  EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
  // Touching edges give a line, which does not count as intersecting.
  EXPECT_EQ(a.intersection(Rect(10, 0, 5, 5)), Rect(10, 0, 0, 5));
  EXPECT_FALSE(a.intersects(Rect(10, 0, 5, 5)));
  EXPECT_TRUE(a.intersection(Rect(20, 20, 1, 1)).isNull());
  EXPECT_TRUE(Rect::null().isEmpty());
  EXPECT_EQ(a.unionWith(Rect::null()), a);
  // The union runs from 0 to 21 across and from -5 to 10 down, hence 21 by 15.
  EXPECT_EQ(a.unionWith(Rect(20, -5, 1, 1)), Rect(0, -5, 21, 15));
  // Edges move outwards: 0.5 to 10.5 and 0.2 to 10.2 both become 0 to 11.
  EXPECT_EQ(Rect(0.5, 0.2, 10, 10).integral(), Rect(0, 0, 11, 11));
  // Insets are given as top, left, bottom, right: 100 - 10 - 20 = 70 wide and 50 - 5 - 15 = 30
  // high.
  EXPECT_EQ(Rect(0, 0, 100, 50).inset({5, 10, 15, 20}), Rect(10, 5, 70, 30));
  // Taking 3 from both sides of a width of 4 leaves -2, which gives the null rectangle and not a
  // flipped one 2 wide.
  EXPECT_TRUE(Rect(0, 0, 4, 4).insetBy(3, 0).isNull());
}

TEST(AffineTransformTest, ComposesInThePhonesOrderAndInverts) {
  auto t = AffineTransform::makeTranslation(10, 0).scaled(2, 2);
  // Scale first, then translate.
  Point p = t.apply(Point{1, 1});
  EXPECT_DOUBLE_EQ(p.x, 12);
  EXPECT_DOUBLE_EQ(p.y, 2);
  Point back = t.inverted().apply(p);
  EXPECT_NEAR(back.x, 1, 1e-12);
  EXPECT_NEAR(back.y, 1, 1e-12);
  Point r = AffineTransform::makeRotation(M_PI / 2).apply(Point{1, 0});
  EXPECT_NEAR(r.x, 0, 1e-12);
  EXPECT_NEAR(r.y, 1, 1e-12);
  // A zero scale has no inverse, so the identity comes back instead of infinities.
  EXPECT_EQ(AffineTransform::makeScale(0, 1).inverted(), AffineTransform::identity());
}

TEST(GeometryTextTest, UsesThePhonesFormsWithShortestNumbers) {
  EXPECT_EQ(toString(Rect(0, 0.5, 375, 1.0 / 3)), "{{0, 0.5}, {375, 0.3333333333333333}}");
  EXPECT_EQ(toString(EdgeInsets{1, 2, 3, 4}), "{1, 2, 3, 4}");
  // Negative zero loses its sign in the text.
  EXPECT_EQ(toString(Point{-0.0, 2}), "{0, 2}");
  EXPECT_EQ(toString(Color::fromRGB(11, 149, 255)), "rgba(11, 149, 255, 1)");
}

}  // namespace
}  // namespace ui
