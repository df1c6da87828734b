// The custom range picker: what confirming writes, how the upper column follows the lower one,
// what "返回" and taps leave alone, and the option panel's "自定义" row opening it and closing with
// it once a range is confirmed.

#include <gtest/gtest.h>

#include "app/market/TQFilterOptionCustomView.h"
#include "app/market/TQFilterOptionView.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/market/tests/PanelStage.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/ui/gallery.h"

namespace {

using markettest::PanelStage;
using markettest::ShippedFilter;

// Serves as delegate of both the picker and the panel and writes to one log. The prefix shows
// which of the two reported, and a line that should not be there shows up as well.
class CustomOptionListener : public TQFilterOptionCustomViewDelegate,
                             public TQFilterOptionTableViewDelegate {
 public:
  explicit CustomOptionListener(qvtest::EventLog& log) : log_(log) {}
  void filterOptionCustomView(TQFilterOptionCustomView&,
                              std::shared_ptr<TQFilterItemModel> option) override {
    log_.add("picker", "confirmed " + option->value.value_or(""));
  }
  void filterOptionViewDidFinishSelection(TQFilterOptionView&,
                                          std::shared_ptr<TQFilterItemModel> item) override {
    log_.add("panel", "finished " + item->title.value_or(""));
  }

 private:
  qvtest::EventLog& log_;
};

// The order of the members matters: the listener is built from the stage's log, so the stage has
// to come first. It is then also destroyed last, after the listener that refers to its log.
struct RangePicker {
  PanelStage stage;
  ShippedFilter filter;
  std::shared_ptr<CustomOptionListener> listener =
      std::make_shared<CustomOptionListener>(stage.log());
  std::shared_ptr<TQFilterItemModel> option;
  std::weak_ptr<TQFilterOptionCustomView> picker;

  explicit RangePicker(const std::string& rowKey = "priceregion") {
    // The option is the node inside the filter's tree, so what the picker writes on confirming can
    // be read from it directly.
    option = markettest::optionOf(*filter.row(rowKey), "自定义");
    auto made = TQFilterOptionCustomView::create(stage.bounds(), option);
    made->setDelegate(listener);
    // Held weakly, so that the stage alone decides how long the picker lives and expired() tells
    // whether it has closed.
    picker = stage.open(made);
  }
  // A column turned by the user to `row`.
  void turn(int component, int row) {
    // Moves the wheel and then calls the picker's callback by hand, so both agree on the row. The
    // picker must still be open, because the locked pointer is used unchecked.
    auto shown = picker.lock();
    auto& wheel = *shown->vSelectorSystem();
    wheel.selectRow(row, component, false);
    shown->pickerViewDidSelectRow(wheel, row, component);
  }
  // The columns are 0 for the lower end, 1 for "~", 2 for the upper end and 3 for the unit.
  int upperRow() { return picker.lock()->vSelectorSystem()->selectedRowInComponent(2); }
  void tapButton(const std::string& title) {
    stage.driver().tap(stage.driver().findOne<ui::Button>(title));
    stage.settle();
  }
};

TEST(FilterOptionCustomViewTest, ConfirmingUntouchedWritesTheFirstRange) {
  RangePicker test;
  auto shown = test.picker.lock();
  const double w = test.stage.bounds().width(), h = test.stage.bounds().height();
  // The container leaves the left 18% of the width free and fills the rest. The wheel sits 15 in
  // from each side, hence the 30 taken off its width, and is centred vertically at a height of
  // 216.
  EXPECT_EQ(shown->vContainer()->frame(), ui::Rect(0.18 * w, 0, 0.82 * w, h));
  EXPECT_EQ(shown->vSelectorSystem()->frame(), ui::Rect(15, (h - 216) / 2, 0.82 * w - 30, 216));
  EXPECT_EQ(shown->arrPicker()[1], (std::vector<std::string>{"~"}));
  EXPECT_EQ(shown->arrPicker()[3], (std::vector<std::string>{"万"}));
  // This strong reference has to go before confirming, or the picker would outlive its closing and
  // the expired() check would fail.
  shown.reset();
  test.tapButton("确定");
  EXPECT_EQ(test.stage.log().take(), (qvtest::EventLog::Lines{"picker: confirmed 0-3"}));
  EXPECT_EQ(test.option->value, "0-3");
  EXPECT_EQ(test.option->selected, 1);
  EXPECT_TRUE(test.picker.expired());
}

// Rows are compared, not values. The upper list runs one step ahead of the lower one: row 4 is 10
// below and 15 above, so equal rows still make a real range.
TEST(FilterOptionCustomViewTest, TheUpperEndNeverStaysBeforeTheLowerOne) {
  struct Step {
    int component, row;
    int upperRow;
    const char* range;
  };
  // The steps build on each other with a single picker. Step three gives "5-30" only because step
  // two left the upper column on row 6.
  const std::vector<Step> steps = {
      {0, 4, 4, "10-15"},     // a lower end past the upper one takes the upper to its row
      {2, 6, 6, "10-30"},     // an upper end after it stays
      {0, 2, 6, "5-30"},      // a lower end before it leaves it
      {1, 0, 6, "5-30"},      // "~" changes nothing
      {3, 0, 6, "5-30"},      // nor does the unit
      {0, 8, 8, "50-65535"},  // the last lower row takes the last upper row
  };
  RangePicker test;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.component) + ":" + std::to_string(step.row));
    test.turn(step.component, step.row);
    EXPECT_EQ(test.upperRow(), step.upperRow);
    EXPECT_EQ(test.picker.lock()->strSelected(), step.range);
  }
}

