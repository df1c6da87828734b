/*
 * Shows a list of cars page by page and runs what hangs on it: the old-car bar, count tips, swipe
 * menu, page banner and activity header. A refresh or the last row coming into view leads to
 * search(), which sends the request for the current viewStyle_; didSearch then fills mCarLists_,
 * and finishSearch settles the footer, the loading view and the delegate. pageIndex_, pageCount_
 * and receivedCount_ together decide whether a further page is asked for. A row being swiped open
 * puts the list into editing, where a clear overlay takes the touches until the row closes.
 * Callbacks that can outlast the list hold it weakly and do nothing once it is gone.
 */
#include "app/market/TQCarListView.h"

#include <algorithm>
#include <cstdio>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/api/LeadEndpoints.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQPageBannerView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/date_format.h"
#include "platform/base/timer.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout.h"

QV_REGISTER_CLASS(TQCarListView)

namespace {

const ui::Color kListBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kListGreyText = ui::Color::fromRGB(141, 142, 144);
const ui::Color kListOldCarLine = ui::Color::fromRGB(209, 209, 209);
constexpr const char* kTipsHideRequest = "hideTips";
constexpr double kTopButtonSize = 44;

// The format must hold exactly one conversion for a long. The buffer has room for 63 characters
// and the terminator; snprintf cuts a longer text. The optional return type suits showTips.
std::optional<std::string> formatCount(const char* format, long count) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, count);
  return std::string(buffer);
}

// Keeps "not set" apart from "set but empty": an unset text becomes the absent marker, an empty
// one stays an empty string.
base::Json textOrAbsent(const std::optional<std::string>& text) {
  return text ? base::Json(*text) : base::absent();
}

}  // namespace

// ---- Construction ----

std::shared_ptr<TQCarListView> TQCarListView::createForSlide(const ui::Rect& frame,
                                                             bool isForSlide) {
  // The 1 is isAllowScroll_: while a row is open, a tap on a row of this list selects nothing.
  return ui::makeView<TQCarListView>(frame, isForSlide, 1, false);
}

std::shared_ptr<TQCarListView> TQCarListView::createForSearchResult(const ui::Rect& frame,
                                                                    bool isForSearchResult) {
  // The slide menu is on whatever the flag says. The 0 is isAllowScroll_: while a row is open,
  // selection is refused for that row alone.
  return ui::makeView<TQCarListView>(frame, true, 0, isForSearchResult);
}

TQCarListView::TQCarListView(bool enableSlideMenu, int isAllowScroll, bool isForSearchResult)
    : enableSlideMenu_(enableSlideMenu),
      isAllowScroll_(isAllowScroll),
      isForSearchResult_(isForSearchResult) {}

// Drops the pending hide of the tips bar, the requests under way and the loading toast, so none of
// them goes on working for a list that is gone.
TQCarListView::~TQCarListView() {
  base::cancelPreviousPerformRequests(this);
  for (const auto& request : {apiSearchCar_, apiGetActivityInfo_, apiFavorite_, apiHelper_}) {
    if (request) request->cancel(false);
  }
  if (loadingToast_) loadingToast_->hideImmediately();
}

// Subviews added later lie above earlier ones, so the order counts: old-car bar, table, tips bar,
// loading view, page banner, top button.
void TQCarListView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  const double width = frame.width(), height = frame.height();
  // Redraws the rows from the cars already held; no request is sent.
  reloadObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, kReloadListNotification, nullptr, [weak = weakSelf()](const base::Notification&) {
        if (auto list = weak.lock()) list->reloadList();
      });
  setBackgroundColor(kListBackground);
  setClipsToBounds(true);
  {
    // A throwaway button measures five characters at 12 points. That width plus 10 is one column
    // of the swipe menu, whose panel is three columns wide.
    auto probe = ui::Button::create();
    probe->setTitle("测试测试测", ui::ControlState::Normal);
    probe->titleLabel()->setFont(ui::Font::systemFont(12));
    probe->sizeToFit();
    leftWidth_ = probe->frame().width() + 10;
  }

  // Starts with no height. Its contents are laid out for the full kOldCarBarHeight and stay
  // clipped until setOldCarBarHeight opens the bar.
  showOldCarBtn_ = ui::Button::create({0, 0, width, 0});
  showOldCarBtn_->setBackgroundColor(kListBackground);
  showOldCarBtn_->setClipsToBounds(true);
  showOldCarBtn_->addTarget(
      this, [this](ui::Control&, const ui::Event*) { onTapOldCar(); },
      ui::ControlEvent::TouchUpInside);
  {
    auto label = ViewUtil::initWithClearFrame<ui::Label>({});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(kListGreyText);
    label->setText(kOldCarText);
    label->sizeToFit();
    const double labelWidth = label->frame().width();
    label->setFrame({(width - labelWidth) / 2, (kOldCarBarHeight - label->frame().height()) / 2,
                     labelWidth, label->frame().height()});
    const double pixel = ui::Screen::main().hairline();
    // A line runs on each side of the text with a gap of 8. With a width of 320 and a text of 100,
    // the text starts at 110, the left line covers 0 to 102 and the right one 218 to 320. The
    // maximum keeps a wide text from giving a negative length.
    const double lineWidth = std::max(0.0, label->frame().minX() - 8);
    const double lineY = kOldCarBarHeight / 2;
    showOldCarBtn_->addSubview(
        ViewUtil::initLineWithFrame<ui::View>({0, lineY, lineWidth, pixel}, kListOldCarLine));
    showOldCarBtn_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {label->frame().maxX() + 8, lineY, lineWidth, pixel}, kListOldCarLine));
    // Lets a touch on the text reach the button beneath it.
    label->setUserInteractionEnabled(false);
    showOldCarBtn_->addSubview(label);
  }
  addSubview(showOldCarBtn_);

  tvCarList_ = ui::TableView::create({0, 0, width, height});
  tvCarList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tvCarList_->setRowHeight(TQCarInfoCell::rowHeight());
  tvCarList_->setBackgroundColor(kListBackground);
  tvCarList_->setDataSource(self());
  tvCarList_->setDelegate(self());
  addSubview(tvCarList_);

  pullRefresh_ = ui::PullRefreshControl::create(tvCarList_);
  pullRefresh_->setTitle(kPullingTitle, ui::PullRefreshState::Pulling);
  pullRefresh_->setTitle(kReadyTitle, ui::PullRefreshState::Ready);
  pullRefresh_->setTitle(kRefreshingTitle, ui::PullRefreshState::Refreshing);
  pullRefresh_->addTarget(
      this, [this](ui::Control&, const ui::Event*) { onPull(); }, ui::ControlEvent::ValueChanged);

  vLoadMore_ = uikit::makeLoadMoreFooter(width);

  // The label waits just above this clipping container and slides down into it. The container
  // takes no touches, so the rows under a tip can still be tapped.
  bvCarCount_ = ui::View::create({0, 0, width, kTipsHeight});
  bvCarCount_->setClipsToBounds(true);
  bvCarCount_->setUserInteractionEnabled(false);
  bvCarCount_->setHidden(true);
  labCarCount_ = ui::Label::create({0, -kTipsHeight, width, kTipsHeight});
  labCarCount_->setTextColor(ui::Color::white());
  labCarCount_->setFont(ui::Font::systemFont(14));
  labCarCount_->setTextAlignment(ui::TextAlignment::Center);
  labCarCount_->setBackgroundColor(ui::Color::fromWhite(0.3, 0.85));
  bvCarCount_->addSubview(labCarCount_);
  addSubview(bvCarCount_);

  vLoading_ = TQLoadingView::create(bounds());
  vLoading_->setHidden(true);
  // A tap on the "no result" state does nothing. In the other states canShowPullRefresh_ is
  // cleared first, so that search() shows the loading view and not the pull spinner.
  vLoading_->setBlockReload([weak = weakSelf()](KZLoadingView&) {
    auto list = weak.lock();
    if (!list || list->vLoading_->status() == TQLoadingView::kStatusNoResult) return;
    list->canShowPullRefresh_ = false;
    list->vLoading_->setStatus(TQLoadingView::kStatusLoading);
    list->refreshCarList();
  });
  addSubview(vLoading_);

  vPageBanner_ = TQPageBannerView::create({(width - 100) / 2, height - 30, 100, 15});
  vPageBanner_->setHidden(true);
  addSubview(vPageBanner_);
  // Shares its bottom edge with the page banner. In a list 500 high the banner covers 470 to 485
  // and the button 441 to 485.
  btnScrollToTop_ = ui::Button::create(
      {width - 59, vPageBanner_->frame().maxY() - kTopButtonSize, kTopButtonSize, kTopButtonSize});
  btnScrollToTop_->setImage(ui::Image::named("top"), ui::ControlState::Normal);
  btnScrollToTop_->setHidden(true);
  btnScrollToTop_->addTarget(
      this, [this](ui::Control&, const ui::Event*) { onTapScrollToTop(); },
      ui::ControlEvent::TouchUpInside);
  addSubview(btnScrollToTop_);
}

