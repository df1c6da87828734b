/*
 * Presents views and controllers over a harness screen and checks when state changes relative to
 * the animation, which view a tap reaches and which pixels show. A view counts as presented from
 * the moment of the call and stops counting from the moment of its dismissal, while the
 * completions of animated calls run only once the animation is over. The animated cases therefore
 * wait for kModalPresentationDuration before they look at completions or pixels.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_presentation.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(ModalPresentationTest, RisesOverTheScreenAndGoesBackDown) {
  qvtest::ScreenHarness harness;
  auto main = View::create();
  harness.show(main);
  auto& driver = harness.driver();
  auto picker = View::create();
  auto title = Label::create({0, 20, 375, 44});
  title->setText("相册");
  picker->addSubview(title);
  auto& log = harness.log();
  presentModalView(picker, true, [&] { log.add("modal", "presented"); });
  EXPECT_EQ(presentedModalView(), picker);
  EXPECT_EQ(log, qvtest::EventLog::Lines{});
  driver.wait(kModalPresentationDuration);
  EXPECT_EQ(log, qvtest::EventLog::Lines{"modal: presented"});
  EXPECT_EQ(picker->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(picker->window()->frame().origin.y, 0);
  // The point lies within the title, which spans y 20 to 64, yet the label lets the touch through
  // to the picker.
  EXPECT_EQ(driver.tapAt({187, 40}), picker);  // it covers the screen

  dismissModalView(true, [&] { log.add("modal", "dismissed"); });
  EXPECT_EQ(presentedModalView(), nullptr);
  driver.wait(kModalPresentationDuration);
  EXPECT_EQ(log, (qvtest::EventLog::Lines{"modal: presented", "modal: dismissed"}));
  EXPECT_EQ(driver.findByText("相册"), nullptr);
  EXPECT_EQ(Window::keyWindow().get(), &harness.window());
  EXPECT_EQ(driver.tapAt({187, 40}), main);
}

// The screen's pixel at a point, at scale 1.
Rgba pixelAt(double x, double y) { return snapshotScreen(1)->bitmap().rgba(int(x), int(y)); }

TEST(ModalPresentationTest, OverTheCurrentContextFadesInPlaceAndLeavesThePresenterShowing) {
  qvtest::ScreenHarness harness;
  auto presenter = View::create();
  presenter->setBackgroundColor(Color::red());
  harness.show(presenter);
  auto& driver = harness.driver();
  // A clear controller view with a blue panel on its right half.
  auto controller = ViewController::create();
  controller->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
  controller->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
  // The panel covers x 187 to 375, so a pixel at x 300 shows the modal view and one at x 50 what
  // lies behind it.
  auto panel = View::create({187, 0, 188, 667});
  panel->setBackgroundColor(Color::blue());
  controller->view()->addSubview(panel);
  auto base = ViewController::create();
  base->presentViewController(controller, true);

  auto window = controller->view()->window();
  ASSERT_TRUE(window);
  driver.wait(kModalPresentationDuration);
  EXPECT_TRUE(controller->hasAppeared());
  EXPECT_EQ(window->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(pixelAt(300, 300), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pixelAt(50, 300), (Rgba{255, 0, 0, 255})) << "the presenter shows below";
  EXPECT_EQ(driver.tapAt({50, 300}), controller->view()) << "but takes no touches";

  // It fades out where it stands instead of going down.
  bool gone = false;
  controller->dismissViewController(true, [&] { gone = true; });
  // The alpha already reads its end value while the fade is still running; the unchanged frame
  // shows that the window does not slide.
  EXPECT_EQ(window->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(window->alpha(), 0);
  // The two halves add up to the full duration, so a completion that comes too early or too late
  // is noticed.
  driver.wait(kModalPresentationDuration / 2);
  EXPECT_FALSE(gone);
  driver.wait(kModalPresentationDuration / 2);
  EXPECT_TRUE(gone);
  EXPECT_EQ(pixelAt(300, 300), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(presentedModalView(), nullptr);
}

TEST(ModalPresentationTest, FullScreenHidesThePresenterWhereTheViewIsClear) {
  qvtest::ScreenHarness harness;
  auto presenter = View::create();
  presenter->setBackgroundColor(Color::red());
  harness.show(presenter);
  // The new view has no background of its own, so black pixels mean that the red presenter is not
  // drawn beneath it, unlike in the OverCurrentContext case.
  presentModalView(View::create(), false);
  harness.driver().wait(0);
  EXPECT_EQ(pixelAt(50, 300), (Rgba{0, 0, 0, 255}));
  // presentedModalView is not tied to a harness, so the view is taken down before the next test
  // starts.
  dismissModalView(false);
  harness.driver().wait(0);
}

}  // namespace
}  // namespace ui
