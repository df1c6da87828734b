/*
 * Shows a date or countdown as a row of wheels and turns a spun wheel back into a value. Wheels
 * answers the PickerView's questions by mapping each field to rows, counted from the first year or
 * day it worked out in configure(), and passes a selection to wheelTurned. That method updates the
 * date or countdown, keeps a date within its limits and sends ValueChanged. Setters that change
 * the mode, limits, locale, zone or minute interval call configure(), since the cached ranges and
 * formatters depend on them. The date must be stored before showDate, which reads it back to
 * choose the rows.
 */
#include "platform/ui/date_picker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/calendar.h"
#include "platform/base/date_format.h"

namespace ui {
namespace {

// What a wheel stands for; its position in fields_ is the picker's component index.
enum class Field { Year, Month, Day, DayOfRange, Hour, Minute, CountHours, CountMinutes };

// Without a minimum or maximum the year wheel runs over these years, and the day wheel of the
// date-and-time mode this many days either side of the date.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr int kDaysAround = 3650;

// Matches by prefix, so zh_CN and zh-Hans both get the Chinese patterns.
bool chinese(const std::string& locale) { return locale.rfind("zh", 0) == 0; }

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

QV_REGISTER_CLASS(DatePicker)

// The wheels' data source and delegate: what each wheel of the mode shows.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
 public:
  explicit Wheels(DatePicker& owner) : owner_(owner), calendar_(owner.zone_, owner.locale_) {}

  // Recomputes everything the row numbers are relative to. The picker must reload afterwards, or
  // its rows would be read against the old starting year or day.
  void configure() {
    calendar_ = base::Calendar(owner_.zone_, owner_.locale_);
    fields_.clear();
    base::DateComponents now = calendar_.components(owner_.date_);
    switch (owner_.mode_) {
      case DatePickerMode::Date:
        fields_ = {Field::Year, Field::Month, Field::Day};
        firstYear_ = owner_.minimum_ ? calendar_.components(*owner_.minimum_).year : kFirstYear;
        lastYear_ = owner_.maximum_ ? calendar_.components(*owner_.maximum_).year : kLastYear;
        // The range is stretched to take in the current date, so its row is never negative. With
        // no minimum and a date in 1850, the wheel starts at 1850 instead of 1900.
        firstYear_ = std::min(firstYear_, now.year);
        lastYear_ = std::max(lastYear_, now.year);
        break;
      case DatePickerMode::Time:
        fields_ = {Field::Hour, Field::Minute};
        break;
      case DatePickerMode::DateAndTime: {
        fields_ = {Field::DayOfRange, Field::Hour, Field::Minute};
        base::Date day = calendar_.startOfDay(owner_.date_);
        firstDay_ = owner_.minimum_ ? calendar_.startOfDay(*owner_.minimum_)
                                    : calendar_.addingDays(day, -kDaysAround);
        base::Date lastDay = owner_.maximum_ ? calendar_.startOfDay(*owner_.maximum_)
                                             : calendar_.addingDays(day, kDaysAround);
        firstDay_ = std::min(firstDay_, day);
        // Both end days have a row, hence the + 1: with no limits that is 3650 + 3650 + 1 = 7301
        // rows. The last day is also stretched to include the current one.
        dayCount_ = int(calendar_.wholeDaysBetween(firstDay_, std::max(lastDay, day))) + 1;
        break;
      }
      case DatePickerMode::CountDownTimer:
        fields_ = {Field::CountHours, Field::CountMinutes};
        break;
    }
    // Cached formatters carry the old locale and zone, so they are rebuilt on next use.
    formatters_.clear();
  }

  // The row each wheel shows for the picker's date (or countdown).
  int rowFor(Field field) const {
    base::DateComponents c = calendar_.components(owner_.date_);
    int interval = owner_.minuteInterval_;
    long seconds = long(owner_.countDown_);
    switch (field) {
      case Field::Year:
        return c.year - firstYear_;
      case Field::Month:
        return c.month - 1;
      case Field::Day:
        return c.day - 1;
      case Field::DayOfRange:
        return int(calendar_.wholeDaysBetween(firstDay_, calendar_.startOfDay(owner_.date_)));
      case Field::Hour:
        return c.hour;
      case Field::Minute:
        // Rounds down to a row: minute 47 at an interval of 15 gives row 3, shown as 45, while the
        // date itself keeps its 47 until a wheel is turned.
        return c.minute / interval;
      case Field::CountHours:
        return int(seconds / 3600);
      case Field::CountMinutes:
        // The minutes left after whole hours: 5400 seconds gives hour row 1 and 1800 / 60 = 30
        // minutes, which is row 2 at an interval of 15.
        return int(seconds % 3600 / 60) / interval;
    }
    return 0;
  }

