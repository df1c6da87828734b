/*
 * Lists the dealer's past shares page by page, with a card for each of two kinds of share. Both a
 * refresh and a next page go through request() and end in didFinish, which works with the page
 * number captured at the start. The answer gives no total that is used here, so a page shorter
 * than kPageSize marks the list as complete. pageIndex_, complete_ and the table's current footer
 * together decide in willDisplayRow whether another page is requested. A tap leads on to the cars
 * of a share only if it was a share of cars.
 */
#include "app/distribution/TQDealerShareHistory.h"

#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/distribution/ShareHistoryViewCarCell.h"
#include "app/distribution/ShareHistoryViewStoreCell.h"
#include "app/distribution/ShareScreenParts.h"
#include "app/distribution/TQShareCarListView.h"
#include "app/distribution/TQShareHistoryModel.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ScreenFrame.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQDealerShareHistory)

namespace {

constexpr double kHistoryTimeLineX = 11;

// The cell of a record's kind, reused under its class name; none for another kind.
std::shared_ptr<ShareHistoryViewCell> dequeueCell(ui::TableView& table, long type) {
  // Each kind has its own identifier, so a cell that comes back from reuse is of the class the
  // kind needs and the static cast below holds.
  const char* identifier = type == TQShareHistoryModel::kStoreShare ? "ShareHistoryViewStoreCell"
                           : type == TQShareHistoryModel::kCarShare ? "ShareHistoryViewCarCell"
                                                                    : nullptr;
  if (!identifier) return nullptr;
  if (auto cell = std::static_pointer_cast<ShareHistoryViewCell>(table.dequeueReusableCell(identifier)))
    return cell;
  const double width = table.bounds().width();
  if (type == TQShareHistoryModel::kStoreShare)
    return ShareHistoryViewStoreCell::create(ui::TableViewCellStyle::Default, identifier, width);
  return ShareHistoryViewCarCell::create(ui::TableViewCellStyle::Default, identifier, width);
}

}  // namespace

std::shared_ptr<TQDealerShareHistory> TQDealerShareHistory::create(const ui::Rect& frame) {
  return ui::makeView<TQDealerShareHistory>(frame);
}

TQDealerShareHistory::~TQDealerShareHistory() {
  // The finish block's weak pointer no longer locks during destruction, so didFinish cannot run on
  // a half-destroyed screen.
  if (apiShareHistories_) apiShareHistories_->cancel(false);
}

// Made by name too, the screen is built and asks for its first page.
void TQDealerShareHistory::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(uikit::frameOrScreen(frame));
  // The views must exist before refreshCarList, which touches the empty label and the pull control
  // at once.
  initView();
  AnalyticsStatistics::event("mineShareHistoryView");
  refreshCarList();
}

void TQDealerShareHistory::initView() {
  const double width = bounds().width();
  const double height = bounds().height();
  const double top = share_parts::kTopBarHeight;
  setBackgroundColor(share_parts::background());
  tbTop_ = share_parts::makeTopBar(width, "分享历史记录");
  tbTop_->btnLeft()->addTarget(this, &TQDealerShareHistory::onClickTopBar,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  // The line is added before the table, whose background is clear, so it shows through behind the
  // cards.
  vTimeLine_ = ui::View::create({kHistoryTimeLineX, top, 1 / ui::Screen::main().scale(), height - top});
  vTimeLine_->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  addSubview(vTimeLine_);

  // These callbacks hold a bare this; rows_ must not outlive the screen.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) {
    return int(mShareHistories_.size());
  };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    const auto& share = *mShareHistories_.at(std::size_t(path.row));
    auto cell = dequeueCell(table, long(base::integerValue(share.type)));
    if (!cell) {
      // A kind of share without a card of its own keeps its row, empty.
      auto empty = ui::TableViewCell::create();
      empty->setBackgroundColor(ui::Color::clear());
      empty->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      return empty;
    }
    cell->makeViewWithModel(share);
    return std::static_pointer_cast<ui::TableViewCell>(cell);
  };
  // One height serves both kinds of card and the empty row, so the time line's spacing does not
  // depend on the kind.
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) {
    return ShareHistoryViewCell::kRowHeight;
  };
  rows_->willDisplayCell = [this](ui::TableView&, ui::TableViewCell&, ui::IndexPath path) {
    willDisplayRow(path.row);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { didSelectRow(path.row); };
  tvHistory_ = ui::TableView::create({0, top, width, height - top});
  tvHistory_->setBackgroundColor(ui::Color::clear());
  tvHistory_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tvHistory_->setDataSource(rows_);
  tvHistory_->setDelegate(rows_);
  addSubview(tvHistory_);

  pullRefresh_ = own_cars::makePullRefresh(tvHistory_, [weak = weakSelf()] {
    if (auto self = std::static_pointer_cast<TQDealerShareHistory>(weak.lock()))
      self->refreshCarList();
  });
  vLoadMore_ = uikit::makeLoadMoreFooter(width, share_parts::kLoadMoreLook);
  vFooter_ = ui::View::create({0, 0, width, kFooterHeight});
  vFooter_->setBackgroundColor(ui::Color::clear());

  labNoData_ = ui::Label::create(bounds());
  labNoData_->setBackgroundColor(ui::Color::clear());
  labNoData_->setText("没有查到相关的结果");
  labNoData_->setFont(ui::Font::systemFont(16));
  labNoData_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  labNoData_->setTextAlignment(ui::TextAlignment::Center);
  labNoData_->setNumberOfLines(0);
  labNoData_->setUserInteractionEnabled(false);
  // Hidden until an answer is in, so that the first load does not claim that there are no results.
  labNoData_->setHidden(true);
  addSubview(labNoData_);
}

