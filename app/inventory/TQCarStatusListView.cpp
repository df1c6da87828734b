/*
 * Builds and runs the list for one style, which decides the filter bar, the search lens, the swipe
 * and where the rows come from. Drafts are read from the device cache; the other styles go through
 * getCarStatusListData, whose answer didLoadList merges into listDataArr_ before redrawing.
 * Scrolling, pulling and tapping the loading view all lead back to that request, with paging_
 * holding the position. Screens opened from a row report back here, and cars that leave go through
 * removeCarFromList, so that counters and rows change together. Each car is a table section, so a
 * section number is an index into listDataArr_.
 */
#include "app/inventory/TQCarStatusListView.h"

#include <array>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_callbacks.h"

QV_REGISTER_CLASS(TQCarStatusListView)

namespace {

constexpr int kListErrorSeconds = 2;

// A car that leaves by a finished form is counted as a deletion: no counter rises.
constexpr unsigned kCarOperationDeleteCode = 1991;

ui::Color screenGrey() { return ui::Color::fromRGB(236, 238, 240); }

// Row events and "from" texts by style 1 to 6; sold rows report no click event of their own.
constexpr std::array<const char*, 6> kClickEvents = {
    "mineCarOnsaleClick", "mineCarRefuseClick", "",
    "mineCarUndoneClick", "mineCarVerifyClick", "mineCarDownClick"};
// Indexed by style minus 1, like the event tables around it, so a caller must check that the style
// is 1 to 6 first. Style 5 reads slot 4, "审核中".
constexpr std::array<const char*, 6> kFromTexts = {"在售车源", "审核未通过", "已售车源",
                                                   "未填完",   "审核中",     "下架车源"};
constexpr std::array<const char*, 6> kBackEvents = {"mineCarOnsaleBack", "mineCarRefuseBack",
                                                    "mineCarSoldBack",   "mineCarUndoneBack",
                                                    "mineCarVerifyBack", "mineCarDownBack"};
// The search's quit by style; the drafts and the taken-down list report none.
constexpr std::array<const char*, 6> kSearchQuitEvents = {
    "mineCarOnsaleSearchQuit", "mineCarRefuseSearchQuit",
    "mineCarSoldSearchQuit",   "",
    "mineCarVerifySearchQuit", ""};
constexpr double kBackFadeSeconds = 0.4;

}  // namespace

std::shared_ptr<TQCarStatusListView> TQCarStatusListView::create(const ui::Rect& frame, int style) {
  auto screen = TQTabPageView::create<TQCarStatusListView>(frame, true);
  // The style and the filter model must be in place before createSubviews, which lays out by style
  // and starts the first load.
  screen->style_ = style;
  screen->mFilter_ = std::make_shared<TQFilterModel>();
  screen->createSubviews();
  // The screen stores the observer's token, so a strong pointer in the callback could keep the
  // screen alive through its own member.
  std::weak_ptr<TQCarStatusListView> weak = screen;
  screen->refreshObserver_ = base::NotificationCenter::defaultCenter().observe(
      screen.get(), "RefreshCarsource", nullptr, [weak](const base::Notification&) {
        if (auto list = weak.lock()) list->PullToRefresh();
      });
  return screen;
}

TQCarStatusListView::~TQCarStatusListView() {
  // The helpers are created on demand, so some may still be null. Requests still running are
  // cancelled because their list is going away.
  for (const auto* helper : {&apiCarStatusList_, &apiBrandList_, &apiSalesList_, &apiCarAction_})
    if (*helper) (*helper)->cancel(false);
}

// The server numbers its states differently from the styles: style 2 (rejected) asks for state 4
// and style 5 (in review) for state 3. Keep the table in style order.
std::int64_t TQCarStatusListView::listState(unsigned style) {
  static constexpr std::array<std::int64_t, 6> kStates = {1, 4, 2, kNoListState, 3, 5};
  // Style 0 would wrap around in the subtraction below. A negative style cast to unsigned is very
  // large and is caught by the upper bound.
  if (style < 1 || style > kStates.size()) return kNoListState;
  return kStates[style - 1];
}

