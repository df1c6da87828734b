/*
 * Shows a dealer's statistics for a range of days: car and shop traffic as line charts,
 * recommendation use as a table. The account's level picks one of three layouts when the view is
 * made. Changing the tab or the range leads to a request, whose answer fills one of three cached
 * lists and redraws that list's page in the chart area. The range is held as text in startDate_
 * and endDate_, which both requests send, so it has to be set before either is called.
 */
#include "app/services/TQDataCount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/services/StatisticsHeader.h"
#include "app/services/TQCalendarView.h"
#include "app/services/TQDataDetail.h"
#include "app/services/TQDataDetailCell.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebViewController.h"
#include "platform/base/date_format.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQDataCount)

namespace {

constexpr double kCountTopBarHeight = 64;
constexpr int kCountBackTag = 1;
constexpr int kCountDetailTag = 2;
constexpr const char* kStatisticsPath = "/wdx/v1/Statistics";
constexpr const char* kFlowFile = "/GetShopOrCarFlow.ashx";
constexpr const char* kUsageFile = "/GetDealerRecommendNumLog.ashx";
constexpr const char* kUnpaidPage = "/pages/wdx/hcshelp.html";
constexpr const char* kUsageCellIdentifier = "cell";
constexpr int kErrorSeconds = 2;
constexpr double kUnderlineInset = 20;
constexpr double kTabSlide = 0.2;
constexpr double kUsageHeaderHeight = 30;
constexpr double kLegendInset = 15;
constexpr double kLegendGap = 5;
constexpr int kMaxRows = 12;
// Screens shorter than this draw the charts tighter.
constexpr double kShortScreen = 568;
const ui::Color kBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kDarkGrey = ui::Color::fromRGB(51, 51, 51);
const ui::Color kLineGrey = ui::Color::fromRGB(220, 220, 220);
const ui::Color kPageViewColor = ui::Color::fromRGB(24, 127, 255);
const ui::Color kVisitorColor = ui::Color::fromRGB(248, 124, 16);
const StatisticsHeader kUsageHeader{12, ui::Color::fromRGB(245, 245, 245), kLineGrey};

// What a tab shows and says.
struct Tab {
  const char* title;
  const char* cate;
  int dataType;
};
// The order is binding: the index is the offset of the button's tag from kFirstTabTag and also the
// number of the page in the chart area. The car chart is drawn on page 0, the shop chart on page 1
// and the usage table on page 2.
constexpr Tab kTabs[] = {
    {"车源流量", "车源用量", TQDataCount::kCarFlow},
    {"店铺流量", "店铺用量", TQDataCount::kShopFlow},
    {"营销用量", "营销用量", TQDataCount::kUsage},
};

void viewEvent(const char* cate) {
  AnalyticsStatistics::eventAttributes("mineAnalyticsView", {{"cate", cate}});
}

// Cuts "2023-10-07" into "2023", "10" and "07". Text without a dash comes back whole as the single
// part, and empty text as one empty part, so the result is never empty.
std::vector<std::string> dashParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// "    10月07日": the month and day of a "yyyy-MM-dd" as they are written.
std::string partsTitle(const std::string& day) {
  // The parts are copied without being read as numbers, so leading zeros stay. A part that is
  // missing leaves its place before the character blank.
  const auto parts = dashParts(day);
  return "    " + (parts.size() > 1 ? parts[1] : "") + "月" + (parts.size() > 2 ? parts[2] : "") +
         "日";
}

std::string shown(const base::Json& item, const char* key) {
  return base::stringValue(base::member(item, key));
}

std::shared_ptr<ui::Label> legendLabel(const std::string& text, const ui::Color& color) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(10));
  label->setTextColor(color);
  label->setText(text);
  label->sizeToFit();
  return label;
}

}  // namespace

