/*
 * Tests the building blocks of the follow-up forms by themselves: the input row with its pickers,
 * the chip for a chosen series and the cell for a state. TrackRowPhone shows one row on a phone
 * with a fixed time zone and clock; a test opens the picker, moves its wheels and reads the row's
 * text. The visit row builds its days in the background, so its tests wait for the list before
 * using it. The time zone is set for the whole process, so whoever changes it puts it back.
 */
#include <gtest/gtest.h>

#include "app/leads/TQTrackDesireCarView.h"
#include "app/leads/TQTrackRowView.h"
#include "app/leads/TrackCustomerCell.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "platform/base/time_zone.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/toolbar.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace leadstest {
namespace {

using Row = TQTrackRowView;
using Names = std::vector<std::string>;

// A row that tells what it reports.
struct RowDelegate : TQTrackRowViewDelegate {
  // The types in the order they were reported; empty means the row dealt with the tap itself or
  // ignored it.
  std::vector<std::uint64_t> taps;
  void trackRowViewDidSelectedRowWithType(TQTrackRowView&, std::uint64_t type) override {
    taps.push_back(type);
  }
};

// One row on a phone of the given size, its clock at `hour`:`minute` in Shanghai on 31 January
// 2027 (a month's end ahead), the day list built.
class TrackRowPhone {
  // First: it closes after the row below.
  qvtest::ScreenHarness harness_;

 public:
  // Zone and clock are set before the row is created, because its day list starts from the current
  // day. Only the visit type has a list to wait for; for the others the condition is true at once.
  TrackRowPhone(std::uint64_t type, qvtest::Phone phone = qvtest::Phone::Standard, int hour = 9,
                int minute = 0)
      : harness_(phone) {
    base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
    qvtest::clock().set(inventorytest::shanghai(2027, 1, 31, hour, minute));
    row = Row::create("客户级别", "请选择", "", true, false, false, type);
    row->setDelegate(delegate);
    auto page = ui::View::create();
    page->addSubview(row);
    harness_.show(page);
    EXPECT_TRUE(qvtest::runUntil(
        [&] { return type != Row::TQTrackRowInputTypeBackAnswer || !row->timeArray().empty(); }));
  }
  // Undoes the zone even when a failed ASSERT leaves the test early, so that later tests are not
  // run on Shanghai time.
  ~TrackRowPhone() { base::TimeZone::setSystem(std::nullopt); }
  qvtest::ViewDriver& driver() { return harness_.driver(); }
  // Opens the picker as a tap on the row does.
  void open() {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(driver().tap(row));
    ASSERT_TRUE(row->tf()->isFirstResponder());
  }
  // The wheel is moved before the handler is called, so the handler already finds it at the new
  // row.
  void pick(int row_, int component) {
    row->pickerView()->selectRow(row_, component, false);
    row->pickerViewDidSelectRow(*row->pickerView(), row_, component);
  }
  // Asks the row for its titles as the picker would, so it shows what is on offer at this moment;
  // the parts of the day change with the chosen day.
  Names column(int component) {
    Names titles;
    for (int i = 0; i < row->pickerViewNumberOfRowsInComponent(*row->pickerView(), component); ++i)
      titles.push_back(row->pickerViewTitleForRow(*row->pickerView(), i, component).value_or(""));
    return titles;
  }