TEST(FilterOptionCustomViewTest, AShorterUpperColumnTakesItsLastRow) {
  PanelStage stage;
  ShippedFilter filter;
  auto definition = ConfigValues::separateFilterDefinition();
  // Titles and values are shortened together, since a row stands for the same position in both
  // lists.
  definition->config->customMileages->endRangeTitle = {"1", "3"};
  definition->config->customMileages->endRangeValue = {"1", "3"};
  // The changed definition has to be in place before the picker is created. The lambda keeps the
  // object alive and hands out this same one on each call.
  ConfigValues::slots().filterDefinition = [definition] { return definition; };
  auto picker = TQFilterOptionCustomView::create(
      stage.bounds(), markettest::optionOf(*filter.row("mileageregion"), "自定义"));
  std::weak_ptr<TQFilterOptionCustomView> shown = stage.open(picker);
  picker.reset();
  auto panel = shown.lock();
  panel->vSelectorSystem()->selectRow(4, 0, false);
  panel->pickerViewDidSelectRow(*panel->vSelectorSystem(), 4, 0);
  // Lower row 4 would pull the upper column to row 4, but it has only rows 0 and 1, so it stops at
  // 1. Lower value 8 and upper value 3 then read "8-3".
  EXPECT_EQ(panel->vSelectorSystem()->selectedRowInComponent(2), 1);
  EXPECT_EQ(panel->strSelected(), "8-3");
  EXPECT_EQ(panel->getAdjustRowWithComponentIndex(0), 0);
}

TEST(FilterOptionCustomViewTest, BackAndTapsOutsideChangeNothing) {
  for (bool back : {true, false}) {
    SCOPED_TRACE(back ? "返回" : "outside");
    RangePicker test;
    // Turning a column first gives the picker a range that differs from its opening one, so
    // leaving without confirming has something to discard.
    test.turn(0, 3);
    // Taps on the picker's panel close nothing.
    test.stage.driver().tap(test.picker.lock()->vSelectorSystem());
    test.stage.driver().tap(test.picker.lock()->tbTop());
    test.stage.settle();
    // Fatal on purpose: the steps below need an open picker, and a later expired() would otherwise
    // prove nothing about the button or the outside tap.
    ASSERT_FALSE(test.picker.expired());
    if (back)
      test.tapButton("返回");
    else {
      // An x of 20 falls in the free strip left of the container on any stage wider than about
      // 111, since the strip is 18% of the width.
      test.stage.driver().tapAt({20, 300});
      test.stage.settle();
    }
    EXPECT_TRUE(test.picker.expired());
    EXPECT_FALSE(test.option->value);
    EXPECT_EQ(test.option->selected, 0);
    EXPECT_TRUE(test.stage.log().take().empty());
  }
}

TEST(FilterOptionCustomViewTest, TheOwnWheelOnOldSystems) {
  PanelStage stage;
  // A copy of the current profile, so only the system version differs. It is set before the picker
  // is made, so that it is in force when the picker chooses its wheel.
  device::DeviceProfile old = device::Services::profile();
  old.systemVersion = "6.1";
  device::Services::setProfile(old);
  ShippedFilter filter;
  auto picker = TQFilterOptionCustomView::create(
      stage.bounds(), markettest::optionOf(*filter.row("priceregion"), "自定义"));
  std::weak_ptr<TQFilterOptionCustomView> shown = stage.open(picker);
  picker.reset();
  auto panel = shown.lock();
  ASSERT_TRUE(panel->vSelector());
  EXPECT_FALSE(panel->vSelectorSystem());
  // The app's own wheel begins 74 below the container's top and fills all that is left, unlike the
  // centred system wheel with its fixed height.
  EXPECT_EQ(panel->vSelector()->frame(), ui::Rect(0, 74, panel->vContainer()->bounds().width(),
                                                  panel->vContainer()->bounds().height() - 74));
  // This wheel has its own selection method and callback, but the same rule holds: lower row 5 is
  // 15 and takes the upper column to row 5, which is 20.
  panel->vSelector()->selectTQPickerRow(5, 0, false);
  panel->pickerViewDidSelectedRow(*panel->vSelector(), 5, 0);
  EXPECT_EQ(panel->vSelector()->selectedTQPickerRowInComponent(2), 5);
  EXPECT_EQ(panel->strSelected(), "15-20");
}