bool TQCarStatusListView::isDrafts() const { return style_ == TQCarStatusListViewStyleDrafts; }

bool TQCarStatusListView::hasFilter() const {
  return style_ == TQCarStatusListViewStyleOnSale || style_ == TQCarStatusListViewStyleSold ||
         style_ == TQCarStatusListViewStyleTakenDown;
}

void TQCarStatusListView::setTitle(std::string title) {
  title_ = std::move(title);
  topBar()->btnTitle()->setTitle(title_, ui::ControlState::Normal);
}

// The first load comes last on purpose: it uses the table, the loading view and, for server lists,
// the pull control, so all of them must exist by then.
void TQCarStatusListView::createSubviews() {
  setClipsToBounds(true);
  setBackgroundColor(screenGrey());
  const double width = bounds().width();
  // Lists with filters start their rows 35 points lower. The table and the loading view share the
  // resulting rectangle, so one covers the other exactly.
  const double header = kTopBarHeight + (hasFilter() ? kFilterBarHeight : 0);
  if (hasFilter()) creatFilterView(kTopBarHeight);
  if (!isDrafts()) addSearchButton();
  const ui::Rect below{0, header, width, bounds().height() - header};

  // The list owns these callbacks and they capture a plain this; a shared pointer to the list
  // would form a cycle and the list would never be released.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  listView_ = own_cars::makeCarTable(below, unsigned(style_), listDataArr_, paging_, *rows_);
  rows_->cellForRow = [this](ui::TableView& table, ui::IndexPath path) {
    return cellForCar(table, path.section);
  };
  rows_->didSelectRow = [this](ui::TableView&, ui::IndexPath path) {
    didSelectCar(std::size_t(path.section));
  };
  // Swipe to delete in the rejected, drafts and in-review lists.
  const bool deletable = style_ == TQCarStatusListViewStyleRejected || isDrafts() ||
                         style_ == TQCarStatusListViewStyleInReview;
  rows_->canEditRow = [deletable](ui::TableView&, ui::IndexPath) { return deletable; };
  rows_->commitEditing = [this](ui::TableView&, ui::TableViewCellEditingStyle editing,
                                ui::IndexPath path) {
    if (editing == ui::TableViewCellEditingStyle::Delete) deleteCar(std::size_t(path.section));
  };
  rows_->willDisplayCell = [this](ui::TableView&, ui::TableViewCell&, ui::IndexPath path) {
    willDisplayCar(path.section);
  };
  listView_->setDataSource(rows_);
  listView_->setDelegate(rows_);
  addSubview(listView_);

  // A drafts list gets neither control, so pullRefresh_ and vLoadMore_ stay null there. Code that
  // uses them without a test, such as didLoadList, must not run for drafts.
  if (!isDrafts()) {
    std::weak_ptr<TQCarStatusListView> weak = std::static_pointer_cast<TQCarStatusListView>(self());
    pullRefresh_ = own_cars::makePullRefresh(listView_, [weak] {
      if (auto list = weak.lock()) list->PullToRefresh();
    });
    vLoadMore_ = uikit::makeLoadMoreFooter(width);
  }

  // Added after the table so that it lies on top, and hidden until a request or an empty result
  // needs it.
  vLoading_ = TQLoadingView::create(below);
  vLoading_->setHidden(true);
  vLoading_->setBlockReload([this](KZLoadingView&) { onTapLoading(); });
  addSubview(vLoading_);

  // Drafts end here, before any request is made.
  if (isDrafts()) return loadDrafts();
  if (hasFilter()) {
    getSalesListData();
    getBrandListData();
  }
  getCarStatusListData();
}

std::shared_ptr<ui::TableViewCell> TQCarStatusListView::cellForCar(ui::TableView& table,
                                                                   int section) {
  auto cell = own_cars::dequeueCarCell(table, unsigned(style_));
  const auto index = std::size_t(section);
  // Set on each call because cells are reused and the last car changes as pages arrive or cars
  // leave.
  cell->setIsLast(index + 1 == listDataArr_.size());
  cell->setDetailView(std::static_pointer_cast<TQCarStatusListView>(self()));
  cell->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  cell->setCarInfo(listDataArr_.at(index), unsigned(style_));
  return cell;
}

