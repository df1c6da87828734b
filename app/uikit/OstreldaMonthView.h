#pragma once
// The month calendar's grid: OstreldaMonthView lays one month out in week rows of seven columns
// from the calendar's first weekday, one OstreldaDayView per day, and marks the cells by their
// place in a selected range. The calendar view (OstreldaView) stacks these and maps touches to
// cells.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/OstreldaRange.h"
#include "platform/ui/view.h"

class OstreldaDayView : public ui::View {
  QV_CLASS(OstreldaDayView, ui::View)

 public:
  // Selection states: not selected, a one-day range, first day, inner day, last day.
  enum SelectionState : int { kNone = 0, kSingle = 1, kFirst = 2, kInner = 3, kLast = 4 };

  static std::shared_ptr<OstreldaDayView> create(const ui::Rect& frame) {
    return ui::makeView<OstreldaDayView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Stores the day's calendar and date; the components are read back from the date.
  void setDay(const OstreldaDay& day);
  const OstreldaDay& day() const;
  base::Date dayAsDate() const { return date_; }
  int positionInWeek() const { return positionInWeek_; }
  void setPositionInWeek(int position) { positionInWeek_ = position; }
  int selectionState() const { return selectionState_; }
  void setSelectionState(int state);
  bool isInCurrentMonth() const { return inCurrentMonth_; }
  void setInCurrentMonth(bool inCurrentMonth);
  // The day number, as drawn.
  std::optional<std::string> displayedText() const override { return labelText_; }

 protected:
  // Only a plain day cell draws; a subclass that does not override shows its background colour.
  void drawRect(const ui::Rect& rect) override;

 private:
  void drawBackground();
  void drawBorders();
  void drawDayNumber();

  base::Calendar calendar_ = base::Calendar::gregorian();
  base::Date date_;
  std::string labelText_;
  mutable std::optional<OstreldaDay> day_;
  int positionInWeek_ = 1;
  int selectionState_ = kNone;
  bool inCurrentMonth_ = false;
};

class OstreldaMonthView : public ui::View {
  QV_CLASS(OstreldaMonthView, ui::View)

 public:
  // Makes the cells of the day cell class (OstreldaDayView or a subclass).
  using DayViewFactory = std::function<std::shared_ptr<OstreldaDayView>(const ui::Rect&)>;

  static std::shared_ptr<OstreldaMonthView> create(const OstreldaDay& month, double width,
                                                   DayViewFactory dayViewClass,
                                                   double dayViewHeight);

  const OstreldaDay& month() const { return month_; }
  // All cells, by day key: in the order of their days.
  const std::map<int, std::shared_ptr<OstreldaDayView>>& dayViewsDictionary() const {
    return dayViews_;
  }
  std::vector<std::shared_ptr<OstreldaDayView>> dayViews() const;
  std::shared_ptr<OstreldaDayView> dayViewForDay(const OstreldaDay& day) const;
  // The key of a day as its calendar reads it (fields in range): yyyymmdd as a number.
  static int dayViewKeyForDay(const OstreldaDay& day);
  // Widths of `count` columns sharing the view's width: whole points, the remainder spread one
  // point (or more) at a time over the first columns. Kept per count and width.
  std::vector<double> calculateColumnWidthsForColumnCount(int count) const;
  void updateDaySelectionStatesForRange(const OstreldaRange* range);

 private:
  void createDayViews();

  OstreldaDay month_;
  DayViewFactory dayViewClass_;
  double dayViewHeight_ = 0;
  std::map<int, std::shared_ptr<OstreldaDayView>> dayViews_;
};