// Moves the components of now without normalising them, so a day, month or hour may fall to zero
// or below. Callers pass the result to calendar.date to get a real day. A type without a case
// gives now unchanged.
base::DateComponents TQDataCount::getDate(int type, base::Date now,
                                          const base::Calendar& calendar) {
  base::DateComponents components = calendar.components(now);
  switch (type) {
    case 0:
      components.hour -= 24;
      components.minute = 0;
      components.second = 0;
      break;
    case 2:
      components.day -= components.weekday + 5;
      break;
    case 3:
      components.day -= components.weekday;
      break;
    case 4:
      // From 15 March this gives 1 February. In January the month becomes 0, which stands for
      // December of the year before once the calendar has carried it over.
      components.month -= 1;
      components.day = 1;
      break;
    case 5:
      components.day = 1;
      break;
    default:
      break;
  }
  return components;
}

// Works out the vertical scale, its labels and the chart's height from the greatest value alone,
// with no view involved. The screen's height only decides how tight the rows are.
TQDataCount::ChartLayout TQDataCount::chartLayout(long long greatest, double screenHeight) {
  ChartLayout layout;
  TQLineChartView::Scale& scale = layout.scale;
  // From 12 upwards the top is rounded up to a multiple of 12, so twelve rows have a whole step: a
  // greatest value of 25 gives a top of 36 and a step of 3. Smaller values get one row for each
  // unit, and zero or less gives no rows.
  if (greatest > 11) {
    scale.top = kMaxRows * std::ceil(double(greatest) / kMaxRows);
    scale.step = scale.top / kMaxRows;
    scale.rows = kMaxRows;
  } else {
    scale.top = double(std::max(greatest, 0LL));
    scale.step = 1;
    scale.rows = int(scale.top);
  }
  // Runs to rows inclusive, because the labels mark the lines and not the spaces between them:
  // twelve rows need thirteen labels, and no rows still leave the label "0".
  for (int k = 0; k <= scale.rows; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.f", k * scale.step);
    scale.labels.emplace_back(text);
  }
  const bool shortScreen = screenHeight < kShortScreen;
  const double rowHeight = shortScreen && greatest > 9 ? 21 : 28;
  // The 40 points are added whatever the data, so an empty chart still has a height. A greatest
  // value of 5 gives 5 * 28 + 40 = 180; 25 is capped at twelve rows, giving 376, or 12 * 21 + 40 =
  // 292 on a short screen.
  layout.height = double(std::min<long long>(std::max(greatest, 0LL), kMaxRows)) * rowHeight + 40;
  // For whole counts this test agrees with the one for rowHeight: both change at 10, so height and
  // grid tighten together.
  layout.gridSpacing = shortScreen && scale.top >= 10 ? 20 : 27;
  return layout;
}

void TQDataCount::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  const base::Date now = base::Date::now();
  // The first range ends today and starts kFirstRangeSeconds earlier, before the user has chosen
  // anything.
  startDate_ = base::formatDate(now.addingTimeInterval(-kFirstRangeSeconds), "yyyy-MM-dd");
  endDate_ = base::formatDate(now, "yyyy-MM-dd");
  dataType_ = kCarFlow;
  const auto user = UserInfoModel::loadModel();
  vipType_ = user ? std::int32_t(base::integerValue(user->apa)) : 0;
  // Level 11 and above gets the tabs, 1 to 10 only the usage table, and 0 or less the unpaid page.
  // No stored user counts as 0.
  if (vipType_ >= 11) {
    initView(frame);
  } else if (vipType_ >= 1) {
    initNormalView(frame);
  } else {
    initUnPay(frame);
  }
}

// Makes neither a chart area nor a date bar, so those members stay null, and no control here leads
// to the code that uses them.
void TQDataCount::initUnPay(const ui::Rect& frame) {
  const double width = frame.width();
  createTopBar(width, "未付费", false);
  unpaidPage_ = TQWebViewController::create(
      {0, kCountTopBarHeight, width, frame.height() - kCountTopBarHeight}, self());
  unpaidPage_->setHiddenTopBar(true);
  unpaidPage_->setLoadType(2);
  unpaidPage_->loadWebPage(APIServers::address(APIServers::kMobilePages) + kUnpaidPage);
  addSubview(unpaidPage_);
}