// The footer doubles as the sign that a further page is loading: it is set before the request and
// cleared in didLoadList. Drafts are tested first, since there both the footer and vLoadMore_ may
// be null and would compare equal.
void TQCarStatusListView::willDisplayCar(int section) {
  if (isDrafts() || !paging_.nextPageAt(std::size_t(section), listDataArr_.size(),
                                        listView_->tableFooterView() == vLoadMore_))
    return;
  listView_->setTableFooterView(vLoadMore_);
  getCarStatusListData();
}

void TQCarStatusListView::loadDrafts() {
  listDataArr_ = TQCacheManager::currentCarInfoEditDrafts();
  listView_->reloadData();
}

void TQCarStatusListView::PullToRefresh() {
  // The drafts live on the device: the server has no list state for them.
  if (isDrafts()) return loadDrafts();
  // The page is reset before the request reads it. The present rows are not cleared here, so they
  // stay visible while the request runs.
  paging_.pageIndex = 1;
  pullRefresh_->beginRefreshing();
  // The brand parameters are set before getCarStatusListData, which sends params_ as it stands at
  // that moment.
  if (hasFilter()) {
    setBrandParams();
    updateBrandTitle();
  }
  getCarStatusListData();
}

// At most one list request counts at a time: a new one cancels the one before and reuses its
// helper. It asks for whatever page paging_ holds, so callers set the page first. Not for drafts,
// which have no pull control.
void TQCarStatusListView::getCarStatusListData() {
  paging_.willAsk();
  if (apiCarStatusList_) apiCarStatusList_->cancel();
  if (!apiCarStatusList_) apiCarStatusList_ = APIHelper::create();
  vLoading_->setHidden(true);
  // The right button stays off until didLoadList turns it on again, whatever the outcome.
  topBar()->btnRight()->setEnabled(false);
  // Once the list has shown cars, progress appears in the pull control above them; before that the
  // loading view covers the empty table.
  if (canShowPullRefresh_) {
    pullRefresh_->beginRefreshing();
  } else {
    vLoading_->setHidden(false);
    vLoading_->setStatus(TQLoadingView::kStatusLoading);
  }
  std::weak_ptr<TQCarStatusListView> weak = std::static_pointer_cast<TQCarStatusListView>(self());
  // Set before the request is sent, and weak, so an answer after the list's release is dropped.
  apiCarStatusList_->setFinishBlock(
      [weak](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto list = weak.lock()) list->didLoadList(error);
      });
  api::getCarinfoListWithListState(*apiCarStatusList_, long(listState(unsigned(style_))),
                                   long(paging_.pageIndex), kPageSize, params_);
}

// Every outcome ends the refresh, enables the button, redraws and clears the footer. Only a
// readable envelope with returncode 0 changes the rows. An answer with neither error nor data
// shows no toast and leaves the page position alone.
void TQCarStatusListView::didLoadList(const std::optional<base::Error>& error) {
  pullRefresh_->endRefreshing();
  topBar()->btnRight()->setEnabled(true);
  auto toast = AMToastView::toastView();
  bool firstPageRead = false;
  if (error) {
    // The error's domain serves as the message text. A cancelled request, or an error without such
    // a text, only hides the toast.
    if (error->code != RequestFailure::kCancelled && !error->domain.empty()) {
      toast->showMessage(error->domain, ui::Image::named(AMToastView::kErrorIconName),
                         kListErrorSeconds);
    } else {
      toast->hide();
    }
    // A failed page is stepped back so that it can be asked for again. A cancelled one is not,
    // because the request that replaced it already relies on the current page number.
    if (error->code != RequestFailure::kCancelled) paging_.stepBack();
  } else if (!apiCarStatusList_->data().empty()) {
    const BaseModel envelope = BaseModel::initWithData(apiCarStatusList_->data());
    // The user sees the general network text here, not the server's message, and the page is
    // stepped back as after an error.
    if (envelope.returncode != 0) {
      toast->showMessage(kServerErrorText, ui::Image::named(AMToastView::kErrorIconName),
                         kListErrorSeconds);
      paging_.stepBack();
    } else {
      // Must come before the pageIndex test below, which decides whether the scroll position
      // returns to the top.
      paging_.read(envelope.result, listDataArr_);
      firstPageRead = paging_.pageIndex == 1;
      toast->hide();
    }
  }
  listView_->reloadData();
  listView_->setTableFooterView(nullptr);
  // New first rows replace the list: an offset kept from a later page would show none of them.
  if (const double rest = -listView_->contentInset().top;
      firstPageRead && listView_->contentOffset().y > rest)
    listView_->setContentOffset({listView_->contentOffset().x, rest});
  // Stays true even if a later load leaves the list empty; onTapLoading sets it back to false.
  if (!listDataArr_.empty()) canShowPullRefresh_ = true;
  own_cars::showLoadedState(*vLoading_, listDataArr_.empty(), error);
}

