#pragma once
// The date-range screen "调整统计日期": a month calendar in which two taps choose the first and the
// last day (one tap chooses a single day); "确定" hands the range to the delegate and closes,
// "返回" closes without a word. It sends nothing and stores nothing.

#include <memory>
#include <optional>

#include "app/services/StatisticsDateBar.h"
#include "app/services/TQCalendarDelegate.h"
#include "app/uikit/OstreldaView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

class TQTopBar;
namespace ui {
class Control;
}

class TQCalendarView : public TQView, public OstreldaViewDelegate {
  QV_CLASS(TQCalendarView, TQView)

 public:
  static constexpr const char* kTitle = "调整统计日期";
  static constexpr double kCalendarHeight = 300;

  static std::shared_ptr<TQCalendarView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQCalendarView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQCalendarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQCalendarDelegate>& delegate) { delegate_ = delegate; }
  const std::optional<base::DateComponents>& startDate() const { return startDate_; }
  void setStartDate(std::optional<base::DateComponents> date) { startDate_ = date; }
  const std::optional<base::DateComponents>& endDate() const { return endDate_; }
  void setEndDate(std::optional<base::DateComponents> date) { endDate_ = date; }

  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }
  const std::shared_ptr<OstreldaView>& calendar() const { return calendar_; }
  const StatisticsDateBar& dateBar() const { return dateBar_; }

  // OstreldaViewDelegate
  void calendarViewDidSelectRange(OstreldaView&, const std::shared_ptr<OstreldaRange>&) override;
  std::optional<std::shared_ptr<OstreldaRange>> calendarViewDidDragToDay(
      OstreldaView&, const OstreldaDay& day,
      const std::shared_ptr<OstreldaRange>& proposed) override;
  void calendarViewWillChangeToVisibleMonth(OstreldaView&, const OstreldaDay& month,
                                            double duration) override;

 private:
  void onClickTopBar(ui::Control& sender);

  std::weak_ptr<TQCalendarDelegate> delegate_;
  std::optional<base::DateComponents> startDate_;
  std::optional<base::DateComponents> endDate_;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<OstreldaView> calendar_;
  StatisticsDateBar dateBar_;
};
