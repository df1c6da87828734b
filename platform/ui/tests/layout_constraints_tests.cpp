/*
 * Checks that pinned edges, sizes and centres turn into the right frames. Each table case fills a
 * fresh LayoutConstraints through chained pin and set calls, and the frames are compared only
 * after apply has run. The second test calls apply from a container's own layout pass, so the same
 * constraints must give new frames when the parent's size changes and must cope with a referenced
 * view that has left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/layout_constraints.h"

namespace ui {
namespace {

using Attribute = LayoutConstraints::Attribute;

// A parent 375 × 667 with two children; each case constrains them and expects their frames.
TEST(LayoutConstraintsTest, ResolvesEachKindOfConstraintToFrames) {
  struct Case {
    std::string name;
    std::function<void(LayoutConstraints&, const std::shared_ptr<View>& parent,
                       const std::shared_ptr<View>& a, const std::shared_ptr<View>& b)>
        constrain;
    Rect a;
    // Where a case leaves b unconstrained, it keeps its starting frame of 0, 0, 10, 10.
    Rect b;
  };
  const Case cases[] = {
      {"edges to the parent with offsets stretch between them",
       [](auto& l, auto& p, auto& a, auto&) {
         // A pin places the first attribute at the second plus the offset, so insets from the
         // right and bottom are negative: right is 375 - 20 = 355 and bottom 667 - 49 = 618, which
         // gives 335 by 554.
         l.pin(a, Attribute::Left, p, Attribute::Left, 20)
             .pin(a, Attribute::Right, p, Attribute::Right, -20)
             .pin(a, Attribute::Top, p, Attribute::Top, 64)
             .pin(a, Attribute::Bottom, p, Attribute::Bottom, -49);
       },
       {20, 64, 335, 554},
       {0, 0, 10, 10}},
      {"right edge and width keep the width and move",
       [](auto& l, auto& p, auto& a, auto&) {
         // With no left edge given, x follows from right and width: 375 - 15 - 100 = 260. Likewise
         // y is 667 - 30 = 637.
         l.pin(a, Attribute::Right, p, Attribute::Right, -15)
             .set(a, Attribute::Width, 100)
             .set(a, Attribute::Height, 30)
             .pin(a, Attribute::Bottom, p, Attribute::Bottom);
       },
       {260, 637, 100, 30},
       {0, 0, 10, 10}},
      {"a sibling below another, as wide, centred",
       [](auto& l, auto& p, auto& a, auto& b) {
         // b depends on values worked out for a: its top is 100 + 50 + 8 = 158, its width 200 - 20
         // = 180, and the shared centre of 187.5 puts its left at 97.5.
         l.pin(a, Attribute::Top, p, Attribute::Top, 100)
             .set(a, Attribute::Width, 200)
             .set(a, Attribute::Height, 50)
             .pin(a, Attribute::CenterX, p, Attribute::CenterX)
             .pin(b, Attribute::Top, a, Attribute::Bottom, 8)
             .pin(b, Attribute::Width, a, Attribute::Width, -20)
             .pin(b, Attribute::Height, a, Attribute::Height)
             .pin(b, Attribute::CenterX, a, Attribute::CenterX);
       },
       {87.5, 100, 200, 50},
       {97.5, 158, 180, 50}},
      {"a size set after the centre keeps the centre",
       [](auto& l, auto& p, auto& a, auto&) {
         // The centre is given before the size, so x must still end at 187.5 - 37.5 = 150 and y at
         // 333.5 - 33.5 = 300.
         l.pin(a, Attribute::CenterX, p, Attribute::CenterX)
             .pin(a, Attribute::CenterY, p, Attribute::CenterY)
             .set(a, Attribute::Width, 75)
             .set(a, Attribute::Height, 67);
       },
       {150, 300, 75, 67},
       {0, 0, 10, 10}},
      {"beside a sibling, to the parent's right",
       [](auto& l, auto& p, auto& a, auto& b) {
         l.set(a, Attribute::Width, 100).set(a, Attribute::Height, 40);
         l.pin(b, Attribute::Left, a, Attribute::Right, 10)
             .pin(b, Attribute::Right, p, Attribute::Right, -10)
             .pin(b, Attribute::Top, a, Attribute::Top)
             .pin(b, Attribute::Bottom, a, Attribute::Bottom);
       },
       {0, 0, 100, 40},
       {110, 0, 255, 40}},
      {"edges that cross give no negative size",
       [](auto& l, auto& p, auto& a, auto&) {
         // Left falls at 385 and right at 375; the width of -10 becomes 0 and the left edge wins.
         l.pin(a, Attribute::Left, p, Attribute::Right, 10)
             .pin(a, Attribute::Right, p, Attribute::Right);
       },
       {385, 0, 0, 10},
       {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = View::create({0, 0, 375, 667});
    auto a = View::create({0, 0, 10, 10});
    auto b = View::create({0, 0, 10, 10});
    parent->addSubview(a);
    parent->addSubview(b);
    LayoutConstraints layout;
    c.constrain(layout, parent, a, b);
    layout.apply();
    EXPECT_EQ(a->frame(), c.a);
    EXPECT_EQ(b->frame(), c.b);
  }
}

// A container that lays out from its constraints, as screens do.
class ConstrainedView : public View {
  QV_CLASS(ConstrainedView, View)
 public:
  LayoutConstraints layout;

 protected:
  void layoutSubviews() override { layout.apply(); }
};

TEST(LayoutConstraintsTest, FollowsTheParentAtEveryLayoutAndForgetsGoneViews) {
  auto parent = makeView<ConstrainedView>(Rect{0, 0, 320, 480});
  auto field = View::create();
  auto button = View::create();
  parent->addSubview(field);
  parent->addSubview(button);
  parent->layout.pin(field, Attribute::Left, parent, Attribute::Left, 20)
      .pin(field, Attribute::Right, parent, Attribute::Right, -20)
      .pin(field, Attribute::Top, parent, Attribute::Top, 10)
      .set(field, Attribute::Height, 50)
      .pin(button, Attribute::Top, field, Attribute::Bottom, 20)
      .pin(button, Attribute::Left, field, Attribute::Left)
      .pin(button, Attribute::Width, field, Attribute::Width)
      .set(button, Attribute::Height, 44);
  parent->layoutIfNeeded();
  EXPECT_EQ(button->frame(), Rect(20, 80, 280, 44));

  parent->setFrame({0, 0, 375, 667});
  parent->setNeedsLayout();
  parent->layoutIfNeeded();
  EXPECT_EQ(field->frame(), Rect(20, 10, 335, 50));
  EXPECT_EQ(button->frame(), Rect(20, 80, 335, 44));

  // A view that went from the parent is no reference any more; one that is gone is dropped.
  field->removeFromSuperview();
  // With the field out of the parent, the three pins to it are skipped: the button keeps this x, y
  // and width, and only its set height of 44 is applied.
  button->setFrame({0, 0, 1, 1});
  parent->setNeedsLayout();
  parent->layoutIfNeeded();
  EXPECT_EQ(button->frame(), Rect(0, 0, 1, 44));
  field.reset();
  // This names the button alone, so a count of zero also shows that the field's own constraints
  // are gone.
  parent->layout.removeConstraintsOf(button.get());
  EXPECT_EQ(parent->layout.count(), 0u);
}

}  // namespace
}  // namespace ui