// The table takes the height the old-car bar leaves, so a change of the bar's height needs a
// layout pass to reach the table.
void TQCarListView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double barHeight = showOldCarBtn_->frame().height();
  tvCarList_->setFrame({0, barHeight, bounds().width(), bounds().height() - barHeight});
}

// ---- Stored subscription list ----

TQCarListView::Predicate TQCarListView::predicateWithID(const std::string& id) {
  // The id is captured by copy, so the predicate can outlive the caller's string.
  return
      [id](const base::Json& entry) { return base::stringValue(base::member(entry, "id")) == id; };
}

// The key carries the user's id, so users on one device keep separate lists; user 7 has
// "7_attentionList".
std::string TQCarListView::attentionListKey() {
  return std::to_string(UserInfoModel::savedUserId()) + "_attentionList";
}

// Besides storing the predicate, reads the last update time from the first stored entry it
// matches. lastUpdate_ keeps its value when the predicate is empty, nothing matches or the entry
// holds no text there. Call it before setIsHideOldCar, which needs that time to open the bar.
void TQCarListView::setPredicate(Predicate predicate) {
  predicate_ = std::move(predicate);
  if (!predicate_) return;
  const auto list = base::UserDefaults::standardUserDefaults().objectForKey(attentionListKey());
  if (!list.is_array()) return;
  for (const auto& entry : list) {
    if (!entry.is_object() || !predicate_(entry)) continue;
    const auto& last = base::member(entry, kLastUpdateKey);
    if (last.is_string()) lastUpdate_ = last.get<std::string>();
    return;
  }
}

// Needs a predicate; calling an empty one would throw. Stamps the first matching entry and stores
// the whole list again. lastUpdate_ is left alone on purpose of no step here: the pages that
// follow go on using the earlier time as their "lastdate", and the new stamp is read by the next
// setPredicate.
void TQCarListView::writeLastUpdate() {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  auto list = defaults.objectForKey(attentionListKey());
  if (!list.is_array()) return;
  for (auto& entry : list) {
    if (!entry.is_object() || !predicate_(entry)) continue;
    entry[kLastUpdateKey] = base::formatDate(base::Date::now(), "yyyy-MM-dd HH:mm:ss");
    defaults.setObject(list, attentionListKey());
    defaults.synchronize();
    return;
  }
}

// Sends no request; the caller refreshes afterwards. Without a last update time there is nothing
// to measure "old" by, so hiding leaves the bar as it is.
void TQCarListView::setIsHideOldCar(bool hide) {
  isHideOldCar_ = hide;
  if (!hide)
    setOldCarBarHeight(0);
  else if (lastUpdate_ && !lastUpdate_->empty())
    setOldCarBarHeight(kOldCarBarHeight);
}

// Lays out at once, so the table has its new frame before the caller goes on.
void TQCarListView::setOldCarBarHeight(double height) {
  auto box = showOldCarBtn_->frame();
  showOldCarBtn_->setFrame({box.minX(), box.minY(), bounds().width(), height});
  setNeedsLayout();
  layoutIfNeeded();
}

// The flag must be cleared before the refresh, because the request is built from it and would
// still carry "lastdate".
void TQCarListView::onTapOldCar() {
  setIsHideOldCar(false);
  refreshCarList();
}

// ---- Requests ----

void TQCarListView::refreshCarList() {
  refreshCarList(true);
  if (isEnableActivityZone_) getActivityInfo();
}