void TQCarStatusListView::onTapLoading() {
  if (!own_cars::reloadAfterTap(*vLoading_)) return;
  // Makes the retry show the loading view rather than the pull control, as on a first load. The
  // page number is kept.
  canShowPullRefresh_ = false;
  getCarStatusListData();
}

// Finds the car by id rather than by pointer, so a copy returned from another screen still removes
// its row. An unknown car leaves the rows as they are. The counters are left to removeCarFromList.
void TQCarStatusListView::removeCarCell(const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!car) return;
  if (auto row = own_cars::indexOfCar(listDataArr_, *car))
    listDataArr_.erase(listDataArr_.begin() + long(*row));
  listView_->reloadData();
  // The last card gone: a server list says so as after a load without cars; drafts stay plain.
  if (listDataArr_.empty() && !isDrafts())
    own_cars::showLoadedState(*vLoading_, true, std::nullopt);
}

// Row order is kept when recommending. Otherwise the old row is erased and the given record
// inserted in front: A, B, C with a new B becomes B, A, C. A car that was not in the list is added
// as well.
void TQCarStatusListView::reloadCarCell(const std::shared_ptr<TQCarInfoEditModel>& car,
                                        bool isRecommending) {
  if (!car) return;
  const auto row = own_cars::indexOfCar(listDataArr_, *car);
  if (isRecommending) {
    if (row) listView_->reloadSections({int(*row)}, ui::TableViewRowAnimation::None);
  } else {
    if (row) listDataArr_.erase(listDataArr_.begin() + long(*row));
    listDataArr_.insert(listDataArr_.begin(), car);
  }
  listView_->reloadData();
}

void TQCarStatusListView::removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                                            unsigned operation) {
  // The counters move whether or not the car is found below, so call this once for each status
  // change.
  own_cars::moveCounters(unsigned(style_), operation);
  removeCarCell(car);
}

void TQCarStatusListView::didSelectCar(std::size_t index) {
  // Guards both the tables indexed by style and the car index; style_ is 0 until create sets it.
  if (style_ < 1 || style_ > 6 || index >= listDataArr_.size()) return;
  const auto slot = std::size_t(style_ - 1);
  if (*kClickEvents[slot]) AnalyticsStatistics::event(kClickEvents[slot]);
  AnalyticsStatistics::eventAttributes("changeDateView", {{"from", kFromTexts[slot]}});
  const char* screenName = nullptr;
  switch (style_) {
    case TQCarStatusListViewStyleOnSale:
      screenName = "TQCarDetailView";
      break;
    case TQCarStatusListViewStyleRejected:
    case TQCarStatusListViewStyleInReview:
      screenName = "TQSaleCarEditView";
      break;
    // Leaves screenName null, which is fine because drafts take their own way below and never
    // reach openByName.
    case TQCarStatusListViewStyleDrafts:
      break;
    default:
      return;  // sold and taken-down rows open nothing
  }
  // Remembered for releaseCarFinish and draftPublished, which may have to fall back on the opened
  // row. Styles that open nothing have returned already.
  currentIndex_ = index;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  const auto& car = listDataArr_[index];
  // A draft continues in the photo step, which answers through the uploadPhotoViewController
  // methods; the other styles open a screen by its class name.
  if (isDrafts()) {
    auto step = TQUploadPhotoViewController::create(navigator->vMain()->bounds(), car, 2);
    step->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
    return navigator->openView(step, 1, 0);
  }
  own_cars::openByName(screenName, navigator->vMain()->bounds(), "mCarInfoEdit", car,
                       {{"isRootViewShow", true}}, self());
}

