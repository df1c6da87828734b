/*
 * Builds the calendar, keeps a stack of five month views around the visible one and turns touches
 * into a selected range. Later month changes go through setVisibleMonth, which retitles the header
 * and has positionViewsForMonth restack and slide the months. A touch is first resolved to a day
 * cell, then feeds the two-tap or the drag steps; both mark cells through setSelectedRange, and
 * the delegate hears of the finished selection afterwards.
 */
#include "app/uikit/OstreldaView.h"

#include <array>

#include "platform/base/date_format.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch.h"

QV_REGISTER_CLASS(OstreldaMonthSelectorView)
QV_REGISTER_CLASS(OstreldaView)

namespace {
// Sunday first, as the weekday numbers run.
constexpr std::array<const char*, 7> kWeekdayTexts = {"日", "一", "二", "三", "四", "五", "六"};
// Phones shorter than this get shorter week rows.
constexpr double kTallScreenHeight = 568;
}  // namespace

// ---- The header ----

void OstreldaMonthSelectorView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  const double width = frame.width(), height = frame.height();
  backButton_ = ui::Button::create({0, 0, 42, 45});
  backButton_->setImage(ui::Image::named("date_arrow_reduction"), ui::ControlState::Normal);
  addSubview(backButton_);
  titleLabel_ = ui::Label::create({42, 10, width - 90, 20});
  titleLabel_->setFont(ui::Font::systemFont(17));
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(titleLabel_);
  forwardButton_ = ui::Button::create({width - 42, 0, 42, 45});
  forwardButton_->setImage(ui::Image::named("date_arrow_add"), ui::ControlState::Normal);
  addSubview(forwardButton_);
  for (int i = 0; i < 7; ++i) {
    auto label = ui::Label::create({i * width / 7, height - 20, width / 7, 20});
    label->setFont(ui::Font::systemFont(10));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::fromRGB(80, 80, 80));
    label->setTag(i);
    label->setText(kWeekdayTexts[size_t(i)]);
    addSubview(label);
    dayLabels_.push_back(label);
  }
}

void OstreldaMonthSelectorView::setFirstWeekday(int firstWeekday) {
  for (size_t i = 0; i < dayLabels_.size(); ++i) {
    // With firstWeekday 2, column 0 reads index 1 (一) and column 6 reads (1 + 6) % 7 = 0 (日).
    dayLabels_[i]->setText(kWeekdayTexts[(size_t(firstWeekday - 1) + i) % 7]);
  }
}

// ---- The calendar ----

void OstreldaView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  // Set before the first month view is made, as each view receives the row height at creation. A
  // screen exactly 568 high gets 60.
  dayHeight_ = ui::Screen::main().bounds().height() < kTallScreenHeight ? 44 : 60;
  visibleMonth_ = OstreldaDay::monthWithCalendar(base::Date::now(), base::Calendar::gregorian());

  const ui::Rect b = bounds();
  monthSelectorView_ =
      OstreldaMonthSelectorView::create({0, 0, b.width(), OstreldaMonthSelectorView::kHeight});
  monthSelectorView_->setBackgroundColor(ui::Color::clear());
  monthSelectorView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                          ui::Autoresizing::FlexibleBottomMargin);
  monthSelectorView_->setFirstWeekday(visibleMonth_.calendar.firstWeekday());
  insertSubview(monthSelectorView_, 0);
  monthSelectorView_->backButton()->addTarget(this, &OstreldaView::didTapMonthBack,
                                              ui::ControlEvent::TouchUpInside);
  monthSelectorView_->forwardButton()->addTarget(this, &OstreldaView::didTapMonthForward,
                                                 ui::ControlEvent::TouchUpInside);

  const double top = OstreldaMonthSelectorView::kHeight;
  monthContainerView_ = ui::View::create({0, top, b.width(), b.height() - top});
  monthContainerView_->setClipsToBounds(true);
  monthContainerViewContentView_ = ui::View::create(monthContainerView_->bounds());
  monthContainerView_->addSubview(monthContainerViewContentView_);
  addSubview(monthContainerView_);

  updateMonthLabelMonth(visibleMonth_);
  positionViewsForMonth(visibleMonth_, visibleMonth_, false);
}

void OstreldaView::setDelegate(std::shared_ptr<OstreldaViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "OstreldaView::setDelegate");
  // Held weakly: someone else has to keep the delegate alive.
  delegate_ = delegate;
}

std::shared_ptr<OstreldaDayView> OstreldaView::makeDayView(const ui::Rect& frame) {
  return OstreldaDayView::create(frame);
}