// didSearch reads pageIndex_ when the answer comes, not when the request leaves. The old request
// is therefore cancelled before the index goes back to 1.
void TQCarListView::refreshCarList(bool scrollToTop) {
  tvCarList_->setAllowsSelection(isAllowsSelection_);
  if (apiSearchCar_) apiSearchCar_->cancel();
  pageIndex_ = 1;
  search();
  // With a top inset of 64 the offset is -64, which puts the first row just below the inset.
  if (scrollToTop) tvCarList_->setContentOffset({0, -tvCarList_->contentInset().top});
}

// The load-more footer is also the mark that a next page is on its way: tableViewWillDisplayCell
// asks for none while it is up, and finishSearch takes it down. If the page fails, didSearch takes
// back the step in pageIndex_.
void TQCarListView::loadMore() {
  tvCarList_->setTableFooterView(vLoadMore_);
  pageIndex_ += 1;
  search();
}

// While this is off, search() still enables the control for the length of a request, and didSearch
// disables it again.
void TQCarListView::setIsEnablePullRefresh(bool enable) {
  isEnablePullRefresh_ = enable;
  pullRefresh_->setEnabled(enable);
}

// Must match the size that sendModeRequest sends, since the test for a further page and the page
// number in the banner are reckoned from it.
long TQCarListView::effectivePageSize() const {
  return viewStyle_ == 3 ? kSubscriptionPageSize : pageSize_;
}

// The delegate is called before the request is built, so what it changes on the list still goes
// into this request. One helper serves all searches, and a new search cancels the one before it.
void TQCarListView::search() {
  if (auto delegate = delegate_.lock()) delegate->carListViewLoadData(*this);
  if (apiSearchCar_) {
    apiSearchCar_->cancel();
  } else {
    apiSearchCar_ = APIHelper::create();
  }
  // The list owns the helper and the helper holds this block, so a strong reference to the list
  // would keep both alive.
  apiSearchCar_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto list = weak.lock()) list->didSearch(error);
      });
  // The control serves as the spinner even where pulling is off. A pull made in that time starts
  // nothing, because onPull checks isEnablePullRefresh_ itself.
  if (!isEnablePullRefresh_) pullRefresh_->setEnabled(true);
  vLoading_->setHidden(true);
  // finishSearch sets this flag once there are cars to keep on screen. Until then the loading view
  // shows the progress.
  if (canShowPullRefresh_)
    pullRefresh_->beginRefreshing();
  else
    vLoading_->setStatus(TQLoadingView::kStatusLoading);
  sendModeRequest();
}

// Picks the endpoint by viewStyle_. Modes 0, 2 and 3 send the page index; mode 1 sends none. Modes
// 0 and 3 share an endpoint, but mode 3 has its own page size and sends neither the filter
// defaults nor the car parameters.
void TQCarListView::sendModeRequest() {
  auto& request = *apiSearchCar_;
  switch (viewStyle_) {
    case 0: {
      // Falls back to the session's area when none was set, and keeps it in mArea_ for later
      // requests.
      if (!mArea_) mArea_ = TQAreaModel::currentArea();
      // Built afresh every time: a condition taken out of the filter must not linger.
      dictFilterParams_ =
          arrFilter_.empty()
              ? base::Json::object()
              : TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(arrFilter_);
      // The keyed writes below need an object, whatever the conversion returned.
      if (!dictFilterParams_.is_object()) dictFilterParams_ = base::Json::object();
      if (mFilter_) {
        // Where both filters give the same key, the value from mFilter_ replaces the one from
        // arrFilter_. The parameters stay in a named value because the loop refers into them.
        const base::Json own = mFilter_->filterParams();
        for (const auto& [key, value] : own.items()) dictFilterParams_[key] = value;
      }
      // The defaults come after both filters are merged, so a value chosen in either one stands.
      if (!dictFilterParams_.contains("dealertype")) dictFilterParams_["dealertype"] = "9";
      if (!dictFilterParams_.contains("ispic")) dictFilterParams_["ispic"] = "1";
      if (isHideOldCar_ && lastUpdate_ && !lastUpdate_->empty())
        dictFilterParams_["lastdate"] = *lastUpdate_;
      // A chosen series takes the keyword's place: with a "seriesid" in the car parameters the
      // keyword is sent as absent.
      const bool hasSeries = !base::stringValue(base::member(dictCarParams_, "seriesid")).empty();
      api::searchCarWithKeyword(
          request, hasSeries ? base::absent() : textOrAbsent(keyword_), pageSize_, pageIndex_,
          mArea_ ? textOrAbsent(mArea_->areaid) : base::absent(),
          mArea_ ? textOrAbsent(mArea_->pid) : base::absent(),
          mArea_ ? textOrAbsent(mArea_->cid) : base::absent(), dealerid_, dictFilterParams_,
          dictCarParams_, textOrAbsent(orderby_), base::absent());
      break;
    }
    case 1:
      api::getUserAttentionCarListWithMobile(request, textOrAbsent(mobile_), state_);
      break;
    case 2:
      // Here the page index goes before the page size, the reverse of searchCarWithKeyword.
      api::getShareCarListWithShareID(request, shareID_, pageIndex_, pageSize_);
      break;
    case 3:
      api::searchCarWithKeyword(request, textOrAbsent(keyword_), kSubscriptionPageSize, pageIndex_,
                                mArea_ ? textOrAbsent(mArea_->areaid) : base::absent(),
                                mArea_ ? textOrAbsent(mArea_->pid) : base::absent(),
                                mArea_ ? textOrAbsent(mArea_->cid) : base::absent(), dealerid_,
                                mFilter_ ? mFilter_->filterParams() : base::Json::object(),
                                base::absent(), textOrAbsent(orderby_), base::absent(),
                                base::absent());
      break;
    default:
      break;
  }
}

