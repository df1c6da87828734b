// The side panel of the sort orders: its slide in, what a tap on an option or outside the options
// reports, and that it closes whatever its delegate answers.

#include <gtest/gtest.h>

#include "app/market/TQOptionCell.h"
#include "app/market/TQOptionSideView.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/market/tests/PanelStage.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/ui/gallery.h"

namespace {

using markettest::PanelStage;

// Records what the panel reports. With `answers` false it claims to handle neither callback but
// would still log one that was made, so an empty log proves that the panel asked first.
class SortOpener : public TQOptionSideViewDelegate {
 public:
  SortOpener(qvtest::EventLog& log, bool answers) : log_(log), answers_(answers) {}
  bool respondsToDidSelectItem() const override { return answers_; }
  void optionSideView(TQOptionSideView&, long long index,
                      std::shared_ptr<TQFilterItemModel> item) override {
    log_.add("opener", "chose " + std::to_string(index) + " " + item->title.value_or(""));
    chosen = item;
  }
  bool respondsToCancelled() const override { return answers_; }
  void optionSideViewCancelled(TQOptionSideView&) override { log_.add("opener", "cancelled"); }
  // Kept as a pointer, so that a test can compare it with the node in the list itself and not just
  // with its title.
  std::shared_ptr<TQFilterItemModel> chosen;

 private:
  qvtest::EventLog& log_;
  bool answers_;
};

// The order of the members matters: `stage` comes first because the opener is built with its log
// and holds a reference to it, and `config` comes before `order`, whose initializer reads the
// definition.
struct SortPanel {
  PanelStage stage;
  ShippedConfig config;
  std::shared_ptr<TQFilterItemModel> order = ConfigValues::separateFilterDefinition()->order;
  std::shared_ptr<SortOpener> opener;
  // A weak reference, so that expired() tells whether the panel is gone after it closes.
  std::weak_ptr<TQOptionSideView> panel;

  // Without a row of its own, a test gets the sort orders of the definition.
  explicit SortPanel(bool answers = true, std::shared_ptr<TQFilterItemModel> row = nullptr)
      : opener(std::make_shared<SortOpener>(stage.log(), answers)) {
    auto made = TQOptionSideView::create(stage.bounds(), row ? row : order);
    made->setDelegate(opener);
    panel = stage.open(made);
  }
  void tap(const std::shared_ptr<ui::View>& view) {
    stage.driver().tap(view);
    stage.settle();
  }
};

TEST(OptionSideViewTest, SlidesInOverTheBlurWithTheOptions) {
  SortPanel test;
  test.order->items[2]->selected = 1;
  auto shown = test.panel.lock();
  // The mark was set on the model after the panel had opened, so the table has to be reloaded
  // before its cells can show it.
  shown->tvOption()->reloadData();
  test.stage.harness.settle();
  const double w = test.stage.bounds().width(), h = test.stage.bounds().height();
  // The left 18 percent stays uncovered. On a width of 320 the container starts at 57.6, so the
  // taps at x = 20 in the tests below land beside it.
  EXPECT_EQ(shown->vContainer()->frame(), ui::Rect(0.18 * w, 0, 0.82 * w, h));
  EXPECT_EQ(shown->vBlur()->alpha(), 1);
  EXPECT_EQ(shown->tbTop()->btnTitle()->currentTitle(), std::optional<std::string>("排序"));
  EXPECT_EQ(shown->tvOption()->numberOfRowsInSection(0), 6);
  for (int row = 0; row < 6; ++row) {
    auto cell = std::dynamic_pointer_cast<TQFilterOptionCell>(
        shown->tvOption()->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cellType(), 1u);
    EXPECT_EQ(cell->isSelected(), row == 2) << row;
    // The line is hidden only in the last of the six rows, index 5.
    EXPECT_EQ(cell->vLine()->isHidden(), row == 5) << row;
  }
}

TEST(OptionSideViewTest, TheLastOptionReportsItsIndexAndItself) {
  SortPanel test;
  test.tap(test.stage.driver().findOne<ui::Label>("车龄最短"));
  // The index counts from 0, so the last of six options reports 5.
  EXPECT_EQ(test.stage.log().take(), (qvtest::EventLog::Lines{"opener: chose 5 车龄最短"}));
  EXPECT_EQ(test.opener->chosen, test.order->items.back());
  // The panel marks nothing itself.
  EXPECT_EQ(test.order->items.back()->selected, 0);
  EXPECT_TRUE(test.panel.expired());
}

TEST(OptionSideViewTest, TapsOutsideTheOptionsCancel) {
  struct Case {
    const char* where;
    bool emptyRow;
  };
  // Three places that are not an option must all end in one cancel: the title bar, the strip
  // beside the container, and the table area when there are no rows.
  for (auto [where, emptyRow] :
       {Case{"title bar", false}, Case{"backdrop", false}, Case{"empty table", true}}) {
    SCOPED_TRACE(where);
    // A model with a title and no items gives a table of 0 rows, so the tap at (250, 400) finds no
    // option there.
    auto none = TQFilterItemModel::modelObjectWithDictionary(base::Json{{"title", "排序"}});
    SortPanel test(true, emptyRow ? none : nullptr);
    auto shown = test.panel.lock();
    if (emptyRow) {
      EXPECT_EQ(shown->tvOption()->numberOfRowsInSection(0), 0);
    }
    const ui::Point at = std::string(where) == "title bar"
                             ? test.stage.driver().screenPointOf(*shown->tbTop()->btnTitle())
                         : emptyRow ? ui::Point{250, 400}
                                    : ui::Point{20, 300};
    // The local reference is dropped before the tap, or the panel could not expire when it closes.
    shown.reset();
    test.stage.driver().tapAt(at);
    test.stage.settle();
    EXPECT_EQ(test.stage.log().take(), (qvtest::EventLog::Lines{"opener: cancelled"}));
    EXPECT_TRUE(test.panel.expired());
  }
}

// Both ways out, an option and a tap outside, must close the panel without calling the delegate.
TEST(OptionSideViewTest, ADelegateAnsweringNeitherStillSeesItClose) {
  for (bool onOption : {true, false}) {
    SortPanel test(false);
    if (onOption)
      test.tap(test.stage.driver().findOne<ui::Label>("最新发布"));
    else {
      test.stage.driver().tapAt({20, 300});
      test.stage.settle();
    }
    EXPECT_TRUE(test.stage.log().take().empty());
    EXPECT_FALSE(test.opener->chosen);
    EXPECT_TRUE(test.panel.expired());
  }
}

TEST(OptionSideViewTest, Gallery) {
  SortPanel test;
  // The mark is set on the model because a tap on the option would close the panel before the
  // picture is taken.
  test.order->items[1]->selected = 1;
  test.panel.lock()->tvOption()->reloadData();
  test.stage.harness.settle();
  qvtest::Gallery("market").addScreen("TQOptionSideView", "sort");
}

}  // namespace
