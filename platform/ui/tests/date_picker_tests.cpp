/*
 * Exercises a date picker through its wheels, as a user would, and through its setters. Spins are
 * checked by the resulting date, the selected rows and a count of change events; setters must move
 * the wheels without raising that count. Dates are built and read in one fixed time zone, so
 * results do not depend on the machine's settings.
 */
#include <gtest/gtest.h>

#include "platform/base/calendar.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toolbar.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/scroll_driver.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

base::TimeZone shanghai() { return *base::TimeZone::named("Asia/Shanghai"); }

// Months and days count from 1 here, while wheel rows count from 0.
base::Date day(int year, int month, int d, int hour = 0, int minute = 0) {
  return base::Calendar(shanghai(), "zh_CN")
      .date({.year = year, .month = month, .day = d, .hour = hour, .minute = minute});
}

struct DatePickerFixture {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<DatePicker> picker = DatePicker::create({0, 451, 375, 216});
  qvtest::ViewDriver& driver = screen.driver();
  int changes = 0;

  explicit DatePickerFixture(DatePickerMode mode) {
    // The zone is set before any date, so that the wheels split an instant into the same day that
    // the helper above built it from.
    picker->setTimeZone(shanghai());
    picker->setDatePickerMode(mode);
    picker->addTarget(
        nullptr, [this](Control&, const Event*) { ++changes; }, ControlEvent::ValueChanged);
    auto root = View::create();
    root->addSubview(picker);
    screen.show(root);
    driver.settle();
  }
  std::string title(int row, int component) {
    auto view = picker->pickerView()->viewForRow(row, component);
    auto label = std::dynamic_pointer_cast<Label>(view);
    // A row without a label gives an empty string, so a comparison fails with a message instead of
    // dereferencing null.
    return label ? label->text().value_or("") : "";
  }
  PickerColumn& wheel(int component) { return *picker->pickerView()->columns()[size_t(component)]; }
  void spin(int component, int rows) {
    // The distance is a whole number of rows, and a negative count spins toward earlier ones.
    qvtest::scrollBy(driver, wheel(component), {0, rows * wheel(component).rowHeight()},
                     qvtest::Release::Hold);
    qvtest::waitForScrollToSettle(driver, wheel(component));
  }
};

TEST(DatePickerTest, WheelsReadInChineseForEachMode) {
  DatePickerFixture f(DatePickerMode::Date);
  f.picker->setDate(day(2015, 6, 12));
  f.driver.settle();
  // The year wheel starts at 1900, so 2015 is row 115; June is row 5 and the 12th is row 11.
  EXPECT_EQ(f.title(2015 - 1900, 0), "2015年");
  EXPECT_EQ(f.title(5, 1), "6月");
  EXPECT_EQ(f.title(11, 2), "12日");
  EXPECT_EQ(f.picker->pickerView()->numberOfRowsInComponent(2), 30);

  f.picker->setDatePickerMode(DatePickerMode::DateAndTime);
  f.picker->setDate(day(2015, 6, 12, 9, 5));
  f.driver.settle();
  // The row is asked for rather than computed, as the day wheel's starting day is not fixed by
  // this test.
  int row = f.picker->pickerView()->selectedRowInComponent(0);
  EXPECT_EQ(f.title(row, 0), "6月12日 周五");
  EXPECT_EQ(f.title(9, 1), "9");
  EXPECT_EQ(f.title(5, 2), "05");

  f.picker->setDate(base::Date::now());
  f.driver.settle();
  EXPECT_EQ(f.title(f.picker->pickerView()->selectedRowInComponent(0), 0), "今天");
}

TEST(DatePickerTest, SpinningChangesTheDateAndKeepsTheDayWithinTheMonth) {
  DatePickerFixture f(DatePickerMode::Date);
  f.picker->setDate(day(2024, 1, 31));
  EXPECT_EQ(f.changes, 0);
  f.spin(1, 1);  // January to February
  // Moving the month also shortens the day wheel and pulls the day back, yet the user made one
  // change and one event is sent.
  EXPECT_EQ(f.changes, 1);
  // 2024 is a leap year, so the 31st becomes the 29th, which is row 28 of 29.
  EXPECT_EQ(f.picker->date(), day(2024, 2, 29));
  EXPECT_EQ(f.picker->pickerView()->numberOfRowsInComponent(2), 29);
  EXPECT_EQ(f.picker->pickerView()->selectedRowInComponent(2), 28);
}

