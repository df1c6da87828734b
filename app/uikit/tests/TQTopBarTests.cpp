// The three bars: where their buttons lie, which button a tap at a point reaches, and the back
// title.

#include <gtest/gtest.h>

#include "app/uikit/KZTopBar.h"
#include "app/uikit/TQBottomBar.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/image.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"
#include "tests/support/ui/view_tree_dump.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A quarter of 375 is 93.75. The left and right buttons take one quarter each and the title the
// two between them, from 93.75 to 281.25. The strip is 44 high and sits at the bottom of the 64
// points, hence its y of 20.
TEST(TQTopBarTest, LaysItsStripAndButtonsOutInQuarters) {
  auto bar = TQTopBar::create({0, 0, 375, 64});
  bar->btnTitle()->setTitle("车源详情", ui::ControlState::Normal);
  const std::string dump = qvtest::dumpViewTree(*bar);
  EXPECT_TRUE(contains(dump, "View {{0, 20}, {375, 44}}")) << dump;
  EXPECT_TRUE(contains(dump, "Button {{93.75, 0}, {187.5, 44}} text=\"车源详情\" tag=3")) << dump;
  EXPECT_TRUE(contains(dump, "Button {{0, 0}, {93.75, 44}} tag=1")) << dump;
  EXPECT_TRUE(contains(dump, "Button {{281.25, 0}, {93.75, 44}} tag=2")) << dump;
  // The middle button starts at two and a half quarters, so it covers half a quarter of the title
  // and half a quarter of the right button. It starts hidden.
  EXPECT_TRUE(contains(dump, "Button {{234.375, 0}, {93.75, 44}} hidden tag=4")) << dump;
  EXPECT_EQ(bar->backgroundColor(), ui::Color::fromRGB(250, 250, 250, 0.94));

  // Laid out once: a taller bar keeps its strip at the bottom, its buttons as they were.
  bar->setFrame({0, 0, 414, 84});
  // The strip moves to 84 - 44 = 40 but keeps the width of 375 although the bar is now 414 wide.
  EXPECT_EQ(bar->btnTitle()->superview()->frame(), (ui::Rect{0, 40, 375, 44}));
  EXPECT_EQ(bar->btnTitle()->frame(), (ui::Rect{93.75, 0, 187.5, 44}));
}

TEST(TQTopBarTest, TheMiddleButtonTakesTouchesOverItsNeighboursWhileShown) {
  auto root = ui::View::create({0, 0, 375, 667});
  auto bar = TQTopBar::create({0, 0, 375, 64});
  root->addSubview(bar);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;
  struct Case {
    double x;
    bool middleShown;
    std::shared_ptr<ui::Button> reaches;
  };
  // The middle button spans 234.375 to 328.125. So x 300 also lies in the right button and x 250
  // in the title, and both fall through to those when it is hidden, while 340 is past its edge.
  const Case cases[] = {
      {300, true, bar->btnMiddle()}, {300, false, bar->btnRight()}, {250, true, bar->btnMiddle()},
      {250, false, bar->btnTitle()}, {340, true, bar->btnRight()},  {20, true, bar->btnLeft()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << (c.middleShown ? " shown" : " hidden"));
    bar->btnMiddle()->setHidden(!c.middleShown);
    // The strip starts at y 20 and is 44 high, so 20 + 22 is its vertical middle.
    EXPECT_EQ(driver.tapAt({c.x, 20 + 22}), c.reaches);
  }
}

TEST(TQTopBarTest, TheBackTitleShowsTheArrowBesideItsTextAndKeepsIt) {
  auto bar = TQTopBar::create({0, 0, 375, 64});
  bar->setLetfTitle("返回");
  EXPECT_EQ(bar->btnLeft()->currentTitle(), "返回");
  ASSERT_NE(bar->btnLeft()->currentImage(), nullptr);
  EXPECT_EQ(bar->btnLeft()->currentImage(), ui::Image::named("topbar_backbtn"));
  // The left inset of 14 moves the text aside to make room for the arrow.
  EXPECT_EQ(bar->btnLeft()->titleEdgeInsets(), (ui::EdgeInsets{0, 14, 0, 0}));
  bar->setLetfTitle("取消");
  EXPECT_EQ(bar->btnLeft()->currentTitle(), "取消");
  EXPECT_NE(bar->btnLeft()->currentImage(), nullptr);

  auto bottom = TQBottomBar::create({0, 618, 375, 49});
  bottom->setLetfTitle("返回");
  EXPECT_FALSE(bottom->btnLeft()->currentTitle());  // the arrow alone
  EXPECT_NE(bottom->btnLeft()->currentImage(), nullptr);
  EXPECT_NE(bottom->viewWithTag(TQBottomBar::kLineTag), nullptr);
}

TEST(KZTopBarTest, LaysItsButtonsOutAgainOnEveryFrameChange) {
  auto bar = KZTopBar::create({0, 0, 320, 64});
  // A quarter of 320 is 80, so the right button starts at 240. At 400 the quarter becomes 100, and
  // strip and buttons follow, unlike in TQTopBar.
  EXPECT_EQ(bar->btnRight()->frame(), (ui::Rect{240, 0, 80, 44}));
  bar->setFrame({0, 0, 400, 84});
  EXPECT_EQ(bar->vBar()->frame(), (ui::Rect{0, 40, 400, 44}));
  EXPECT_EQ(bar->btnTitle()->frame(), (ui::Rect{100, 0, 200, 44}));
  EXPECT_EQ(bar->btnRight()->frame(), (ui::Rect{300, 0, 100, 44}));
}

}  // namespace
