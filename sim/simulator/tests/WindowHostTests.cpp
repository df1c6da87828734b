#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "sim/simulator/WindowHost.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    host = std::make_unique<sim::WindowHost>(1);
    host->show();
    // Points and the window's pixels are one to one once GTK has laid the window out.
    ASSERT_TRUE(qvtest::runUntil([this] { return host->frameCount() > 0; }));
  }

  qvtest::ScreenHarness screen;
  std::unique_ptr<sim::WindowHost> host;
};

// A picture made at twice the window's pixels shows as the mean of each two by two: lines one
// pixel of the picture apart show as grey, not as one of their colours.
TEST(WindowHostScaleTest, APictureAtTwiceTheWindowsPixelsShowsTheMeanOfEachTwoByTwo) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  qvtest::ScreenHarness screen;
  auto host = std::make_unique<sim::WindowHost>(2);
  host->show();
  ASSERT_TRUE(qvtest::runUntil([&] { return host->frameCount() > 0; }));
  auto root = ui::View::create({0, 0, 375, 667});
  root->setBackgroundColor(ui::Color::white());
  for (int row = 0; row < 10; ++row) {
    auto line = ui::View::create({0, 100.0 + row, 375, 0.5});
    line->setBackgroundColor(ui::Color::black());
    root->addSubview(line);
  }
  screen.show(root);
  ASSERT_TRUE(host->awaitCurrentShown(60));

  cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 375, 667);
  cairo_t* cr = cairo_create(shown);
  host->draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(shown);
  const auto* pixels = cairo_image_surface_get_data(shown);
  auto blueAt = [&](int x, int y) {
    return int(pixels[y * cairo_image_surface_get_stride(shown) + x * 4]);
  };
  EXPECT_NEAR(blueAt(100, 105), 128, 2);
  EXPECT_EQ(blueAt(100, 50), 255);
  cairo_surface_destroy(shown);
}

// A notch is 40 points; the innermost scroll view that can still move takes the wheel, and at its
// end the one around it does.
TEST_F(WindowHostTest, WheelScrollsTheInnermostScrollViewUnderThePointerThatCanMove) {
  auto outer = ui::ScrollView::create({0, 0, 375, 667});
  outer->setContentSize({375, 2000});
  auto inner = ui::ScrollView::create({0, 100, 375, 200});
  inner->setContentSize({375, 300});
  outer->addSubview(inner);
  screen.show(outer);

  host->scrolled(100, 200, 0, 1);
  EXPECT_EQ(inner->contentOffset().y, 40);
  host->scrolled(100, 200, 0, 2);
  EXPECT_EQ(inner->contentOffset().y, 100) << "clamped at the end of its content";
  EXPECT_EQ(outer->contentOffset().y, 0);
  host->scrolled(100, 200, 0, 1);
  EXPECT_EQ(inner->contentOffset().y, 100);
  EXPECT_EQ(outer->contentOffset().y, 40);
  host->scrolled(100, 500, 0, -5);
  EXPECT_EQ(outer->contentOffset().y, 0) << "clamped at the top";
  EXPECT_EQ(inner->contentOffset().y, 100);
}

// Frames follow changes: none over an idle second, one soon after a change, shown when awaited.
TEST_F(WindowHostTest, DrawsNoFrameWhileNothingChanges) {
  auto root = ui::View::create();
  auto label = ui::Label::create({20, 100, 200, 21});
  label->setText("在售");
  root->addSubview(label);
  const auto before = host->frameCount();
  screen.show(root);
  // The frame that shows the screen, however long the machine takes to draw it.
  ASSERT_TRUE(qvtest::runUntil([&] { return host->frameCount() > before; }));

  const auto frames = host->frameCount();
  qvtest::runUntil([] { return false; }, 1.0);
  EXPECT_EQ(host->frameCount(), frames) << "frames over an idle second";

  label->setText("已售");
  EXPECT_TRUE(qvtest::runUntil([&] { return host->frameCount() > frames; }));

  // Waiting until the window shows the screen: the change drawn and put on the display.
  label->setText("在售");
  const auto changed = host->frameCount();
  ASSERT_TRUE(host->awaitShown(60));
  EXPECT_GT(host->frameCount(), changed);
  EXPECT_TRUE(host->awaitShown(60)) << "nothing left to show";
}

// A label that changes each time the window has shown it, until `on` is false; a change still
// waiting for a frame after the test finds it off.
struct EveryFrame {
  bool on = true;
  int changes = 0;
  std::weak_ptr<ui::Label> label;
};

void changeEveryFrame(const std::shared_ptr<EveryFrame>& state) {
  auto label = state->label.lock();
  if (!state->on || !label) return;
  label->setText(std::to_string(++state->changes));
  ui::afterNextFrame([state] { changeEveryFrame(state); });
}

// What stands on the screen is shown in the next frame, though the screen never stops changing.
TEST_F(WindowHostTest, TheScreenAsItStandsIsShownWhileItKeepsChanging) {
  auto label = ui::Label::create({20, 100, 200, 21});
  screen.show(label);
  auto changing = std::make_shared<EveryFrame>();
  changing->label = label;
  changeEveryFrame(changing);
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(qvtest::runUntil([&] { return changing->changes >= round; }));
    const auto before = host->frameCount();
    ASSERT_TRUE(host->awaitCurrentShown(60));
    EXPECT_GT(host->frameCount(), before);
  }
  changing->on = false;
  EXPECT_TRUE(host->awaitCurrentShown(60));
  EXPECT_TRUE(host->awaitCurrentShown(60)) << "nothing new to show";
}

// A change that alters no pixel (a hidden view's animation asks for frames all along) draws no
// frame: awaiting the screen as it stands waits for none.
TEST_F(WindowHostTest, AChangeThatDrawsNothingLeavesNoFrameToWaitFor) {
  auto root = ui::View::create();
  auto hidden = ui::View::create({20, 100, 50, 50});
  hidden->setHidden(true);
  root->addSubview(hidden);
  screen.show(root);
  ASSERT_TRUE(host->awaitCurrentShown(60));
  ui::View::animate(30, [&] { hidden->setAlpha(0); });
  const auto frames = host->frameCount();
  // Between the animation's frames, most of the time with one asked for.
  for (int round = 0; round < 3; ++round) {
    qvtest::runUntil([] { return false; }, 0.05);
    EXPECT_TRUE(host->awaitCurrentShown(60)) << "round " << round;
  }
  EXPECT_EQ(host->frameCount(), frames);
}

// A window made before the launch holds back what the launch leaves for after the first frame.
TEST_F(WindowHostTest, WorkLeftForAfterTheFirstFrameRunsOnceTheWindowShowsIt) {
  host.reset();
  host = std::make_unique<sim::WindowHost>(1);
  std::vector<int> ran;
  ui::afterFirstFrame([&] { ran.push_back(1); });
  ui::afterFirstFrame([&] { ran.push_back(2); });
  screen.show(ui::View::create());
  qvtest::drainMainLoop();
  EXPECT_TRUE(ran.empty()) << "the window is not shown yet";
  host->show();
  ASSERT_TRUE(qvtest::runUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_GT(host->frameCount(), 0u);
}

}  // namespace
