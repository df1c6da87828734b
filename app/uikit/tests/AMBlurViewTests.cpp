// The live blur: the tool bar's colour formulas, its layer hosted behind the content, switching
// the blur off and on, and what it looks like over stripes.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/uikit/AMBlurView.h"
#include "app/uikit/AMToolBar.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"

namespace {

TEST(AMToolBarTest, TheColourLayerMakesTheTintComeOutAsAsked) {
  struct Case {
    const char* name;
    ui::Color tint;
    double opacity;
    double component;
  };
  // The tint goes in, and the layer's opacity and colour component come out. At opacity 0.4 the
  // expected components lie on one line: 0 gives -0.6, 0.5 gives 0.2 and 1 gives 1.
  const Case cases[] = {
      {"white", ui::Color::white(), 0.4, 1},
      {"black", ui::Color::black(), 1, 0},
      {"grey 0.5", ui::Color::fromWhite(0.5), 0.4, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = AMToolBar::create({0, 0, 375, 44});
    bar->setBarTintColor(c.tint);
    ASSERT_NE(bar->colorLayer(), nullptr);
    EXPECT_NEAR(bar->colorLayer()->opacity(), c.opacity, 1e-6);
    const ui::Color colour = *bar->colorLayer()->backgroundColor();
    EXPECT_NEAR(colour.r, c.component, 1e-6);
    EXPECT_NEAR(colour.b, c.component, 1e-6);
    EXPECT_EQ(colour.a, 1);
    // Over the bar, reaching 20 points above it.
    bar->layoutIfNeeded();
    // The layer starts 20 points above the bar, so its height is 44 + 20 = 64.
    EXPECT_EQ(bar->colorLayer()->frame(), (ui::Rect{0, -20, 375, 64}));
    EXPECT_EQ(bar->colorLayer()->superlayer(), bar->layer());
  }
  EXPECT_DOUBLE_EQ(AMToolBar::minOpacityForValue(0), 1);
  // The raw result may fall below 0, which no colour can show; black therefore needs the full
  // opacity checked above, where its component is 0.
  EXPECT_NEAR(AMToolBar::convertValue(0, 0.4), -0.6, 1e-12);
}

TEST(AMBlurViewTest, HostsTheToolBarsLayerBehindItsContentWithoutTheBarAsASubview) {
  auto blur = AMBlurView::create({0, 0, 375, 49});
  auto content = ui::View::create({0, 0, 10, 10});
  blur->addSubview(content);
  ASSERT_NE(blur->blurView(), nullptr);
  EXPECT_TRUE(blur->isEnableBlur());
  EXPECT_TRUE(blur->clipsToBounds());
  EXPECT_EQ(blur->layer()->sublayers().front(), blur->blurView()->layer());
  // Only `content` counts as a subview: the bar lends its layer, while its view stays out of the
  // tree.
  EXPECT_EQ(blur->subviews().size(), 1u);

  blur->setIsEnableBlur(false);
  EXPECT_EQ(blur->blurView(), nullptr);
  EXPECT_TRUE(blur->layer()->sublayers().empty());
  blur->setIsEnableBlur(true);
  // Switching on again must put the bar's layer at the front of the list once more, which is the
  // back of the drawing order, or it would cover the content.
  ASSERT_NE(blur->blurView(), nullptr);
  EXPECT_EQ(blur->layer()->sublayers().front(), blur->blurView()->layer());
}

TEST(AMBlurViewTest, BeforeSystemSevenItIsPlainWhite) {
  auto profile = device::DeviceProfile{};
  profile.systemVersion = "6.1";
  device::Services::setProfile(profile);
  auto blur = AMBlurView::create({0, 0, 375, 49});
  // The profile is shared by the whole process, so the default goes back as soon as the view
  // exists. The checks below still expect plain white, a look settled during creation.
  device::Services::setProfile(device::DeviceProfile{});
  EXPECT_EQ(blur->blurView(), nullptr);
  EXPECT_EQ(blur->backgroundColor(), ui::Color::white());
  blur->setIsEnableBlur(false);
  EXPECT_EQ(blur->backgroundColor(), ui::Color::clear());
}

TEST(AMBlurViewTest, BlursWhatLiesBelowItUnderItsTint) {
  auto screen = ui::View::create({0, 0, 200, 49});
  screen->setBackgroundColor(ui::Color::white());
  // Twenty black stripes 5 points wide alternate with white gaps of the same width.
  for (int x = 0; x < 200; x += 10) {
    auto stripe = ui::View::create({double(x), 0, 5, 49});
    stripe->setBackgroundColor(ui::Color::black());
    screen->addSubview(stripe);
  }
  auto blur = AMBlurView::create(screen->bounds());
  blur->setBlurTintColor(ui::Color::white());
  screen->addSubview(blur);
  screen->layoutIfNeeded();
  auto image = ui::snapshotView(*screen, 2);
  ASSERT_TRUE(image);
  // The snapshot has 2 pixels per point: pixel 5 is at 2.5 points, inside the first black stripe,
  // pixel 15 at 7.5 points, in the white gap beside it, and row 60 is 30 points down.
  const ui::Rgba inStripe = image->bitmap().rgba(5, 60), between = image->bitmap().rgba(15, 60);
  EXPECT_GT(inStripe.r, 150);  // not black any more
  // Unblurred, the two samples would differ by the full range from black to white; the limit of 30
  // asks for stripes that have nearly merged.
  EXPECT_LT(std::abs(inStripe.r - between.r), 30);
}

}  // namespace