void OstreldaView::setSelectedRange(std::shared_ptr<OstreldaRange> range) {
  selectedRange_ = std::move(range);
  for (auto& [key, month] : monthViews_) {
    month->updateDaySelectionStatesForRange(selectedRange_.get());
  }
}

void OstreldaView::setVisibleMonth(const OstreldaDay& month, bool animated) {
  const OstreldaDay old = visibleMonth_;
  // The month passed in may be out of range or carry a later day; the trip through a date brings
  // it to day 1 in the calendar already in use.
  visibleMonth_ = OstreldaDay::monthWithCalendar(month.date(), old.calendar);
  updateMonthLabelMonth(visibleMonth_);
  positionViewsForMonth(visibleMonth_, old, animated);
}

void OstreldaView::didTapMonthBack() {
  OstreldaDay month = visibleMonth_;
  // In January this gives month 0, which setVisibleMonth turns into December of the year before.
  month.month -= 1;
  setVisibleMonth(month, true);
}

void OstreldaView::didTapMonthForward() {
  OstreldaDay month = visibleMonth_;
  month.month += 1;
  setVisibleMonth(month, true);
}

void OstreldaView::updateMonthLabelMonth(const OstreldaDay& month) {
  base::DateFormatter formatter("yyyy MMMM");
  formatter.setLocale("zh_CN");
  // In a zone further west, midnight of day 1 would still fall in the previous month and give its
  // title.
  formatter.setTimeZone(month.calendar.timeZone());
  monthSelectorView_->titleLabel()->setText(formatter.stringFromDate(month.date()));
}

std::string OstreldaView::monthViewKeyForMonth(const OstreldaDay& month) {
  return std::to_string(month.year) + "." + std::to_string(month.month);
}

bool OstreldaView::monthStartsOnFirstDayOfWeek(const OstreldaDay& month) const {
  OstreldaDay first = month;
  first.day = 1;
  return OstreldaDay::dayWithCalendar(first.date(), month.calendar).weekday ==
         month.calendar.firstWeekday();
}

std::shared_ptr<OstreldaMonthView> OstreldaView::cachedOrCreatedMonthViewForMonth(
    const OstreldaDay& month) {
  // The key is made of year and month, so month 13 must first become January of the next year, or
  // one month could get two views.
  const OstreldaDay normalised = OstreldaDay::dayWithCalendar(month.date(), month.calendar);
  auto& view = monthViews_[monthViewKeyForMonth(normalised)];
  if (!view) {
    view = OstreldaMonthView::create(
        normalised, bounds().width(),
        [weak = weakSelf()](const ui::Rect& frame) -> std::shared_ptr<OstreldaDayView> {
          // Captured weakly so that the factory does not keep the calendar alive; once the
          // calendar is gone, a plain day cell is made.
          auto self = std::static_pointer_cast<OstreldaView>(weak.lock());
          return self ? self->makeDayView(frame) : OstreldaDayView::create(frame);
        },
        dayHeight_);
    monthContainerViewContentView_->addSubview(view);
    view->updateDaySelectionStatesForRange(selectedRange_.get());
  }
  return view;
}

