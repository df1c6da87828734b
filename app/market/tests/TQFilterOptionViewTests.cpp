// The option panel driven by taps on the manual clock: single choice closes after one tap,
// multiple choice on "确定" or outside the rows, the delegate told once before the slide out;
// the sections' headers, the rows' heights and lines, the custom-range row; and the panel freed
// once it has left the stack.

#include <gtest/gtest.h>

#include "app/market/TQFilterOptionView.h"
#include "app/market/TQOptionCell.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/market/tests/PanelStage.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/ui/gallery.h"

namespace {

using markettest::PanelStage;
using markettest::ShippedFilter;

// The text is put together inside the callback, so the superview check records whether the panel
// still stood in the view tree when it reported, not when the test reads the log.
class OptionOpener : public TQFilterOptionTableViewDelegate {
 public:
  explicit OptionOpener(qvtest::EventLog& log) : log_(log) {}
  void filterOptionViewDidFinishSelection(TQFilterOptionView& panel,
                                          std::shared_ptr<TQFilterItemModel> item) override {
    log_.add("opener", "finished " + item->title.value_or("") +
                           (panel.superview() ? " while shown" : " after leaving"));
  }

 private:
  qvtest::EventLog& log_;
};

struct OptionPanel {
  PanelStage stage;
  ShippedFilter filter;
  // Takes a reference to the stage's log, so stage must stay declared above it. Members are
  // destroyed in reverse order, which also lets the opener go before that log.
  std::shared_ptr<OptionOpener> opener = std::make_shared<OptionOpener>(stage.log());
  std::weak_ptr<TQFilterOptionView> panel;

  void open(std::shared_ptr<TQFilterItemModel> item) {
    auto made = TQFilterOptionView::create(stage.bounds(), std::move(item));
    made->setDelegate(opener);
    // The member is a weak pointer and the local strong one ends with this function. From here the
    // panel lives as long as something outside this struct holds it, which is what open()
    // measures.
    panel = stage.open(made);
  }
  // Finds the row by its visible title, so the title must be on screen. A failed ASSERT leaves
  // this helper but not the calling test. It settles the harness and not the stage; the tests call
  // stage.settle() before they expect the panel to be gone.
  void tapRow(const std::string& title) {
    auto label = stage.driver().find<ui::Label>(title);
    ASSERT_TRUE(label) << title;
    stage.driver().tap(label);
    stage.harness.settle();
  }
  bool open() const { return !panel.expired(); }
};

TEST(FilterOptionViewTest, SlidesInOverTheBlur) {
  OptionPanel test;
  test.open(test.filter.row("priceregion"));
  auto shown = test.panel.lock();
  ASSERT_TRUE(shown);
  const double w = test.stage.bounds().width(), h = test.stage.bounds().height();
  // The container covers the right 82% of the screen. On a width of 375 it would start at 67.5 and
  // be 307.5 wide, leaving the strip on the left as backdrop.
  EXPECT_EQ(shown->vContainer()->frame(), ui::Rect(0.18 * w, 0, 0.82 * w, h));
  EXPECT_EQ(shown->vBlur()->alpha(), 1);
  EXPECT_EQ(shown->tbTop()->frame(), ui::Rect(0, 0, 0.82 * w, 64));
  EXPECT_EQ(shown->tbTop()->btnTitle()->currentTitle(), std::optional<std::string>("价格"));
  // The table takes what the 64 point bar leaves, in the container's own coordinates, hence x is 0
  // here and not 0.18 * w.
  EXPECT_EQ(shown->tvOption()->frame(), ui::Rect(0, 64, 0.82 * w, h - 64));
  // Single choice has nothing to confirm.
  EXPECT_NE(shown->tbTop()->btnRight()->currentTitle(), std::optional<std::string>("确定"));
}

TEST(FilterOptionViewTest, SingleChoiceClosesAfterOneTapTellingTheOpenerOnce) {
  OptionPanel test;
  auto price = test.filter.row("priceregion");
  test.open(price);
  test.tapRow("10-15万");
  // take() empties the log, so the second take() after the slide out shows that leaving the stack
  // adds no further report.
  EXPECT_EQ(test.stage.log().take(),
            (qvtest::EventLog::Lines{"opener: finished 价格 while shown"}));
  // The panel works on the same shared item that the test holds, so a tap can be read back from
  // the model without asking the panel.
  EXPECT_EQ(markettest::optionOf(*price, "10-15万")->selected, 1);
  test.stage.settle();
  EXPECT_FALSE(test.open());
  EXPECT_TRUE(test.stage.log().take().empty());
}

// Both ways of closing run on a fresh stage and filter. 微型车 is tapped twice and ends at 0, SUV
// once and ends at 1, and until the panel is closed the opener hears nothing.
TEST(FilterOptionViewTest, MultipleChoiceTogglesUntilConfirmedOrTappedOutside) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "确定" : "backdrop");
    OptionPanel test;
    auto levels = test.filter.row("levelid");
    test.open(levels);
    test.tapRow("微型车");
    test.tapRow("SUV");
    test.tapRow("微型车");
    EXPECT_TRUE(test.open());
    EXPECT_TRUE(test.stage.log().take().empty());
    EXPECT_EQ(markettest::optionOf(*levels, "微型车")->selected, 0);
    EXPECT_EQ(markettest::optionOf(*levels, "SUV")->selected, 1);
    if (confirm) {
      test.stage.driver().tap(test.stage.driver().findOne<ui::Button>("确定"));
    } else {
      // x = 20 lies left of the container, which starts at 18% of the width, so this tap cannot
      // land on a row.
      test.stage.driver().tapAt({20, 300});  // on the blurred backdrop
    }
    test.stage.harness.settle();
    // A second way to close while sliding out changes nothing.
    if (auto shown = test.panel.lock()) shown->closeSelfToRefresh();
    // Read after the extra closeSelfToRefresh(), so a single line here proves that the second
    // close did not report again.
    EXPECT_EQ(test.stage.log().take(),
              (qvtest::EventLog::Lines{"opener: finished 级别 while shown"}));
    test.stage.settle();
    EXPECT_FALSE(test.open());
  }
}

