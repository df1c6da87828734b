/*
 * Checks the harness that shows a screen on a chosen phone and, when it closes, reports views that
 * are still alive. The tests let the harness go out of scope or close it, then look at what is
 * left, mostly through weak pointers. Two of them hold a view on purpose, by a reference cycle or
 * a pointer kept outside, and expect the failure that names it.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace ui {
namespace {

// A screen that keeps itself alive: its button's action holds the screen strongly.
class SelfKeepingScreen : public View {
  QV_CLASS(SelfKeepingScreen, View)

 public:
  static std::shared_ptr<SelfKeepingScreen> create() { return makeView<SelfKeepingScreen>(Rect{}); }
  void initWithFrame(const Rect& frame) override {
    View::initWithFrame(frame);
    save = Button::create({15, 120, 100, 44});
    save->setTitle("保存", ControlState::Normal);
    addSubview(save);
  }
  // Closes a cycle: the screen owns the button, the button its action, and the action the screen.
  void keepItself() {
    save->addTarget(
        nullptr, [self = self()](Control&, const Event*) { ++self->saves; },
        ControlEvent::TouchUpInside);
  }
  // Dropping the action releases the strong reference it captured, and with it the cycle.
  void letGo() { save->removeTarget(nullptr, ControlEvent::TouchUpInside); }

  std::shared_ptr<Button> save;
  int saves = 0;
};

TEST(ScreenHarnessTest, ShowsTheScreenFillingTheChosenPhone) {
  struct Case {
    qvtest::Phone phone;
    Rect bounds;
    double scale;
  };
  const Case cases[] = {
      {qvtest::Phone::Small, {0, 0, 320, 568}, 2},
      {qvtest::Phone::Standard, {0, 0, 375, 667}, 2},
      {qvtest::Phone::Large, {0, 0, 414, 736}, 3},
  };
  for (const auto& c : cases) {
    std::weak_ptr<View> shown;
    {
      qvtest::ScreenHarness harness(c.phone);
      auto& screen = harness.show(View::create());
      shown = screen.self();
      EXPECT_EQ(harness.window().frame(), c.bounds) << c.bounds.size.width;
      EXPECT_EQ(screen.frame(), c.bounds) << c.bounds.size.width;
      EXPECT_EQ(Screen::main().scale(), c.scale) << c.bounds.size.width;
      EXPECT_EQ(device::Services::profile().screenSize.width, c.bounds.size.width);
      EXPECT_TRUE(harness.window().isKeyWindow());
    }
    EXPECT_TRUE(shown.expired());
    // The profile of before comes back.
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
  }
}

TEST(ScreenHarnessTest, AWellBehavedScreenIsFreedWithEveryViewAfterItsAnimations) {
  std::weak_ptr<View> weakScreen, weakLabel;
  double start = qvtest::clock().now();
  {
    qvtest::ScreenHarness harness;
    auto& screen = harness.show(View::create());
    auto label = Label::create({15, 30, 200, 20});
    label->setText("车主电话");
    screen.addSubview(label);
    weakScreen = screen.self();
    weakLabel = label;
    // A pending completion holds the label until the animation ends.
    View::animate(
        0.4, [&] { label->setAlpha(0); }, [label](bool) { label->setHidden(true); });
    // Alpha 0 does not count as hidden in a lookup; the label is hidden only by the completion,
    // which has not run yet.
    EXPECT_TRUE(harness.driver().findOne<Label>("车主电话"));
  }
  EXPECT_TRUE(weakScreen.expired());
  EXPECT_TRUE(weakLabel.expired());
  // Closing the harness had to let the 0.4 second animation end, or its completion would still
  // hold the label.
  EXPECT_GE(qvtest::clock().now() - start, 0.4);
}

TEST(ScreenHarnessTest, AScreenThatKeepsItselfAliveFailsNamingItsClass) {
  std::weak_ptr<SelfKeepingScreen> weak;
  // Passes only when the block raises exactly one non-fatal failure containing the text; the
  // harness raises it as it goes out of scope at the block's end.
  EXPECT_NONFATAL_FAILURE(
      {
        qvtest::ScreenHarness harness;
        auto& screen = harness.show(SelfKeepingScreen::create());
        screen.keepItself();
        weak = screen.self();
        EXPECT_TRUE(harness.driver().tap(screen.save));
      },
      "SelfKeepingScreen (the screen)");
  // Only the cycle holds the screen now; locking the weak pointer gives the test a way in to break
  // it.
  auto leaked = weak.lock();
  ASSERT_NE(leaked, nullptr);
  EXPECT_EQ(leaked->saves, 1);
  leaked->letGo();  // breaks the cycle so that the test itself leaks nothing
  // The test's own reference has to go too before the weak pointer can expire.
  leaked.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(ScreenHarnessTest, TheFailureNamesEveryViewStillHeld) {
  // Declared outside the block, so this one reference outlives the close and gives the count of 1
  // in the message.
  std::shared_ptr<Label> kept;
  EXPECT_NONFATAL_FAILURE(
      {
        qvtest::ScreenHarness harness;
        auto& screen = harness.show(View::create());
        kept = Label::create({0, 0, 10, 10});
        screen.addSubview(kept);
        harness.close();
      },
      "still alive after the screen closed and its animations ran:\n  Label, held 1×");
  // The screen went; the label the test kept is out of it.
  EXPECT_EQ(kept->superview(), nullptr);
}

}  // namespace
}  // namespace ui