// Restacks the months from two before to two after `month`, puts the stack where the old month was
// showing, then moves it to the target and resizes the container and this view. Touches stay off
// until the completion runs.
void OstreldaView::positionViewsForMonth(const OstreldaDay& month, const OstreldaDay& fromMonth,
                                         bool animated) {
  const base::Date target = month.date(), from = fromMonth.date();
  const bool differ = target != from;
  const double duration = animated && differ ? kPagingDuration : 0;
  double y = 0, startY = 0, restY = 0, restHeight = 0;
  std::vector<std::shared_ptr<OstreldaMonthView>> active;
  for (int k = -2; k <= 2; ++k) {
    const OstreldaDay shown = month.addingMonths(k);
    const bool startsOnFirst = monthStartsOnFirstDayOfWeek(shown);
    // A month beginning midweek shares its first row with the last week of the month above, so it
    // moves up one row: after a view from 0 to 300 with rows of 60, it starts at 240.
    if (!startsOnFirst) y -= dayHeight_;
    auto view = cachedOrCreatedMonthViewForMonth(shown);
    active.push_back(view);
    monthContainerViewContentView_->bringSubviewToFront(view.get());
    ui::Rect frame = view->frame();
    frame.origin.y = y;
    view->setFrame(frame);
    y += frame.height();
    if (k == 0) {
      // A month that starts a week shows the last week of the month before as its first row.
      restY = frame.minY() - (startsOnFirst ? dayHeight_ : 0);
      restHeight += frame.height() + (startsOnFirst ? dayHeight_ : 0);
    }
    // Paging back, the old month is the one after the target (k = 1); paging forward, the one
    // before (k = -1). The slide starts from its position in the new stack, so a jump over several
    // months also slides by one.
    if ((target < from && k == 1) || (target > from && k == -1)) {
      startY = frame.minY() - (startsOnFirst ? dayHeight_ : 0);
    }
    // A next month that begins midweek already shares the last row; otherwise a row is added for
    // its first week. A 300-high month with rows of 60, when both start on the first weekday,
    // gives 60 + 300 + 60 = 420.
    if (k == 1 && startsOnFirst) restHeight += dayHeight_;
  }
  ui::Rect content = monthContainerViewContentView_->frame();
  content.size.height = active.back()->frame().maxY();
  // Shifts the rebuilt stack at once so that the slide begins at the old month; the animation
  // below then runs to -restY.
  if (differ) content.origin.y = -startY;
  monthContainerViewContentView_->setFrame(content);
  // Views outside the five are dropped, which keeps the cache from growing as the user pages.
  std::erase_if(monthViews_, [&](const auto& entry) {
    if (std::find(active.begin(), active.end(), entry.second) != active.end()) return false;
    entry.second->removeFromSuperview();
    return true;
  });

  setUserInteractionEnabled(false);
  for (size_t j = 0; j < active.size(); ++j) {
    // Index 2 is k = 0, the visible month.
    ui::View::transition(active[j], duration, ui::AnimationOption::TransitionCrossDissolve,
                         [view = active[j], current = j == 2] {
                           for (auto& cell : view->dayViews()) cell->setInCurrentMonth(current);
                         });
  }
  const OstreldaDay shown = month;
  // The first block captures locals by reference, so it has to run before animate returns; the
  // completion may run later, so it copies what it needs and holds the calendar weakly.
  ui::View::animate(
      duration, 0, ui::AnimationOption::CurveEaseInOut,
      [&] {
        ui::Rect moved = monthContainerViewContentView_->frame();
        moved.origin.y = -restY;
        monthContainerViewContentView_->setFrame(moved);
        ui::Rect container = monthContainerView_->frame();
        container.size.height = restHeight;
        monthContainerView_->setFrame(container);
        ui::Rect own = frame();
        own.size.height = container.maxY();
        setFrame(own);
        if (differ) {
          if (auto delegate = this->delegate()) {
            delegate->calendarViewWillChangeToVisibleMonth(*this, shown, duration);
          }
        }
      },
      [weak = weakSelf(), differ, shown](bool finished) {
        auto self = std::static_pointer_cast<OstreldaView>(weak.lock());
        if (!self) return;
        // Comes before the check below, so that an interrupted animation also gives touches back.
        self->setUserInteractionEnabled(true);
        if (!finished || !differ) return;
        if (auto delegate = self->delegate()) {
          delegate->calendarViewDidChangeToVisibleMonth(*self, shown);
        }
      });
}

// ---- Touches ----

std::shared_ptr<OstreldaDayView> OstreldaView::dayViewForTouches(const ui::TouchSet& touches,
                                                                 const ui::Event& event) const {
  // A second finger yields no day, which clears the two-tap progress or ends a drag.
  if (touches.size() != 1 || event.allTouches().size() != 1) return nullptr;
  const ui::Point point = touches.front()->locationInView(this);
  // The stacked months reach beyond the clipped area and could still answer a hit test there, so
  // points outside it are refused first.
  if (!monthContainerView_->frame().contains(point)) return nullptr;
  for (auto& [key, month] : monthViews_) {
    auto hit = month->hitTest(month->convertPointFromView(point, this), nullptr);
    // The hit may lie inside a cell, so the walk climbs to the day cell and stops at the month
    // view. Without a cell the next month is asked, since neighbours can overlap by a row.
    for (auto view = hit; view && view != month; view = view->superview()) {
      if (auto day = std::dynamic_pointer_cast<OstreldaDayView>(view)) return day;
    }
  }
  return nullptr;
}

void OstreldaView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
  auto touched = dayViewForTouches(touches, event);
  if (isCouldDragging_) {
    beginDrag(touched);
  } else {
    tapDay(touched);
  }
}