// A filter of three sections: untitled, titled with a subtitle, titled "" after it; options with
// and without a second line.
std::shared_ptr<TQFilterItemModel> sectionedFilter() {
  using base::Json;
  // The last option carries a type and key of its own, while the outer type "2" makes the whole
  // panel multiple choice. The test below expects cell type 2 for that row as well.
  return TQFilterItemModel::modelObjectWithDictionary(
      Json{{"title", "服务"},
           {"type", "2"},
           {"items",
            {{{"title", ""}, {"items", {{{"title", "不限"}}, {{"title", "原厂质保"}}}}},
             {{"title", "保障"},
              {"subtitle", "可多选"},
              {"items",
               {{{"title", "延长质保"}, {"subtitle", "两年或六万公里"}}, {{"title", "准新车"}}}}},
             {{"title", ""},
              {"items", {{{"title", "自定义"}, {"type", "6"}, {"key", "CustomPrices"}}}}}}}});
}

TEST(FilterOptionViewTest, SectionsRowsAndLines) {
  OptionPanel test;
  test.open(sectionedFilter());
  auto shown = test.panel.lock();
  auto& table = *shown->tvOption();
  // An empty title gives no header in the first section, but a gap of 10 when a section stands
  // above it. A real title gives 27.
  EXPECT_EQ(table.rectForHeaderInSection(0).height(), 0);
  EXPECT_EQ(table.rectForHeaderInSection(1).height(), 27);
  EXPECT_EQ(table.rectForHeaderInSection(2).height(), 10);
  // The model holds the bare words 可多选; the full-width brackets are added by the header, so the
  // label has to be looked up with them.
  auto subtitle = test.stage.driver().findOne<ui::Label>("（可多选）");
  auto title = test.stage.driver().findOne<ui::Label>("保障");
  EXPECT_EQ(subtitle->frame().minX(), title->frame().maxX() + 5);
  EXPECT_EQ(subtitle->frame().minY(), title->frame().minY() + 1);
  EXPECT_EQ(title->frame().minX(), 15);

  // Expected look of one row. The line separates rows within a section, so it is hidden on the
  // last row: of two rows the first has it, and the single row of section 2 has none.
  struct Row {
    ui::IndexPath path;
    double height;
    bool line;
  };
  for (auto [path, height, line] :
       {Row{{0, 0}, 44, true}, Row{{0, 1}, 44, false}, Row{{1, 0}, 57, true},
        Row{{1, 1}, 44, false}, Row{{2, 0}, 44, false}}) {
    SCOPED_TRACE(std::to_string(path.section) + "." + std::to_string(path.row));
    // 57 is the height of the one row with a second line of text; rows with a title alone are 44
    // high.
    EXPECT_EQ(table.rectForRowAtIndexPath(path).height(), height);
    auto cell = std::dynamic_pointer_cast<TQFilterOptionCell>(table.cellForRowAtIndexPath(path));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->vLine()->isHidden(), !line);
    EXPECT_EQ(cell->cellType(), 2u);
  }
  auto subtitled = std::dynamic_pointer_cast<TQOptionCell>(table.cellForRowAtIndexPath({1, 0}));
  EXPECT_EQ(subtitled->labTitle()->frame().minY(), 11);
  EXPECT_EQ(subtitled->labSubTitle()->frame().minY(), subtitled->labTitle()->frame().maxY() + 4);
  EXPECT_EQ(subtitled->labSubTitle()->frame().minX(), subtitled->labTitle()->frame().minX());
  // The option of type "6" shows an arrow in place of the circle, although its cell type is the
  // same as that of its neighbours.
  auto custom = std::dynamic_pointer_cast<TQOptionCell>(table.cellForRowAtIndexPath({2, 0}));
  EXPECT_FALSE(custom->ivArrow()->isHidden());
  EXPECT_TRUE(custom->ivCircle()->isHidden());
  EXPECT_FALSE(subtitled->ivCircle()->isHidden());
  EXPECT_TRUE(subtitled->ivArrow()->isHidden());
}

