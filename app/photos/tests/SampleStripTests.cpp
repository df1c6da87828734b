// The sample set, the sample strip and grid, and the examples screen.

#include <gtest/gtest.h>

#include "app/photos/TQPhotosCollectionView.h"
#include "app/photos/TQPhotosCollectionViewCell.h"
#include "app/photos/TQPictureExamples.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Records taps for both delegates in one list, so a test reads the same indexes whether the strip
// or the examples screen reported them. The answers flag is what the examples screen hears when it
// asks whether its delegate takes the call.
struct Taps : TQPhotosCollectionDelegate, TQPictureExamplesDelegate {
  bool answers = true;
  std::vector<unsigned> indexes;
  void collectionView(TQPhotosCollectionView&, unsigned index) override {
    indexes.push_back(index);
  }
  bool respondsToPictureExamplesView() const override { return answers; }
  void pictureExamplesView(TQPictureExamples&, TQPhotosCollectionView&, unsigned index) override {
    indexes.push_back(index);
  }
};

class SampleStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ui::View::create({0, 0, 375, 667});
    harness.show(root);
  }
  void TearDown() override {
    root.reset();
    harness.close();
  }

  std::shared_ptr<TQPhotosCollectionView> shown(const ui::Rect& frame, unsigned style) {
    auto view = TQPhotosCollectionView::create(frame, style);
    view->setDelegate(taps);
    view->setArrItem(TQPhotosCollectionModel::sampleSet());
    root->addSubview(view);
    // Settles once the view is in the tree, so that its cells and frames exist when the caller
    // asks for them.
    harness.settle();
    return view;
  }

  qvtest::ScreenHarness harness{qvtest::Phone::Standard};
  std::shared_ptr<ui::View> root;
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST(SampleSet, FifteenSamplesInShootingOrder) {
  struct Row {
    const char* thumbnail;
    const char* example;
    const char* hint;
  };
  const Row rows[] = {
      {"左前45.png", "sample_1.png", ""},
      {"正前.png", "sample_2_4.png", ""},
      {"正侧.png", "sample_3.png", ""},
      {"正后.png", "sample_2_4.png", ""},
      {"车灯.png", nullptr, "大灯位于相机中间"},
      {"后灯.png", nullptr, "后灯位于相机中间"},
      {"轮胎.png", nullptr, "轮胎位于相机中间"},
      {"车门.png", nullptr, "车门位于相机中间"},
      {"前排.png", nullptr, "前排空间位于相机中间"},
      {"中控.png", nullptr, "中控台位于相机中间"},
      {"后排.png", nullptr, "后排空间位于相机中间"},
      {"仪表盘.png", nullptr, "仪表盘位于相机中间"},
      {"发动机.png", nullptr, "发动机整体位于相机中间"},
      {"变速杆.png", nullptr, "变速杆位于相机中间"},
      {"后备箱.png", "sample_5.png", ""},
  };
  const auto samples = TQPhotosCollectionModel::sampleSet();
  // Stops here on a mismatch, because the loop indexes rows by the number of samples.
  ASSERT_EQ(samples.size(), std::size(rows));
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(samples[i]->imgSmall, nullptr);
    EXPECT_EQ(samples[i]->imgSmall, ui::Image::named(rows[i].thumbnail));
    EXPECT_EQ(samples[i]->imgExample,
              rows[i].example ? ui::Image::named(rows[i].example) : nullptr);
    // If a named picture were missing, both sides above could be null and still match; this rules
    // that out.
    if (rows[i].example) {
      EXPECT_NE(samples[i]->imgExample, nullptr);
    }
    EXPECT_EQ(samples[i]->strExamples, rows[i].hint);
    EXPECT_FALSE(samples[i]->isSelected);
  }
  // The first set is still held by samples, so a new object can't have its address by chance.
  EXPECT_NE(TQPhotosCollectionModel::sampleSet()[0], samples[0]) << "made anew every time";
}

