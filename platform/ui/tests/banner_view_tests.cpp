/*
 * Drives banners on a simulated screen, stepping the clock through slide in, stay and slide out,
 * and checks that a tap ends the stay early. Showing, hiding and removal are separate moments, so
 * each test reads the state between waits.
 */
#include <gtest/gtest.h>

#include "platform/ui/banner_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(BannerViewTest, SlidesDownBelowTheStatusBarStaysItsDurationAndSlidesAway) {
  qvtest::ScreenHarness harness;
  auto root = View::create();
  harness.show(root);
  auto& driver = harness.driver();
  auto banner =
      BannerView::create("有 2 张图片上传失败，请重试", std::nullopt, BannerStyle::Warning);
  banner->setTitleFont(Font::systemFont(18));
  banner->setDuration(1);
  bool gone = false;
  banner->setHiddenHandler([&] { gone = true; });
  banner->showInView(root);
  EXPECT_EQ(banner->frame().origin.y, 0);  // in place at once; the slide is on the clock
  EXPECT_GE(banner->titleLabel()->frame().origin.y, 20);  // clear of the status bar
  EXPECT_FALSE(banner->isUserInteractionEnabled());       // no tap action: touches go through
  // The one-second stay counts from the end of the slide in, so this stops 0.1 seconds short of
  // its end and the next wait passes it.
  driver.wait(BannerView::kSlideDuration + 0.9);
  EXPECT_TRUE(banner->isShowing());
  driver.wait(0.2);
  EXPECT_FALSE(banner->isShowing());
  // The banner stops counting as showing when it starts to leave; the handler and the removal wait
  // for the slide out.
  driver.wait(BannerView::kSlideDuration);
  EXPECT_TRUE(gone);
  EXPECT_EQ(banner->superview(), nullptr);
}

TEST(BannerViewTest, TapHandlerRunsAndHides) {
  qvtest::ScreenHarness harness;
  auto root = View::create();
  harness.show(root);
  auto& driver = harness.driver();
  auto banner = BannerView::create("新消息", "点击查看", BannerStyle::Info);
  int taps = 0;
  banner->setTapHandler([&] { ++taps; });
  banner->setDuration(0);
  banner->showInView(root);
  driver.wait(BannerView::kSlideDuration);
  EXPECT_TRUE(driver.tap(banner));
  EXPECT_EQ(taps, 1);
  // No wait is needed after the tap, because hiding takes effect before the slide out has run.
  EXPECT_FALSE(banner->isShowing());
}

}  // namespace
}  // namespace ui
