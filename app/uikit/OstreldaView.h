#pragma once
// The month calendar on which the user selects a range of days: a header (arrows, the month's
// title, the weekday labels) above a clipped area in which the months are stacked; paging slides
// the stack. Two modes, fixed at creation: two taps (the first picks one end, the second the
// other, a third starts again) or a drag from one end to the other.
//
//   auto calendar = OstreldaView::createNotDrag({0, 64, 375, 400});
//   calendar->setDelegate(self);

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/OstreldaMonthView.h"
#include "app/uikit/OstreldaRange.h"
#include "platform/ui/view.h"

class OstreldaView;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The header: back and forward arrows, the title, seven weekday labels.
class OstreldaMonthSelectorView : public ui::View {
  QV_CLASS(OstreldaMonthSelectorView, ui::View)

 public:
  static constexpr double kHeight = 62;
  static std::shared_ptr<OstreldaMonthSelectorView> create(const ui::Rect& frame) {
    return ui::makeView<OstreldaMonthSelectorView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::Button>& forwardButton() const { return forwardButton_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::vector<std::shared_ptr<ui::Label>>& dayLabels() const { return dayLabels_; }
  // Labels the columns from `firstWeekday` (1 Sunday … 7 Saturday) on, as the months lay them out.
  void setFirstWeekday(int firstWeekday);

 private:
  std::shared_ptr<ui::Button> backButton_;
  std::shared_ptr<ui::Button> forwardButton_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::vector<std::shared_ptr<ui::Label>> dayLabels_;
};

// All optional; an operation left as it is counts as not implemented.
class OstreldaViewDelegate {
 public:
  virtual ~OstreldaViewDelegate() = default;
  virtual void calendarViewDidSelectRange(OstreldaView&, const std::shared_ptr<OstreldaRange>&) {}
  // Drag mode: the range to select instead of the proposed one.
  virtual std::optional<std::shared_ptr<OstreldaRange>> calendarViewDidDragToDay(
      OstreldaView&, const OstreldaDay& /*day*/,
      const std::shared_ptr<OstreldaRange>& /*proposed*/) {
    return std::nullopt;
  }
  // Drag mode, a drag ending outside the visible month: whether to page toward it.
  virtual std::optional<bool> calendarViewShouldAnimateDragToMonth(OstreldaView&,
                                                                   const OstreldaDay&) {
    return std::nullopt;
  }
  virtual void calendarViewWillChangeToVisibleMonth(OstreldaView&, const OstreldaDay& /*month*/,
                                                    double /*duration*/) {}
  virtual void calendarViewDidChangeToVisibleMonth(OstreldaView&, const OstreldaDay&) {}
};

class OstreldaView : public ui::View {
  QV_CLASS(OstreldaView, ui::View)

 public:
  static constexpr double kPagingDuration = 0.5;

  // Drag mode.
  static std::shared_ptr<OstreldaView> create(const ui::Rect& frame = {}) {
    return ui::makeView<OstreldaView>(frame, true);
  }
  // Two-tap mode.
  static std::shared_ptr<OstreldaView> createNotDrag(const ui::Rect& frame) {
    return ui::makeView<OstreldaView>(frame, false);
  }
  explicit OstreldaView(bool isCouldDragging) : isCouldDragging_(isCouldDragging) {}
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<OstreldaViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<OstreldaViewDelegate> delegate);
  const std::shared_ptr<OstreldaRange>& selectedRange() const { return selectedRange_; }
  // Marks the cells of every month view; the delegate is not told.
  void setSelectedRange(std::shared_ptr<OstreldaRange> range);
  OstreldaDay visibleMonth() const { return visibleMonth_; }
  void setVisibleMonth(const OstreldaDay& month) { setVisibleMonth(month, false); }
  void setVisibleMonth(const OstreldaDay& month, bool animated);
  void didTapMonthBack();
  void didTapMonthForward();
  bool isCouldDragging() const { return isCouldDragging_; }
  double dayHeight() const { return dayHeight_; }

  const std::shared_ptr<OstreldaMonthSelectorView>& monthSelectorView() const {
    return monthSelectorView_;
  }
  const std::shared_ptr<ui::View>& monthContainerView() const { return monthContainerView_; }
  const std::shared_ptr<ui::View>& monthContainerViewContentView() const {
    return monthContainerViewContentView_;
  }
  const std::map<std::string, std::shared_ptr<OstreldaMonthView>>& monthViews() const {
    return monthViews_;
  }
  static std::string monthViewKeyForMonth(const OstreldaDay& month);

  const std::optional<OstreldaDay>& selectedFirstDay() const { return selectedFirstDay_; }
  const std::optional<OstreldaDay>& selectedSecondDay() const { return selectedSecondDay_; }

 protected:
  // The cell class of new month views.
  virtual std::shared_ptr<OstreldaDayView> makeDayView(const ui::Rect& frame);

  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  void updateMonthLabelMonth(const OstreldaDay& month);
  void positionViewsForMonth(const OstreldaDay& month, const OstreldaDay& fromMonth, bool animated);
  bool monthStartsOnFirstDayOfWeek(const OstreldaDay& month) const;
  std::shared_ptr<OstreldaMonthView> cachedOrCreatedMonthViewForMonth(const OstreldaDay& month);
  std::shared_ptr<OstreldaDayView> dayViewForTouches(const ui::TouchSet& touches,
                                                     const ui::Event& event) const;
  // The day under a dragging finger, or none (which ends the drag).
  std::shared_ptr<OstreldaDayView> draggedDayView(const ui::TouchSet& touches,
                                                  const ui::Event& event);
  void tapDay(const std::shared_ptr<OstreldaDayView>& touched);
  void beginDrag(const std::shared_ptr<OstreldaDayView>& touched);
  void selectDragged(const std::shared_ptr<OstreldaRange>& proposed, const OstreldaDay& day);

  const bool isCouldDragging_;
  std::weak_ptr<OstreldaViewDelegate> delegate_;
  std::shared_ptr<OstreldaRange> selectedRange_;
  OstreldaDay visibleMonth_;
  std::optional<OstreldaDay> draggingStartDay_;
  OstreldaDay draggingFixedDay_;
  bool draggedOffStartDay_ = false;
  std::optional<OstreldaDay> selectedFirstDay_;
  std::optional<OstreldaDay> selectedSecondDay_;
  double dayHeight_ = 60;
  std::shared_ptr<OstreldaMonthSelectorView> monthSelectorView_;
  std::shared_ptr<ui::View> monthContainerView_;
  std::shared_ptr<ui::View> monthContainerViewContentView_;
  std::map<std::string, std::shared_ptr<OstreldaMonthView>> monthViews_;
};
