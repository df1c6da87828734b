#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_view.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

struct HudFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<Button> button = Button::create({0, 300, 375, 100});
  qvtest::ViewDriver& driver = screen.driver();
  int taps = 0;

  HudFixture() {
    button->addTarget(
        nullptr, [this](Control&, const Event*) { ++taps; }, ControlEvent::TouchUpInside);
    root->addSubview(button);
    screen.show(root);
  }
  ~HudFixture() {
    ProgressHUD::dismiss();
    driver.wait(1);
  }
};

TEST(ProgressHUDTest, OnePanelChangesItsContentAndImagesGoAwayByThemselves) {
  HudFixture f;
  ProgressHUD::setDefaultStyle(ProgressHUDStyle::Dark);
  ProgressHUD::showWithStatus("加载中");
  auto panel = ProgressHUD::panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ProgressHUD::content(), ProgressHUDContent::Spinner);
  EXPECT_NE(f.driver.findByText("加载中"), nullptr);
  ProgressHUD::showProgress(0.5, "上传中");
  EXPECT_EQ(ProgressHUD::panel(), panel);  // the same shared panel
  EXPECT_EQ(ProgressHUD::content(), ProgressHUDContent::Progress);

  ProgressHUD::setMinimumDismissTimeInterval(1);
  ProgressHUD::showSuccessWithStatus("保存成功");
  EXPECT_EQ(ProgressHUD::status(), "保存成功");
  f.driver.wait(0.9);
  EXPECT_TRUE(ProgressHUD::isVisible());  // the minimum display time holds
  f.driver.wait(0.2);
  EXPECT_FALSE(ProgressHUD::isVisible());
  f.driver.wait(0.2);
  EXPECT_EQ(f.driver.findByText("保存成功"), nullptr);  // faded out and gone
}

TEST(ProgressHUDTest, DisplayTimeGrowsWithTheTextWithinTheLimits) {
  HudFixture f;
  ProgressHUD::setMinimumDismissTimeInterval(1);
  EXPECT_DOUBLE_EQ(ProgressHUD::displayDurationForString("好"), 1);
  EXPECT_DOUBLE_EQ(ProgressHUD::displayDurationForString(std::string(50, 'x')), 3.5);
  ProgressHUD::setMaximumDismissTimeInterval(2);
  EXPECT_DOUBLE_EQ(ProgressHUD::displayDurationForString(std::string(50, 'x')), 2);
}

TEST(ProgressHUDTest, BackdropTakesTouchesOnlyWithAMask) {
  HudFixture f;
  ProgressHUD::show();
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 1);  // no mask: the touch goes through
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
  ProgressHUD::showWithStatus("请稍候");
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 1);
  ProgressHUD::dismiss();
  f.driver.wait(0.2);
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 2);
}

TEST(ProgressHUDTest, AClearMaskFadesThePanelAloneInAndOut) {
  HudFixture f;
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Clear);
  GraphicsContext surface(Screen::main().bounds().size, true, 1);
  FrameRenderer frames(surface);
  frames.renderScreen();
  ProgressHUD::showWithStatus("加载中");
  frames.renderScreen();  // the overlay's window comes: the whole screen
  // In whole pixels around the panel.
  const Rect panel = ProgressHUD::panel()->frame().insetBy(-1, -1);
  // The fades' frames before the overlay's window goes.
  auto fade = [&](const char* phase) {
    SCOPED_TRACE(phase);
    for (int frame = 0; frame < 6; ++frame) {
      f.driver.wait(1.0 / 60);
      const Rect redrawn = frames.renderScreen();
      EXPECT_TRUE(redrawn.isNull() || panel.contains(redrawn))
          << "frame " << frame << ": " << redrawn.minX() << "," << redrawn.minY() << " "
          << redrawn.width() << "x" << redrawn.height();
    }
  };
  fade("in");
  ProgressHUD::dismiss();
  frames.renderScreen();  // the backdrop no longer takes touches
  fade("out");
  f.driver.wait(0.2);
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 1);
}

