/*
 * Runs a car list under a header that can slide away, and ties it to area changes, a search screen
 * and the list's scrolling. create() settles the title, filter and area first and then calls
 * initView(), which passes them to the list and starts the first load. Taps on the top bar go
 * either to the search or to the base screen's handler. Scroll callbacks lead to adjustHeadView(),
 * which compares the offset with the last one and picks showHeader() or hideHeader(). Those two
 * keep the header, the status strip, the list's insets and footer, and the tab bar in step.
 */
#include "app/buying/TQCollectionView.h"

#include <cmath>
#include <utility>

#include "app/buying/SearchHosting.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/market/TQSearchView.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMBlurView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

QV_REGISTER_CLASS(TQCollectionView)

namespace {

// Sends the count as the event's value with no attributes; without an analytics service the event
// is dropped.
void counterEvent(const char* id, long count) {
  if (auto analytics = device::Services::analytics())
    analytics->eventAttributesCounter(id, base::Json::object(), count);
}

bool hasKeyword(const base::Json& paras) {
  return paras.is_object() && paras.contains("keyword");
}

}  // namespace

// Use this rather than makeView alone: initView() runs from here, not from initWithFrame, and
// reads the filter, area and parameters set below.
std::shared_ptr<TQCollectionView> TQCollectionView::create(const ui::Rect& frame,
                                                           std::optional<std::string> title,
                                                           std::optional<base::Json> paras) {
  auto page = ui::makeView<TQCollectionView>(frame);
  page->titleStr_ = std::move(title);
  auto& center = base::NotificationCenter::defaultCenter();
  // Both notifications lead to the same reload. The page holds the tokens, so the callback takes a
  // weak pointer and does nothing once the page is gone.
  for (auto* token : {&page->locationObservation_, &page->cityObservation_}) {
    *token = center.observe(page.get(),
                            token == &page->locationObservation_ ? "refreshLocation"
                                                                 : "refreshLocation2",
                            nullptr, [weak = std::weak_ptr(page)](const base::Notification&) {
                              if (auto shown = weak.lock()) shown->refreshLocation();
                            });
  }
  if (paras) {
    page->paras_ = *paras;
    page->mFilter_ = TQFilterModel::initWithSearchJson(*paras);
    // A region's ids fill the area and leave its names empty.
    page->mArea_ = std::make_shared<TQAreaModel>();
    page->mArea_->setValuesForKeys(*paras);
    // The filter and the page share one area object here, so both describe the same region.
    page->mFilter_->mArea = page->mArea_;
  } else {
    page->setAreaFromCurrent(true);
    page->mFilter_ = std::make_shared<TQFilterModel>();
  }
  page->initView();
  return page;
}

void TQCollectionView::initView() {
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  configFilterData();
  const double width = bounds().width();
  vStatusBar_ = ui::View::create({0, 0, width, kStatusBarHeight});
  vStatusBar_->setBackgroundColor(ui::Color::white());
  vStatusBar_->setAlpha(0.9);
  vStatusBar_->setHidden(true);
  vHead_ = ui::View::create({0, 0, width, kHeaderHeight});
  creatTopBarView({0, 0, width, kTopBarHeight});
  bvToolBar_ = AMBlurView::create({0, kTopBarHeight, width, kBarHeight});
  bvToolBar_->setIsEnableBlur(false);
  bvToolBar_->setBackgroundColor(ui::Color::white());
  bvToolBar_->setClipsToBounds(true);
  creatFilterView({0, 0, width, kBarHeight});
  bvToolBar_->addSubview(obFilter_);
  const double pixel = ui::Screen::main().hairline();
  bvToolBar_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, kBarHeight - pixel, width, pixel}, ui::Color::fromRGB(209, 209, 209)));
  // The top bar is added after the filter bar and so lies above it where they meet.
  vHead_->addSubview(bvToolBar_);
  vHead_->addSubview(tbTop_);

  vCarList_ = TQCarListView::createForSlide(bounds(), true);
  vCarList_->setTag(kListTag);
  vCarList_->setScrollIndicatorInsets({kHeaderHeight, 0, kTabBarHeight, 0});
  vCarList_->setMFilter(mFilter_);
  const base::Json& orderby = base::member(paras_, "orderby");
  vCarList_->setOrderby(orderby.is_string() ? std::optional(orderby.get<std::string>())
                                            : std::nullopt);
  vCarList_->setMArea(mArea_);
  vCarList_->setViewStyle(0);
  auto page = std::static_pointer_cast<TQCollectionView>(self());
  vCarList_->setDelegate(std::static_pointer_cast<TQCarListViewDelegate>(page));
  vCarList_->setScrollDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(page));
  vCarList_->setFooterViewHeight(kTabBarHeight);
  vCarList_->enableActivityZone(false);
  // A missing or empty stored order becomes "0" before the list reads it below, so the list starts
  // with a definite order.
  if (TQCacheManager::currentOrder().value_or("").empty()) TQCacheManager::setCurrentOrder("0");

  // The order of adding sets the layers: the header covers the list, and the status strip covers
  // both.
  addSubview(vCarList_);
  addSubview(vHead_);
  addSubview(vStatusBar_);
  vCarList_->setOrderby(TQCacheManager::currentOrder());
  // Without parameters the list's conditions come from the filter, where specids wins over specid
  // and both travel under the key "specid". Given parameters are passed on whole, including keys
  // the filter does not use.
  if (!paras_.is_object() || paras_.empty()) {
    base::Json car = base::Json::object();
    if (mFilter_->seriesid) car["seriesid"] = *mFilter_->seriesid;
    if (mFilter_->brandid) car["brandid"] = *mFilter_->brandid;
    if (auto spec = mFilter_->specids ? mFilter_->specids : mFilter_->specid) car["specid"] = *spec;
    dictCarParams_ = car;
  } else {
    dictCarParams_ = paras_;
  }
  vCarList_->setDictCarParams(dictCarParams_);
  vCarList_->refreshCarList();
  // The resting offset is taken before the user can scroll; carListViewWillScrollTotop() returns
  // to it later.
  tvCLContentOffsetY_ = vCarList_->tvCarList()->contentOffset().y;
  // The search needs the page on screen, so it is only marked here and viewDidShow() opens it. The
  // list is hidden meanwhile.
  if (hasKeyword(paras_)) {
    searchPending_ = true;
    vCarList_->setHidden(true);
  }
}

