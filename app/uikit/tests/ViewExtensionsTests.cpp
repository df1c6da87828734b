// The small extensions of platform views: dashed separator lines, the spinning image view, button
// image placement and sizing, the underlined button and view snapshots.

#include <gtest/gtest.h>

#include <cmath>

#include "app/uikit/ButtonAlignment.h"
#include "app/uikit/ButtonUtil.h"
#include "app/uikit/ImageViewExpand.h"
#include "app/uikit/ImageViewUtil.h"
#include "app/uikit/KZBlurEffects.h"
#include "app/uikit/SHLUnderLineButton.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/label_shadow.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "tests/support/base/test_environment.h"

namespace {

// Checks the extensions by what they leave behind: pixels of a drawn image, an animation on a
// layer, or the frame and insets of a button. Where drawing is judged, the scale decides how
// points turn into pixel coordinates, 1 for the dotted line and 2 for the underline. The tests
// share no fixture; each builds the views it needs.
TEST(ImageViewExpandTest, DottedLineHasThreePointDashesEverySixPointsAlongTheTop) {
  auto line = ui::ImageView::create({0, 0, 100, 1});
  auto image = ImageViewExpand::createDottedLineView(*line);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), ui::Size(100, 1));
  EXPECT_DOUBLE_EQ(image->scale(), 1);
  const auto& bitmap = image->bitmap();
  for (int start = 0; start <= 96; start += 6) {
    SCOPED_TRACE(start);
    // Probes the middle pixel of the 3-point dash, away from its softened ends; the pixel at start
    // + 4 below is likewise the middle of the gap.
    const ui::Rgba inked = bitmap.rgba(start + 1, 0);
    EXPECT_EQ(inked.r, 209);
    EXPECT_GT(inked.a, 200);
    // The last dash starts at 96, and its gap pixel would be 100, one past the end of the row.
    if (start + 4 < 100) {
      EXPECT_EQ(bitmap.rgba(start + 4, 0).a, 0);
    }
  }
}

TEST(ImageViewExpandTest, DottedLineIsDrawnOverTheViewsImage) {
  ui::GraphicsContext blue({10, 10}, true, 1);
  blue.setFillColor(ui::Color::blue());
  blue.fillRect({0, 0, 10, 10});
  auto view = ui::ImageView::create({0, 0, 60, 4});
  view->setImage(blue.takeImage());
  auto image = ImageViewExpand::createDottedLineView(*view);
  // Row 3 lies below the line, and x = 30 lies beyond the image's own 10 points, so blue here
  // means that the image was stretched over the view. Pixel 1 of row 0 is inside the first dash.
  EXPECT_EQ(image->bitmap().rgba(30, 3), (ui::Rgba{0, 0, 255, 255}));
  EXPECT_EQ(image->bitmap().rgba(1, 0).r, 209);
}

TEST(ImageViewUtilTest, SpinsUntilStopped) {
  auto view = ui::ImageView::create({0, 0, 20, 20});
  EXPECT_FALSE(ImageViewUtil::isCoreAnimating(*view));
  ImageViewUtil::startCoreAnimating(*view);
  ASSERT_TRUE(ImageViewUtil::isCoreAnimating(*view));
  // The animation is found by its key, so renaming the key in the extension breaks this lookup.
  const auto spin = view->layer()->animationForKey("rotate");
  EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
  EXPECT_DOUBLE_EQ(spin->duration(), 0.25);
  ImageViewUtil::stopCoreAnimating(*view);
  EXPECT_FALSE(ImageViewUtil::isCoreAnimating(*view));
}

TEST(ButtonUtilTest, InsetsPlaceTheImageByOriginOrCentreOffset) {
  auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 44});
  struct Case {
    bool fromCentre;
    ui::Point offset;
    ui::EdgeInsets expected;  // top, left, bottom, right
  };
  const Case cases[] = {
      {true, {0, 0}, {12, 12, 12, 12}},
      {true, {3, -2}, {10, 15, 14, 9}},
      {false, {0, 0}, {0, 0, 24, 24}},
      {false, {4, 6}, {6, 4, 18, 20}},
  };
  // From the centre, a 20-point image in a 44-point button has (44 - 20) / 2 = 12 on every side;
  // the offset {3, -2} turns that into left 15, right 9, top 10, bottom 14. From the origin, {4,
  // 6} is the top left corner itself and leaves 44 - 20 - 4 = 20 on the right and 44 - 20 - 6 = 18
  // below.
  for (const auto& c : cases) {
    const auto insets =
        c.fromCentre ? ButtonUtil::setImageEdgeInsetsFromCenterOffSet(*button, c.offset, {20, 20})
                     : ButtonUtil::setImageEdgeInsetsFromOriginOffSet(*button, c.offset, {20, 20});
    EXPECT_EQ(insets, c.expected) << c.fromCentre << " " << c.offset.x << "," << c.offset.y;
  }
  // Returned, not applied.
  EXPECT_EQ(button->imageEdgeInsets(), ui::EdgeInsets{});
}