void TQCarStatusListView::releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) {
  // A rejected car goes by the row that was opened, not by the reported car. The index is checked
  // again because the list may have become shorter meanwhile.
  if (style_ == TQCarStatusListViewStyleRejected) {
    if (currentIndex_ < listDataArr_.size())
      removeCarFromList(listDataArr_[currentIndex_], kCarOperationDeleteCode);
    base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 1}});
  } else if (isDrafts()) {
    draftPublished(car);
  }
}

// Reached from both the edit form and the photo step. The style is tested again here because the
// photo step's answer comes in without a test of its own.
void TQCarStatusListView::draftPublished(const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!isDrafts()) return;
  // The draft goes by its id: rows and cached drafts need not be in the same order. The reported
  // car is the draft when it is in the list; else the row that was opened.
  auto draft = car && own_cars::indexOfCar(listDataArr_, *car) ? car : nullptr;
  if (!draft && currentIndex_ < listDataArr_.size()) draft = listDataArr_[currentIndex_];
  // The local pointer keeps the record alive while the cache and then the row let go of it. The
  // notice below is posted even when no draft was found.
  if (draft) {
    removeCachedDraft(*draft);
    removeCarFromList(draft, kCarOperationDeleteCode);
  }
  base::NotificationCenter::defaultCenter().post("refreshCarStatus", nullptr, {{"style", 0}});
}

// Reads the cached drafts, filters them and writes the whole set back. All entries with the same
// id go, and null entries are kept.
void TQCarStatusListView::removeCachedDraft(const TQCarInfoEditModel& car) {
  auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  std::erase_if(drafts,
                [&](const auto& cached) { return cached && own_cars::sameCar(*cached, car); });
  TQCacheManager::setCurrentCarInfoEditDrafts(drafts);
}

void TQCarStatusListView::releaseCarClose(std::shared_ptr<TQCarInfoEditModel> car) {
  // Reorders the rows on screen only; the cached drafts are not written here.
  if (isDrafts()) reloadCarCell(car, false);
}

void TQCarStatusListView::uploadPhotoViewControllerReleaseCarSuccess(
    TQUploadPhotoViewController&, std::shared_ptr<TQCarInfoEditModel> car) {
  draftPublished(car);
}

void TQCarStatusListView::uploadPhotoViewControllerCloseView(
    TQUploadPhotoViewController&, std::shared_ptr<TQCarInfoEditModel> car) {
  releaseCarClose(std::move(car));
}

void TQCarStatusListView::onClickBackBtn() {
  // Reported before the base class handles the tap.
  if (style_ >= 1 && style_ <= 6) AnalyticsStatistics::event(kBackEvents[std::size_t(style_ - 1)]);
  TQTabPageView::onClickBackBtn();
}

void TQCarStatusListView::searchWillBeginEditing() {
  // The animation blocks hold the button itself, so they do not depend on this list. After the
  // fade the button is hidden only if its alpha is still 0; a cancel within the 0.4 seconds has
  // set it to 1, and the button stays.
  auto back = topBar()->btnLeft();
  ui::View::animate(
      kBackFadeSeconds, [back] { back->setAlpha(0); },
      // A cancel meanwhile has brought the button back.
      [back](bool) { back->setHidden(back->alpha() == 0); });
}

void TQCarStatusListView::searchDidCancel() {
  auto back = topBar()->btnLeft();
  // Both values are restored because the fade changes both: alpha at once, hidden at its end.
  back->setAlpha(1);
  back->setHidden(false);
  AnalyticsStatistics::event("searchClose");
  if (style_ >= 1 && style_ <= 6 && *kSearchQuitEvents[std::size_t(style_ - 1)])
    AnalyticsStatistics::event(kSearchQuitEvents[std::size_t(style_ - 1)]);
}