// Handles an error, an empty body, a refused answer and a good one. The good one alone sets
// `answered`; the others leave the cars as they are and take back the page step. finishSearch runs
// in every case.
void TQCarListView::didSearch(const std::optional<base::Error>& error) {
  pullRefresh_->endRefreshing();
  if (!isEnablePullRefresh_) pullRefresh_->setEnabled(false);
  bool answered = false;
  if (error) {
    // A cancelled request is no failure to report, since the list cancels its own searches when it
    // starts new ones.
    if (error->code != RequestFailure::kCancelled) showTips(error->domain);
  } else if (!apiSearchCar_->data().empty()) {
    const BaseModel envelope = BaseModel::initWithData(apiSearchCar_->data());
    if (envelope.returncode == 0) {
      answered = true;
      if (predicate_) writeLastUpdate();
      const auto& result = envelope.result;
      const auto& list = base::member(result, "carlist");
      Cars page;
      // Counts the cars the server sent, before those in carFilterList_ are dropped. With a page
      // of 20 and 3 dropped, 17 rows are added but 20 counted. The test for a further page needs
      // the 20; with 17 the page would look short and loading would stop.
      size_t received = 0;
      if (list.is_array()) {
        for (const auto& element : list) {
          if (!element.is_object()) continue;
          ++received;
          auto car = TQCarInfoModel::initWithJson(element);
          if (carFilterList_.contains(base::stringValue(car->carid))) continue;
          page.push_back(std::move(car));
        }
      }
      // The first page replaces the cars and sets the totals; a later page is appended and leaves
      // the totals and the scroll position alone.
      if (pageIndex_ == 1) {
        pageCurrent_ = 1;
        btnScrollToTop_->setHidden(true);
        carListAllCount_ = long(base::integerValue(base::member(result, "rowcount")));
        pageCount_ = long(base::integerValue(base::member(result, "pagecount")));
        showTips(formatCount(kFoundFormat, carListAllCount_));
        mCarLists_ = std::move(page);
        receivedCount_ = received;
        tvCarList_->reloadData();
        // A pull refresh leaves the position alone when it starts, so the jump to the top happens
        // here, with the new rows in place.
        tvCarList_->setContentOffset({0, -tvCarList_->contentInset().top});
      } else {
        mCarLists_.insert(mCarLists_.end(), page.begin(), page.end());
        receivedCount_ += received;
        tvCarList_->reloadData();
      }
      if (keyword_ && !keyword_->empty()) {
        // Sent for each answered page of a keyword search; the status speaks of the whole list,
        // not of this page.
        AnalyticsStatistics::eventAttributes(
            "searchSubmit", {{"status", mCarLists_.empty() ? "无结果" : "有结果"}});
      }
      if (auto delegate = delegate_.lock()) delegate->carListViewLoadDataSuccess(*this);
    } else if (envelope.returncode != BaseModel::kNoEnvelope) {
      // The server refused the request and its own message is shown. An answer without an envelope
      // has no such message and passes silently.
      showTips(envelope.message);
    }
  }
  // A next page that did not come is asked again when the last row shows once more.
  if (!answered && pageIndex_ > 1) pageIndex_ -= 1;
  finishSearch(error);
}

// Common end of a search, good or bad. A failed refresh over existing cars still counts as
// finished, so the rows stay visible.
void TQCarListView::finishSearch(const std::optional<base::Error>& error) {
  // Also ends the "next page under way" mark set by loadMore. vFooter_ is null until
  // setFooterViewHeight has been called, which leaves the table without a footer.
  tvCarList_->setTableFooterView(vFooter_);
  if (!mCarLists_.empty()) {
    canShowPullRefresh_ = true;
    vLoading_->setStatus(TQLoadingView::kStatusFinished);
  } else {
    carListAllCount_ = 0;
    // Code 0 stands for "no error", so a good answer without cars ends as "no result", as do error
    // codes not named below.
    const long code = error ? error->code : 0;
    vLoading_->setStatus(
        code == RequestFailure::kServerUnreachable || code == 404 ? TQLoadingView::kStatusFailed
        : code == RequestFailure::kNetworkUnavailable             ? TQLoadingView::kStatusNoNetwork
                                                                  : TQLoadingView::kStatusNoResult);
  }
  // Comes last, so the delegate finds the footer, the count and the loading state settled.
  if (auto delegate = delegate_.lock()) delegate->carListViewDidSearched(*this);
}

// The helpers stay in place after the cancel and serve the next requests.
void TQCarListView::cancleAllRequest() {
  for (const auto& request : {apiSearchCar_, apiGetActivityInfo_, apiFavorite_, apiHelper_}) {
    if (request) request->cancel();
  }
}

void TQCarListView::reloadList() { tvCarList_->reloadData(); }

// Shows cars the caller already has, as the first page. They are taken as given, without the
// carFilterList_ check; rowCount feeds the stored total and the tip and may be larger than the
// number of cars.
void TQCarListView::refreshCarListWithCarListModels(Cars cars, long rowCount) {
  // A page still on its way would land on the given cars as their first page.
  if (apiSearchCar_) apiSearchCar_->cancel(false);
  // Takes down a load-more footer that the cancelled request may have left up.
  tvCarList_->setTableFooterView(vFooter_);
  tvCarList_->setAllowsSelection(isAllowsSelection_);
  // Reads `cars` before it is moved from below; the same holds for its size.
  vLoading_->setStatus(cars.empty() ? TQLoadingView::kStatusNoResult
                                    : TQLoadingView::kStatusFinished);
  pageIndex_ = 1;
  receivedCount_ = cars.size();
  mCarLists_ = std::move(cars);
  carListAllCount_ = rowCount;
  tvCarList_->reloadData();
  tvCarList_->setContentOffset({0, -tvCarList_->contentInset().top});
  showTips(formatCount(kFoundFormat, rowCount));
}

// The car is found by object, not by id: another object with the same carid is not matched and
// changes nothing. The mark itself is stored by id. A row that has no cell at the moment is
// skipped.
void TQCarListView::setSelected(bool selected, const std::shared_ptr<TQCarInfoModel>& car) {
  const auto found = std::find(mCarLists_.begin(), mCarLists_.end(), car);
  if (!car || found == mCarLists_.end()) return;
  const std::string id = base::stringValue(car->carid);
  if (selected)
    selectedList_.insert(id);
  else
    selectedList_.erase(id);
  const int row = int(found - mCarLists_.begin());
  if (auto cell = std::dynamic_pointer_cast<TQCarInfoCell>(
          tvCarList_->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))))
    cell->setImageWithSelectedState(selected);
}

// An open row is closed first, because the refresh replaces the rows it belongs to. The offset is
// left alone, so the table does not jump under the user's finger.
void TQCarListView::onPull() {
  if (isEditing_) hideMenuActive(true);
  if (!isEnablePullRefresh_) return;
  refreshCarList(false);
  if (isEnableActivityZone_) getActivityInfo();
}

// ---- Tips bar ----