// Starts over at page 1. complete_ must be cleared as well, or willDisplayRow would refuse every
// further page after a list that had once ended. The old rows stay until page 1 arrives, so a
// failed refresh keeps them.
void TQDealerShareHistory::refreshCarList() {
  labNoData_->setHidden(true);
  if (apiShareHistories_) apiShareHistories_->cancel(true);
  pageIndex_ = 1;
  complete_ = false;
  request();
}

// Asks for page pageIndex_. It cancels the request before it by itself, because willDisplayRow
// calls it directly, without refreshCarList. The pull indicator runs for next pages too, not only
// after a pull.
void TQDealerShareHistory::request() {
  if (apiShareHistories_)
    apiShareHistories_->cancel(true);
  else
    apiShareHistories_ = APIHelper::create();
  pullRefresh_->beginRefreshing();
  apiShareHistories_->setFinishBlock(
      [weak = weakSelf(), page = pageIndex_](const APIHelper::Ptr&,
                                             const std::optional<base::Error>& error) {
        if (auto self = std::static_pointer_cast<TQDealerShareHistory>(weak.lock()))
          self->didFinish(error, page);
      });
  api::getShareHistoriesWithPageIndex(*apiShareHistories_, pageIndex_, kPageSize);
}

// Replaces the rows for page 1, appends for later pages, and then brings footer, label and time
// line into line with what is listed.
void TQDealerShareHistory::didFinish(const std::optional<base::Error>& error, int page) {
  const bool cancelled = error && error->code == RequestFailure::kCancelled;
  // A new request took this one's place and ends the pull itself.
  if (cancelled) return;
  pullRefresh_->endRefreshing();
  auto envelope = share_parts::acceptedAnswer(*apiShareHistories_, error, "", false);
  if (envelope) {
    std::vector<std::shared_ptr<TQShareHistoryModel>> shares;
    const base::Json& list = base::member(envelope->result, "sharelist");
    // Without an array the page counts as empty, which also marks the list as complete.
    if (list.is_array()) {
      for (const auto& share : list) shares.push_back(TQShareHistoryModel::initWithJson(share));
    }
    // A short page ends the list: asking past it would ask again at every reload.
    complete_ = shares.size() < std::size_t(kPageSize);
    if (page == 1) {
      mShareHistories_ = std::move(shares);
      tvHistory_->reloadData();
      // The top of the content lies at minus the inset: with a top inset of 20 the offset becomes
      // -20. Later pages skip this, so the reader keeps their place.
      tvHistory_->setContentOffset({0, -tvHistory_->contentInset().top});
    } else {
      mShareHistories_.insert(mShareHistories_.end(), shares.begin(), shares.end());
      tvHistory_->reloadData();
    }
  } else if (page > 1) {
    // The page that did not come is asked for again when the last row shows again.
    pageIndex_ = page - 1;
  }
  // Done after success and failure alike. While vLoadMore_ is the footer, willDisplayRow asks for
  // nothing, so a failed page could not be tried again.
  tvHistory_->setTableFooterView(vFooter_);
  // Goes by the rows and not by the answer: a failed refresh over existing rows shows no label.
  // The time line is visible exactly when the label is not.
  labNoData_->setHidden(!mShareHistories_.empty());
  vTimeLine_->setHidden(!labNoData_->isHidden());
}

void TQDealerShareHistory::willDisplayRow(int row) {
  const int count = int(mShareHistories_.size());
  if (row + 1 != count) return;
  // If the page size were 20, 45 rows would end the list by the remainder alone. With 40 rows one
  // more page is requested; it comes back empty, sets complete_ and stops the paging.
  if (count % kPageSize != 0 || complete_) {
    tvHistory_->setTableFooterView(vFooter_);
    return;
  }
  // A page is already on its way. Counting up again here would skip one.
  if (tvHistory_->tableFooterView() == vLoadMore_) return;
  tvHistory_->setTableFooterView(vLoadMore_);
  // The index must go up first, since request() reads it. didFinish takes it back if the page
  // fails.
  ++pageIndex_;
  request();
}

// Other kinds of share are only deselected: they open nothing and send no click event.
void TQDealerShareHistory::didSelectRow(int row) {
  if (row < 0 || row >= int(mShareHistories_.size())) return;
  tvHistory_->deselectRowAtIndexPath(ui::IndexPath::forRow(row, 0), false);
  const auto& share = mShareHistories_[std::size_t(row)];
  if (base::integerValue(share->type) != TQShareHistoryModel::kCarShare) return;
  AnalyticsStatistics::event("mineShareHistoryClick");
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->openView(TQShareCarListView::create(bounds(), share), 1, 0);
}

void TQDealerShareHistory::onClickTopBar() {
  AnalyticsStatistics::event("mineShareHistoryBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
