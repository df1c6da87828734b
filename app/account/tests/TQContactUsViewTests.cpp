// The contact bar's layout and its call.

#include <gtest/gtest.h>

#include "app/account/TQContactUsView.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Shows one contact bar, 77 high, and checks its layout by relations between the frames instead of
// fixed text sizes, so the font may change the numbers. The parts are reached by their position
// among the subviews: content first, then in it button, line and block.
TEST(ContactBarTest, TheStatementsFormACentredBlockAndTheLineSitsHalfwayToTheButton) {
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  const double width = ui::Screen::main().bounds().size.width;
  auto& bar = harness.show(TQContactUsView::create(
      {0, 590, width, 77}, {"如有任何问题请在8:30-17:30联系", "客服电话：400-610-9000"},
      "4006109000"));
  auto content = bar.subviews().at(0);
  auto button = content->subviews().at(0);
  auto line = content->subviews().at(1);
  auto block = content->subviews().at(2);
  const auto& labels = block->subviews();
  // The labels are indexed from here on, so a wrong count has to end the test.
  ASSERT_EQ(labels.size(), 2u);
  const double lineHeight = labels[0]->frame().size.height;
  EXPECT_EQ(labels[1]->frame().minY(), lineHeight + 5);
  EXPECT_EQ(block->frame().size.width,
            std::max(labels[0]->frame().size.width, labels[1]->frame().size.width));
  EXPECT_EQ(block->frame().size.height, 2 * lineHeight + 5);
  EXPECT_EQ(block->frame().minX(), 20);
  // Half of 77 is 38.5, hence the comparison for doubles.
  EXPECT_DOUBLE_EQ(block->frame().midY(), 77 / 2.0);
  const auto image = ui::Image::named("merchant home_tel_btn_icon");
  ASSERT_TRUE(image);
  EXPECT_EQ(button->frame().maxX(), width - 20);
  EXPECT_EQ(button->frame().size, image->size());
  // With a block ending at 220 and a button starting at 300, the line would start at 260.
  EXPECT_DOUBLE_EQ(line->frame().minX(), (block->frame().maxX() + button->frame().minX()) / 2);
  // One pixel wide: at a scale of 2 that is 0.5 points.
  EXPECT_EQ(line->frame().size, (ui::Size{1 / ui::Screen::main().scale(), 40}));
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(labels[0])->textColor(),
            ui::Color::fromRGB(141, 142, 144));
}

}  // namespace
