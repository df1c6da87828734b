// The renderer draws the container and overlay views: their own drawings (separators, chevrons,
// rings, borders, blurs) and the parts made of ordinary views.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/badge_view.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/visual_effect_view.h"
#include "platform/ui/web_progress_view.h"
#include "tests/support/base/test_environment.h"

namespace ui {
namespace {

Rgba pixel(const Image& image, double x, double y) {
  return image.bitmap().rgba(int(x * image.scale()), int(y * image.scale()));
}

bool near(const Rgba& a, const Rgba& b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class TwoRows : public TableViewDataSource {
 public:
  int tableViewNumberOfRowsInSection(TableView&, int) override { return 2; }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, IndexPath) override {
    auto cell = TableViewCell::create(TableViewCellStyle::Default, "row");
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
};

TEST(OverlayRenderingTest, TableRowsShowSeparatorsAndChevrons) {
  auto table = TableView::create({0, 0, 200, 100});
  auto rows = std::make_shared<TwoRows>();
  table->setDataSource(rows);
  table->layoutIfNeeded();
  auto image = snapshotView(*table, 2);
  ASSERT_TRUE(image);
  // The separator: a hairline at the row's bottom from the inset on.
  EXPECT_TRUE(near(pixel(*image, 100, 43.75), {200, 199, 204, 255}));
  EXPECT_TRUE(near(pixel(*image, 5, 43.75), {255, 255, 255, 255}));  // within the inset
  // The chevron, 15 points from the right edge, grey.
  Rect chevron = table->cellForRowAtIndexPath({0, 0})->subviews().back()->frame();
  bool grey = false;
  for (double y = 15; y < 30 && !grey; y += 0.5) {
    grey = near(pixel(*image, 200 - 15 - 8 + 1.5, y), {199, 199, 204, 255}, 30);
  }
  EXPECT_TRUE(grey) << toString(chevron);
}

TEST(OverlayRenderingTest, RingFieldBorderBadgeBarAndBlurDraw) {
  auto screen = View::create({0, 0, 200, 200});
  screen->setBackgroundColor(Color::white());
  auto ring = ProgressRingView::create({0, 0, 60, 60});
  ring->setProgressTintColor(Color::blue());
  ring->setProgress(0.25);
  screen->addSubview(ring);
  auto field = TextField::create({80, 10, 100, 30});
  field->setBorderStyle(TextBorderStyle::Line);
  screen->addSubview(field);
  auto badgeHost = View::create({100, 60, 60, 40});
  screen->addSubview(badgeHost);
  auto badge = BadgeView::create(badgeHost, BadgeAlignment::Center);
  badge->setBadgeText("8");
  auto bar = WebProgressView::create({0, 110, 200, 2});
  bar->setProgress(0.5, false);
  screen->addSubview(bar);
  auto stripes = View::create({0, 130, 200, 70});
  for (int x = 0; x < 200; x += 10) {
    auto stripe = View::create({double(x), 0, 5, 70});
    stripe->setBackgroundColor(Color::black());
    stripes->addSubview(stripe);
  }
  screen->addSubview(stripes);
  auto blur = VisualEffectView::create(BlurEffectStyle::Light, {0, 130, 200, 70});
  screen->addSubview(blur);
  screen->layoutIfNeeded();
  qvtest::drainMainLoop();
  auto image = snapshotView(*screen, 2);
  ASSERT_TRUE(image);

  // The first quarter of the ring, clockwise from the top: its right upper part is blue, the
  // rest of the ring the faint track.
  EXPECT_TRUE(near(pixel(*image, 30 + 21, 30 - 21), {0, 0, 255, 255}, 40));
  EXPECT_FALSE(near(pixel(*image, 30 - 21, 30 + 21), {0, 0, 255, 255}, 40));
  EXPECT_TRUE(near(pixel(*image, 80.5, 25), {0, 0, 0, 255}, 40));    // the field's line border
  EXPECT_TRUE(near(pixel(*image, 130, 80), {255, 0, 0, 255}, 60) ||  // the badge, red about its
              near(pixel(*image, 126, 80), {255, 0, 0, 255}, 60));   // white digit
  EXPECT_TRUE(near(pixel(*image, 50, 111), {22, 126, 251, 255}));    // the bar up to half way
  EXPECT_TRUE(near(pixel(*image, 150, 111), {255, 255, 255, 255}));
  // Under the blur, black and white stripes run together into greys.
  Rgba inStripe = pixel(*image, 2.5, 165), between = pixel(*image, 7.5, 165);
  EXPECT_GT(inStripe.r, 40);
  EXPECT_LT(between.r, 230);
  EXPECT_LT(std::abs(inStripe.r - between.r), 60);
}

}  // namespace
}  // namespace ui