void TQCollectionView::viewDidShow(bool animated) {
  TQMarketFilterScreen::viewDidShow(animated);
  // Reading the flag also clears it, so showing the page again does not open the search a second
  // time.
  if (!std::exchange(searchPending_, false)) return;
  showAboutSearch();
}

void TQCollectionView::creatTopBarView(const ui::Rect& frame) {
  tbTop_ = TQTopBar::create(frame);
  tbTop_->btnTitle()->setTitle(titleStr_.value_or("收车"), ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  auto right = tbTop_->btnRight();
  right->setImage(ui::Image::named("screening"), ui::ControlState::Normal);
  // The opposite left and right insets shift the icon 13 points to the left and leave its area as
  // wide as before.
  right->setImageEdgeInsets({0, -13, 0, 13});
  right->setHidden(false);
  auto search = tbTop_->btnMiddle();
  search->setImage(ui::Image::named("search"), ui::ControlState::Normal);
  search->setImageEdgeInsets({0, 0, 0, 20});
  search->setHidden(false);
  for (const auto& [button, tag] : {std::pair{tbTop_->btnLeft(), kBackTag},
                                    std::pair{right, kFilterTag}, std::pair{search, kSearchTag}}) {
    button->setTag(tag);
    // The three buttons share one handler that first ends editing, which puts the keyboard away.
    // The tag is copied into the lambda because the loop's variables are gone by the time of a
    // tap.
    button->addTarget(
        this,
        [this, tag = tag](ui::Control&, const ui::Event*) {
          endEditing(true);
          if (tag == kSearchTag)
            onClickSearch();
          else
            onClickTopBar(tag);
        },
        ui::ControlEvent::TouchUpInside);
  }
}

void TQCollectionView::trackClick(const char* item) {
  // The page's first tracked tap sends both events, later taps just the second. The flag belongs
  // to the page object, so a new page starts over.
  if (firstClick_) {
    firstClick_ = false;
    AnalyticsStatistics::eventAttributes("carListFirstClick", {{"item", item}});
  }
  AnalyticsStatistics::eventAttributes("carListClick", {{"item", item}});
}

void TQCollectionView::onClickSearch() {
  // A tap refused by the click interval is neither counted nor opens a search, which keeps a
  // double tap from stacking two search screens.
  if (!OMG::isValidClick(topBarClickInterval())) return;
  trackClick("搜索");
  AnalyticsStatistics::eventAttributes("searchView", {{"from", kFrom}});
  showAboutSearch();
}

void TQCollectionView::willOpenMultiFilter() {
  trackClick("更多筛选");
  AnalyticsStatistics::eventAttributes("moreFilterView", {{"from", kFrom}});
}

void TQCollectionView::willOpenBarItem(int tag) {
  // The tab bar is hidden for whichever item opens, while the statistics cover just items 0 and 1.
  ShellSlots::setTabBarHidden(true, true);
  if (tag == 0) AnalyticsStatistics::eventAttributes("areaFilterView", {{"from", kFrom}});
  if (tag == 1) trackClick("品牌筛选");
}

// ---- Search ----

void TQCollectionView::showAboutSearch() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto search = TQSearchView::create(navigator->vMain()->bounds(), true);
  // The delegate type is a separate base of this class, so the pointer must go down to
  // TQCollectionView before it can go up to the delegate.
  search->setDelegate(std::static_pointer_cast<TQSearchViewDelegate>(
      std::static_pointer_cast<TQCollectionView>(self())));
  navigator->openView(search, 0, 0);
}