void TQCarListView::showTips(const std::optional<std::string>& text) {
  // Callers may pass a missing or empty message; the bar then stays as it is.
  if (!text || text->empty()) return;
  // Without this, the timer of an earlier tip would hide the new one before its time.
  base::cancelPreviousPerformRequests(this, kTipsHideRequest);
  bvCarCount_->setHidden(false);
  labCarCount_->setText(*text);
  ui::View::animate(kTipsSlide, [this] { ViewUtil::setMinY(*labCarCount_, 0); });
  base::performAfterDelay(
      weakSelf(), kTipsShown,
      [weak = weakSelf()] {
        if (auto list = weak.lock()) list->hideTips();
      },
      kTipsHideRequest);
}

// The container is hidden only after a completed slide. If a new tip cuts the slide short,
// `finished` is false and the bar stays up for it.
void TQCarListView::hideTips() {
  ui::View::animate(
      kTipsSlide, [this] { ViewUtil::setMinY(*labCarCount_, -kTipsHeight); },
      [weak = weakSelf()](bool finished) {
        if (auto list = weak.lock(); list && finished) list->bvCarCount_->setHidden(true);
      });
}

// ---- Rows ----

int TQCarListView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return int(mCarLists_.size());
}

std::optional<double> TQCarListView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                      ui::IndexPath) {
  return TQCarInfoCell::rowHeight();
}

// Reuses or builds a cell and then fills it in full, since a reused cell still carries another
// car's state.
std::shared_ptr<ui::TableViewCell> TQCarListView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  constexpr const char* kIdentifier = "TQCarInfoCell";
  auto cell = std::dynamic_pointer_cast<TQCarInfoCell>(table.dequeueReusableCell(kIdentifier));
  if (!cell) {
    cell = TQCarInfoCell::create(ui::TableViewCellStyle::Default, kIdentifier, cellSelectionStyle_,
                                 table.bounds().width());
    // Set once per cell: reuse keeps the delegate, and enableSlideMenu_ is given at construction.
    if (enableSlideMenu_) cell->setMenuActionDelegate(self());
  }
  // A row outside the cars gets a cell without contents, which avoids reading past the end of the
  // list.
  if (path.row < 0 || size_t(path.row) >= mCarLists_.size()) return cell;
  const auto& car = mCarLists_[size_t(path.row)];
  cell->makeView(car, false);
  if (isShowSelectedMark_) {
    const auto viewed = TQCacheManager::currentBuyCarListArray();
    cell->setTextAttributeWithSelectedState(
        std::find(viewed.begin(), viewed.end(), base::stringValue(car->carid)) != viewed.end());
  }
  if (enableSlideMenu_) {
    // Equipment belongs to the car's model, so it is looked up by specid, and cars of one model
    // share an entry. When nothing is stored the panel starts empty and is filled once the row has
    // been opened.
    const std::string spec = base::stringValue(car->specid);
    TQCarInfoCell::MenuItems items;
    const auto& stored = base::member(leftDic_, spec);
    if (stored.is_array()) items.assign(stored.begin(), stored.end());
    // With a list 375 wide and a column of 70, the panel is 210 wide and starts at 165, flush with
    // the right edge.
    const double menuWidth = 3 * leftWidth_;
    cell->configWithData(path, std::move(items),
                         {bounds().width() - menuWidth, 0, menuWidth, TQCarInfoCell::rowHeight()},
                         car->specid);
  }
  return cell;
}

// The open row is not highlighted; with no open row, or for another row, highlighting is allowed.
std::optional<bool> TQCarListView::tableViewShouldHighlightRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath path) {
  auto active = activeCell_.lock();
  return !active || table.cellForRowAtIndexPath(path) != active;
}

// Asks for the next page when the last row is about to show.
void TQCarListView::tableViewWillDisplayCell(ui::TableView& table, ui::TableViewCell&,
                                             ui::IndexPath path) {
  if (mCarLists_.empty() || size_t(path.row) != mCarLists_.size() - 1) return;
  const long size = effectivePageSize();
  // Goes on only after full pages, before the last page and with no page under way. With 45 cars
  // in pages of 20, page 2 leaves 40 received: 40 % 20 is 0 and 2 is not 3, so page 3 is asked
  // for. After it 45 % 20 is 5 and the index equals the count. The check of `size` guards the
  // division.
  if (pageCount_ > 0 && size > 0 && receivedCount_ % size_t(size) == 0 &&
      pageIndex_ != pageCount_ && table.tableFooterView() != vLoadMore_)
    loadMore();
}

void TQCarListView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (path.row < 0 || size_t(path.row) >= mCarLists_.size()) return;
  // With isAllowScroll_ set, an open row blocks selection in the whole list; with 0 it blocks its
  // own row alone.
  if (isEditing_ && (isAllowScroll_ != 0 || (editingCellNum_ != -1 && path.row == editingCellNum_)))
    return;
  const auto car = mCarLists_[size_t(path.row)];
  // Dims the visible row at once. The stored id below lets tableViewCellForRowAtIndexPath dim it
  // again when the row is next filled.
  if (auto cell = std::dynamic_pointer_cast<TQCarInfoCell>(table.cellForRowAtIndexPath(path)))
    cell->setTextAttributeWithSelectedState(true);
  const std::string id = base::stringValue(car->carid);
  if (isShowSelectedMark_) {
    const auto viewed = TQCacheManager::currentBuyCarListArray();
    if (std::find(viewed.begin(), viewed.end(), id) == viewed.end())
      TQCacheManager::addBuyCarListArray(id);
  }
  // A delegate that answers for car taps takes over fully: the list then sends no click event and
  // opens no page.
  if (auto delegate = delegate_.lock(); delegate && delegate->respondsToCarInfoModel()) {
    delegate->carListViewCarInfoModel(*this, car);
    return;
  }
  if (fromType_ == kShopFromType) AnalyticsStatistics::event("shopCarListClick");
  openCarDetail(car, fromType_.value_or(""),
                preTitle_ && !preTitle_->empty() ? preTitle_ : std::nullopt);
}

