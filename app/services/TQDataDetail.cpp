/*
 * Shows a list of flow days as a table under a back bar and column titles, with two date buttons
 * at the foot. initWithFrame builds the views and ties the table to dataSource_ through callbacks
 * that read it at each reload; setDataSource then fills the vector, sorts it and reloads. It
 * writes to the date bar and the table, so it must come after initWithFrame.
 */
#include "app/services/TQDataDetail.h"

#include <algorithm>

#include "app/services/StatisticsHeader.h"
#include "app/services/TQDataDetailCell.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQDataDetail)

namespace {

constexpr double kStatisticsTopBarHeight = 64;
constexpr const char* kDetailCellIdentifier = "cell";
const StatisticsHeader kDetailHeader{14, ui::Color::fromRGB(245, 245, 245),
                                     ui::Color::fromRGB(200, 200, 200)};

// Sort key, row text and date titles all read the day through here, so they agree.
std::string dayOf(const base::Json& item) {
  return base::stringValue(base::member(item, "datetimes"));
}

}  // namespace

void TQDataDetail::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  const double width = frame.width();

  topBar_ = TQTopBar::create({0, 0, width, kStatisticsTopBarHeight});
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->setTag(1);
  topBar_->btnLeft()->addTarget(this, &TQDataDetail::onClickBack, ui::ControlEvent::TouchUpInside);
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);

  addSubview(makeStatisticsHeader({0, kStatisticsTopBarHeight, width, kHeaderHeight},
                                  {"时间", "浏览量", "访客数"}, kDetailHeader));

  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(dataSource_.size()); };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    // A dequeued cell may still hold another day's figures, so all three labels are set for new
    // and reused cells alike.
    auto cell =
        std::static_pointer_cast<TQDataDetailCell>(table.dequeueReusableCell(kDetailCellIdentifier));
    if (!cell) cell = TQDataDetailCell::initWithStyle(kDetailCellIdentifier, table.bounds().width());
    const base::Json& item = dataSource_.at(std::size_t(path.row));
    cell->dateLbl()->setText(dayOf(item));
    cell->lookCountLbl()->setText(base::stringValue(base::member(item, "pv")));
    cell->customerCountLbl()->setText(base::stringValue(base::member(item, "uv")));
    return cell;
  };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return TQDataDetailCell::kRowHeight; };
  const double listTop = kStatisticsTopBarHeight + kHeaderHeight;
  // The list fills the space between the column titles and the date bar: it starts at 104 (64 +
  // 40) and stops kHeight above the lower edge.
  tableView_ = ui::TableView::create(
      {0, listTop, width, frame.height() - StatisticsDateBar::kHeight - listTop});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setDataSource(rows_);
  tableView_->setDelegate(rows_);
  addSubview(tableView_);

  dateBar_ = StatisticsDateBar::create({0, 0, width, frame.height()}, StatisticsDateBar::k3xPictures);
  for (const auto& button : {dateBar_.start, dateBar_.end})
    button->addTarget(this, &TQDataDetail::onClickDate, ui::ControlEvent::TouchUpInside);
  addSubview(dateBar_.view);
}

void TQDataDetail::setDataSource(const std::vector<base::Json>& items) {
  if (items.empty()) return;
  dataSource_ = items;
  // Text order is day order for "yyyy-MM-dd".
  std::stable_sort(dataSource_.begin(), dataSource_.end(),
                   [](const base::Json& a, const base::Json& b) { return dayOf(a) > dayOf(b); });
  // The titles come from the list as handed over, not from the sorted copy: for 1, 2 and 3 May in
  // that order the bar reads 1 and 3 May, while the first row is 3 May.
  dateBar_.start->setTitle(dayOf(items.front()), ui::ControlState::Normal);
  dateBar_.end->setTitle(dayOf(items.back()), ui::ControlState::Normal);
  tableView_->reloadData();
}

void TQDataDetail::onClickDate(ui::Control& sender) {
  const bool start = sender.tag() == StatisticsDateBar::kStartTag;
  // At most one button stays selected: a tap flips its own button and clears the other, so a
  // second tap leaves neither selected.
  const auto& tapped = start ? dateBar_.start : dateBar_.end;
  const auto& other = start ? dateBar_.end : dateBar_.start;
  tapped->setSelected(!tapped->isSelected());
  other->setSelected(false);
}

void TQDataDetail::onClickBack(ui::Control&) {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
