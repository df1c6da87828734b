/*
 * Lists the dealer's cars of one status that match a keyword, page by page, and carries out the
 * operations chosen on a car. getCarStatusListData sends a request for the page in paging_, and
 * didLoadList merges the answer into listDataArr_ and settles the spinner, the footer and the
 * loading view. Operations start in the cell callbacks, mostly go through carOperate and end in
 * didOperate, which drops a car that has left this status. Selling and recommending have screens
 * of their own that report back here as delegates. The view is built once, either by the factory
 * with a keyword or on entering a superview.
 */
#include "app/inventory/TQSalesCarSearchResultView.h"

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/color.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQSalesCarSearchResultView)

namespace {

constexpr const char* kSearchOperatingText = "正在操作...";
constexpr const char* kSearchCheckingText = "正在加载中...";

}  // namespace

std::shared_ptr<TQSalesCarSearchResultView> TQSalesCarSearchResultView::create(
    const ui::Rect& frame, std::string keyword, unsigned style) {
  // Keyword and status must be set before build, which makes the table for that status and sends
  // the first request at once.
  auto view = ui::makeView<TQSalesCarSearchResultView>(frame);
  view->keyWord_ = std::move(keyword);
  view->statusStyle_ = style;
  view->build();
  return view;
}

std::shared_ptr<TQSalesCarSearchResultView> TQSalesCarSearchResultView::create() {
  // Stays empty until it gets a superview, when didMoveToSuperview reads the screen arguments and
  // builds it.
  return ui::makeView<TQSalesCarSearchResultView>({});
}

TQSalesCarSearchResultView::~TQSalesCarSearchResultView() {
  if (apiCarStatusList_) apiCarStatusList_->cancel(false);
  if (apiCarAction_) apiCarAction_->cancel(false);
}

void TQSalesCarSearchResultView::didMoveToSuperview() {
  TQView::didMoveToSuperview();
  // Skips a view the factory has already built, a second move, and the call that comes when the
  // view is taken out of its superview.
  if (built_ || !superview()) return;
  const base::Json& arguments = screen_arguments::of(*this);
  keyWord_ = base::stringValue(base::member(arguments, "keyword"));
  statusStyle_ = unsigned(base::integerValue(base::member(arguments, "style")));
  build();
}

void TQSalesCarSearchResultView::build() {
  // Set first, so that a later move into a superview does not build a second table.
  built_ = true;
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const ui::Rect area{0, 0, bounds().width(), bounds().height()};

  // makeCarTable needs the callbacks object, so it is made first. The handlers assigned below come
  // after that call and so replace any it may have set for the same events.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  listView_ = own_cars::makeCarTable(area, statusStyle_, listDataArr_, paging_, *rows_);
  // Each car is a section of its own, so the section number is the index into listDataArr_.
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForCar(table, path.section);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) {
    didSelectCar(std::size_t(path.section));
  };
  rows_->willDisplayCell = [this](ui::TableView&, ui::TableViewCell&, ui::IndexPath path) {
    willDisplayCar(path.section);
  };
  listView_->setDataSource(rows_);
  listView_->setDelegate(rows_);
  addSubview(listView_);

  pullRefresh_ = own_cars::makePullRefresh(listView_, [weak = weakSelf()] {
    if (auto view = weak.lock()) view->PullToRefresh();
  });
  // Made once but kept off the table. It is attached only while a further page loads, and
  // willDisplayCar reads its presence as a sign that a request is running.
  vLoadMore_ = uikit::makeLoadMoreFooter(area.width());

  // Added after the table, so that it covers the list while shown.
  vLoading_ = TQLoadingView::create(area);
  vLoading_->setBlockReload([this](KZLoadingView&) { onTapLoading(); });
  addSubview(vLoading_);

  // Pages count from 1. The request comes last because it uses the spinner and the loading view
  // made above.
  paging_.pageIndex = 1;
  getCarStatusListData();
}