void TQCarListView::openCarDetail(const std::shared_ptr<TQCarInfoModel>& car,
                                  const std::optional<std::string>& from,
                                  const std::optional<std::string>& preTitle) {
  // The page is created by class name, so a name that is not registered, or a class that is no
  // TQView, ends here without opening anything.
  auto navigator = TQViewController::sharedNavigator();
  auto detail = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(kDetailClass));
  if (!navigator || !detail) return;
  detail->setFrame(navigator->vMain()->bounds());
  // The car goes over as the object itself, the texts as JSON. Both are set before openView, so
  // the page has them when it is shown.
  screen_arguments::setObject(*detail, "mCarInfo", car);
  base::Json arguments = base::Json::object();
  if (from) arguments["from"] = *from;
  if (preTitle) arguments["preTitle"] = *preTitle;
  screen_arguments::set(*detail, arguments);
  navigator->openView(detail, 1, 0);
}

// ---- Swipe menu ----

bool TQCarListView::isMenuOption(long long optionId) {
  // The ids the panel has room for. The order here has no effect, as the table is only searched;
  // the panel follows the server's order.
  static constexpr long long kShown[] = {20, 21, 16, 13, 10, 6, 19, 14};
  return std::find(std::begin(kShown), std::end(kShown), optionId) != std::end(kShown);
}

// Enters editing as soon as the row starts to open, so the overlay is already there while it
// moves.
void TQCarListView::tableMenuWillShowInCell(TQCarInfoCell& cell) {
  editingCellNum_ = cell.indexpathNum().row;
  setIsEditing(true);
  activeCell_ = std::static_pointer_cast<TQCarInfoCell>(cell.self());
  if (auto delegate = delegate_.lock()) delegate->carListViewLeft();
}

// Repeats the state of the will-show step, which does no harm because setIsEditing builds no
// second overlay. Then fills an empty panel, from leftDic_ if the model's items are stored there,
// otherwise by a request.
void TQCarListView::tableMenuDidShowInCell(TQCarInfoCell& cell) {
  editingCellNum_ = cell.indexpathNum().row;
  setIsEditing(true);
  activeCell_ = std::static_pointer_cast<TQCarInfoCell>(cell.self());
  if (!cell.menuData().empty()) return;
  const std::string spec = base::stringValue(cell.specid());
  if (base::member(leftDic_, spec).is_array())
    showMenuData(cell, spec);
  else
    fetchMenuData(std::static_pointer_cast<TQCarInfoCell>(cell.self()));
}

// leftDic_ must already hold an array for this key, and the key must be a string. Storing the
// items in the cell matters: refreshMenuView adds labels to the panel, and the filled menuData()
// keeps tableMenuDidShowInCell from adding them twice.
void TQCarListView::showMenuData(TQCarInfoCell& cell, const base::Json& specKey) {
  const auto& stored = leftDic_[specKey.get<std::string>()];
  TQCarInfoCell::MenuItems items(stored.begin(), stored.end());
  cell.setMenuData(items);
  cell.refreshMenuView(items);
}

// One helper serves the menu, so opening another row drops the request of the row before it,
// together with its toast.
void TQCarListView::fetchMenuData(const std::shared_ptr<TQCarInfoCell>& cell) {
  if (apiHelper_)
    apiHelper_->cancel();
  else
    apiHelper_ = APIHelper::create();
  const std::string spec = base::stringValue(cell->specid());
  if (loadingToast_) loadingToast_->hideImmediately();
  loadingToast_ = AMToastView::toastView(false);
  loadingToast_->showLoading(kLoadingToast, [weak = weakSelf()] {
    auto list = weak.lock();
    if (!list) return;
    // The helper exists here, since fetchMenuData makes it before the toast is shown.
    list->apiHelper_->cancel(false);
    if (list->loadingToast_) list->loadingToast_->hide();
  });
  // The cell may be gone, or reused for another car, by the time the answer comes. Hence the weak
  // pointer and the copied spec, compared again before the panel is filled.
  std::weak_ptr<TQCarInfoCell> weakCell = cell;
  apiHelper_->setFinishBlock(
      [weak = weakSelf(), weakCell, spec](const APIHelper::Ptr& helper,
                                          const std::optional<base::Error>& error) {
        auto list = weak.lock();
        if (!list) return;
        if (list->loadingToast_) list->loadingToast_->hide();
        if (error || helper->data().empty()) return;
        const BaseModel envelope = BaseModel::initWithData(helper->data());
        if (envelope.returncode != 0 || !envelope.result.is_array()) return;
        base::Json kept = base::Json::array();
        for (const auto& item : envelope.result) {
          if (item.is_object() && isMenuOption(base::integerValue(base::member(item, "optionid"))))
            kept.push_back(item);
        }
        // Stored even when no item was kept: an empty array still counts as known, so the next
        // opening of this model sends no request.
        list->leftDic_[spec] = kept;
        if (auto shown = weakCell.lock(); shown && base::stringValue(shown->specid()) == spec)
          list->showMenuData(*shown, spec);
      });
  api::getCarConfigInfoBySpecId(*apiHelper_, cell->specid());
}

// This step and the did-hide step both end editing; the second finds nothing left to remove.
void TQCarListView::tableMenuWillHideInCell(TQCarInfoCell&) {
  editingCellNum_ = -1;
  setIsEditing(false);
}

void TQCarListView::tableMenuDidHideInCell(TQCarInfoCell&) {
  editingCellNum_ = -1;
  setIsEditing(false);
}

// Moves the row behind its siblings and ends editing. The car stays in mCarLists_.
void TQCarListView::deleteCell(TQCarInfoCell& cell) {
  if (auto parent = cell.superview()) parent->sendSubviewToBack(&cell);
  setIsEditing(false);
}

// The overlay exists exactly as long as editing lasts. It is clear and covers the list, so touches
// go through overLayViewDidHitPoint first. Leaving editing also forgets the active cell, so a
// caller that still needs it must take it beforehand.
void TQCarListView::setIsEditing(bool editing) {
  isEditing_ = editing;
  if (editing) {
    if (overLayView_) return;
    overLayView_ = TQOverLayView::create(bounds());
    overLayView_->setBackgroundColor(ui::Color::clear());
    overLayView_->setDelegate(std::static_pointer_cast<OverLayViewDelegate>(self()));
    addSubview(overLayView_);
    return;
  }
  activeCell_.reset();
  if (overLayView_) overLayView_->removeFromSuperview();
  overLayView_.reset();
}