  const std::vector<Field>& fields() const { return fields_; }

  int numberOfComponentsInPickerView(PickerView&) override { return int(fields_.size()); }

  int pickerViewNumberOfRowsInComponent(PickerView&, int component) override {
    switch (fields_[size_t(component)]) {
      case Field::Year:
        return lastYear_ - firstYear_ + 1;
      case Field::Month:
        return 12;
      case Field::Day:
        // Depends on the current date's month, so this wheel has to be reloaded whenever the year
        // or month changes.
        return calendar_.daysInMonth(owner_.date_);
      case Field::DayOfRange:
        return dayCount_;
      case Field::Hour:
      case Field::CountHours:
        return 24;
      case Field::Minute:
      case Field::CountMinutes:
        return 60 / owner_.minuteInterval_;
    }
    return 0;
  }

  std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int component) override {
    bool zh = chinese(owner_.locale_);
    base::DateComponents c = calendar_.components(owner_.date_);
    switch (fields_[size_t(component)]) {
      case Field::Year:
        return format(zh ? "y年" : "y", calendar_.date({.year = firstYear_ + row}));
      case Field::Month:
        return format(zh ? "M月" : "MMM", calendar_.date({.year = c.year, .month = row + 1}));
      case Field::Day:
        return format(zh ? "d日" : "d",
                      calendar_.date({.year = c.year, .month = c.month, .day = row + 1}));
      case Field::DayOfRange: {
        base::Date day = calendar_.addingDays(firstDay_, row);
        // Both sides are starts of days in the picker's calendar, so which day counts as today
        // follows the picker's time zone.
        if (day == calendar_.startOfDay(base::Date::now())) return zh ? "今天" : "Today";
        return format(zh ? "M月d日 EEE" : "EEE MMM d", day);
      }
      case Field::Hour:
        return std::to_string(row);
      case Field::Minute:
        return twoDigits(row * owner_.minuteInterval_);
      case Field::CountHours:
        return std::to_string(row) + (zh ? " 小时" : " hours");
      case Field::CountMinutes:
        return std::to_string(row * owner_.minuteInterval_) + (zh ? " 分钟" : " min");
    }
    return std::nullopt;
  }

  std::optional<double> pickerViewWidthForComponent(PickerView& picker, int component) override {
    // The day of the date-and-time mode needs the room of two wheels.
    double width = picker.bounds().width() - 10 * double(fields_.size() - 1);
    // The comparison adds one share when there is a day wheel: a width of 320 less two gaps of 10
    // leaves 300, and 300 / 4 gives 75 for hour and minute and 150 for the day.
    double share = width / double(fields_.size() + (fields_.front() == Field::DayOfRange));
    return fields_[size_t(component)] == Field::DayOfRange ? share * 2 : share;
  }

  void pickerViewDidSelectRow(PickerView&, int row, int component) override {
    owner_.wheelTurned(row, component);
  }

  // The date with one wheel's field set to `row`, the day kept within its month.
  base::Date dateWith(Field field, int row) const {
    base::DateComponents c = calendar_.components(owner_.date_);
    switch (field) {
      case Field::Year:
        c.year = firstYear_ + row;
        break;
      case Field::Month:
        c.month = row + 1;
        break;
      case Field::Day:
        c.day = row + 1;
        break;
      // Only year, month and day come from the row; the time of day stays that of the current
      // date.
      case Field::DayOfRange: {
        base::DateComponents day = calendar_.components(calendar_.addingDays(firstDay_, row));
        c.year = day.year, c.month = day.month, c.day = day.day;
        break;
      }
      case Field::Hour:
        c.hour = row;
        break;
      case Field::Minute:
        c.minute = row * owner_.minuteInterval_;
        break;
      // The countdown fields aren't part of a date; wheelTurned handles them before it gets here.
      default:
        return owner_.date_;
    }
    // The month's length is looked up without the day, which may not exist in that month. Turning
    // 31 January 2023 to February gives min(31, 28), so the 28th rather than a day in March.
    int days = calendar_.daysInMonth(calendar_.date({.year = c.year, .month = c.month}));
    c.day = std::min(c.day, days);
    return calendar_.date(c);
  }

 private:
  // Makes one formatter per pattern on first use and keeps it, since titles are asked for row by
  // row.
  std::string format(const char* pattern, base::Date date) {
    auto& formatter = formatters_[pattern];
    if (!formatter) {
      formatter = std::make_unique<base::DateFormatter>(pattern);
      formatter->setLocale(owner_.locale_);
      formatter->setTimeZone(owner_.zone_);
    }
    return formatter->stringFromDate(date);
  }

