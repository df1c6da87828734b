// The captured blur: a refresh shows the captured view blurred, a missing screenshot the tint at
// 40 %, and the "iPhone 4" and tablets never take a screenshot.

#include <gtest/gtest.h>

#include "app/uikit/KZBlurView.h"
#include "app/uikit/TQBlurView.h"
#include "platform/base/run_loop.h"
#include "platform/device/services.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace {

class TQBlurViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ui::setDisplayChangedHandler({});
    device::Services::setProfile(device::DeviceProfile{});
  }
  std::shared_ptr<ui::View> captured = [] {
    auto view = ui::View::create({0, 0, 100, 100});
    view->setBackgroundColor(ui::Color::red());
    return view;
  }();
};

TEST_F(TQBlurViewTest, ARefreshShowsTheTintAtOnceAndThenTheCapturedViewBlurred) {
  auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
  EXPECT_EQ(blur->image(), nullptr);
  blur->refreshBlurImage();
  ASSERT_NE(blur->shot(), nullptr);
  EXPECT_EQ(blur->image(), nullptr) << "the blur is made on a worker, not within the refresh";
  EXPECT_EQ(blur->backgroundColor(), ui::Color::black().withAlpha(0.4));
  ASSERT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
  // The tint's colour, opaque, behind the picture of an opaque view.
  EXPECT_EQ(blur->backgroundColor(), ui::Color::black());
  // Red under a quarter of black.
  auto middle = [&] {
    const ui::Bitmap& pixels = blur->image()->bitmap();
    return pixels.rgba(pixels.width() / 2, pixels.height() / 2);
  };
  EXPECT_NEAR(middle().r, 191, 12);
  EXPECT_LT(middle().g, 20);
  // The picture does not follow the captured view.
  captured->setBackgroundColor(ui::Color::blue());
  EXPECT_NEAR(middle().r, 191, 12);
}

// Made at the screen's scale and the captured view's size, so that drawing it over that view is
// a copy: a size of odd points, reduced to whole pixels, must not come back half a pixel larger.
TEST_F(TQBlurViewTest, TheBlurredPictureIsTheCapturedViewsSizeAtTheScreensScale) {
  for (const ui::Size size : {ui::Size{100, 100}, ui::Size{375, 667}, ui::Size{41, 18}}) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    captured->setFrame({{0, 0}, size});
    auto blur = KZBlurView::create({{0, 0}, size}, captured);
    blur->refreshBlurImage();
    ASSERT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
    EXPECT_EQ(blur->image()->size(), size);
    EXPECT_EQ(blur->image()->scale(), ui::Screen::main().scale());
    // The same pixels as the reduced blur drawn at that scale from the top left corner.
    const auto reduced = blur->blurImage();
    ui::GraphicsContext drawn(size, false, ui::Screen::main().scale());
    drawn.drawImage(*reduced, {{0, 0}, reduced->size()});
    EXPECT_TRUE(drawn.bitmap() == blur->image()->bitmap());
  }
}

// A screen opening over what it blurs shows the tint in its first frame and takes the screenshot
// once that frame is shown, itself left out of it.
TEST_F(TQBlurViewTest, ARefreshAfterTheNextFrameWaitsForItAndLeavesItsScreenOut) {
  auto screen = ui::View::create({0, 0, 100, 100});
  screen->setBackgroundColor(ui::Color::blue());
  captured->addSubview(screen);
  auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
  screen->addSubview(blur);
  ui::setDisplayChangedHandler([] {});  // a host drawing frames
  blur->refreshBlurImageAfterNextFrame(screen);
  base::RunLoop::main().runUntilIdle();
  EXPECT_EQ(blur->shot(), nullptr) << "the screenshot waits for the frame";
  EXPECT_EQ(blur->backgroundColor(), ui::Color::black().withAlpha(0.4));
  ui::noteFrameShown();
  ASSERT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
  // Red under a quarter of black: what lies below the screen, not the screen.
  const ui::Bitmap& pixels = blur->image()->bitmap();
  const ui::Rgba middle = pixels.rgba(pixels.width() / 2, pixels.height() / 2);
  EXPECT_NEAR(middle.r, 191, 12);
  EXPECT_LT(middle.b, 20);
}