// Closes the open row and ends editing when it has closed. With no active cell there is no row to
// wait for, and editing ends at once.
void TQCarListView::hideMenuActive(bool animated) {
  auto cell = activeCell_.lock();
  if (!cell) return setIsEditing(false);
  cell->setMenuHidden(true, animated, [weak = weakSelf()] {
    if (auto list = weak.lock()) list->setIsEditing(false);
  });
}

// Decides who gets a touch while a row is open. Inside the menu zone it goes to the row's own
// view; elsewhere the overlay keeps it, so the touch closes the row and selects nothing.
std::shared_ptr<ui::View> TQCarListView::overLayViewDidHitPoint(TQOverLayView& overlay,
                                                                const ui::Point& point,
                                                                const ui::Event* event) {
  auto cell = activeCell_.lock();
  const auto self = overlay.self();
  if (!cell) {
    setIsEditing(false);
    return self;
  }
  const ui::Point inList = overlay.convertPointToView(point, this);
  const auto cellFrame = cell->frame();
  // The cell's frame is in the table's scrolled coordinates, so it is converted to the list's
  // before the test. The zone begins kMenuZoneInset left of the row's right edge and is as high as
  // the row.
  const ui::Rect zone =
      tvCarList_->convertRectToView({cellFrame.maxX() - kMenuZoneInset, cellFrame.minY(),
                                     cellFrame.width() - kMenuZoneInset, cellFrame.height()},
                                    this);
  if (zone.contains(inList)) {
    // hitTest expects a point in the cell's own coordinates. Where the cell finds no view, the
    // overlay takes the touch.
    if (auto hit = cell->hitTest(convertPointToView(inList, cell.get()), event)) return hit;
    return self;
  }
  hideMenuActive(true);
  // A touch above or below the row ends editing without waiting for the closing animation. One
  // beside the zone in the same row leaves that to the closing. The lower edge counts as outside,
  // as it does for contains().
  if (inList.y < zone.minY() || inList.y >= zone.maxY()) setIsEditing(false);
  return self;
}

// ---- Page banner and scrolling ----

void TQCarListView::scrollViewDidScroll(ui::ScrollView& scroll) {
  // The outer scroll delegate is served first, so it hears of the scroll even when the banner
  // needs no update.
  if (auto pass = scrollDelegate_.lock()) pass->scrollViewDidScroll(scroll);
  // During a scroll started by scrollCarListToPoint the page stays at the 1 set there and is not
  // worked out anew.
  if (scrolling_ || pageCount_ == 0) return;
  // The row at the middle of what shows, or the last row once the content end is in view.
  const auto visible = tvCarList_->bounds();
  ui::Point probe{visible.midX(), visible.midY()};
  const double contentHeight = tvCarList_->contentSize().height;
  if (tvCarList_->contentOffset().y > contentHeight - visible.height()) probe.y = contentHeight - 1;
  // Rows count from 0 and pages from 1: with 20 to a page, row 45 gives 45 / 20 + 1 = 3. The
  // maximum guards the division. Where no row lies at the point, the former page stays.
  if (auto path = tvCarList_->indexPathForRowAtPoint(probe))
    pageCurrent_ = path->row / std::max(1L, effectivePageSize()) + 1;
  pageCurrent_ = std::min(pageCurrent_, pageCount_);
  vPageBanner_->setTitle(std::to_string(pageCurrent_) + "/" + std::to_string(pageCount_));
  btnScrollToTop_->setHidden(pageCurrent_ < 3);
}

void TQCarListView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
  if (auto pass = scrollDelegate_.lock()) pass->scrollViewWillBeginDragging(scroll);
  showBannerViewAnimation(true);
}

void TQCarListView::scrollViewDidEndDragging(ui::ScrollView& scroll, bool decelerate) {
  if (auto pass = scrollDelegate_.lock()) pass->scrollViewDidEndDragging(scroll, decelerate);
  // A list that rolls on keeps its banner until scrollViewDidEndDecelerating hides it.
  if (!decelerate) hideBannerViewAnimation(true);
}

void TQCarListView::scrollViewWillBeginDecelerating(ui::ScrollView& scroll) {
  if (auto pass = scrollDelegate_.lock()) pass->scrollViewWillBeginDecelerating(scroll);
}

void TQCarListView::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
  if (auto pass = scrollDelegate_.lock()) pass->scrollViewDidEndDecelerating(scroll);
  hideBannerViewAnimation(true);
}

void TQCarListView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
  // The animated scroll to a point has arrived; from here on scrolling updates the page number
  // again.
  if (pageCount_ > 0) scrolling_ = false;
}

// From page 3 on, the banner and the top button appear at once. On the first two pages the banner
// may fade in and the button stays hidden. Before a page count is known nothing shows.
void TQCarListView::showBannerViewAnimation(bool animated) {
  if (pageCount_ == 0) return;
  if (pageCurrent_ > 2) {
    vPageBanner_->setAlpha(1);
    vPageBanner_->setHidden(false);
    btnScrollToTop_->setHidden(false);
  } else if (animated) {
    vPageBanner_->setHidden(false);
    ui::View::transition(vPageBanner_, kBannerFade, ui::AnimationOption::TransitionCrossDissolve,
                         [this] { vPageBanner_->setAlpha(1); });
    btnScrollToTop_->setHidden(true);
  } else {
    vPageBanner_->setAlpha(1);
    vPageBanner_->setHidden(false);
    btnScrollToTop_->setHidden(true);
  }
}

// Counterpart of showBannerViewAnimation, with one difference: from page 3 on the banner goes but
// the top button stays, so it can be tapped while the list rests.
void TQCarListView::hideBannerViewAnimation(bool animated) {
  if (pageCount_ == 0) return;
  if (pageCurrent_ > 2) {
    vPageBanner_->setAlpha(0);
    vPageBanner_->setHidden(true);
    btnScrollToTop_->setHidden(false);
  } else if (animated) {
    ui::View::animate(
        kBannerFade, kBannerFadeDelay, 0, [this] { vPageBanner_->setAlpha(0); },
        [weak = weakSelf()](bool) {
          if (auto list = weak.lock()) {
            list->vPageBanner_->setHidden(true);
            list->btnScrollToTop_->setHidden(true);
          }
        });
  } else {
    vPageBanner_->setAlpha(0);
    vPageBanner_->setHidden(true);
    btnScrollToTop_->setHidden(true);
  }
}