void OstreldaView::tapDay(const std::shared_ptr<OstreldaDayView>& touched) {
  if (!touched) {
    // Only the tap progress is forgotten; the marked range stays, and the next tap on a day starts
    // a new one.
    selectedFirstDay_.reset();
    selectedSecondDay_.reset();
    return;
  }
  const OstreldaDay day = touched->day();
  std::shared_ptr<OstreldaRange> range;
  if (!selectedFirstDay_ || selectedSecondDay_) {
    // The first tap, or the third that starts again.
    selectedFirstDay_ = day;
    selectedSecondDay_.reset();
    range = OstreldaRange::create(day, day);
  } else {
    // Keeps the ends in order: the 20th and then the 12th gives 12th to 20th. Tapping the same day
    // twice fills both ends too, so the next tap starts again.
    if (!(touched->dayAsDate() > selectedFirstDay_->date())) {
      selectedSecondDay_ = selectedFirstDay_;
      selectedFirstDay_ = day;
    } else {
      selectedSecondDay_ = day;
    }
    range = OstreldaRange::create(*selectedFirstDay_, *selectedSecondDay_);
  }
  setSelectedRange(range);
  if (auto delegate = this->delegate()) delegate->calendarViewDidSelectRange(*this, selectedRange_);
}

void OstreldaView::selectDragged(const std::shared_ptr<OstreldaRange>& proposed,
                                 const OstreldaDay& day) {
  auto chosen = proposed;
  if (auto delegate = this->delegate()) {
    // No answer keeps the proposal; an answer holding a null range replaces it with null.
    if (auto answer = delegate->calendarViewDidDragToDay(*this, day, proposed)) chosen = *answer;
  }
  setSelectedRange(chosen);
}

void OstreldaView::beginDrag(const std::shared_ptr<OstreldaDayView>& touched) {
  if (!touched) {
    draggingStartDay_.reset();
    return;
  }
  const OstreldaDay day = touched->day();
  draggingStartDay_ = day;
  draggingFixedDay_ = day;
  draggedOffStartDay_ = false;
  std::shared_ptr<OstreldaRange> proposed;
  // With the 5th to the 9th selected, pressing the 5th fixes the 9th and proposes the range
  // unchanged until the finger moves.
  if (selectedRange_ && (day == selectedRange_->startDay() || day == selectedRange_->endDay())) {
    // Down on an end of the range: that end moves, the other stays.
    draggingFixedDay_ =
        day == selectedRange_->startDay() ? selectedRange_->endDay() : selectedRange_->startDay();
    proposed = selectedRange_;
  } else {
    proposed = OstreldaRange::create(day, day);
  }
  selectDragged(proposed, day);
}

std::shared_ptr<OstreldaDayView> OstreldaView::draggedDayView(const ui::TouchSet& touches,
                                                              const ui::Event& event) {
  // Null in two-tap mode, so moves and lifts do nothing there, nor after a drag has ended.
  if (!isCouldDragging_ || !draggingStartDay_) return nullptr;
  auto touched = dayViewForTouches(touches, event);
  // Off the days the drag ends silently: nothing is selected when the finger lifts.
  if (!touched) draggingStartDay_.reset();
  return touched;
}

void OstreldaView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
  auto touched = draggedDayView(touches, event);
  if (!touched) return;
  const OstreldaDay day = touched->day();
  // The ends swap as the finger crosses the fixed day: with the 9th fixed, the 12th gives 9th to
  // 12th and the 6th gives 6th to 9th.
  auto proposed = touched->dayAsDate() < draggingFixedDay_.date()
                      ? OstreldaRange::create(day, draggingFixedDay_)
                      : OstreldaRange::create(draggingFixedDay_, day);
  selectDragged(proposed, day);
  // Stays set for the rest of the drag, so returning to the start day does not count as a tap.
  if (!draggedOffStartDay_ && !(day == *draggingStartDay_)) draggedOffStartDay_ = true;
}

void OstreldaView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
  auto touched = draggedDayView(touches, event);
  if (!touched) return;
  const OstreldaDay day = touched->day();
  // A press and lift on one day selects that day alone, even on an end of a longer range: 5th to
  // 9th, tapped on the 5th, becomes the 5th.
  if (!draggedOffStartDay_ && day == *draggingStartDay_) {
    setSelectedRange(OstreldaRange::create(day, day));
  }
  draggingStartDay_.reset();
  if (day.year != visibleMonth_.year || day.month != visibleMonth_.month) {
    auto delegate = this->delegate();
    const OstreldaDay month = OstreldaDay::monthWithCalendar(day.date(), visibleMonth_.calendar);
    auto answer =
        delegate ? delegate->calendarViewShouldAnimateDragToMonth(*this, month) : std::nullopt;
    // No delegate or no answer counts as yes; paging goes one month toward the day.
    if (answer.value_or(true)) {
      if (day.date() < visibleMonth_.date()) {
        didTapMonthBack();
      } else {
        didTapMonthForward();
      }
    }
  }
  if (auto delegate = this->delegate()) delegate->calendarViewDidSelectRange(*this, selectedRange_);
}