void TQDataCount::initNormalView(const ui::Rect& frame) {
  viewEvent("营销用量");
  createTopBar(frame.width(), kTitle, false);
  createDateChoose(frame);
  // This layout has no tabs to set the type, so it is fixed here; reloadForNewRange reads it to
  // choose the usage request. The table goes on page 0, the area's only one.
  dataType_ = kUsage;
  usagePage_ = 0;
  chartArea_ = createChartArea(
      {0, kCountTopBarHeight, frame.width(),
       frame.height() - kCountTopBarHeight - StatisticsDateBar::kHeight},
      1);
  chartArea_->setScrollEnabled(false);
  getDealerNumber();
}

void TQDataCount::initView(const ui::Rect& frame) {
  viewEvent(kTabs[0].cate);
  const double width = frame.width();
  createTopBar(width, kTitle, true);
  createSegmentBar(width);
  const double areaTop = kCountTopBarHeight + kSegmentHeight;
  // Read when the table is first made: it belongs on the third page, behind the two charts.
  usagePage_ = 2;
  chartArea_ = createChartArea(
      {0, areaTop, width, frame.height() - areaTop - StatisticsDateBar::kHeight}, 3);
  // The tabs turn the pages: a swipe would leave them out of step.
  chartArea_->setScrollEnabled(false);
  // Comes after the chart area, whose top edge gives the legend its place.
  createLegend(width);
  createDateChoose(frame);
  getCarOrShopData();
}

// The detail button is wired up only on request; the other two layouts leave the right button
// without title, tag or target.
void TQDataCount::createTopBar(double width, const char* title, bool withDetail) {
  topBar_ = TQTopBar::create({0, 0, width, kCountTopBarHeight});
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->setTag(kCountBackTag);
  topBar_->btnTitle()->setTitle(title, ui::ControlState::Normal);
  topBar_->btnLeft()->addTarget(this, &TQDataCount::onClickTopBar, ui::ControlEvent::TouchUpInside);
  if (withDetail) {
    topBar_->setRightTitle("明细");
    topBar_->btnRight()->setTag(kCountDetailTag);
    topBar_->btnRight()->addTarget(this, &TQDataCount::onClickTopBar,
                                   ui::ControlEvent::TouchUpInside);
  }
  addSubview(topBar_);
}

void TQDataCount::createSegmentBar(double width) {
  auto bar = ui::View::create({0, kCountTopBarHeight, width, kSegmentHeight});
  bar->setBackgroundColor(ui::Color::white());
  const double tabWidth = width / 3;
  for (int i = 0; i < 3; ++i) {
    auto button = ui::Button::create({i * tabWidth, 0, tabWidth, kSegmentHeight});
    button->setTag(kFirstTabTag + i);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitle(kTabs[i].title, ui::ControlState::Normal);
    button->setTitleColor(kGrey, ui::ControlState::Normal);
    button->setTitleColor(kBlue, ui::ControlState::Selected);
    // The first tab starts selected, matching the car traffic type set in initWithFrame and the
    // first page of the chart area.
    button->setSelected(i == 0);
    button->addTarget(this, &TQDataCount::segBtnClick, ui::ControlEvent::TouchUpInside);
    bar->addSubview(button);
    segments_.push_back(button);
  }
  auto line = ui::View::create({0, kSegmentHeight - 0.5, width, 0.5});
  line->setBackgroundColor(kLineGrey);
  bar->addSubview(line);
  underline_ = ui::View::create({kUnderlineInset, kSegmentHeight - 1, tabWidth - 2 * kUnderlineInset, 1});
  underline_->setBackgroundColor(kBlue);
  bar->addSubview(underline_);
  addSubview(bar);
}

std::shared_ptr<ui::ScrollView> TQDataCount::createChartArea(const ui::Rect& frame, int pages) {
  auto area = ui::ScrollView::create(frame);
  area->setBounces(false);
  area->setShowsVerticalScrollIndicator(false);
  area->setShowsHorizontalScrollIndicator(false);
  // The pages lie side by side, each as wide as the area: three pages of 320 make a content width
  // of 960.
  area->setContentSize({frame.width() * pages, frame.height()});
  addSubview(area);
  return area;
}

