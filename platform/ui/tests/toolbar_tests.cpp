// The toolbar's look: a translucent bar blurs what lies below it under its tint; an opaque one is
// its tint.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/toolbar.h"

namespace ui {
namespace {

// Black stripes 5 points wide, 5 apart, on white, with a toolbar over them.
struct Striped {
  std::shared_ptr<View> screen = View::create({0, 0, 200, 44});
  std::shared_ptr<Toolbar> bar = Toolbar::create({0, 0, 200, 44});

  Striped() {
    screen->setBackgroundColor(Color::white());
    for (int x = 0; x < 200; x += 10) {
      auto stripe = View::create({double(x), 0, 5, 44});
      stripe->setBackgroundColor(Color::black());
      screen->addSubview(stripe);
    }
    screen->addSubview(bar);
    screen->layoutIfNeeded();
  }
  Rgba pixel(double x, double y) {
    auto image = snapshotView(*screen, 2);
    return image->bitmap().rgba(int(x * 2), int(y * 2));
  }
};

TEST(ToolbarTest, ATranslucentBarBlursWhatLiesBelowUnderItsTint) {
  Striped s;
  EXPECT_TRUE(s.bar->isTranslucent());
  const Rgba inStripe = s.pixel(2.5, 30), between = s.pixel(7.5, 30);
  // Black and white run together into greys, lightened by the tint.
  EXPECT_GT(inStripe.r, 120);
  EXPECT_LT(between.r, 250);
  EXPECT_LT(std::abs(inStripe.r - between.r), 40);

  s.bar->setBarTintColor(Color::fromRGB(255, 0, 0));
  const Rgba tinted = s.pixel(2.5, 30);
  EXPECT_GT(tinted.r, 180);
  EXPECT_LT(tinted.g, 100);
  EXPECT_GT(tinted.g, 0);  // what lies below still shows through
}

TEST(ToolbarTest, AnOpaqueBarIsItsTint) {
  Striped s;
  s.bar->setTranslucent(false);
  const Rgba grey{247, 247, 247, 255};
  EXPECT_EQ(s.pixel(2.5, 30), grey);
  EXPECT_EQ(s.pixel(7.5, 30), grey);
  s.bar->setBarTintColor(Color::fromRGB(255, 0, 0));
  EXPECT_EQ(s.pixel(2.5, 30), (Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace ui