std::shared_ptr<ui::TableViewCell> TQSalesCarSearchResultView::cellForCar(ui::TableView& table,
                                                                          int section) {
  auto cell = own_cars::dequeueCarCell(table, statusStyle_);
  // With ten cars section 9 is the last. The flag depends on the size of the list, so a change in
  // length calls for more than one cell to be refreshed.
  cell->setIsLast(std::size_t(section) + 1 == listDataArr_.size());
  cell->setDelegate(self());
  cell->setCarInfo(listDataArr_.at(std::size_t(section)), statusStyle_);
  return cell;
}

void TQSalesCarSearchResultView::willDisplayCar(int section) {
  // Asks paging_ whether showing this car calls for another page. Passing on whether the footer is
  // up keeps one scroll from starting several requests; didLoadList takes it off again.
  if (!paging_.nextPageAt(std::size_t(section), listDataArr_.size(),
                          listView_->tableFooterView() == vLoadMore_))
    return;
  listView_->setTableFooterView(vLoadMore_);
  getCarStatusListData();
}

void TQSalesCarSearchResultView::PullToRefresh() {
  // A pull starts over from the first page.
  paging_.pageIndex = 1;
  pullRefresh_->beginRefreshing();
  getCarStatusListData();
}

void TQSalesCarSearchResultView::getCarStatusListData() {
  paging_.willAsk();
  // The running request is given up first, since old and new share one helper, one page number and
  // one list.
  if (apiCarStatusList_) apiCarStatusList_->cancel();
  if (!apiCarStatusList_) apiCarStatusList_ = APIHelper::create();
  // Once cars have been shown, a reload uses the small spinner and leaves them visible. Before
  // that there is nothing to keep, so the loading view covers the area.
  if (canShowPullRefresh_) {
    pullRefresh_->beginRefreshing();
  } else {
    vLoading_->setHidden(false);
    vLoading_->setStatus(TQLoadingView::kStatusLoading);
  }
  apiCarStatusList_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto view = weak.lock()) view->didLoadList(error);
      });
  // The keyword alone: no filter of the lists goes with a search.
  api::getCarinfoListWithListState(
      *apiCarStatusList_, long(TQCarStatusListView::listState(statusStyle_)),
      long(paging_.pageIndex), own_cars::kPageSize, base::Json{{"keyword", keyWord_}});
}

void TQSalesCarSearchResultView::didLoadList(const std::optional<base::Error>& error) {
  // Ended before the outcome is looked at, so the spinner stops after a failure too.
  pullRefresh_->endRefreshing();
  if (error) {
    // A cancelled request shows no message and leaves the paging alone, unlike a real failure,
    // which takes back the step to the page that did not arrive.
    if (error->code == RequestFailure::kCancelled) {
      AMToastView::toastView()->hide();
    } else {
      own_cars::showOperationMessage(error->domain, false);
      paging_.stepBack();
    }
  } else if (!apiCarStatusList_->data().empty()) {
    const BaseModel envelope = BaseModel::initWithData(apiCarStatusList_->data());
    if (envelope.returncode != 0) {
      own_cars::showOperationMessage(TQCarStatusListView::kServerErrorText, false);
      paging_.stepBack();
    } else {
      paging_.read(envelope.result, listDataArr_);
    }
  }
  // Taken off whatever the outcome, or willDisplayCar would go on reporting a page under way. It
  // goes before the reload, whose cells may ask for the next page.
  listView_->setTableFooterView(nullptr);
  listView_->reloadData();
  // Stays set if a later load leaves the list empty; a tap on the loading view clears it.
  if (!listDataArr_.empty()) canShowPullRefresh_ = true;
  own_cars::showLoadedState(*vLoading_, listDataArr_.empty(), error);
}

void TQSalesCarSearchResultView::onTapLoading() {
  if (!own_cars::reloadAfterTap(*vLoading_)) return;
  // The reload was asked for from the loading view, so its progress is shown there and not in the
  // pull spinner.
  canShowPullRefresh_ = false;
  getCarStatusListData();
}