void TQDataCount::createLegend(double width) {
  auto unit = legendLabel("次/个", kDarkGrey);
  unit->setFrame({9, 15, unit->frame().width(), unit->frame().height()});
  // Added to the page and not to the scrolling area, so it stays in place when the tabs turn the
  // pages. That is why segBtnClick has to hide it over the table.
  legend_ = ui::View::create({0, chartArea_->frame().minY(), width, unit->frame().height() + 30});
  legend_->addSubview(unit);
  // Laid out from right to left, so the first entry ends up rightmost. At a width of 320 its label
  // ends at 305; if it is 30 wide, its mark covers 258 to 270 and the next label ends at 248.
  double right = width - kLegendInset;
  const std::pair<const char*, const char*> keys[] = {{"访客量", "data_visitor"},
                                                      {"浏览量", "data_browse"}};
  for (const auto& [text, picture] : keys) {
    auto label = legendLabel(text, kGrey);
    label->setFrame({right - label->frame().width(), 15, label->frame().width(),
                     label->frame().height()});
    auto mark = ui::ImageView::create({label->frame().minX() - kLegendGap - 12,
                                       label->frame().midY() - 2, 12, 4});
    mark->setImage(ui::Image::named(picture));
    legend_->addSubview(label);
    legend_->addSubview(mark);
    right = mark->frame().minX() - 2 * kLegendGap;
  }
  addSubview(legend_);
}

void TQDataCount::createDateChoose(const ui::Rect& frame) {
  // The bar places itself along the bottom edge of the rectangle it is given, hence the full
  // height from 0.
  dateBar_ = StatisticsDateBar::create({0, 0, frame.width(), frame.height()});
  dateBar_.start->setTitle(partsTitle(startDate_), ui::ControlState::Normal);
  dateBar_.end->setTitle(partsTitle(endDate_), ui::ControlState::Normal);
  for (const auto& button : {dateBar_.start, dateBar_.end})
    button->addTarget(this, &TQDataCount::onClickDate, ui::ControlEvent::TouchUpInside);
  addSubview(dateBar_.view);
}

// ---- Taps ----

void TQDataCount::onClickTopBar(ui::Control& sender) {
  auto navigator = TQViewController::sharedNavigator();
  if (sender.tag() == kCountBackTag) {
    AnalyticsStatistics::event("mineAnalyticsBack");
    if (navigator) navigator->closeView(self(), 1);
    return;
  }
  // Every tag other than the back one lands here. The button is hidden on the usage tab, so the
  // list handed on is one of the two traffic lists, in the order the chart has put it.
  auto detail = TQDataDetail::create(bounds());
  if (dataType_ == kCarFlow) {
    AnalyticsStatistics::eventAttributes("mineAnalyticsDetail", {{"cate", "车源流量"}});
  } else if (dataType_ == kShopFlow) {
    AnalyticsStatistics::eventAttributes("mineAnalyticsDetail", {{"cate", "店铺流量"}});
  }
  detail->setDataSource(cacheOf(dataType_));
  if (navigator) navigator->openView(detail, 1, 0);
}

void TQDataCount::segBtnClick(ui::Control& sender) {
  const int tab = sender.tag() - kFirstTabTag;
  // A tap on the current tab does nothing. The range check keeps the indexes into segments_ and
  // kTabs within the three tabs.
  if (tab == currentTab_ || tab < 0 || tab > 2) return;
  segments_[std::size_t(currentTab_)]->setSelected(false);
  segments_[std::size_t(tab)]->setSelected(true);
  currentTab_ = tab;
  const double tabWidth = bounds().width() / 3;
  ui::View::animate(kTabSlide, [&] {
    underline_->setFrame({tab * tabWidth + kUnderlineInset, underline_->frame().minY(),
                          underline_->frame().width(), underline_->frame().height()});
  });
  const Tab& chosen = kTabs[tab];
  const bool flow = chosen.dataType != kUsage;
  topBar_->btnRight()->setHidden(!flow);
  viewEvent(chosen.cate);
  // Set before the lookup and the request below, since both read it.
  dataType_ = chosen.dataType;
  // A tab that already holds data is shown again without a request. One whose range gave no rows
  // counts as empty and is asked for on each visit.
  if (cacheOf(dataType_).empty()) {
    if (flow) {
      getCarOrShopData();
    } else {
      getDealerNumber();
    }
  }
  legend_->setHidden(!flow);
  // Turns the page without animation: at a width of 375 the third tab moves to 750.
  chartArea_->setContentOffset({tab * bounds().width(), 0}, false);
}

