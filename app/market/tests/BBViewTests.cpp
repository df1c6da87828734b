/*
 * Exercises the bubble cloud through its public surface: the layout of its rows, the timed fades,
 * the count badges, and selection and taps. Most tests create a harness first, because the phone
 * or screen size affects the layout, then let showCloud put an empty cloud on it and fill that.
 * framesOf and badgesOf turn the result into plain lists, so one expectation covers order, number
 * and content. Tests of timed behaviour step the clock themselves and can look at the cloud
 * between two steps.
 */
#include <gtest/gtest.h>

#include "app/core/util/StringUtil.h"
#include "app/market/BBView.h"
#include "platform/base/value.h"
#include "platform/device/device_profile.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace markettest {
namespace {

// Five CJK characters at 20 points measure 100: with the gap of 15 on either side, 130-wide
// bubbles.
constexpr const char* kHundred = "一二三四五";
constexpr float kHundredFont = 20;

// Logs each tap as title#tag, so one string shows both which bubble was hit and the index it
// carries.
class Taps : public BBDelegate {
 public:
  void bbViewDidClickBubbleButton(BBView&, ui::Button& button) override {
    taps.push_back(button.currentTitle().value_or("") + "#" + std::to_string(button.tag()));
  }
  std::vector<std::string> taps;
};

// Starts from the small phone and replaces the size alone, so cases differ in nothing else.
device::DeviceProfile screenOf(double width, double height) {
  device::DeviceProfile profile = qvtest::phoneProfile(qvtest::Phone::Small);
  profile.screenSize = {width, height};
  return profile;
}

std::vector<ui::Rect> framesOf(const BBView& cloud) {
  std::vector<ui::Rect> frames;
  for (const auto& bubble : cloud.arrBubbleButtons()) frames.push_back(bubble->frame());
  return frames;
}

// A badge is known by its tag, kBadgeTagBase plus the index of its bubble: base + 5 with the text
// 12 reads "5:12". The cast to Label relies on no other kind of subview having a tag that high.
std::vector<std::string> badgesOf(const BBView& cloud) {
  std::vector<std::string> badges;
  for (const auto& view : cloud.subviews()) {
    if (view->tag() >= BBView::kBadgeTagBase) {
      badges.push_back(std::to_string(view->tag() - BBView::kBadgeTagBase) + ":" +
                       static_cast<const ui::Label&>(*view).text().value_or(""));
    }
  }
  return badges;
}

std::shared_ptr<BBView> showCloud(qvtest::ScreenHarness& harness, double width,
                                  uint64_t style = BBView::kStylePlain) {
  auto root = ui::View::create({0, 0, width, 400});
  auto cloud = BBView::create({0, 0, width, 300}, style);
  root->addSubview(cloud);
  harness.show(root);
  return cloud;
}

// At 320 the second bubble starts at 15 + 130 + 15 = 160 and ends at 290, which leaves exactly 30
// and still fits. The third opens a row at 27 + 15 = 42.
TEST(BBViewTest, BubblesFlowInRowsThatKeepThirtyPointsToSpare) {
  struct Case {
    double viewWidth;
    std::vector<ui::Rect> frames;
  } cases[] = {
      {320, {{15, 0, 130, 27}, {160, 0, 130, 27}, {15, 42, 130, 27}}},
      // 145 + 15 + 130 would fit 300, but the row test keeps 30 spare.
      {300, {{15, 0, 130, 27}, {15, 42, 130, 27}, {15, 84, 130, 27}}},
      // Wider than the view: a row of its own from x 15, overflowing on the right.
      {100, {{15, 0, 130, 27}, {15, 42, 130, 27}, {15, 84, 130, 27}}},
  };
  // The expected frames all rest on this width, so a different font measure stops the test here
  // instead of showing up as wrong frames.
  ASSERT_EQ(StringUtil::sizeWithFontEX(kHundred, ui::Font::systemFont(kHundredFont)).width, 100);
  for (const auto& c : cases) {
    qvtest::ScreenHarness harness(qvtest::Phone::Small);
    auto cloud = showCloud(harness, c.viewWidth);
    cloud->fillBubbleViewWithButtons({kHundred, kHundred, kHundred}, ui::Color::clear(),
                                     ui::Color::gray(), kHundredFont);
    EXPECT_EQ(framesOf(*cloud), c.frames) << c.viewWidth;
    // The last bubble is in the lowest row, so its bottom is the cloud's: 69 at width 320, 111 at
    // the other two.
    EXPECT_EQ(cloud->getBubbleViewMaxY(), c.frames.back().maxY());
  }
}

// A view 150 wide forces the second bubble onto a new row, so its y is bubble height plus gap.
// That is 27 + 15 = 42 on the taller screen and 27 + 10 = 37 on the short one, where the width
// also drops to 100 + 2 * 10 = 120. The choice style keeps the gap of 15 on the short screen: 32 +
// 15 = 47.
TEST(BBViewTest, GapAndHeightFollowScreenAndStyle) {
  struct Case {
    double screenHeight;
    uint64_t style;
    ui::Rect second;
  } cases[] = {
      {568, BBView::kStylePlain, {15, 42, 130, 27}},
      {480, BBView::kStylePlain, {15, 37, 120, 27}},
      {480, BBView::kStyleChoice, {15, 47, 130, 32}},
  };
  for (const auto& c : cases) {
    qvtest::ScreenHarness harness(screenOf(320, c.screenHeight));
    auto cloud = showCloud(harness, 150, c.style);
    cloud->fillBubbleViewWithButtons({kHundred, kHundred}, ui::Color::clear(), ui::Color::gray(),
                                     kHundredFont);
    ASSERT_EQ(cloud->arrBubbleButtons().size(), 2u);
    EXPECT_EQ(cloud->arrBubbleButtons()[1]->frame(), c.second) << c.screenHeight;
  }
}

TEST(BBViewTest, BubblesFadeInOneAfterAnotherAndLeaveLastFirst) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cloud = showCloud(harness, 320);
  cloud->fillBubbleViewWithButtons({"奥迪", "宝马", "大众"}, ui::Color::clear(), ui::Color::gray(),
                                   14);
  // One digit per bubble in fill order; anything short of full alpha reads as 0.
  auto alphas = [&] {
    std::string text;
    for (const auto& bubble : cloud->arrBubbleButtons()) text += bubble->alpha() == 1 ? "1" : "0";
    return text;
  };
  EXPECT_EQ(alphas(), "100");
  qvtest::advance(BBView::kFadeInterval);
  EXPECT_EQ(alphas(), "110");
  qvtest::advance(BBView::kFadeInterval);
  EXPECT_EQ(alphas(), "111");
  qvtest::advance(BBView::kFadeInterval);
  // One interval more than the fades need empties arrButtons, while arrBubbleButtons still holds
  // all three bubbles for the removal below.
  EXPECT_TRUE(cloud->arrButtons().empty());