  DatePicker& owner_;
  base::Calendar calendar_;
  std::vector<Field> fields_;
  std::map<std::string, std::unique_ptr<base::DateFormatter>> formatters_;
  int firstYear_ = kFirstYear;
  int lastYear_ = kLastYear;
  base::Date firstDay_;
  int dayCount_ = 0;
};

DatePicker::DatePicker() : date_(base::Date::now()), zone_(base::TimeZone::system()) {}

DatePicker::~DatePicker() = default;

void DatePicker::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  setBackgroundColor(Color::white());
  picker_ = PickerView::create(bounds());
  picker_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  // Must exist before configure(), which uses both the wheels and the picker.
  wheels_ = std::make_shared<Wheels>(*this);
  addSubview(picker_);
  configure();
}

// The order matters: ranges first, then the reload that reads them, then the selection of rows
// that exist in the reloaded wheels.
void DatePicker::configure() {
  wheels_->configure();
  picker_->setDataSource(wheels_);
  picker_->setDelegate(wheels_);
  picker_->reloadAllComponents();
  showDate(false);
}

void DatePicker::showDate(bool animated) {
  const auto& fields = wheels_->fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // Reloaded before its row is selected, so that going from a 28-day month to the 31st finds 31
    // rows.
    if (fields[i] == Field::Day) picker_->reloadComponent(int(i));
    picker_->selectRow(wheels_->rowFor(fields[i]), int(i), animated);
  }
}

void DatePicker::layoutSubviews() { picker_->setFrame(bounds()); }

void DatePicker::setDatePickerMode(DatePickerMode mode) {
  mode_ = mode;
  configure();
}

void DatePicker::setDate(base::Date date, bool animated) {
  // The maximum is applied last, so it wins if the two limits contradict each other.
  if (minimum_ && date < *minimum_) date = *minimum_;
  if (maximum_ && date > *maximum_) date = *maximum_;
  date_ = date;
  // A date beyond the wheels' range needs wider wheels.
  for (size_t i = 0; i < wheels_->fields().size(); ++i) {
    int row = wheels_->rowFor(wheels_->fields()[i]);
    // This path shows the date without animation, whatever `animated` says.
    if (row < 0 || row >= picker_->numberOfRowsInComponent(int(i))) return configure();
  }
  showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<base::Date> date) {
  minimum_ = date;
  // The date is moved silently to the new limit; no ValueChanged is sent.
  if (minimum_ && date_ < *minimum_) date_ = *minimum_;
  configure();
}

void DatePicker::setMaximumDate(std::optional<base::Date> date) {
  maximum_ = date;
  if (maximum_ && date_ > *maximum_) date_ = *maximum_;
  configure();
}

void DatePicker::setLocale(std::string identifier) {
  locale_ = identifier.empty() ? std::string("zh_CN") : std::move(identifier);
  configure();
}

void DatePicker::setTimeZone(base::TimeZone zone) {
  zone_ = std::move(zone);
  configure();
}

void DatePicker::setMinuteInterval(int minutes) {
  // Anything that doesn't divide 60 evenly becomes 1: 15 is kept and gives 4 rows, while 7 is
  // refused because 60 % 7 is 4. The row calculations divide by this value, so it must not be
  // zero.
  minuteInterval_ = minutes > 0 && 60 % minutes == 0 ? minutes : 1;
  configure();
}

void DatePicker::setCountDownDuration(double seconds) {
  // The upper limit is 23:59:59, which keeps the hour row at 23 or less. In other modes the value
  // is only stored, and appears when the countdown mode is set.
  countDown_ = std::clamp(seconds, 0.0, 86399.0);
  if (mode_ == DatePickerMode::CountDownTimer) showDate(false);
}

void DatePicker::wheelTurned(int row, int component) {
  // An action run for ValueChanged may release the screen that owns this picker.
  auto keep = sharedFromThis();
  Field field = wheels_->fields()[size_t(component)];
  if (field == Field::CountHours || field == Field::CountMinutes) {
    // Both wheels are read, in the order configure() lists them, so odd seconds set earlier are
    // lost: 3661 becomes 3660 once a wheel is turned.
    int hours = picker_->selectedRowInComponent(0);
    int minutes = picker_->selectedRowInComponent(1) * minuteInterval_;
    countDown_ = hours * 3600.0 + minutes * 60.0;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return;
  }
  base::Date wanted = wheels_->dateWith(field, row);
  // Limits compare full moments, not just days. With a maximum of 10 May 12:00 and a date of 9 May
  // 15:00, turning the day to 10 yields 10 May 12:00.
  base::Date allowed = wanted;
  if (minimum_ && allowed < *minimum_) allowed = *minimum_;
  if (maximum_ && allowed > *maximum_) allowed = *maximum_;
  date_ = allowed;
  // The day wheel follows the month's length; a date out of range turns back into it.
  showDate(allowed != wanted);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace ui