void TQSalesCarSearchResultView::didSelectCar(std::size_t index) {
  // Cars open for editing in three statuses: on sale, rejected and in review. In any other status
  // a tap does nothing.
  if (index >= listDataArr_.size()) return;
  if (statusStyle_ != TQCarStatusListViewStyleOnSale &&
      statusStyle_ != TQCarStatusListViewStyleRejected &&
      statusStyle_ != TQCarStatusListViewStyleInReview)
    return;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  own_cars::openByName("TQSaleCarEditView", navigator->vMain()->bounds(), "mCarInfoEdit",
                       listDataArr_[index], {{"isRootViewShow", true}});
}

// ---- Operations

void TQSalesCarSearchResultView::carOperate(unsigned operation,
                                            const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!car) return;
  // The answer block keeps the car, so didOperate knows which one to remove, but holds the view
  // weakly.
  own_cars::sendOperation(apiCarAction_, operation, *car,
                          [weak = weakSelf(), operation, car](
                              const APIHelper::Ptr&, const std::optional<base::Error>& error) {
                            if (auto view = weak.lock()) view->didOperate(operation, car, error);
                          });
  // A tap on the toast gives the operation up.
  std::weak_ptr<APIHelper> request = apiCarAction_;
  // The toast is shared and may outlast this view, so its tap handler holds just the request, and
  // that weakly.
  AMToastView::toastView(true)->showLoading(kSearchOperatingText, [request] {
    if (auto running = request.lock()) running->cancel(false);
    AMToastView::toastView()->hide();
  });
}

void TQSalesCarSearchResultView::didOperate(unsigned operation,
                                            const std::shared_ptr<TQCarInfoEditModel>& car,
                                            const std::optional<base::Error>& error) {
  // Without an answer to judge, the list and the counters stay as they are.
  const auto envelope = own_cars::operationAnswer(apiCarAction_, error);
  if (!envelope) return;
  if (envelope->returncode == BaseModel::kNoEnvelope) return AMToastView::toastView()->hide();
  // A refusal shows a text derived from its code and message, and the car stays in the results.
  if (envelope->returncode != 0)
    return own_cars::showOperationMessage(
        TQCarStatusListView::refusalMessage(envelope->returncode, envelope->message.value_or("")),
        false);
  own_cars::postRefreshCarStatus(1);
  // These four operations take the car out of the status being listed. After any other the car
  // keeps its place.
  switch (operation) {
    case TQCarOperateTypeSold:
    case api::kCarOperationDelete:
    case TQCarOperateTypeRepublish:
    case TQCarOperateTypeTakeDown:
      removeCarFromList(car, operation);
      break;
    default:
      break;
  }
  AMToastView::toastView()->hide();
}

void TQSalesCarSearchResultView::removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                                                   unsigned operation) {
  // The counters move before the car is looked up, so they also change when a reload has meanwhile
  // dropped it from the results.
  own_cars::moveCounters(statusStyle_, operation);
  removeCarCell(car);
}

void TQSalesCarSearchResultView::removeCarCell(const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!car) return;
  // Looked up at the time of removal, because paging or a refresh may have changed positions while
  // the operation ran.
  const auto index = own_cars::indexOfCar(listDataArr_, *car);
  if (!index) return;
  listDataArr_.erase(listDataArr_.begin() + long(*index));
  // The whole table is reloaded, since later cars move up one section and another cell may become
  // the last.
  listView_->reloadData();
}

void TQSalesCarSearchResultView::reloadCarCell(const std::shared_ptr<TQCarInfoEditModel>& car,
                                               bool isRecommending) {
  if (!car || !isRecommending) return;
  // The car keeps its position here, so its one section is enough.
  if (const auto index = own_cars::indexOfCar(listDataArr_, *car))
    listView_->reloadSections({int(*index)}, ui::TableViewRowAnimation::None);
}

