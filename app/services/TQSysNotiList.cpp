/*
 * Fills a table with notices page by page. An answer goes from the finish block set in getdata to
 * didFinish, which updates dataSource_ and reloads the table; willDisplayRow calls getdata again
 * when the last row is about to show. pageIndex_ names the next page to ask for and advances only
 * after an accepted answer, so a failed page is asked for again. The table footer doubles as the
 * marker that a further page is being loaded.
 */
#include "app/services/TQSysNotiList.h"

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/services/SysNotiTexts.h"
#include "app/services/TQSysNotiCell.h"
#include "app/services/TQSysNotiDetail.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/image.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQSysNotiList)

namespace {

constexpr const char* kNotiCellIdentifier = "cell";
constexpr double kNotiTopBarHeight = 64;
constexpr double kNotiFooterHeight = 20;
constexpr int kNotiErrorSeconds = 2;
const ui::Color kNotiBackground = ui::Color::fromRGB(236, 238, 240);

}  // namespace

std::shared_ptr<TQSysNotiList> TQSysNotiList::create(const ui::Rect& frame) {
  // initWithFrame sends no request itself. getdata follows once the table and both footers exist,
  // since didFinish uses them.
  auto list = TQTabPageView::create<TQSysNotiList>(frame, true);
  list->getdata();
  return list;
}

TQSysNotiList::~TQSysNotiList() {
  // The helper is made by the first getdata, so a screen destroyed before that has none to cancel.
  if (apiHelper_) apiHelper_->cancel(false);
}

void TQSysNotiList::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  AnalyticsStatistics::event("mineNoticeView");
  setBackgroundColor(kNotiBackground);
  const double width = frame.width();

  vFooter_ = ui::View::create({0, 0, width, kNotiFooterHeight});
  vLoadMore_ = uikit::makeLoadMoreFooter(width);

  rows_ = std::make_shared<ui::TableViewCallbacks>();
  // The callbacks hold a bare this because the screen owns rows_; a shared pointer back to the
  // screen would keep both alive for good.
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(dataSource_.size()); };
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    // The cast is unchecked, so only a TQSysNotiCell may be created under this identifier.
    auto cell =
        std::static_pointer_cast<TQSysNotiCell>(table.dequeueReusableCell(kNotiCellIdentifier));
    if (!cell)
      cell = TQSysNotiCell::create(ui::TableViewCellStyle::Default, kNotiCellIdentifier,
                                   table.bounds().width());
    cell->setNotice(dataSource_.at(std::size_t(path.row)));
    return cell;
  };
  rows_->heightForRow = [](ui::TableView&, ui::IndexPath) { return TQSysNotiCell::cellHeight(); };
  rows_->willDisplayCell = [this](ui::TableView&, ui::TableViewCell&, ui::IndexPath path) {
    willDisplayRow(path.row);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) { didSelectRow(path.row); };
  tableView_ =
      ui::TableView::create({0, kNotiTopBarHeight, width, frame.height() - kNotiTopBarHeight});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setTableFooterView(vFooter_);
  tableView_->setDataSource(rows_);
  tableView_->setDelegate(rows_);
  addSubview(tableView_);
}

void TQSysNotiList::getdata() {
  if (apiHelper_) {
    apiHelper_->cancel(true);
  } else {
    apiHelper_ = APIHelper::create();
  }
  // firstLoad_ is cleared before any answer arrives, so later requests, even a retry after a
  // failure, run without the loading toast.
  if (firstLoad_) {
    AMToastView::toastView(true)->showLoading("正在加载...", [weak = weakSelf()] {
      if (auto self = std::static_pointer_cast<TQSysNotiList>(weak.lock()))
        self->apiHelper_->cancel(true);
      AMToastView::toastView()->hide();
    });
  }
  firstLoad_ = false;
  // The weak reference lets the screen go while a request runs; a late answer then does nothing.
  apiHelper_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto self = std::static_pointer_cast<TQSysNotiList>(weak.lock()))
          self->didFinish(error);
      });
  api::getSystemNotificationPageIdx(*apiHelper_, pageIndex_, kPageSize);
}

void TQSysNotiList::didFinish(const std::optional<base::Error>& error) {
  // Done before any return: while vLoadMore_ is the footer, willDisplayRow refuses to ask, so a
  // path that left it there would end the paging.
  tableView_->setTableFooterView(vFooter_);
  if (error) {
    if (error->code != RequestFailure::kCancelled)
      AMToastView::toastView()->showMessage(
          error->domain, ui::Image::named(AMToastView::kErrorIconName), kNotiErrorSeconds);
    // The row before the last comes to the bottom, so that showing the last asks again.
    if (dataSource_.size() >= 3)
      tableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(int(dataSource_.size()) - 2, 0),
                                         ui::TableViewScrollPosition::Bottom, true);
    return;
  }
  AMToastView::toastView()->hide();
  if (apiHelper_->data().empty()) return;
  const BaseModel envelope = BaseModel::initWithData(apiHelper_->data());
  if (envelope.returncode != 0) {
    if (envelope.message && !envelope.message->empty())
      AMToastView::toastView()->showMessage(
          *envelope.message, ui::Image::named(AMToastView::kErrorIconName), kNotiErrorSeconds);
    return;
  }
  const base::Json& notices = base::member(envelope.result, "notices");
  const std::size_t received = notices.is_array() ? notices.size() : 0;
  // dataSource_ does not hold this page yet, so received is added to it. With a noticecount of 50
  // and 24 rows held, another 24 gives 50 > 48 and paging goes on; the last 2 give 50 > 50, which
  // ends it.
  canLoadMore_ = base::integerValue(base::member(envelope.result, "noticecount")) >
                 (long long)(received + dataSource_.size());
  // Page 1 replaces the rows and later pages are appended. An empty page 1 leaves the table as it
  // was.
  if (received > 0 && pageIndex_ == 1) {
    dataSource_.assign(notices.begin(), notices.end());
    tableView_->reloadData();
  } else if (pageIndex_ >= 2) {
    if (received > 0) dataSource_.insert(dataSource_.end(), notices.begin(), notices.end());
    tableView_->reloadData();
  }
  // Errors, empty bodies and non-zero return codes have all returned above, so they keep the page
  // number.
  ++pageIndex_;
}

void TQSysNotiList::willDisplayRow(int row) {
  if (row != int(dataSource_.size()) - 1 || !canLoadMore_ ||
      tableView_->tableFooterView() == vLoadMore_)
    return;
  tableView_->setTableFooterView(vLoadMore_);
  getdata();
}

void TQSysNotiList::didSelectRow(int row) {
  if (row < 0 || row >= int(dataSource_.size())) return;
  AnalyticsStatistics::event("mineNoticeClick");
  const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
  tableView_->deselectRowAtIndexPath(path, true);
  base::Json& notice = dataSource_[std::size_t(row)];
  // Taken before the state is changed below, since it decides both the read mark and the row
  // update.
  const bool unread = sys_noti_texts::isUnread(notice);
  auto detail = TQSysNotiDetail::create(bounds(), notice, unread);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(detail, 1, 0);
  if (!unread) return;
  notice["state"] = 1;
  tableView_->reloadRowsAtIndexPaths({path}, ui::TableViewRowAnimation::None);
}

void TQSysNotiList::onClickBackBtn() {
  AnalyticsStatistics::event("mineNoticeBack");
  TQTabPageView::onClickBackBtn();
}