TEST(ButtonAlignmentTest, PutsTheImageRightOfTheTitleAndOtherAlignmentsChangeNothing) {
  ui::GraphicsContext dot({10, 8}, false, 2);  // 20 × 16 pixels: 10 points on a scale-2 screen
  auto button = ui::Button::create(ui::ButtonType::Custom, {5, 5, 200, 30});
  button->setTitle("筛选", ui::ControlState::Normal);
  button->setImage(dot.takeImage(), ui::ControlState::Normal);

  // Alignment 0 is one of the values that leave the button alone; the call further down uses the
  // default argument.
  ButtonAlignment::sizeToFitAlignment(*button, 0);
  EXPECT_EQ(button->frame(), ui::Rect(5, 5, 200, 30));
  EXPECT_EQ(button->titleEdgeInsets(), ui::EdgeInsets{});

  ButtonAlignment::sizeToFitAlignment(*button);
  // The title's width depends on the font, so it is worked back from the new frame: the image's
  // 10, the gap of 5 and 2 spare points are taken off.
  const double title = button->frame().width() - 10 - 5 - 2;
  EXPECT_GT(title, 20);
  // The title's left inset is the image's 10 and the gap of 5, negated; the image's left inset is
  // the title's width and the same gap. Together they make the two change places.
  EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, -15, 0, 10}));
  EXPECT_EQ(button->imageEdgeInsets(), (ui::EdgeInsets{0, title + 5, 0, -title}));
}

TEST(SHLUnderLineButtonTest, UnderlinesTheTitleInItsColourBelowTheDescender) {
  // The same title drawn by a plain button and an underlined one: what differs is the line.
  auto render = [](std::shared_ptr<ui::Button> button, ui::Rect* title, double* lineY) {
    button->setTitle("用户协议", ui::ControlState::Normal);
    button->setTitleColor(ui::Color::fromRGB(11, 149, 255), ui::ControlState::Normal);
    auto root = ui::View::create({0, 0, 120, 40});
    root->setBackgroundColor(ui::Color::white());
    root->addSubview(button);
    // Layout has to run first, as the label's frame is read just below.
    button->layoutIfNeeded();
    const auto label = button->titleLabel();
    // Both buttons get the same shadow offset, so it makes no difference between the pictures; its
    // 2 points return as the last term of lineY.
    ui::setLabelShadowOffset(*label, {0, 2});
    *title = label->frame();
    *lineY = title->maxY() + label->font().descender() + 1.5 + 2;
    return ui::snapshotView(*root, 2);
  };
  // Both render calls fill these. The second overwrites the first, so the checks below use the
  // underlined button's label.
  ui::Rect title;
  double lineY = 0;
  const auto plain =
      render(ui::Button::create(ui::ButtonType::Custom, {0, 0, 120, 40}), &title, &lineY);
  const auto underlined = render(SHLUnderLineButton::create({0, 0, 120, 40}), &title, &lineY);
  // The minima start high and the maxima below zero, so the first differing pixel sets all four; a
  // maxX still at -1 means that the pictures are equal.
  int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (plain->bitmap().rgba(x, y) == underlined->bitmap().rgba(x, y)) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      // White and the title's colour both have a blue of 255, so any mix of the two at the line's
      // soft edge keeps it there.
      EXPECT_GT(underlined->bitmap().rgba(x, y).b, 250);  // the title's blue, however faint
    }
  }
  ASSERT_GE(maxX, 0) << "no line drawn";
  // Half a point thick at the computed height, from the title's left edge to its right edge.
  EXPECT_GE(minY, static_cast<int>(std::floor(lineY * 2)) - 1);
  // Half a point is one pixel at scale 2; one row more on either side allows for a line that falls
  // between two rows.
  EXPECT_LE(maxY, static_cast<int>(std::floor(lineY * 2)) + 1);
  EXPECT_NEAR(minX, title.minX() * 2, 1);
  EXPECT_NEAR(maxX, title.maxX() * 2, 1);
}

TEST(KZBlurEffectsTest, SnapshotsOfAViewWithoutAreaFail) {
  // A width of zero is enough to leave no area, although the height is 10.
  auto empty = ui::View::create({0, 0, 0, 10});
  base::Error error;
  EXPECT_FALSE(KZBlurEffects::generateImageFromViewiOS7API(*empty, &error));
  EXPECT_EQ(error.description, "failed to generate image");
  EXPECT_FALSE(KZBlurEffects::generateGausianBlurredImage(*empty));

  auto red = ui::View::create({0, 0, 30, 20});
  red->setBackgroundColor(ui::Color::red());
  for (const auto& image : {KZBlurEffects::generateImageFromViewPreiOS7API(*red),
                            KZBlurEffects::generateImageFromViewiOS7API(*red),
                            KZBlurEffects::generateGausianBlurredImage(*red)}) {
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), ui::Size(30, 20));
    // Pixel (30, 20) is the centre of 30 × 20 points at scale 2, the place farthest from the
    // edges, where a blur could mix in what lies outside.
    EXPECT_EQ(image->bitmap().rgba(30, 20), (ui::Rgba{255, 0, 0, 255}));
  }
}

}  // namespace