TEST(DatePickerTest, SpinPastALimitSpringsBackToIt) {
  struct Case {
    const char* name;
    std::optional<base::Date> minimum, maximum;
    base::Date start;
    int months;  // spun on the month wheel
  };
  // Four months on from 20 January is 20 May, beyond the maximum of 10 March. The date becomes the
  // limit itself, so the day changes from 20 to 10 along with the month. The second case mirrors
  // this from the other side.
  const Case cases[] = {
      {"toward May, past the maximum", std::nullopt, day(2016, 3, 10), day(2016, 1, 20), 4},
      {"toward January, past the minimum", day(2016, 3, 10), std::nullopt, day(2016, 5, 20), -4},
  };
  for (const auto& c : cases) {
    DatePickerFixture f(DatePickerMode::Date);
    f.picker->setMinimumDate(c.minimum);
    f.picker->setMaximumDate(c.maximum);
    f.picker->setDate(c.start);
    f.spin(1, c.months);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(f.driver, f.wheel(1))) << c.name;
    EXPECT_EQ(f.picker->date(), day(2016, 3, 10)) << c.name;
    EXPECT_EQ(f.picker->pickerView()->selectedRowInComponent(1), 2) << c.name;
    // The wheel's return to March is not reported as a second change.
    EXPECT_EQ(f.changes, 1) << c.name;
  }
}

TEST(DatePickerTest, DatesSetInCodeKeepWithinTheLimitsQuietly) {
  DatePickerFixture f(DatePickerMode::Date);
  f.picker->setDate(day(2016, 1, 20));
  f.picker->setMinimumDate(day(2016, 3, 10));  // the date moves up to it
  EXPECT_EQ(f.picker->date(), day(2016, 3, 10));
  f.picker->setMaximumDate(day(2016, 4, 1));
  struct Case {
    base::Date set, shown;
  };
  // The allowed range is 10 March to 1 April, and the cases fall before, inside and after it.
  const Case cases[] = {
      {day(2015, 12, 1), day(2016, 3, 10)},
      {day(2016, 3, 20), day(2016, 3, 20)},
      {day(2017, 1, 1), day(2016, 4, 1)},
  };
  for (const auto& c : cases) {
    f.picker->setDate(c.set);
    f.driver.settle();
    EXPECT_EQ(f.picker->date(), c.shown);
    // The expected titles come from the clamped date, so the wheels must show what the picker
    // holds and not what was asked for.
    auto shown = base::Calendar(shanghai(), "zh_CN").components(c.shown);
    EXPECT_EQ(f.title(f.picker->pickerView()->selectedRowInComponent(1), 1),
              std::to_string(shown.month) + "月");
    EXPECT_EQ(f.title(f.picker->pickerView()->selectedRowInComponent(2), 2),
              std::to_string(shown.day) + "日");
  }
  EXPECT_EQ(f.changes, 0);
}

TEST(DatePickerTest, ServesAsAFieldsInputViewUnderAToolbar) {
  DatePickerFixture f(DatePickerMode::Date);
  auto field = TextField::create({15, 100, 345, 40});
  // The fixture put the picker in the root view, and it has to leave there before the keyboard can
  // host it.
  f.picker->removeFromSuperview();
  field->setInputView(f.picker);
  auto toolbar = Toolbar::create({0, 0, 375, Toolbar::kHeight});
  toolbar->setItems({BarButtonItem::flexibleSpace(),
                     // Weakly, as a screen would: the field owns the toolbar that owns this.
                     BarButtonItem::create(BarButtonSystemItem::Done,
                                           [weak = std::weak_ptr(field)](BarButtonItem&) {
                                             if (auto field = weak.lock())
                                               field->resignFirstResponder();
                                           })});
  field->setInputAccessoryView(toolbar);
  f.screen.screen().addSubview(field);
  f.driver.tap(field);
  // The keyboard has its full height as soon as the field is tapped: the picker's own 216 plus the
  // toolbar.
  EXPECT_EQ(Keyboard::shared().frame().height(), 216 + Toolbar::kHeight);
  // The button is looked up and tapped only once the keyboard has come to rest.
  f.driver.settle();
  auto done = f.driver.findByText("完成");
  ASSERT_NE(done, nullptr);
  EXPECT_GT(done->frame().origin.x, 300);  // pushed right by the flexible space
  EXPECT_TRUE(f.driver.tap(done));
  // Dismissal goes through the toolbar item's handler, which finds the field still alive through
  // its weak pointer.
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
}  // namespace ui
