/*
 * Drives a two-wheel picker with simulated scrolls and taps and checks which row each wheel rests
 * on, what the delegate hears and how many row views are made. One Regions object serves as both
 * data source and delegate: tests change its fields to alter the data and read its log to see the
 * reported selections. After a scroll or tap they wait for the wheel to settle before reading the
 * selection.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/picker_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// Provinces and, beside them, numbered cities.
class Regions : public PickerViewDataSource, public PickerViewDelegate {
 public:
  std::vector<std::string> provinces{"北京", "上海", "广东", "浙江", "江苏", "四川", "湖北"};
  int cities = 10000;
  // One entry per reported selection, as component:row, so "0:2" is row 2 of the provinces wheel.
  std::vector<std::string> log;
  bool views = false;
  // Counts labels created, not rows served: a reused label leaves it unchanged.
  int viewsMade = 0;

  int numberOfComponentsInPickerView(PickerView&) override { return 2; }
  int pickerViewNumberOfRowsInComponent(PickerView&, int component) override {
    return component == 0 ? int(provinces.size()) : cities;
  }
  std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int component) override {
    return component == 0 ? provinces[size_t(row)] : "城市" + std::to_string(row);
  }
  std::optional<std::shared_ptr<View>> pickerViewViewForRow(
      PickerView&, int row, int, const std::shared_ptr<View>& reusing) override {
    if (!views) return std::nullopt;
    // The cast gives null both when there is no view to reuse and when the offered one is no
    // Label; either way a new label is made. The text is set on both paths because a reused label
    // still carries another row's text.
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    if (!label) {
      label = Label::create();
      ++viewsMade;
    }
    label->setText("视图" + std::to_string(row));
    return label;
  }
  void pickerViewDidSelectRow(PickerView&, int row, int component) override {
    log.push_back(std::to_string(component) + ":" + std::to_string(row));
  }
};

struct PickerFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<PickerView> picker = PickerView::create({0, 451, 375, 216});
  std::shared_ptr<Regions> regions = std::make_shared<Regions>();
  std::shared_ptr<View> root = View::create();
  // Refers into screen, so screen has to be declared before it.
  qvtest::ViewDriver& driver = screen.driver();

  PickerFixture() {
    picker->setDataSource(regions);
    picker->setDelegate(regions);
    root->addSubview(picker);
    screen.show(root);
    driver.settle();
  }
  // The component must be 0 or 1, the two wheels that Regions reports.
  PickerColumn& wheel(int component) { return *picker->columns()[size_t(component)]; }
};

TEST(PickerViewTest, SpinningSettlesOnARowAndOnlyThenTellsTheDelegate) {
  PickerFixture f;
  EXPECT_EQ(f.picker->selectedRowInComponent(0), 0);
  // Two row heights plus 5 points leaves the wheel just past row 2, so it has to move back those 5
  // points to rest on a whole row.
  qvtest::scrollBy(f.driver, f.wheel(0), {0, 2 * PickerView::kDefaultRowHeight + 5},
                   qvtest::Release::Hold);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, f.wheel(0)));
  EXPECT_EQ(f.picker->selectedRowInComponent(0), 2);
  EXPECT_EQ(f.wheel(0).contentOffset(), f.wheel(0).offsetForRow(2));
  EXPECT_EQ(f.regions->log, (std::vector<std::string>{"0:2"}));

  // A flick runs on and still comes to rest on a whole row.
  f.regions->log.clear();
  qvtest::scrollBy(f.driver, f.wheel(1), {0, 100}, qvtest::Release::Flick);
  // Checked before the wait: while the wheel still runs, the delegate must have heard nothing.
  EXPECT_TRUE(f.regions->log.empty());
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, f.wheel(1)));
  // Where a flick ends depends on its momentum, so the row is read back and the offset and the log
  // are checked against it.
  int row = f.picker->selectedRowInComponent(1);
  EXPECT_GT(row, 3);
  EXPECT_EQ(f.wheel(1).contentOffset(), f.wheel(1).offsetForRow(row));
  EXPECT_EQ(f.regions->log, (std::vector<std::string>{"1:" + std::to_string(row)}));
}

TEST(PickerViewTest, SelectRowTurnsTheWheelSilentlyAndTapsTurnTheTappedRowToTheCentre) {
  PickerFixture f;
  f.picker->selectRow(5, 0, true);
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, f.wheel(0)));
  EXPECT_EQ(f.picker->selectedRowInComponent(0), 5);
  EXPECT_TRUE(f.regions->log.empty());

  // Row 6 is next to the centred row 5, so it has a view on screen to tap. Unlike selectRow, the
  // tap is reported.
  auto below = f.picker->viewForRow(6, 0);
  ASSERT_NE(below, nullptr);
  f.driver.tapAt(f.driver.screenPointOf(*below));
  ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, f.wheel(0)));
  EXPECT_EQ(f.picker->selectedRowInComponent(0), 6);
  EXPECT_EQ(f.regions->log, (std::vector<std::string>{"0:6"}));
}

TEST(PickerViewTest, LongWheelsKeepViewsOnlyForTheRowsInSight) {
  PickerFixture f;
  f.regions->views = true;
  f.picker->reloadAllComponents();
  f.picker->selectRow(9000, 1, false);
  f.driver.settle();
  EXPECT_EQ(std::dynamic_pointer_cast<Label>(f.picker->viewForRow(9000, 1))->text(), "视图9000");
  EXPECT_EQ(f.picker->viewForRow(100, 1), nullptr);
  // The limit covers both wheels, nine labels each, against 7 + 10000 rows.
  EXPECT_LE(f.regions->viewsMade, 2 * 9);  // a wheel shows about seven rows

  // Fewer rows after a reload: the selection moves onto the last one that is left.
  f.regions->cities = 3;
  // Rows 0 to 2 remain, so the selected row 9000 is pulled back to 3 - 1 = 2.
  f.picker->reloadComponent(1);
  EXPECT_EQ(f.picker->selectedRowInComponent(1), 2);
  EXPECT_EQ(f.picker->numberOfRowsInComponent(1), 3);
}

}  // namespace
}  // namespace ui