// Behind a clear mask the overlay draws nothing: the panel fading in, or its text changed,
// redraws its own area, not the screen beneath it, once the overlay has shown.
TEST(ProgressHUDTest, APanelOverAClearMaskRedrawsOnlyItsArea) {
  HudFixture f;
  GraphicsContext surface(Screen::main().bounds().size, true, 2);
  FrameRenderer frames(surface);
  frames.renderScreen();
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Clear);
  ProgressHUD::showWithStatus("正在加载...");
  frames.renderScreen();
  auto expectOnlyThePanel = [&](const char* when) {
    const Rect redrawn = frames.renderScreen();
    const Rect panel = ProgressHUD::panel()->frame().insetBy(-3, -3);
    EXPECT_TRUE(panel.intersection(redrawn) == redrawn)
        << when << ": " << redrawn.minX() << ", " << redrawn.minY() << " " << redrawn.width()
        << " × " << redrawn.height();
  };
  // The first frames that show the overlay draw it whole; after them the renderer knows.
  for (int frame = 0; frame < 2; ++frame) {
    f.driver.wait(0.03);
    frames.renderScreen();
  }
  for (int frame = 0; frame < 2; ++frame) {
    f.driver.wait(0.03);
    expectOnlyThePanel("fading in");
  }
  f.driver.wait(0.5);
  frames.renderScreen();
  ProgressHUD::setStatus("仍在加载...");
  expectOnlyThePanel("a new text");
  ProgressHUD::resetDefaults();
}

TEST(ProgressHUDTest, DismissWithDelayAndShowingAgainMeanwhile) {
  HudFixture f;
  ProgressHUD::showWithStatus("加载中");
  ProgressHUD::dismissWithDelay(1);
  f.driver.wait(0.5);
  ProgressHUD::showWithStatus("仍在加载");  // a new request cancels the pending dismissal
  f.driver.wait(1);
  EXPECT_TRUE(ProgressHUD::isVisible());
  ProgressHUD::dismiss();
  ProgressHUD::show();  // shown again during the fade-out: stays
  f.driver.wait(0.5);
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_NE(ProgressHUD::panel(), nullptr);
}

TEST(ProgressHUDTest, TapHandlerAnswersTapsWhileTheOverlayTakesThem) {
  HudFixture f;
  int handled = 0;
  ProgressHUD::setTapHandler([&handled] { ++handled; });
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
  ProgressHUD::showWithStatus("加载中");
  f.driver.tapAt({187, 350});  // on the backdrop, over the button
  f.driver.tap(ProgressHUD::panel());
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(f.taps, 0);
  // The overlay is made again after a dismissal; the handler stays.
  ProgressHUD::dismiss();
  f.driver.wait(0.5);
  ProgressHUD::showWithStatus("再次加载");
  f.driver.tapAt({187, 350});
  EXPECT_EQ(handled, 3);
  // Passing touches through, the overlay hears none.
  ProgressHUD::dismiss();
  f.driver.wait(0.5);
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::None);
  ProgressHUD::showWithStatus("加载中");
  f.driver.tapAt({187, 350});
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(f.taps, 1);
  ProgressHUD::setTapHandler({});
}

TEST(ProgressHUDTest, PanelAndBackdropTakeTheColoursSet) {
  HudFixture f;
  ProgressHUD::setDefaultStyle(ProgressHUDStyle::Dark);
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
  ProgressHUD::showWithStatus("加载中");
  EXPECT_EQ(ProgressHUD::panel()->backgroundColor(), Color::black().withAlpha(0.8));
  auto backdrop = ProgressHUD::panel()->superview()->subviews().front();
  EXPECT_EQ(backdrop->backgroundColor(), Color::black().withAlpha(0.5));
  ProgressHUD::setPanelColor(Color::black());
  ProgressHUD::setBackdropColor(Color::black().withAlpha(0.4));
  ProgressHUD::showWithStatus("加载中");
  EXPECT_EQ(ProgressHUD::panel()->backgroundColor(), Color::black());
  EXPECT_EQ(backdrop->backgroundColor(), Color::black().withAlpha(0.4));
  // An image drawn as a template shows in the text's colour.
  ProgressHUD::showImage(Image::create(Bitmap(10, 10), 1), "已保存");
  std::shared_ptr<ImageView> image;
  for (const auto& part : ProgressHUD::panel()->subviews()) {
    if (auto view = std::dynamic_pointer_cast<ImageView>(part); view && !view->isHidden()) {
      image = view;
    }
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->tintColor(), Color::white());
  ProgressHUD::resetDefaults();
}

TEST(ProgressHUDTest, AnOverlayKeepsTheMaskItWasShownWith) {
  HudFixture f;
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::Black);
  ProgressHUD::showWithStatus("加载中");
  ProgressHUD::setDefaultMaskType(ProgressHUDMaskType::None);
  ProgressHUD::setStatus("仍在加载");  // a re-layout, not a show
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 0);
  ProgressHUD::showWithStatus("下一次");  // the next show takes the new mask
  f.driver.tapAt({187, 350});
  EXPECT_EQ(f.taps, 1);
}

}  // namespace
}  // namespace ui