void TQDataCount::onClickDate(ui::Control& sender) {
  AnalyticsStatistics::event(sender.tag() == StatisticsDateBar::kStartTag
                                 ? "mineAnalyticsDateBegin"
                                 : "mineAnalyticsDateEnd");
  // Both date buttons open the same sheet, and the choice always sets the whole range. The order
  // of the three titles has to agree with kLastWeek, kLastMonth and kCustom, by which the answer
  // is told apart.
  auto sheet = ui::ActionSheet::create("日期选择", std::static_pointer_cast<TQDataCount>(self()),
                                       "取消", std::nullopt, {"上周", "上月", "自定义..."});
  sheet->showInView(self());
}

void TQDataCount::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  const base::Calendar calendar = base::Calendar::gregorian();
  const base::Date now = base::Date::now();
  switch (buttonIndex) {
    case kLastWeek:
      AnalyticsStatistics::event("mineAnalyticsDateWeek");
      takeRange(calendar.date(getDate(2, now, calendar)), calendar.date(getDate(3, now, calendar)));
      break;
    case kLastMonth:
      AnalyticsStatistics::event("mineAnalyticsDateMonth");
      // Last month runs from its first day to the first day of the current month: on 15 March,
      // from 1 February to 1 March.
      takeRange(calendar.date(getDate(4, now, calendar)), calendar.date(getDate(5, now, calendar)));
      break;
    // Nothing is loaded yet: the range arrives later through calendarViewDidSelectedStartDate, if
    // the user confirms one. Other indexes leave everything as it is.
    case kCustom: {
      AnalyticsStatistics::event("mineAnalyticsDateCustom");
      auto calendarView = TQCalendarView::create(bounds());
      calendarView->setDelegate(std::static_pointer_cast<TQDataCount>(self()));
      if (auto navigator = TQViewController::sharedNavigator())
        navigator->openView(calendarView, 1, 0);
      break;
    }
    default:
      break;
  }
}

void TQDataCount::takeRange(base::Date start, base::Date end) {
  const base::Calendar calendar = base::Calendar::gregorian();
  // Components are read back from the finished dates, because those from getDate may hold values
  // such as month 0, which cannot go into a title.
  const base::DateComponents first = calendar.components(start);
  const base::DateComponents last = calendar.components(end);
  startDate_ = base::formatDate(start, "yyyy-MM-dd");
  endDate_ = base::formatDate(end, "yyyy-MM-dd");
  dateBar_.start->setTitle(StatisticsDateBar::title(first.month, first.day),
                           ui::ControlState::Normal);
  dateBar_.end->setTitle(StatisticsDateBar::title(last.month, last.day), ui::ControlState::Normal);
  reloadForNewRange();
}

void TQDataCount::calendarViewDidSelectedStartDate(
    TQCalendarView&, const std::optional<base::DateComponents>& start,
    const std::optional<base::DateComponents>& end) {
  // Confirming without having tapped a day keeps the present range and sends no request.
  if (!start || !end) return;
  for (const auto& button : {dateBar_.start, dateBar_.end}) button->setSelected(false);
  dateBar_.start->setTitle(StatisticsDateBar::title(start->month, start->day),
                           ui::ControlState::Normal);
  dateBar_.end->setTitle(StatisticsDateBar::title(end->month, end->day), ui::ControlState::Normal);
  // Sent without leading zeros, as the server has always taken them.
  const auto dashed = [](const base::DateComponents& day) {
    return std::to_string(day.year) + "-" + std::to_string(day.month) + "-" +
           std::to_string(day.day);
  };
  startDate_ = dashed(*start);
  endDate_ = dashed(*end);
  reloadForNewRange();
}

void TQDataCount::reloadForNewRange() {
  // The lists of the other tabs belong to the old range; emptying them makes segBtnClick ask again
  // when such a tab is opened. The current list is left to be replaced by its own answer.
  for (int type : {kCarFlow, kShopFlow, kUsage})
    if (type != dataType_) cacheOf(type).clear();
  if (dataType_ == kUsage) {
    getDealerNumber();
  } else {
    getCarOrShopData();
  }
}