void TQCollectionView::hideAboutSearch() {
  tbTop_->btnMiddle()->setHidden(false);
  tbTop_->btnRight()->setImage(ui::Image::named("screening"), ui::ControlState::Normal);
  tbTop_->btnRight()->setTitle("", ui::ControlState::Normal);
  // A page opened for a keyword closes together with its search; otherwise the page stays and just
  // its top bar is restored.
  if (!hasKeyword(paras_)) return;
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

std::optional<bool> TQCollectionView::searchViewTextFieldShouldBeginEditing(TQSearchView&,
                                                                            ui::TextField&) {
  search_hosting::searchBegins(*tbTop_);
  return true;
}

void TQCollectionView::searchViewDidClickCancelButton(TQSearchView&, ui::Button&) {
  search_hosting::searchCancelled(*tbTop_);
  hideAboutSearch();
}

// ---- The list ----

void TQCollectionView::refreshLocation() {
  // This replaces the area even on a page that was opened for a region.
  mArea_ = TQAreaModel::currentArea();
  refreshCarList();
}

void TQCollectionView::carListViewLoadData(TQCarListView& list) {
  if (list.tag() != kListTag) return;
  // Loading page 1 counts as a refresh and sends the running total, so the second such load sends
  // 2. A further page sends its own number, so page 3 sends 3.
  if (list.pageIndex() == 1) {
    counterEvent("carListRefresh", ++refreshCount_);
  } else {
    counterEvent("carListPage", list.pageIndex());
  }
}

void TQCollectionView::carListViewWillScrollTotop(TQCarListView& list) {
  list.scrollCarListToPoint({0, tvCLContentOffsetY_}, true);
}

// ---- The collapsing header ----

void TQCollectionView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
  // Each drag starts without a direction, so distance travelled in an earlier drag does not count
  // toward moving the header.
  scrollDirection_ = 0;
  nodeScrollOffsetY_ = 0;
  lastScrollOffsetY_ = scroll.contentOffset().y;
}

// Measures travel from the point where the direction last changed. With a drag begun at 200, a
// first step to 205 sets direction 2 and the turning point 205. At 313 the distance is 108, which
// is not enough; at 314 it is 109 and the header hides. Turning back at 310 sets a new turning
// point, and the header returns below 202, or at once when the offset reaches 0. An unchanged
// offset does nothing.
void TQCollectionView::adjustHeadView(ui::ScrollView& scroll) {
  const double y = scroll.contentOffset().y;
  const double inset = scroll.contentInset().top;
  // Pulling past the top or bouncing past the end moves nothing.
  if ((inset > 0 && y < -inset) || y > scroll.contentSize().height - scroll.bounds().height())
    return;
  // Scroll views that do not sit directly in a car list must not move the header.
  auto holder = scroll.superview();
  if (!holder || !holder->isKindOfClass(TQCarListView::kClassName)) return;
  if (y < lastScrollOffsetY_) {
    if (scrollDirection_ != 1) {
      scrollDirection_ = 1;
      nodeScrollOffsetY_ = y;
    }
    if (y <= 0 || std::fabs(y - nodeScrollOffsetY_) > kHeaderHeight) showHeader();
  } else if (y > lastScrollOffsetY_) {
    if (scrollDirection_ != 2) {
      scrollDirection_ = 2;
      nodeScrollOffsetY_ = y;
    }
    if (std::fabs(y - nodeScrollOffsetY_) > kHeaderHeight) hideHeader();
  }
  lastScrollOffsetY_ = y;
}

void TQCollectionView::showHeader() {
  // adjustHeadView() calls this on every further step past the threshold; the check stops the
  // slide from being started again.
  if (vHead_->frame().minY() == 0) return;
  std::weak_ptr<TQCollectionView> weak = std::static_pointer_cast<TQCollectionView>(self());
  ui::View::animate(
      kSlide,
      [weak] {
        auto page = weak.lock();
        if (!page) return;
        page->vCarList_->setScrollIndicatorInsets({kHeaderHeight, 0, kTabBarHeight, 0});
        ViewUtil::setMinY(*page->vHead_, 0);
      },
      [weak](bool) {
        // The strip goes away after the slide has ended, so the status bar area stays covered
        // while the header comes down.
        if (auto page = weak.lock()) page->vStatusBar_->setHidden(true);
      });
  // The footer leaves room for the tab bar, so its height must change together with the tab bar's
  // visibility.
  vCarList_->setFooterViewHeight(kTabBarHeight);
  ShellSlots::setTabBarHidden(false, true);
}

void TQCollectionView::hideHeader() {
  // A bottom edge at 0 means the header lies wholly above the screen, its top at -108.
  if (vHead_->frame().maxY() == 0) return;
  // The strip must appear before the header leaves, or list rows would show behind the status bar
  // during the slide.
  vStatusBar_->setHidden(false);
  std::weak_ptr<TQCollectionView> weak = std::static_pointer_cast<TQCollectionView>(self());
  ui::View::animate(kSlide, [weak] {
    auto page = weak.lock();
    if (!page) return;
    page->vCarList_->setScrollIndicatorInsets({kStatusBarHeight, 0, 0, 0});
    ViewUtil::setMaxY(*page->vHead_, 0);
  });
  vCarList_->setFooterViewHeight(0);
  ShellSlots::setTabBarHidden(true, true);
}
