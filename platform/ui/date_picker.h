#pragma once
// The date picker: wheels for a date (year, month, day), a time (hour, minute), a date and time (a
// day with its weekday — "今天" for today —, hour, minute) or a countdown (hours, minutes), in the
// picker's locale (zh_CN unless set) and time zone, on the Gregorian calendar. A person's spin
// changes the date and sends ValueChanged; a date outside the minimum and maximum springs back to
// the nearest one allowed. setDate sends nothing.
//
//   auto picker = ui::DatePicker::create();
//   picker->setDatePickerMode(ui::DatePickerMode::Date);
//   picker->setMaximumDate(base::Date::now());
//   picker->addTarget(this, [this](ui::Control&, const ui::Event*) { dateChanged(); },
//                     ui::ControlEvent::ValueChanged);

#include <memory>
#include <optional>
#include <string>

#include "platform/base/time_zone.h"
#include "platform/base/value_types.h"
#include "platform/ui/control.h"
#include "platform/ui/picker_view.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
  QV_CLASS(DatePicker, Control)

 public:
  static std::shared_ptr<DatePicker> create(const Rect& frame = PickerView::kDefaultFrame) {
    return makeView<DatePicker>(frame);
  }
  DatePicker();
  ~DatePicker() override;
  void initWithFrame(const Rect& frame) override;

  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode);
  base::Date date() const { return date_; }
  // Kept within the minimum and maximum.
  void setDate(base::Date date, bool animated = false);
  std::optional<base::Date> minimumDate() const { return minimum_; }
  void setMinimumDate(std::optional<base::Date> date);
  std::optional<base::Date> maximumDate() const { return maximum_; }
  void setMaximumDate(std::optional<base::Date> date);
  const std::string& locale() const { return locale_; }
  void setLocale(std::string identifier);
  const base::TimeZone& timeZone() const { return zone_; }
  void setTimeZone(base::TimeZone zone);
  // Minutes between the minute wheel's rows (a divisor of 60).
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int minutes);
  // Seconds, for the countdown mode.
  double countDownDuration() const { return countDown_; }
  void setCountDownDuration(double seconds);

  // The wheels (for the view driver).
  const std::shared_ptr<PickerView>& pickerView() const { return picker_; }

 protected:
  void layoutSubviews() override;

 private:
  class Wheels;
  friend class Wheels;
  // Rebuilds the wheels for the mode, range and locale, showing the current date.
  void configure();
  void showDate(bool animated);
  void wheelTurned(int row, int component);

  std::shared_ptr<PickerView> picker_;
  std::shared_ptr<Wheels> wheels_;
  DatePickerMode mode_ = DatePickerMode::DateAndTime;
  base::Date date_;
  std::optional<base::Date> minimum_;
  std::optional<base::Date> maximum_;
  std::string locale_ = "zh_CN";
  base::TimeZone zone_;
  int minuteInterval_ = 1;
  double countDown_ = 0;
};

}  // namespace ui