// ---- Requests ----

void TQDataCount::getCarOrShopData() {
  // One address serves both kinds of traffic; the type parameter tells the server which is wanted.
  request(kFlowFile, {{"type", dataType_}, {"timefrom", startDate_}, {"timeto", endDate_}}, true);
}

void TQDataCount::getDealerNumber() {
  request(kUsageFile, {{"timefrom", startDate_}, {"timeto", endDate_}}, false);
}

// Shared by both requests: shows the loading toast, sends the signed parameters and passes a good
// answer to didLoad. The flow flag travels in the closure so that didLoad can tell traffic from
// usage.
void TQDataCount::request(const char* file, base::Json params, bool flow) {
  AMToastView::toastView(true)->showLoading("正在加载...", [] {});
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kStatisticsPath, file),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodGet,
      [weak = weakSelf(), flow](const TQBaseModel::Request&, const TQResponseModel& envelope,
                                const TQRequestResult&) {
        // A code other than 0 is a refusal: the server's message replaces the toast for two
        // seconds, or the toast just goes when there is none. Lists and charts stay as they were.
        if (envelope.returncode != 0) {
          if (envelope.message && !envelope.message->empty()) {
            AMToastView::toastView()->showMessage(
                *envelope.message, ui::Image::named(AMToastView::kErrorIconName), kErrorSeconds);
          } else {
            AMToastView::toastView()->hide();
          }
          return;
        }
        // The toast goes even when the screen was closed in the meantime, since it is not part of
        // this view; only the data needs the page still alive.
        AMToastView::toastView()->hide();
        if (auto self = std::static_pointer_cast<TQDataCount>(weak.lock()))
          self->didLoad(flow, envelope);
      },
      [](const TQBaseModel::Request&, const base::Error& error) { didFail(error); });
}

// A cancelled request ends without a message. No member is touched, so the failure closure needs
// no hold on the page.
void TQDataCount::didFail(const base::Error& error) {
  if (error.code == RequestFailure::kCancelled) {
    AMToastView::toastView()->hide();
    return;
  }
  AMToastView::toastView()->showMessage(
      error.domain, ui::Image::named(AMToastView::kErrorIconName), kErrorSeconds);
}

void TQDataCount::didLoad(bool flow, const TQResponseModel& envelope) {
  std::vector<base::Json> items;
  // A result that is not an array leaves the list empty, and the redraw below then shows an empty
  // chart or table in place of the old one.
  if (envelope.result.is_array()) items.assign(envelope.result.begin(), envelope.result.end());
  if (!flow) {
    dealerCounts_ = std::move(items);
    reloadDealerChartView();
  } else if (dataType_ == kCarFlow) {
    carCounts_ = std::move(items);
    reloadCarChartView();
  } else {
    shopCounts_ = std::move(items);
    reloadShopChartView();
  }
}

// Returns the member itself, so that reloadForNewRange can clear it through the reference. Any
// type but the two traffic ones gives the usage list.
std::vector<base::Json>& TQDataCount::cacheOf(int type) {
  if (type == kCarFlow) return carCounts_;
  if (type == kShopFlow) return shopCounts_;
  return dealerCounts_;
}

// ---- Charts and table ----

void TQDataCount::reloadCarChartView() { reloadChart(carCounts_, carChart_, 0); }

void TQDataCount::reloadShopChartView() {
  reloadChart(shopCounts_, shopChart_, chartArea_->frame().width());
}

