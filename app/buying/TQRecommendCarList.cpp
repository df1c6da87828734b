/*
 * Builds a screen with three tabs of similar cars and fills each tab when it is first chosen. Both
 * create functions store the reference price, series and level before calling initView, because
 * initView ends by selecting the first tab, which already needs the price. Each selection empties
 * the container and puts in that tab's list, making it from its own filter if there is none yet.
 * Lists and filters stay in arrays by tab index, so returning to a tab neither searches again nor
 * loses its state.
 */
#include "app/buying/TQRecommendCarList.h"

#include "app/buying/BuyingViews.h"
#include "app/core/session/TQAreaModel.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/font.h"

QV_REGISTER_CLASS(TQRecommendCarList)

std::shared_ptr<TQRecommendCarList> TQRecommendCarList::create(const ui::Rect& frame,
                                                               std::optional<std::string> price,
                                                               std::optional<std::string> series,
                                                               std::optional<std::string> level) {
  auto screen = ui::makeView<TQRecommendCarList>(frame);
  screen->price_ = std::move(price);
  screen->series_ = std::move(series);
  screen->level_ = std::move(level);
  screen->initView();
  return screen;
}

std::shared_ptr<TQRecommendCarList> TQRecommendCarList::create(
    const ui::Rect& frame, std::shared_ptr<TQCarDetailInfoModel> car) {
  auto text = [](const base::Json& value) -> std::optional<std::string> {
    // An absent or null field stays unset and so adds no condition, instead of becoming a text to
    // search for.
    if (base::isAbsentOrNull(value)) return std::nullopt;
    return base::stringValue(value);
  };
  auto screen = ui::makeView<TQRecommendCarList>(frame);
  // Without a car the screen still opens, with all three reference values unset.
  if (car) {
    screen->price_ = text(car->bookprice);
    screen->series_ = text(car->seriesid);
    screen->level_ = text(car->levelid);
  }
  // The pointer is moved only after its fields were read; the other way round, car would be empty
  // above.
  screen->mCarDetailInfo_ = std::move(car);
  screen->initView();
  return screen;
}

TQRecommendCarList::~TQRecommendCarList() = default;

void TQRecommendCarList::initView() {
  using namespace buying_views;
  const double w = bounds().width();
  // Each tab has a filter of its own, so the price set for the first tab cannot narrow the level
  // or series search.
  for (auto& filter : filters_) filter = std::make_shared<TQFilterModel>();
  setBackgroundColor(ui::Color::white());
  tbTop_ = TQTopBar::create({0, 0, w, 64});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQRecommendCarList::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  // One third of the width for three tabs, and 31 + 4 = 35 puts it on the lower edge of the bar.
  auto slider = ui::View::create({0, 31, w / 3, 4});
  slider->setBackgroundColor(kBlue);
  obTab_ = TQOptionBar::create({0, tbTop_->frame().maxY(), w, kTabBarHeight}, slider);
  obTab_->setIsEnableBlur(false);
  obTab_->setIsAutoAdjustSlider(true);
  obTab_->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, 0, w, hairline()}, ui::Color::white()));
  obTab_->setDelegate(std::static_pointer_cast<TQOptionBarDelegate>(self()));
  std::vector<std::shared_ptr<TQOptionBarItem>> items;
  for (const char* title : kTabTitles) {
    auto item = std::make_shared<TQOptionBarItem>();
    item->title = title;
    item->titleFont = ui::Font::systemFont(15);
    item->titleColor = kDark;
    item->titleColorSelected = kBlue;
    items.push_back(std::move(item));
  }
  obTab_->setItems(std::move(items));
  obTab_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, kTabBarHeight - hairline(), w, hairline()}, kLine));
  // The container takes what the bars leave: they end at 64 + 35 = 99, so a screen 568 high gives
  // the lists 469.
  vCarListSuper_ = ui::View::create(
      {0, obTab_->frame().maxY(), w, bounds().height() - obTab_->frame().maxY()});
  vCarListSuper_->setBackgroundColor(ui::Color::clear());
  addSubview(vCarListSuper_);
  addSubview(tbTop_);
  addSubview(obTab_);
  // Has to come last: the selection uses the container's bounds and the delegate set above.
  obTab_->selectItemAtIndex(0);
}

void TQRecommendCarList::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  // Only "返回" leaves: an edge swipe would take the lists' own swipes.
  setIsSupportGesturesToBack(false);
}

void TQRecommendCarList::optionBarDidSelectAtIndex(TQOptionBar&, uint64_t index) {
  // Loops over a copy, since removing a view changes the container's own list of subviews.
  for (auto view : std::vector(vCarListSuper_->subviews())) view->removeFromSuperview();
  // An index beyond the three tabs leaves the container empty.
  if (index >= lists_.size()) return;
  auto& list = lists_[index];
  if (!list) {
    auto& filter = *filters_[index];
    // Sets the one condition that belongs to the tab: 0 price, 1 level, 2 series.
    if (index == 0) filter.priceregion = price_;
    if (index == 1) filter.levelid = level_;
    if (index == 2) filter.seriesid = series_;
    list = TQCarListView::create(vCarListSuper_->bounds());
    list->setTag(kFirstListTag + int(index));
    list->setDelegate(std::static_pointer_cast<TQCarListViewDelegate>(self()));
    list->setFromType(std::string(kTitle));
    // The area is read when the list is made; a list kept from earlier is not given a new one
    // here.
    list->setMArea(TQAreaModel::currentArea());
    list->setMFilter(filters_[index]);
    // Starts the search, so the area and filter must be set before it.
    list->refreshCarList();
  }
  vCarListSuper_->addSubview(list);
}

void TQRecommendCarList::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
