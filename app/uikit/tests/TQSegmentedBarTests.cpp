// The segmented bar: segments and marker of both looks, what selection and taps do, and an empty
// list of texts.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/core/util/StringUtil.h"
#include "app/uikit/TQSegmentedBar.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Puts a segmented bar with three texts in a window and compares its two looks. The delegate
// collects the reported indexes in order, and the segments are found by tag. In the default look
// selectItemAtIndex restyles the bar and reports, while a tap only reports. In the activity look a
// tap also changes the current index, and choosing the segment that is already current reports
// nothing.
class RecordingDelegate : public TQSegmentedBarDelegate {
 public:
  std::vector<int64_t> chosen;
  void segmentedBarDidSelectAtIndex(TQSegmentedBar&, int64_t index) override {
    chosen.push_back(index);
  }
};

// Segments are tagged from 300 upwards, so index 2 is tag 302. The result is null when there is no
// such button.
std::shared_ptr<ui::Button> segment(TQSegmentedBar& bar, int index) {
  return std::dynamic_pointer_cast<ui::Button>(bar.viewWithTag(300 + index));
}

struct SegmentsShown {
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<TQSegmentedBar> bar;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<ui::Window> window;
  qvtest::ViewDriver driver;

  // The segments exist only after setItems, so it runs before any test looks one up.
  explicit SegmentsShown(std::shared_ptr<TQSegmentedBar> made) : bar(std::move(made)) {
    bar->setItems({"全部", "在售", "已售"});
    bar->setDelegate(delegate);
    root->addSubview(bar);
    window = qvtest::showInWindow(root);
    driver.wait(1);  // past the tap debounce of earlier tests
  }
};

TEST(TQSegmentedBarTest, ThreeTextsShareTheWidthWithAThinUnderline) {
  SegmentsShown s(TQSegmentedBar::create({0, 0, 375, 44}));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // 375 / 3 = 125 for each segment, over the full height of the bar.
    EXPECT_EQ(segment(*s.bar, i)->frame(), (ui::Rect{125.0 * i, 0, 125, 44}));
    EXPECT_EQ(segment(*s.bar, i)->currentTitleColor(), ui::Color::fromRGB(199, 199, 199));
  }
  // ceil(2 × 647 / 667) = 2 high on the 375 × 667 phone.
  EXPECT_EQ(s.bar->vSlider()->frame(), (ui::Rect{0, 42, 125, 2}));
}

TEST(TQSegmentedBarTest, SelectingRestylesMovesTheUnderlineAndTellsTheDelegate) {
  SegmentsShown s(TQSegmentedBar::create({0, 0, 375, 44}));
  s.bar->selectItemAtIndex(1);
  // The underline takes the caption's width at 14 points, although the selected title itself is
  // drawn at 15.
  const double caption = StringUtil::sizeWithFontEX("在售", ui::Font::systemFont(14)).width;
  EXPECT_DOUBLE_EQ(s.bar->vSlider()->frame().width(), caption);
  // The middle of the second segment: 125 + 62.5.
  EXPECT_DOUBLE_EQ(s.bar->vSlider()->center().x, 187.5);
  EXPECT_EQ(segment(*s.bar, 1)->currentTitleColor(), ui::Color::fromRGB(11, 149, 255));
  EXPECT_EQ(segment(*s.bar, 1)->titleLabel()->font(), ui::Font::systemFont(15));
  EXPECT_EQ(s.delegate->chosen, (std::vector<int64_t>{1}));
  EXPECT_EQ(s.bar->currentIndex(), 1);
  // A tap tells the delegate but leaves the look to the owner.
  EXPECT_TRUE(s.driver.tap(segment(*s.bar, 2)));
  // The tap on segment 2 adds its index to the list, yet the underline stays under segment 1.
  EXPECT_EQ(s.delegate->chosen, (std::vector<int64_t>{1, 2}));
  EXPECT_DOUBLE_EQ(s.bar->vSlider()->center().x, 187.5);
}

TEST(TQSegmentedBarTest, TheActivityLookIgnoresATapOnTheCurrentSegment) {
  SegmentsShown s(TQSegmentedBar::create({0, 0, 375, 60}, 1));
  EXPECT_EQ(segment(*s.bar, 2)->frame(), (ui::Rect{171, 13, 80, 32}));
  s.bar->selectItemAtIndex(2);
  EXPECT_EQ(s.bar->currentIndex(), 2);
  // Unlike the default look, selecting by code is silent here.
  EXPECT_TRUE(s.delegate->chosen.empty());  // already current when the tap step runs
  EXPECT_DOUBLE_EQ(s.bar->vSlider()->center().x, segment(*s.bar, 2)->center().x);
  EXPECT_EQ(segment(*s.bar, 2)->currentTitleColor(), ui::Color::fromRGB(239, 49, 21));
  s.driver.tap(segment(*s.bar, 2));
  EXPECT_TRUE(s.delegate->chosen.empty());
  // The pause takes the next tap past the debounce; without it that tap could be dropped.
  s.driver.wait(1);
  s.driver.tap(segment(*s.bar, 0));
  EXPECT_EQ(s.delegate->chosen, (std::vector<int64_t>{0}));
  // No selectItemAtIndex call follows the tap, so the tap itself made segment 0 current.
  EXPECT_EQ(s.bar->currentIndex(), 0);
}

TEST(TQSegmentedBarTest, TheNewMarkStartsWhereTheLastCaptionEnds) {
  SegmentsShown s(TQSegmentedBar::create({0, 0, 375, 44}));
  const double caption = StringUtil::sizeWithFontEX("已售", ui::Font::systemFont(14)).width;
  EXPECT_TRUE(s.bar->ivIcon()->isHidden());
  s.bar->isShowIcon(true);
  EXPECT_FALSE(s.bar->ivIcon()->isHidden());
  // The third segment starts at 250 and its caption is centred in 125, so the caption ends at 250
  // + (125 + caption) / 2; a caption 25 wide would end at 325.
  EXPECT_DOUBLE_EQ(s.bar->ivIcon()->frame().minX(), 250 + (125 + caption) / 2);
}

TEST(TQSegmentedBarTest, AnEmptyListBuildsNoMarkerNoSegmentsAndNoMark) {
  auto bar = TQSegmentedBar::create({0, 0, 375, 44});
  // Counted before setItems, so that views the bar creates for itself do not matter.
  const size_t before = bar->subviews().size();
  bar->setItems({});
  EXPECT_EQ(bar->subviews().size(), before);
  EXPECT_EQ(bar->vSlider(), nullptr);
  EXPECT_EQ(bar->ivIcon(), nullptr);
  // Neither call has a segment or mark to work on. No check follows: the test passes when both
  // simply return.
  bar->selectItemAtIndex(0);
  bar->isShowIcon(true);
}

}  // namespace
