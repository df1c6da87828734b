#pragma once
// The dealer's business statistics "数据统计", shown by tier (the signed-in user's `apa`, read once):
// below 1 the unpaid page; 1 to 10 the recommendation usage only; 11 and above three tabs, the
// car flow and the shop flow as line charts of page views and visitors per day and the usage as
// a table. The range is 30 days up to today at first; "上周", "上月" or a custom range from the
// calendar replace it, which empties the other kinds and asks for the shown one again. Each kind
// is cached until then, so a tab already loaded is not asked again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/StatisticsDateBar.h"
#include "app/services/TQCalendarDelegate.h"
#include "app/services/TQLineChartView.h"
#include "app/uikit/TQView.h"
#include "platform/base/calendar.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/screen.h"

class TQTopBar;
class TQWebViewController;
struct TQResponseModel;
namespace base {
struct Error;
}
namespace ui {
class Button;
class Control;
class ScrollView;
class TableView;
class TableViewCallbacks;
}  // namespace ui

class TQDataCount : public TQView, public TQCalendarDelegate, public ui::ActionSheetDelegate {
  QV_CLASS(TQDataCount, TQView)

 public:
  static constexpr const char* kTitle = "数据统计";
  // dataType: what is shown.
  static constexpr int kCarFlow = 20;
  static constexpr int kShopFlow = 10;
  static constexpr int kUsage = 11;
  static constexpr int kFirstTabTag = 1000;
  static constexpr double kSegmentHeight = 40;
  static constexpr double kChartY = 40;
  // The first range: this long before now, up to today.
  static constexpr double kFirstRangeSeconds = 2'592'000;
  // The range sheet's buttons.
  enum RangeButton { kLastWeek = 0, kLastMonth = 1, kCustom = 2, kCancel = 3 };

  static std::shared_ptr<TQDataCount> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQDataCount>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Today's components in `calendar`, changed by type: 0 a day earlier on the hour, 2 the Monday
  // of last week (day − weekday − 5), 3 its Saturday (day − weekday), 4 the first of last month,
  // 5 the first of this month; others as they are. Fields out of range carry over when resolved.
  static base::DateComponents getDate(int type, base::Date now = base::Date::now(),
                                      const base::Calendar& calendar = base::Calendar::gregorian());
  // A flow chart's scale and size for the greatest value on a screen of the given height: 12 rows
  // of a whole step above 11, else one row per unit; rows and grid lines closer together on a
  // screen shorter than 568 points.
  struct ChartLayout {
    TQLineChartView::Scale scale;
    double height = 0;
    double gridSpacing = 0;
  };
  static ChartLayout chartLayout(long long greatest, double screenHeight);

  void getCarOrShopData();
  void getDealerNumber();
  void reloadCarChartView();
  void reloadShopChartView();
  void reloadDealerChartView();

  // TQCalendarDelegate
  void calendarViewDidSelectedStartDate(TQCalendarView& calendar,
                                        const std::optional<base::DateComponents>& start,
                                        const std::optional<base::DateComponents>& end) override;
  // ui::ActionSheetDelegate
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  std::int64_t vipType() const { return vipType_; }
  int dataType() const { return dataType_; }
  const std::string& startDate() const { return startDate_; }
  const std::string& endDate() const { return endDate_; }
  const std::vector<base::Json>& carCounts() const { return carCounts_; }
  const std::vector<base::Json>& shopCounts() const { return shopCounts_; }
  const std::vector<base::Json>& dealerCounts() const { return dealerCounts_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }
  const std::shared_ptr<ui::TableView>& dealerTableView() const { return dealerTableView_; }
  const std::shared_ptr<TQLineChartView>& carChart() const { return carChart_; }
  const std::shared_ptr<TQLineChartView>& shopChart() const { return shopChart_; }
  const std::shared_ptr<ui::ScrollView>& chartArea() const { return chartArea_; }
  const std::shared_ptr<ui::View>& legend() const { return legend_; }
  const std::shared_ptr<ui::View>& underline() const { return underline_; }
  const StatisticsDateBar& dateBar() const { return dateBar_; }

 private:
  void initUnPay(const ui::Rect& frame);
  void initNormalView(const ui::Rect& frame);
  void initView(const ui::Rect& frame);
  void createTopBar(double width, const char* title, bool withDetail);
  void createDateChoose(const ui::Rect& frame);
  void createSegmentBar(double width);
  void createLegend(double width);
  std::shared_ptr<ui::ScrollView> createChartArea(const ui::Rect& frame, int pages);

  void onClickTopBar(ui::Control& sender);
  void segBtnClick(ui::Control& sender);
  void onClickDate(ui::Control& sender);
  // A range of two resolved days; titles them "    M月d日" and sends them "yyyy-MM-dd".
  void takeRange(base::Date start, base::Date end);
  void reloadForNewRange();

  void request(const char* file, base::Json params, bool flow);
  void didLoad(bool flow, const TQResponseModel& envelope);
  static void didFail(const base::Error& error);
  std::vector<base::Json>& cacheOf(int type);
  void reloadChart(std::vector<base::Json>& items, std::shared_ptr<TQLineChartView>& chart,
                   double pageX);

  std::int64_t vipType_ = 0;
  int dataType_ = kCarFlow;
  std::string startDate_;
  std::string endDate_;
  std::vector<base::Json> carCounts_;
  std::vector<base::Json> shopCounts_;
  std::vector<base::Json> dealerCounts_;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> dealerTableView_;
  std::shared_ptr<ui::TableViewCallbacks> dealerRows_;
  std::shared_ptr<ui::View> underline_;
  std::vector<std::shared_ptr<ui::Button>> segments_;
  int currentTab_ = 0;
  std::shared_ptr<ui::ScrollView> chartArea_;
  std::shared_ptr<ui::View> legend_;
  std::shared_ptr<TQLineChartView> carChart_;
  std::shared_ptr<TQLineChartView> shopChart_;
  StatisticsDateBar dateBar_;
  std::shared_ptr<TQWebViewController> unpaidPage_;
  // The usage table's page: 2 beside the charts, 0 alone.
  int usagePage_ = 0;
};