// ---- From the option panel ----

struct PanelWithPicker {
  PanelStage stage;
  ShippedFilter filter;
  std::shared_ptr<CustomOptionListener> listener =
      std::make_shared<CustomOptionListener>(stage.log());
  std::weak_ptr<TQFilterOptionView> panel;

  void open(std::shared_ptr<TQFilterItemModel> item) {
    // The panel is created from the whole row rather than from one option, and the tap on its
    // custom row is what should bring up the picker.
    auto made = TQFilterOptionView::create(stage.bounds(), std::move(item));
    made->setDelegate(listener);
    panel = stage.open(made);
    // The custom section's only row (its header carries the same title).
    stage.driver().tap(made->tvOption()->cellForRowAtIndexPath({1, 0}));
    stage.settle();
  }
};

TEST(FilterOptionCustomViewTest, TheCustomRowOpensThePickerAndAConfirmedRangeClosesBoth) {
  for (const char* type : {"1", "2"}) {
    SCOPED_TRACE(type);
    PanelWithPicker test;
    auto price = test.filter.row("priceregion");
    price->setType(type);  // as single and as multiple choice
    test.open(price);
    EXPECT_EQ(test.stage.topClass(), "TQFilterOptionCustomView");
    // The panel stays open beneath the picker, and nothing is reported until a range is confirmed.
    EXPECT_FALSE(test.panel.expired());
    EXPECT_TRUE(test.stage.log().take().empty());
    // The picker was made by the panel, so the test has no pointer to it and takes the topmost
    // subview instead.
    auto picker = std::dynamic_pointer_cast<TQFilterOptionCustomView>(
        test.stage.navigator->vMain()->subviews().back());
    ASSERT_TRUE(picker);
    // Lower row 2 is 5 and pulls the upper column along to row 2, which is 8. That gives the "5-8"
    // expected below.
    picker->vSelectorSystem()->selectRow(2, 0, false);
    picker->pickerViewDidSelectRow(*picker->vSelectorSystem(), 2, 0);
    test.stage.driver().tap(picker->tbTop()->btnRight());
    picker.reset();
    test.stage.settle();
    // Only the panel reports, and it names the whole row "价格", not the custom option. No "picker"
    // line appears, so this listener was not told by the picker itself.
    EXPECT_EQ(test.stage.log().take(), (qvtest::EventLog::Lines{"panel: finished 价格"}));
    auto custom = markettest::optionOf(*price, "自定义");
    EXPECT_EQ(custom->selected, 1);
    EXPECT_EQ(custom->value, "5-8");
    // Confirming a custom range also clears "不限", in the multiple choice type as well as in the
    // single one.
    EXPECT_EQ(markettest::optionOf(*price, "不限")->selected, 0);
    EXPECT_TRUE(test.panel.expired());
    EXPECT_EQ(test.stage.topClass(), "TQView");
  }
}

TEST(FilterOptionCustomViewTest, WithoutRangesTheCustomRowOpensNothing) {
  PanelWithPicker test;
  auto definition = ConfigValues::separateFilterDefinition();
  // Only the lower end's lists are emptied. That is enough to keep the picker from opening, even
  // though the upper end still has its rows.
  definition->config->customPrices->startRangeValue.clear();
  definition->config->customPrices->startRangeTitle.clear();
  ConfigValues::slots().filterDefinition = [definition] { return definition; };
  test.open(test.filter.row("priceregion"));
  EXPECT_EQ(test.stage.topClass(), "TQFilterOptionView");
  EXPECT_TRUE(test.stage.log().take().empty());
}

TEST(FilterOptionCustomViewTest, Gallery) {
  RangePicker test("mileageregion");
  // Turned away from the opening rows, so the picture shows a lower end that was chosen and an
  // upper end that may have followed it.
  test.turn(0, 2);
  test.stage.settle();
  qvtest::Gallery("market").addScreen("TQFilterOptionCustomView", "mileage");
}

}  // namespace
