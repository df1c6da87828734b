/*
 * Shows the cars found for one keyword by reusing the market filter screen with its own title and
 * tap handling. create() stores the keyword and the area before createSubviews(), because that
 * call hands the keyword to the list and loads it at once. A tapped car goes first to the weakly
 * held delegate and then to the car's detail page.
 */
#include "app/market/TQSearchResultView.h"

#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSearchResultView)

std::shared_ptr<TQSearchResultView> TQSearchResultView::create(const ui::Rect& frame,
                                                               std::string keyword) {
  auto screen = ui::makeView<TQSearchResultView>(frame);
  screen->setBackgroundColor(ui::Color::white());
  screen->keyWord_ = std::move(keyword);
  // A copy: a later change of the current area does not reach the screen.
  screen->setAreaFromCurrent(true);
  screen->configFilterData();
  screen->createSubviews();
  return screen;
}

void TQSearchResultView::createSubviews() {
  // tbTop_ doubles as the mark that the views are built, so a second call adds nothing.
  if (tbTop_) return;
  setClipsToBounds(true);
  tbTop_ = creatTopBarView({}, true);
  buildBarAndList(0);
  vCarList_->setKeyword(keyWord_);
  vCarList_->setScrollDelegate(nullptr);
  refreshCarList();
  addSubview(tbTop_);
  addSubview(obFilter_);
  addSubview(vCarList_);
  setPreTitle(kPreTitle);
}

void TQSearchResultView::setPreTitle(const std::string& text) {
  vCarList_->setPreTitle(text + "-" + kResultTitle);
  vCarList_->setFromType(kFromType);
}

void TQSearchResultView::willOpenMultiFilter() {
  AnalyticsStatistics::eventAttributes("moreFilterView",
                                       {{"from", std::string(kPreTitle) + "-" + kResultTitle}});
}

void TQSearchResultView::carListViewCarInfoModel(TQCarListView&,
                                                 const std::shared_ptr<TQCarInfoModel>& car) {
  // With the delegate gone, or one that does not answer, the detail page still opens.
  if (auto listener = delegate_.lock(); listener && listener->respondsToDidSelectedCar())
    listener->searchResultViewDidSelectedCar(*this, car);
  TQCarListView::openCarDetail(car, std::nullopt, kPreTitle);
}