// Replaces the chart with a new one, since its height and scale depend on the data. The chart
// argument refers to the page's own member, so the next call finds this one and removes it. Each
// call turns the list round, so it should follow a fresh answer: a second call on the same items
// would restore the server's order.
void TQDataCount::reloadChart(std::vector<base::Json>& items,
                              std::shared_ptr<TQLineChartView>& chart, double pageX) {
  if (chart) chart->removeFromSuperview();
  // In place: the detail is handed the items in the order drawn, oldest first.
  std::reverse(items.begin(), items.end());
  TQLineChartView::Line pageViews{{}, kPageViewColor, 0.5};
  TQLineChartView::Line visitors{{}, kVisitorColor, 1};
  std::vector<std::string> days;
  // Starting at 0 lets an empty list through: chartLayout then gives no rows and a height of 40.
  long long greatest = 0;
  for (const auto& item : items) {
    const long long pv = base::integerValue(base::member(item, "pv"));
    const long long uv = base::integerValue(base::member(item, "uv"));
    pageViews.values.push_back(double(pv));
    visitors.values.push_back(double(uv));
    // Both lines share one scale, so the greatest of either sets the top.
    greatest = std::max({greatest, pv, uv});
    const auto parts = dashParts(shown(item, "datetimes"));
    // Reading the day as a number drops its leading zero: "2023-10-07" is labelled "7". An item
    // without a third part gets an empty label, which keeps labels and values equal in number.
    days.push_back(parts.size() > 2 ? std::to_string(base::integerValueOfText(parts[2])) : "");
  }
  const ChartLayout layout = chartLayout(greatest, ui::Screen::main().bounds().height());
  chart = TQLineChartView::create({pageX, kChartY, chartArea_->frame().width(), layout.height});
  chart->setBackgroundColor(ui::Color::white());
  chart->setYLabelWidth(39);
  chart->setAxisLineWidth(0);
  chart->setPointSpacing(20);
  chart->setLabelFont(10, kGrey);
  chart->setGridSpacing(layout.gridSpacing);
  chart->setScale(layout.scale);
  chart->setXLabels(std::move(days));
  chart->addLine(std::move(pageViews));
  chart->addLine(std::move(visitors));
  chart->strokeChart();
  chartArea_->addSubview(chart);
}

void TQDataCount::reloadDealerChartView() {
  // The table is built with the first usage answer and kept; later answers only reload its rows.
  if (!dealerTableView_) {
    const ui::Rect page = chartArea_->bounds();
    dealerRows_ = std::make_shared<ui::TableViewCallbacks>();
    // The callbacks capture the bare this because the page holds dealerRows_, and a shared pointer
    // to the page inside would form a cycle. They read dealerCounts_ afresh at each call, so new
    // data needs no new callbacks.
    dealerRows_->numberOfRowsInSection = [this](ui::TableView&, int) {
      return int(dealerCounts_.size());
    };
    dealerRows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
      auto cell = std::static_pointer_cast<TQDataDetailCell>(
          table.dequeueReusableCell(kUsageCellIdentifier));
      // A new cell is made only when the table has none to reuse; all four texts are set below in
      // either case, so nothing of the earlier row remains.
      if (!cell)
        cell = TQDataDetailCell::initWithCustomStyle(kUsageCellIdentifier, table.bounds().width());
      // Unlike the chart lists, this one is not turned round: rows follow the server's order.
      const base::Json& item = dealerCounts_.at(std::size_t(path.row));
      cell->dateLbl()->setText(shown(item, "datetimes"));
      cell->lookCountLbl()->setText(shown(item, "used"));
      cell->customerCountLbl()->setText(shown(item, "surplus"));
      cell->tuijianLbl()->setText(shown(item, "cars"));
      return cell;
    };
    dealerRows_->heightForRow = [](ui::TableView&, ui::IndexPath) {
      return TQDataDetailCell::kRowHeight;
    };
    // With usagePage_ at 2 and a page 320 wide the table starts at 640; in the layout without tabs
    // it starts at 0.
    dealerTableView_ =
        ui::TableView::create({usagePage_ * page.width(), 0, page.width(), page.height()});
    dealerTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    dealerTableView_->setTableHeaderView(
        makeStatisticsHeader({0, 0, page.width(), kUsageHeaderHeight},
                             {"时间", "使用推荐数", "剩余推荐数", "推荐车源数"}, kUsageHeader));
    dealerTableView_->setDataSource(dealerRows_);
    dealerTableView_->setDelegate(dealerRows_);
  }
  if (!dealerTableView_->superview()) chartArea_->addSubview(dealerTableView_);
  // Needed on every call, the first included, because the number of rows comes from the list that
  // didLoad has just replaced.
  dealerTableView_->reloadData();
}