// A backdrop inside the view it captures is not in its own picture.
TEST_F(TQBlurViewTest, ABackdropInsideTheCapturedViewLeavesItselfOutOfThePicture) {
  auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
  captured->addSubview(blur);
  blur->refreshBlurImage();
  ASSERT_NE(blur->shot(), nullptr);
  const ui::Bitmap& pixels = blur->shot()->bitmap();
  EXPECT_GT(pixels.rgba(pixels.width() / 2, pixels.height() / 2).r, 240) << "red, not tinted";
}

// Counts its drawings: what lies below a backdrop.
class BlurUnderneathMeter : public ui::View {
  QV_CLASS(BlurUnderneathMeter, ui::View)

 public:
  static std::shared_ptr<BlurUnderneathMeter> create(const ui::Rect& frame) {
    return ui::makeView<BlurUnderneathMeter>(frame);
  }
  int draws = 0;

 protected:
  void drawRect(const ui::Rect&) override {
    ++draws;
    ui::GraphicsContext::current()->setFillColor(ui::Color::green());
    ui::GraphicsContext::current()->fillRect({0, 0, 10, 10});
  }
};

// The blurred picture of an opaque view hides all that lies below it, so a change there is not
// drawn again; below that of a see-through view it is.
TEST_F(TQBlurViewTest, ThePictureOfAnOpaqueViewHidesWhatLiesBelowIt) {
  for (const bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque" : "see-through");
    auto root = ui::View::create({0, 0, 100, 100});
    auto below = BlurUnderneathMeter::create({10, 10, 30, 30});
    root->addSubview(below);
    captured->setOpaque(opaque);
    auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
    root->addSubview(blur);
    blur->refreshBlurImage();
    ASSERT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
    ui::GraphicsContext surface(root->bounds().size, true, 2);
    ui::FrameRenderer frames(surface);
    frames.renderFrame(*root);
    const int draws = below->draws;
    below->setNeedsDisplay();
    frames.renderFrame(*root);
    EXPECT_EQ(below->draws - draws, opaque ? 0 : 1);
  }
}

TEST_F(TQBlurViewTest, APendingBlurDoesNotKeepItsViewAlive) {
  auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
  std::weak_ptr<KZBlurView> gone = blur;
  blur->refreshBlurImage();
  blur.reset();
  EXPECT_TRUE(gone.expired());
  base::RunLoop::main().runUntilIdle();
}

// A refresh while the blur of an earlier one is still being made shows only the later picture.
TEST_F(TQBlurViewTest, ALaterRefreshWinsOverAnEarlierBlurStillBeingMade) {
  auto blur = KZBlurView::create({0, 0, 100, 100}, captured);
  blur->refreshBlurImage();
  captured->setBackgroundColor(ui::Color::blue());
  blur->refreshBlurImage();
  ASSERT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
  const ui::Bitmap& pixels = blur->image()->bitmap();
  const ui::Rgba middle = pixels.rgba(pixels.width() / 2, pixels.height() / 2);
  EXPECT_GT(middle.b, 150);
  EXPECT_LT(middle.r, 20) << "the earlier red";
}

TEST_F(TQBlurViewTest, WithoutAScreenshotTheTintShowsAtFortyPercent) {
  auto empty = ui::View::create({0, 0, 0, 0});
  auto blur = KZBlurView::create({0, 0, 100, 100}, empty);
  blur->refreshBlurImage();
  EXPECT_EQ(blur->shot(), nullptr);
  EXPECT_EQ(blur->backgroundColor(), ui::Color::black().withAlpha(0.4));
}

TEST_F(TQBlurViewTest, TheIPhone4AndTabletsNeverTakeAScreenshot) {
  struct Case {
    const char* machine;
    bool screenshot;
  };
  const Case cases[] = {{"iPhone3,1", false}, {"iPad2,5", false}, {"iPhone7,2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    auto profile = device::DeviceProfile{};
    profile.machine = c.machine;
    device::Services::setProfile(profile);
    auto blur = TQBlurView::create({0, 0, 100, 100}, captured);
    blur->refreshBlurImage();
    EXPECT_EQ(blur->shot() != nullptr, c.screenshot);
    if (c.screenshot) {
      EXPECT_TRUE(qvtest::runUntil([&] { return blur->image() != nullptr; }));
    }
    if (!c.screenshot) {
      EXPECT_EQ(blur->backgroundColor(), ui::Color::black().withAlpha(0.4));
    }
  }
}

}  // namespace