TEST_F(SampleStripTest, StripAndGridLayOutFromTheFrameTheyHad) {
  struct Case {
    ui::Rect frame;
    unsigned style;
    ui::Rect first, fourth;
  };
  // A strip of height 100 less 15 above and below leaves 70, and 4:3 makes the width 93.33. The
  // fourth sample then starts at 12 + 3 × 105.33 = 328.
  const double strip = 70.0 * 4 / 3;
  // The grid fits three columns with gaps of 12: (375 − 4 × 12) / 3 = 109 wide and 109 × 3 / 4 =
  // 81.75 high, so the fourth sample opens the second row at 15 + 81.75 + 12 = 108.75.
  const Case cases[] = {
      {{0, 44, 375, 100}, 2, {12, 15, strip, 70}, {12 + 3 * (strip + 12), 15, strip, 70}},
      {{0, 100, 375, 500}, 1, {12, 15, 109, 81.75}, {12, 15 + 81.75 + 12, 109, 81.75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto view = shown(c.frame, c.style);
    EXPECT_DOUBLE_EQ(view->itemWidth(), c.first.width());
    const auto& collection = *view->vCollection();
    EXPECT_EQ(collection.frameForItemAtIndexPath(ui::IndexPath::forItem(0, 0)), c.first);
    EXPECT_EQ(collection.frameForItemAtIndexPath(ui::IndexPath::forItem(3, 0)), c.fourth);
    view->setFrame({0, 0, 200, 50});
    view->setArrItem(TQPhotosCollectionModel::sampleSet());
    EXPECT_DOUBLE_EQ(view->itemWidth(), c.first.width()) << "worked out once";
    view->removeFromSuperview();
  }
}

TEST_F(SampleStripTest, AnEmptyListOnlyReloads) {
  auto view = shown({0, 44, 375, 100}, 2);
  const auto collection = view->vCollection();
  // The empty list must not replace the 15 samples, and the collection view must stay the same
  // object.
  view->setArrItem(std::vector<TQPhotosCollectionModel::Ptr>{});
  EXPECT_EQ(view->arrData().size(), 15u);
  EXPECT_EQ(view->vCollection(), collection);
  EXPECT_EQ(collection->numberOfItemsInSection(0), 15);
}

TEST_F(SampleStripTest, ScrollingPutsTheSampleFirstOrShowsTheLastThree) {
  auto view = shown({0, 44, 375, 100}, 2);
  const double step = view->itemWidth() + 12;
  struct Case {
    unsigned index;
    double x;
    bool animated;
  };
  // The cases run in order on one view, each from the offset the last one left. Index 12 is the
  // first of the last three samples, so 13 and 14 also stop at 12 × 105.33 = 1264, where the view
  // already stands, and no animation is expected.
  const Case cases[] = {{4, 4 * step, true},
                        {12, 12 * step, true},
                        {13, 12 * step, false},
                        {14, 12 * step, false},
                        {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    view->setContentOffsetWithIndex(c.index);
    EXPECT_DOUBLE_EQ(view->vCollection()->contentOffset().x, c.x);
    // An animating view takes no touches until its animation ends.
    auto touchable = [&] {
      auto& collection = *view->vCollection();
      return collection.hitTest(collection.bounds().center(), nullptr) != nullptr;
    };
    EXPECT_EQ(touchable(), !c.animated);
    // The steps of 0.49 and 0.02 bracket an animation of half a second: still closed to touches at
    // 0.49, open at 0.51.
    qvtest::advance(0.49);
    EXPECT_EQ(touchable(), !c.animated);
    qvtest::advance(0.02);
    EXPECT_TRUE(touchable());
  }
}

TEST_F(SampleStripTest, TheSelectedSampleIsFramedInBlueAndOtherEntriesShowNothing) {
  auto view = shown({0, 44, 375, 100}, 2);
  auto samples = TQPhotosCollectionModel::sampleSet();
  samples[1]->isSelected = true;
  // Copied into a list of the base type, so that the third entry can be an object that is no
  // sample; its cell must hold no model and no image.
  std::vector<std::shared_ptr<base::Object>> items(samples.begin(), samples.begin() + 3);
  items[2] = std::make_shared<base::Object>();
  view->setArrItem(items);
  harness.settle();
  auto cellAt = [&](int item) {
    return std::dynamic_pointer_cast<TQPhotosCollectionViewCell>(
        view->vCollection()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
  };
  ASSERT_TRUE(cellAt(0) && cellAt(1) && cellAt(2));
  EXPECT_TRUE(cellAt(0)->ivSelected()->isHidden());
  EXPECT_FALSE(cellAt(1)->ivSelected()->isHidden());
  EXPECT_EQ(cellAt(1)->ivSelected()->backgroundColor(), ui::Color::fromRGB(11, 149, 255));
  // The picture is 3 smaller on each side, which leaves the blue behind it visible as a border.
  EXPECT_EQ(cellAt(1)->ivShow()->frame(), cellAt(1)->bounds().insetBy(3, 3));
  EXPECT_EQ(cellAt(1)->ivShow()->image(), samples[1]->imgSmall);
  EXPECT_EQ(cellAt(2)->mCollection(), nullptr);
  EXPECT_EQ(cellAt(2)->ivShow()->image(), nullptr);

  qvtest::advance(1);
  EXPECT_TRUE(harness.driver().tap(cellAt(1)));
  EXPECT_EQ(taps->indexes, std::vector<unsigned>{1});
}

TEST_F(SampleStripTest, ExamplesHandTheChosenSampleOverAndGo) {
  struct Case {
    bool delegate, answers;
    std::vector<unsigned> told;
    bool stays;
  };
  // The sample is handed over and the screen goes only when a delegate is set and says it answers;
  // in the other two cases the tap reports nothing and the screen stays.
  const Case cases[] = {
      {true, true, {4}, false}, {true, false, {}, true}, {false, false, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delegate << c.answers);
    auto examples = TQPictureExamples::create(root->bounds());
    taps->answers = c.answers;
    // The recorder is shared by the cases, so the index from the first would show up in the next.
    taps->indexes.clear();
    if (c.delegate) examples->setDelegate(taps);
    root->addSubview(examples);
    harness.settle();
    // The grid starts at 114 and is 548 high, so it ends at 662, which is 5 above the bottom of
    // the root.
    EXPECT_EQ(examples->grid()->frame(), ui::Rect(0, 64 + 5 + 25 + 25 - 5, 375, 667 - 119));
    EXPECT_EQ(examples->grid()->arrData().size(), 15u);
    qvtest::advance(1);
    auto cell =
        examples->grid()->vCollection()->cellForItemAtIndexPath(ui::IndexPath::forItem(4, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(harness.driver().tap(cell));
    EXPECT_EQ(taps->indexes, c.told);
    EXPECT_EQ(examples->superview() != nullptr, c.stays);
    if (c.stays) {
      qvtest::advance(1);
      // A screen that stayed after the tap must still close through the right button of its bar,
      // even with no delegate set.
      EXPECT_TRUE(harness.driver().tap(examples->barTop()->btnRight()));
      EXPECT_EQ(examples->superview(), nullptr) << "跳过 closes it";
    }
  }
}

}  // namespace