  cloud->removeBubbleButtonsWithInterval(0.001f);
  // Just over one interval of 0.001, so a single bubble has left: the last one, which makes 宝马 the
  // new last.
  qvtest::advance(0.0011);
  ASSERT_EQ(cloud->arrBubbleButtons().size(), 2u);
  EXPECT_EQ(cloud->arrBubbleButtons()[1]->currentTitle(), "宝马");
  qvtest::advanceFrameByFrame(0.1);
  EXPECT_TRUE(cloud->arrBubbleButtons().empty());
  EXPECT_TRUE(cloud->subviews().empty());
  EXPECT_EQ(cloud->getBubbleViewMaxY(), 0);
}

// The second fill comes before any time has passed, while 宝马 still waits for its fade. The full
// second afterwards gives a leftover step of the first fill the chance to show up as an extra
// bubble or subview.
TEST(BBViewTest, AFillReplacesEverythingAndAnEmptyFillLeavesNothing) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cloud = showCloud(harness, 320);
  cloud->fillBubbleViewWithButtons({"奥迪", "宝马"}, ui::Color::clear(), ui::Color::gray(), 14);
  cloud->fillBubbleViewWithButtons({"大众"}, ui::Color::clear(), ui::Color::gray(), 14);
  qvtest::advanceFrameByFrame(1);
  ASSERT_EQ(cloud->arrBubbleButtons().size(), 1u);
  EXPECT_EQ(cloud->subviews().size(), 1u);
  EXPECT_EQ(cloud->arrBubbleButtons()[0]->alpha(), 1);
  cloud->fillBubbleViewWithButtons({}, ui::Color::clear(), ui::Color::gray(), 14);
  EXPECT_TRUE(cloud->subviews().empty());
  EXPECT_EQ(cloud->getBubbleViewMaxY(), 0);
  EXPECT_EQ(cloud->selectedButtonIndex(), -1);
}

// The second row would run from 42 to 69. It starts above the limit of 60 but ends below it, and
// its bubbles are not made at all.
TEST(BBViewTest, MaxHeightLeavesOutBubblesBelowIt) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cloud = showCloud(harness, 320);
  cloud->setMaxHeight(60);
  cloud->fillBubbleViewWithButtons({kHundred, kHundred, kHundred, kHundred}, ui::Color::clear(),
                                   ui::Color::gray(), kHundredFont);
  EXPECT_EQ(framesOf(*cloud), (std::vector<ui::Rect>{{15, 0, 130, 27}, {160, 0, 130, 27}}));
}