  std::shared_ptr<RowDelegate> delegate = std::make_shared<RowDelegate>();
  std::shared_ptr<Row> row;
};

// Writes a flexible space as "|", so one list shows both the buttons and which side they stand on.
// A row without a toolbar gives an empty list.
Names toolBarTitles(const Row& row) {
  Names titles;
  if (!row.toolBar()) return titles;
  for (const auto& item : row.toolBar()->items())
    titles.push_back(item->isFlexibleSpace() ? "|" : item->title());
  return titles;
}

TEST(TrackRowTest, LaysOutOnTheScreensWidth) {
  for (auto [phone, width] :
       {std::pair{qvtest::Phone::Small, 320.0}, {qvtest::Phone::Standard, 375.0}}) {
    SCOPED_TRACE(width);
    TrackRowPhone p(Row::TQTrackRowInputTypeName, phone);
    EXPECT_EQ(p.row->frame(), ui::Rect(0, 0, width, 45));
    EXPECT_EQ(p.row->tipsLabel()->frame().origin, ui::Point(15, 14));
    // The field is tied to the right edge: 140 wide with 30 left for the arrow, so it starts at
    // 150 on the small phone and at 205 on the standard one.
    EXPECT_EQ(p.row->tf()->frame(), ui::Rect(width - 170, 6, 140, 35));
    EXPECT_DOUBLE_EQ(p.row->arrow()->frame().maxX(), width - 10);
    EXPECT_DOUBLE_EQ(p.row->arrow()->frame().minY(), 16);
    EXPECT_EQ(p.row->topLine()->frame(), ui::Rect(0, 0, width, 0.5));
    EXPECT_EQ(p.row->bottomLine()->frame(), ui::Rect(0, 44, width, 1));
    EXPECT_DOUBLE_EQ(p.row->addBtn()->frame().maxX(), width - 15);
  }
}

TEST(TrackRowTest, EachTypeTakesTapsAndHasItsToolBar) {
  // Each type does one of three things on a tap: nothing for the name, a report to the delegate
  // for place and series, or its own picker for the other three. The state picker is the one
  // without a cancel button.
  const struct {
    std::uint64_t type;
    Names toolBar;
    std::vector<std::uint64_t> reported;
    bool opens;
  } cases[] = {
      {Row::TQTrackRowInputTypeName, {}, {}, false},
      {Row::TQTrackRowInputTypeLocation, {}, {1}, false},
      {Row::TQTrackRowInputTypeCustomerLevel, {"|", "确定"}, {}, true},
      {Row::TQTrackRowInputTypeAcceptPrice, {"取消", "|", "确定"}, {}, true},
      {Row::TQTrackRowInputTypeDesireBrand, {}, {4}, false},
      {Row::TQTrackRowInputTypeBackAnswer, {"取消", "|", "确定"}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TrackRowPhone p(c.type);
    EXPECT_EQ(toolBarTitles(*p.row), c.toolBar);
    // Beside the field, where a tap reaches the row itself.
    p.driver().tapAt({20, 20});
    EXPECT_EQ(p.delegate->taps, c.reported);
    EXPECT_EQ(p.row->tf()->isFirstResponder(), c.opens);
    p.row->tf()->endEditing(true);
  }
}

TEST(TrackRowTest, DesiredSeriesRowRefusesTapsAtTheLimit) {
  TrackRowPhone p(Row::TQTrackRowInputTypeDesireBrand);
  p.row->changeDesireCarRowViewStyle();
  EXPECT_FALSE(p.row->addBtn()->isHidden());
  EXPECT_TRUE(p.row->tf()->isHidden());
  // The flag does more than hide the button: while it is set, a tap shows the limit message and is
  // not passed on to the delegate.
  p.row->setShouldHidenAddBtn(true);
  EXPECT_TRUE(p.row->addBtn()->isHidden());
  ASSERT_TRUE(p.driver().tap(p.row));
  EXPECT_TRUE(p.delegate->taps.empty());
  EXPECT_EQ(ui::ProgressHUD::status(), "最多选择3个");
  ui::ProgressHUD::dismiss();
  p.row->setShouldHidenAddBtn(false);
  // Brings back the empty look of the row: field and arrow return and the add button goes,
  // although the flag now allows it.
  p.row->showCarTipsLabel();
  EXPECT_FALSE(p.row->tf()->isHidden());
  EXPECT_FALSE(p.row->arrow()->isHidden());
  EXPECT_TRUE(p.row->addBtn()->isHidden());
}

TEST(TrackRowTest, VisitTimeOffersThePartsOfTheDayStillAhead) {
  // At 14:30 the morning is gone, at 21:00 only the evening is left, and at 9:00 all three parts
  // are open. An empty secondPart marks the case where there is no second part to pick.
  const struct {
    int hour, minute;
    Names today;
    std::string confirmedAtOnce, secondPart;
  } cases[] = {
      {14, 30, {"下午", "晚上"}, "01-31 下午", "01-31 晚上"},
      {21, 0, {"晚上"}, "01-31 晚上", ""},
      {9, 0, {"上午", "下午", "晚上"}, "01-31 上午", "01-31 下午"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    TrackRowPhone p(Row::TQTrackRowInputTypeBackAnswer, qvtest::Phone::Standard, c.hour, c.minute);
    // The list holds today and the 30 days after it. From 31 January, February 2027 fills entries
    // 1 to 28, so entry 30 is 2 March.
    ASSERT_EQ(p.row->timeArray().size(), 31u);
    EXPECT_EQ(p.row->timeArray()[0], "01-31");
    EXPECT_EQ(p.row->timeArray()[1], "02-01") << "across the month's end";
    EXPECT_EQ(p.row->timeArray()[30], "03-02");
    EXPECT_EQ(p.column(1), c.today);
    p.open();
    // Confirming without touching a wheel must still write a value: today and the first part still
    // ahead.
    p.row->toolBardDidClick();
    EXPECT_EQ(p.row->getCurrentTitle(), c.confirmedAtOnce);
    if (!c.secondPart.empty()) {
      p.pick(1, 1);
      EXPECT_EQ(p.row->getCurrentTitle(), c.secondPart);
    }
    // Moving to tomorrow has to refill the second wheel, which in the 21:00 case held a single
    // entry. Going back to today's shortened list would make the index picked next mean another
    // part.
    p.pick(1, 0);
    EXPECT_EQ(p.column(1), (Names{"上午", "下午", "晚上"})) << "tomorrow has every part";
    p.pick(0, 1);
    EXPECT_EQ(p.row->getCurrentTitle(), "02-01 上午");
  }
}

TEST(TrackRowTest, DaysAreCalendarDaysAcrossAClockChange) {
  const auto zone = base::TimeZone::named("America/New_York");
  // The zone must be in place before the row is created. The row is built directly here because
  // TrackRowPhone would set Shanghai time.
  base::TimeZone::setSystem(zone);
  // 23:00 in New York the night before the clocks go forward: 24 hours on is already 9 March.
  qvtest::clock().set(1'772'942'400);
  qvtest::ScreenHarness harness;
  auto row = Row::create("", "", "", false, false, false, Row::TQTrackRowInputTypeBackAnswer);
  harness.show(row);
  ASSERT_TRUE(qvtest::runUntil([&] { return !row->timeArray().empty(); }));
  // Adding 24 hours at a time would go from 7 March straight to 9 March, since the 8th has only 23
  // hours; the list must still contain it.
  EXPECT_EQ(Names(row->timeArray().begin(), row->timeArray().begin() + 3),
            (Names{"03-07", "03-08", "03-09"}));
  base::TimeZone::setSystem(std::nullopt);
}

TEST(TrackRowTest, BudgetKeepsTheMaximumAboveTheMinimum) {
  TrackRowPhone p(Row::TQTrackRowInputTypeAcceptPrice);
  p.open();
  // Row 2 on both wheels stands for 10 and 15, the pair written when the user confirms at once.
  EXPECT_EQ(p.row->pickerView()->selectedRowInComponent(0), 2);
  EXPECT_EQ(p.row->pickerView()->selectedRowInComponent(1), 2);
  p.row->toolBardDidClick();
  EXPECT_EQ(p.row->getCurrentTitle(), "10-15万");
  p.open();
  // A minimum of 200 would overtake the maximum of 15, so the maximum is raised to 300.
  p.pick(9, 0);
  EXPECT_EQ(p.row->getCurrentTitle(), "200-300万");
  p.pick(6, 0);
  // With 50 as the minimum, a low row on the second wheel must not give a smaller maximum; the
  // result is 80, the next step up.
  p.pick(1, 1);
  EXPECT_EQ(p.row->getCurrentTitle(), "50-80万");
  p.row->toolBardDidClick();
  p.open();
  EXPECT_EQ(p.row->pickerView()->selectedRowInComponent(0), 2) << "every opening starts at 10-15";
  // Opening only resets the wheels. The text stays as it was until a wheel is moved or the choice
  // confirmed.
  EXPECT_EQ(p.row->getCurrentTitle(), "50-80万");
}

TEST(TrackRowTest, CancelPutsBackTheValueTheFieldHadWhenThePickerOpened) {
  // Only these two types have a cancel button and a second wheel.
  for (std::uint64_t type :
       {Row::TQTrackRowInputTypeAcceptPrice, Row::TQTrackRowInputTypeBackAnswer}) {
    SCOPED_TRACE(type);
    TrackRowPhone p(type);
    p.open();
    p.row->toolBardDidClick();
    const std::string chosen = p.row->getCurrentTitle();
    ASSERT_FALSE(chosen.empty());
    p.open();
    // Turning a wheel writes to the field at once, so cancelling cannot just close the picker; it
    // has to restore the text remembered at opening.
    p.pick(3, 0);
    EXPECT_NE(p.row->getCurrentTitle(), chosen);
    p.row->cancelItemDidClick();
    EXPECT_EQ(p.row->getCurrentTitle(), chosen);
    EXPECT_FALSE(p.row->tf()->isFirstResponder());
  }
}

TEST(TrackRowTest, StatePickerWritesTheChosenState) {
  TrackRowPhone p(Row::TQTrackRowInputTypeCustomerLevel);
  EXPECT_EQ(p.column(0), (Names{"意向了解", "已到店", "已成交", "无效", "战败"}));
  p.open();
  // Confirmed without turning the wheel, the picker takes its first entry.
  p.row->toolBardDidClick();
  EXPECT_EQ(p.row->getCurrentTitle(), "意向了解");
  p.open();
  p.pick(2, 0);
  p.row->toolBardDidClick();
  EXPECT_EQ(p.row->getCurrentTitle(), "已成交");
}

TEST(TrackRowTest, VisitTimeConfirmedBeforeItsDaysCameWritesNothing) {
  qvtest::ScreenHarness harness;
  auto row = Row::create("", "", "", false, false, false, Row::TQTrackRowInputTypeBackAnswer);
  harness.show(row);
  // The day list is built on its own queue; until it arrives there is no day to write.
  row->toolBardDidClick();
  // The list may already have arrived by now, and then a day would rightly be written; the check
  // is made only while it is still empty.
  if (row->timeArray().empty()) {
    EXPECT_EQ(row->getCurrentTitle(), "");
  }
  ASSERT_TRUE(qvtest::runUntil([&] { return !row->timeArray().empty(); }));
}

// A chip that tells what it reports.
struct ChipDelegate : TQTrackDesireCarViewDelegate {
  Names deleted;
  void trackDesireCarViewDidClickDeleteBtn(TQTrackDesireCarView&,
                                           const std::string& name) override {
    deleted.push_back(name);
  }
};

TEST(TrackRowTest, ChipAndStateCellLayOutAndReport) {
  for (auto [phone, width] :
       {std::pair{qvtest::Phone::Small, 320.0}, {qvtest::Phone::Standard, 375.0}}) {
    SCOPED_TRACE(width);
    qvtest::ScreenHarness harness(phone);
    auto root = ui::View::create({0, 0, width, 200});
    auto chip = TQTrackDesireCarView::desireCarViewWithCarSelierName("宝马3系");
    auto delegate = std::make_shared<ChipDelegate>();
    chip->setDelegate(delegate);
    root->addSubview(chip);
    auto cell = TrackCustomerCell::create();
    // Sixty letters before the text make the subtitle too long for one line on either width, which
    // the height comparison below relies on.
    cell->refreshUIWithDict(
        {{"state", "到店"}, {"subtitle", std::string(60, 'x') + " 已约客户到店看车"}});
    cell->setFrame({0, 50, width, 70});
    root->addSubview(cell);
    harness.show(root);
    EXPECT_EQ(chip->frame(), ui::Rect(0, 0, width, 45));
    EXPECT_EQ(chip->nameLabel()->frame().origin, ui::Point(15, 15));
    EXPECT_EQ(chip->nameLabel()->text(), "宝马3系");
    EXPECT_EQ(chip->deleteBtn()->frame().origin, ui::Point(width - 40, 10));
    ASSERT_TRUE(harness.driver().tap(chip->deleteBtn()));
    EXPECT_EQ(delegate->deleted, (Names{"宝马3系"}));

    EXPECT_EQ(cell->labText()->frame().origin, ui::Point(15, 15));
    // The subtitle hangs 10 points below the title, so its place follows from the title's height.
    EXPECT_DOUBLE_EQ(cell->labSubTitle()->frame().minY(), cell->labText()->frame().maxY() + 10);
    EXPECT_GT(cell->labSubTitle()->frame().height(), cell->labText()->frame().height())
        << "a long subtitle wraps";
    EXPECT_DOUBLE_EQ(cell->btnSelect()->frame().maxX(), width - 15);
    EXPECT_DOUBLE_EQ(cell->btnSelect()->frame().minY(), 20);
    cell->setIsBtnSelected(true);
    EXPECT_FALSE(cell->btnSelect()->isSelected()) << "the flag alone changes nothing on screen";
    // Setting the flag and showing it are two steps; code that sets the flag must also call this,
    // or the button keeps its old look.
    cell->changeSelectedStyle();
    EXPECT_TRUE(cell->btnSelect()->isSelected());
  }
}

}  // namespace
}  // namespace leadstest
