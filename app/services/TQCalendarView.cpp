/*
 * Stacks a top bar, a month calendar and a bar with the two chosen days. Each range chosen in the
 * calendar updates the titles and the stored dates, which reach the delegate only when the right
 * button is tapped. Either top button closes the screen.
 */
#include "app/services/TQCalendarView.h"

#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/date_format.h"
#include "platform/ui/button.h"

QV_REGISTER_CLASS(TQCalendarView)

namespace {

constexpr double kCalendarTopBarHeight = 64;
constexpr int kCalendarBackTag = 1;
constexpr int kCalendarDoneTag = 2;

base::DateComponents dayOf(const OstreldaDay& day) {
  base::DateComponents components;
  components.year = day.year;
  components.month = day.month;
  components.day = day.day;
  return components;
}

}  // namespace

void TQCalendarView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  AnalyticsStatistics::event("changeDateView");
  const double width = frame.width();

  topBar_ = TQTopBar::create({0, 0, width, kCalendarTopBarHeight});
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->setTag(kCalendarBackTag);
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  topBar_->setRightTitle("确定");
  topBar_->btnRight()->setTag(kCalendarDoneTag);
  // Both buttons share one handler, which tells them apart by the tags set above.
  for (const auto& button : {topBar_->btnLeft(), topBar_->btnRight()})
    button->addTarget(this, &TQCalendarView::onClickTopBar, ui::ControlEvent::TouchUpInside);
  addSubview(topBar_);

  calendar_ = OstreldaView::createNotDrag({0, kCalendarTopBarHeight, width, kCalendarHeight});
  calendar_->setDelegate(std::static_pointer_cast<TQCalendarView>(self()));
  addSubview(calendar_);

  dateBar_ = StatisticsDateBar::create({0, 0, width, frame.height()});
  // Both titles begin as today, though startDate_ and endDate_ stay unset until a day is tapped.
  // The pattern writes two digits, so 7 October reads 10月07日 here.
  const std::string today = "    " + base::formatDate(base::Date::now(), "MM月dd日");
  for (const auto& button : {dateBar_.start, dateBar_.end})
    button->setTitle(today, ui::ControlState::Normal);
  addSubview(dateBar_.view);
}

void TQCalendarView::calendarViewDidSelectRange(OstreldaView&,
                                                const std::shared_ptr<OstreldaRange>& range) {
  AnalyticsStatistics::event("changeDateDayClick");
  // Without a range the earlier titles and dates stand.
  if (!range) return;
  const OstreldaDay& first = range->startDay();
  const OstreldaDay& last = range->endDay();
  dateBar_.start->setTitle(StatisticsDateBar::title(first.month, first.day),
                           ui::ControlState::Normal);
  dateBar_.end->setTitle(StatisticsDateBar::title(last.month, last.day), ui::ControlState::Normal);
  startDate_ = dayOf(first);
  endDate_ = dayOf(last);
  // A range from the 7th to the 7th lights the start button; from the 7th to the 9th it lights the
  // end button. Exactly one is lit after each choice.
  const bool oneDay = *startDate_ == *endDate_;
  dateBar_.start->setSelected(oneDay);
  dateBar_.end->setSelected(!oneDay);
}

// Accepts the proposed range unchanged, so the calendar's own rule for dragging applies.
std::optional<std::shared_ptr<OstreldaRange>> TQCalendarView::calendarViewDidDragToDay(
    OstreldaView&, const OstreldaDay&, const std::shared_ptr<OstreldaRange>& proposed) {
  return proposed;
}

void TQCalendarView::calendarViewWillChangeToVisibleMonth(OstreldaView&, const OstreldaDay&,
                                                          double) {
  AnalyticsStatistics::event("changeDateMonthClick");
}

void TQCalendarView::onClickTopBar(ui::Control& sender) {
  // Holds the view for the whole handler, since the delegate call and the close may release other
  // references to it.
  auto keep = self();
  if (sender.tag() == kCalendarDoneTag) {
    AnalyticsStatistics::event("changeDateDone");
    // The range is handed over before the close, while this view is still open; a delegate that
    // has gone is skipped.
    if (auto listener = delegate()) listener->calendarViewDidSelectedStartDate(*this, startDate_, endDate_);
  } else {
    AnalyticsStatistics::event("changeDateBack");
  }
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(keep, 1);
}