// Of the six, 99 shows as it is and 100 becomes 99+. Zero, the word "many" and the missing entry
// for e give no badge, while the string "12" is read as a number.
TEST(BBViewTest, CountBadgesShowPositiveCountsCappedAt99Plus) {
  struct Case {
    qvtest::Phone phone;
    ui::Size size;
    double inset;
  } cases[] = {{qvtest::Phone::Small, {22, 18}, 10}, {qvtest::Phone::Large, {26.4, 21.6}, 12}};
  for (const auto& c : cases) {
    qvtest::ScreenHarness harness(c.phone);
    auto cloud = showCloud(harness, 320);
    cloud->fillBubbleViewWithButtons({"a", "b", "c", "d", "e", "f"}, ui::Color::clear(),
                                     ui::Color::gray(), 14);
    cloud->setSearchRecommendCount({{"a", 99}, {"b", 100}, {"c", 0}, {"d", "many"}, {"f", "12"}});
    EXPECT_EQ(badgesOf(*cloud), (std::vector<std::string>{"0:99", "1:99+", "5:12"}));
    // The badge overlaps the bubble's top right corner, its origin lying one inset left of the
    // right edge and one above the top. The large phone scales size and inset by 1.2, as in 22 to
    // 26.4 and 10 to 12.
    const ui::Rect bubble = cloud->arrBubbleButtons()[0]->frame();
    EXPECT_EQ(
        cloud->viewWithTag(BBView::kBadgeTagBase)->frame(),
        (ui::Rect{bubble.maxX() - c.inset, bubble.minY() - c.inset, c.size.width, c.size.height}));
  }
}

TEST(BBViewTest, NoBadgeOutlivesItsBubbleOrItsCount) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cloud = showCloud(harness, 320);
  cloud->fillBubbleViewWithButtons({"a", "b", "c"}, ui::Color::clear(), ui::Color::gray(), 14);
  cloud->setSearchRecommendCount({{"a", 1}, {"b", 2}, {"c", 3}});
  // Here b moves from index 1 to index 0, so a badge kept from the first fill would carry the
  // wrong index.
  cloud->fillBubbleViewWithButtons({"b"}, ui::Color::clear(), ui::Color::gray(), 14);
  EXPECT_TRUE(badgesOf(*cloud).empty());
  cloud->setSearchRecommendCount({{"b", 2}});
  EXPECT_EQ(badgesOf(*cloud), (std::vector<std::string>{"0:2"}));
  // Each call replaces the earlier counts, so an empty object clears the badges.
  cloud->setSearchRecommendCount(base::Json::object());
  EXPECT_TRUE(badgesOf(*cloud).empty());

  // The choice style shows no badge even for a positive count. This cloud is never put on a
  // screen, as only its subviews are read.
  auto choice = BBView::create({0, 0, 320, 100}, BBView::kStyleChoice);
  choice->fillBubbleViewWithButtons({"a"}, ui::Color::clear(), ui::Color::gray(), 14);
  choice->setSearchRecommendCount({{"a", 5}});
  EXPECT_TRUE(badgesOf(*choice).empty());
}

TEST(BBViewTest, ChoiceBubblesSelectOneAndTapsReportTitleAndIndex) {
  qvtest::ScreenHarness harness(qvtest::Phone::Small);
  auto cloud = showCloud(harness, 320, BBView::kStyleChoice);
  auto taps = std::make_shared<Taps>();
  cloud->setDelegate(taps);
  cloud->fillBubbleViewWithButtons({"奥迪", "宝马"}, ui::Color::clear(), ui::Color::gray(), 14);
  // Lets both bubbles finish fading in before one is tapped.
  qvtest::advanceFrameByFrame(1);
  cloud->setButtonSelectAtIndex(1);
  EXPECT_EQ(cloud->selectedButtonIndex(), 1);
  EXPECT_EQ(cloud->arrBubbleButtons()[1]->backgroundColor(), ui::Color::fromRGB(11, 149, 255));
  EXPECT_EQ(cloud->arrBubbleButtons()[1]->currentTitleColor(), ui::Color::white());
  cloud->unSelectButtonsAll();
  EXPECT_EQ(cloud->selectedButtonIndex(), -1);

  harness.driver().tap(cloud->arrBubbleButtons()[1]);
  // The log holds one entry, so selecting index 1 from code earlier did not report a tap.
  EXPECT_EQ(taps->taps, (std::vector<std::string>{"宝马#1"}));
}

}  // namespace
}  // namespace markettest