void TQCarListView::onTapScrollToTop() {
  // A delegate that handles the scroll to the top replaces it; the list then does not move by
  // itself.
  if (auto delegate = delegate_.lock(); delegate && delegate->respondsToWillScrollTotop()) {
    delegate->carListViewWillScrollTotop(*this);
    return;
  }
  scrollCarListToPoint({0, -tvCarList_->contentInset().top}, true);
}

// scrolling_ must be set before the offset changes, because the change reports to
// scrollViewDidScroll, which would overwrite the page. The page must be 1 before the banner is
// hidden, or the top button would stay.
void TQCarListView::scrollCarListToPoint(ui::Point point, bool animated) {
  scrolling_ = true;
  pageCurrent_ = 1;
  tvCarList_->setContentOffset(point, animated);
  hideBannerViewAnimation(false);
  // A jump without animation brings no scrollViewDidEndScrollingAnimation, so the flag is cleared
  // here.
  if (!animated && pageCount_ > 0) scrolling_ = false;
}

// Moves the top button along, so the two bottom edges stay level.
void TQCarListView::setPageBannerOriginY(double y) {
  ViewUtil::setMinY(*vPageBanner_, y);
  ViewUtil::setMaxY(*btnScrollToTop_, vPageBanner_->frame().maxY());
}

// ---- Activity banner ----

void TQCarListView::enableActivityZone(bool enable) {
  // The banner view is built on first use and kept when the zone is turned off, so turning it on
  // again needs just a new request. Its height is 3/16 of the width: 60 for a width of 320.
  isEnableActivityZone_ = enable;
  if (!enable) {
    tvCarList_->setTableHeaderView(nullptr);
    return;
  }
  if (!ivBanner_) {
    const double width = bounds().width();
    ivBanner_ = ui::ImageView::create({0, 0, width, width * 3 / 16});
    // Needed for both the tap on the banner and the close button inside it.
    ivBanner_->setUserInteractionEnabled(true);
    ivBanner_->addGestureRecognizer(
        ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
          if (auto list = weak.lock()) list->handleTapActivityZone();
        }));
    auto close = ui::Button::create();
    auto image = ui::Image::named("banner_hide");
    close->setImage(image, ui::ControlState::Normal);
    const ui::Size size = image ? image->size() : ui::Size{};
    close->setFrame({width - 10 - size.width, (ivBanner_->frame().height() - size.height) / 2,
                     size.width, size.height});
    close->addTarget(
        this, [this](ui::Control&, const ui::Event*) { hideBaner(); },
        ui::ControlEvent::TouchUpInside);
    ivBanner_->addSubview(close);
  }
  getActivityInfo();
}

// Asks by the session's current area, not by mArea_, which may be set differently for the car
// search.
void TQCarListView::getActivityInfo() {
  if (apiGetActivityInfo_)
    apiGetActivityInfo_->cancel();
  else
    apiGetActivityInfo_ = APIHelper::create();
  apiGetActivityInfo_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto list = weak.lock()) list->didLoadActivity(error);
      });
  const auto area = TQAreaModel::currentArea();
  api::getActivityInfo(*apiGetActivityInfo_, area ? textOrAbsent(area->pid) : base::absent(),
                       area ? textOrAbsent(area->cid) : base::absent());
}

// Shows the header for the first usable entry. An error, an empty body, a refused answer or a list
// without entries ends at the last line, which takes the header off.
void TQCarListView::didLoadActivity(const std::optional<base::Error>& error) {
  if (!error && !apiGetActivityInfo_->data().empty()) {
    const BaseModel envelope = BaseModel::initWithData(apiGetActivityInfo_->data());
    if (envelope.returncode == 0) {
      mActivity_ = TQActivityModel::initWithJson(envelope.result);
      // Elements that are no entry are kept by the model; the banner takes the first entry.
      for (const auto& element : mActivity_->adlist) {
        // The entry's title is what the banner loads as its image address; its url is used when
        // the banner is tapped.
        if (element.item) return showBaner(element.item->title);
      }
    }
  }
  tvCarList_->setTableHeaderView(nullptr);
}

void TQCarListView::showBaner(const std::optional<std::string>& url) {
  FadeImageLoading::setImageWithURL(*ivBanner_, url, ui::Image::named("activities"), true);
  tvCarList_->setTableHeaderView(ivBanner_);
}

void TQCarListView::hideBaner() {
  // Clearing the flag keeps later refreshes from asking for the banner again;
  // enableActivityZone(true) brings it back.
  isEnableActivityZone_ = false;
  tvCarList_->setTableHeaderView(nullptr);
}

void TQCarListView::handleTapActivityZone() {
  if (!mActivity_) return;
  // Picks the entry by the same rule as didLoadActivity, the first element with an item, so the
  // page opened belongs to the image shown.
  std::shared_ptr<AdlistItemModel> entry;
  for (const auto& element : mActivity_->adlist) {
    if (element.item) {
      entry = element.item;
      break;
    }
  }
  auto navigator = TQViewController::sharedNavigator();
  auto page = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(kActivityClass));
  if (!entry || !navigator || !page) return;
  page->setFrame(bounds());
  screen_arguments::setObject(*page, "mActivity", entry);
  // A missing url is passed as null, so the "url" argument is present either way.
  screen_arguments::set(*page, {{"url", entry->url ? base::Json(*entry->url) : base::Json()}});
  navigator->openView(page, 1, 0);
}

// ---- Footer and insets ----

void TQCarListView::setFooterViewHeight(double height) {
  if (!vFooter_)
    vFooter_ = ViewUtil::initWithClearFrame<ui::View>({0, 0, 1, height});
  else
    ViewUtil::setHeight(*vFooter_, height);
  // The load-more footer replaces vFooter_ while a page loads, so it includes the same height.
  // With 50 given, it is 50 plus kLoadMoreHeight.
  ViewUtil::setHeight(*vLoadMore_, height + uikit::kLoadMoreHeight);
}

// Hands the same top inset to the pull control and the tips bar, so both start below whatever
// covers the top of the list. The table's content inset is not changed here.
void TQCarListView::setScrollIndicatorInsets(const ui::EdgeInsets& insets) {
  tvCarList_->setScrollIndicatorInsets(insets);
  pullRefresh_->setOriginalTopInset(insets.top);
  ViewUtil::setMinY(*bvCarCount_, insets.top);
}