void TQSalesCarSearchResultView::shareCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) {
  // The returned helper is stored so that it lives on after this call.
  if (car) snsHelper_ = own_cars::shareCar(*car);
}

void TQSalesCarSearchResultView::operateCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) {
  // The sheet and the confirmation report only an index, so the car is remembered here for
  // carOperateView and alertViewClickedButtonAtIndex.
  mCarInfoEditTemp_ = car;
  if (!vCarOperate_) vCarOperate_ = TQCarOperateView::create();
  vCarOperate_->setDelegate(self());
  vCarOperate_->setTitle("可对该车辆做如下操作");
  vCarOperate_->openOperateView();
}

void TQSalesCarSearchResultView::carOperateView(TQCarOperateView&, unsigned index) {
  // Taking down is confirmed first, and the request leaves from alertViewClickedButtonAtIndex.
  // Index 1 opens the sale screen without a question, and any other index does nothing.
  if (index == 0 && mCarInfoEditTemp_) return own_cars::confirmTakeDown(*mCarInfoEditTemp_, self());
  if (index == 1) setSoldCar(mCarInfoEditTemp_);
}

void TQSalesCarSearchResultView::alertViewClickedButtonAtIndex(ui::AlertView& alert,
                                                               int buttonIndex) {
  // Any button but cancel confirms, and the operation applies to the car remembered when the sheet
  // was opened.
  if (buttonIndex == alert.cancelButtonIndex()) return;
  carOperate(TQCarOperateTypeTakeDown, mCarInfoEditTemp_);
}

void TQSalesCarSearchResultView::rePublishCar(const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!car) return;
  // The check lets touches pass and a tap on it does nothing.
  AMToastView::toastView(false)->showLoading(kSearchCheckingText, nullptr);
  own_cars::checkRepublish(*car, [weak = weakSelf(), car](bool passed) {
    auto view = weak.lock();
    // The shared toast must go even if the view has gone during the check. When the view is there,
    // carOperate puts its own toast up instead.
    if (!view) return AMToastView::toastView()->hide();
    if (!passed) return view->carOperate(TQCarOperateTypeRepublish, car);
    AMToastView::toastView()->hide();
    auto navigator = TQViewController::sharedNavigator();
    if (!navigator) return;
    // Without a delegate: the republished car does not come back to the results.
    own_cars::openByName("TQCarRePublishViewController", navigator->vMain()->bounds(), "mCarSource",
                         car, base::Json::object());
  });
}

void TQSalesCarSearchResultView::setSoldCar(const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !car) return;
  auto screen = TQCarSoldViewController::create(navigator->vMain()->bounds(), car);
  // Marking a car sold sends nothing from here. The screen does its work and answers through
  // carSoldViewController, so the delegate is set before it opens.
  screen->setDelegate(self());
  navigator->openView(screen, 1, 0);
}

void TQSalesCarSearchResultView::carSoldViewController(
    TQCarSoldViewController&, const std::shared_ptr<TQCarInfoEditModel>& car, bool success) {
  // A sale that did not succeed leaves the list alone. A successful one gets the same notice,
  // counters and removal that didOperate gives a sold car.
  if (!success) return;
  own_cars::postRefreshCarStatus(1);
  removeCarFromList(car, TQCarOperateTypeSold);
}

void TQSalesCarSearchResultView::setLocalRecommendWithCarInfo(
    const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !car) return;
  auto screen = TQLocalRecommendViewController::create(ui::Screen::main().bounds(), car);
  screen->setDelegate(self());
  navigator->openView(screen, 1, 0);
}

void TQSalesCarSearchResultView::TQLocalRecommendViewControllerDidRecommendSuccess(
    TQLocalRecommendViewController&, const std::shared_ptr<TQCarInfoEditModel>& car) {
  own_cars::postRefreshCarStatus(1);
  if (!car) return;
  // The field is changed before the reload, because the reloaded section fills its cell from the
  // car again. A recommended car stays in the list, so no counters move.
  car->isrecommend = "10";
  reloadCarCell(car, true);
}