TEST(FilterOptionViewTest, CellTypeFollowsTheFilterType) {
  struct Case {
    const char* type;
    unsigned cellType;
  };
  for (auto [type, cellType] : {Case{"1", 1}, Case{"5", 1}, Case{"2", 2}, Case{"4", 2},
                                Case{"0", 0}, Case{"3", 0}, Case{"7", 0}}) {
    // The item has a type and nothing else, so the result can depend on neither title, key nor
    // options. Types 1 and 5 share one cell type, 2 and 4 another, and the remaining ones tried
    // here fall to 0.
    auto filter = TQFilterItemModel::modelObjectWithDictionary(base::Json{{"type", type}});
    EXPECT_EQ(TQFilterOptionCell::cellTypeOf(*filter), cellType) << type;
  }
}

// The same cell is selected and then deselected, so the colour, and for type 1 the check image,
// must be undone and not just set.
TEST(FilterOptionViewTest, ChoiceMarksOfTheCellTypes) {
  qvtest::ScreenHarness harness;
  for (unsigned type : {0u, 1u, 2u}) {
    SCOPED_TRACE(type);
    auto cell =
        TQOptionCell::create(ui::TableViewCellStyle::Default, "optionCell", {300, 44}, type);
    cell->setTitle("3-5万");
    cell->setIsSelected(true);
    EXPECT_EQ(cell->labTitle()->textColor(), ui::Color::fromRGB(11, 149, 255));
    if (type == 1) {
      EXPECT_TRUE(cell->ivCheck()->image());
    }
    if (type == 2) {
      EXPECT_TRUE(cell->ivCircle()->image());
    }
    // Type 2 has its mark in front of the title, which moves the text from 15 to 15 + 24 + 15 =
    // 54. The other two keep the title at the margin.
    const double x = type == 2 ? 15 + 24 + 15 : 15;
    EXPECT_EQ(cell->labTitle()->frame().minX(), x);
    cell->setIsSelected(false);
    EXPECT_EQ(cell->labTitle()->textColor(), ui::Color::fromRGB(51, 51, 51));
    if (type == 1) {
      EXPECT_FALSE(cell->ivCheck()->image());
    }
  }
}

// Each block ends its OptionPanel before the next begins, so the pictures come from separate
// stages. Choices are made on the model before opening, which shows panels that start with
// something already chosen.
TEST(FilterOptionViewTest, Gallery) {
  qvtest::Gallery gallery("market");
  {
    OptionPanel test;
    auto price = test.filter.row("priceregion");
    markettest::choose(*price, "10-15万");
    test.open(price);
    gallery.addScreen("TQFilterOptionView", "single");
  }
  {
    OptionPanel test;
    auto levels = test.filter.row("levelid");
    markettest::choose(*levels, "SUV");
    markettest::choose(*levels, "紧凑型车");
    test.open(levels);
    gallery.addScreen("TQFilterOptionView", "multiple");
  }
  {
    OptionPanel test;
    test.open(sectionedFilter());
    gallery.addScreen("TQFilterOptionView", "subtitles");
  }
}

}  // namespace
