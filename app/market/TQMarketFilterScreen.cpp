/*
 * Runs the market screen's filter bar and the car list below it from one shared state: area, car
 * choice, sort option and filter tree. A tap on a bar item opens a picker or panel, whose answer
 * comes back through a delegate method that updates the state, corrects the bar and ends in
 * refreshCarList. The filter tree exists twice: panels work on arrFilter_, while the bar is drawn
 * from arrBar_, rebuilt from the stored tree. A changed tree therefore has to be stored before the
 * bar is rebuilt. The bar itself must be built before an answer arrives, since the city, brand and
 * sort answers write to it directly.
 */
#include "app/market/TQMarketFilterScreen.h"

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/OMG.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace {

const ui::Color kBarSelectedColor = ui::Color::fromRGB(11, 149, 255);
const ui::Color kBarUnselectedColor = ui::Color::fromRGB(119, 119, 119);
const ui::Color kBarBadgeColor = ui::Color::fromRGB(170, 170, 170);
const ui::Color kBarLineColor = ui::Color::fromRGB(220, 223, 228);
// The order matters: tabBarDidSelectItem reads tag 0 as the area, 1 as the brand and 2 as the
// sort, and treats later tags as filters.
constexpr const char* kBarTitles[] = {"地区", "品牌", "排序", "价格", "里程"};
// Subtracted from a bar item's tag to get its index in arrBar_: tag 3 is arrBar_[0], tag 4 is
// arrBar_[1].
constexpr int kFirstFilterPosition = 3;
constexpr const char* kMarketCustomOption = "自定义";

std::string countText(size_t count) { return std::to_string(count); }

}  // namespace

// ---- Set-up ----

void TQMarketFilterScreen::configFilterData() {
  // A filled tree means set-up has already run, so a second call keeps the choices made since.
  if (!arrFilter_.empty()) return;
  arrFilter_ = ConfigValues::separateFilterDefinition()->filter;
  // Stored first because rebuildBarFromStoredTree reads the cache and not arrFilter_.
  TQCacheManager::setCurrentMultiFilter(arrFilter_);
  // An area set before this call, for example through setAreaFromCurrent, is kept.
  if (!mArea_) mArea_ = TQAreaModel::currentArea();
  rebuildBarFromStoredTree();
  mOrder_ = TQCacheManager::currentOrderModel();
  // Without a stored sort option the first one of the definition is taken and stored. If the
  // definition has none, mOrder_ stays null and a rebuilt bar shows an empty sort title.
  if (!mOrder_) {
    const auto order = ConfigValues::filterDefinition()->order;
    if (order && !order->items.empty()) {
      mOrder_ = order->items.front();
      TQCacheManager::setCurrentOrderModel(mOrder_);
    }
  }
}

void TQMarketFilterScreen::rebuildBarFromStoredTree() {
  // The stored tree reads back as a copy: the bar shares no node with the screen's tree.
  const auto stored = TQCacheManager::currentMultiFilter();
  arrBar_ = TQFilterItemModelUtil::priceMileageWithSelectedFilterItemsOfFilterArray(
      stored.value_or(FilterItems{}));
}

std::shared_ptr<TQTabBarItem> TQMarketFilterScreen::makeItem(const std::string& title,
                                                             double width) const {
  auto item = TQTabBarItem::create({0, 0, width, kBarHeight}, title);
  item->setSelectedTitleColor(kBarSelectedColor);
  item->setUnselectedTitleColor(kBarUnselectedColor);
  item->setTitleFont(ui::Font::systemFont(14));
  item->setBadgeColor(kBarBadgeColor);
  item->setBadgeBackgroundColor(ui::Color::clear());
  item->setBadgeBorderColor(kBarBadgeColor);
  item->setBadgeBorderWidth(ui::Screen::main().hairline());
  return item;
}

std::shared_ptr<TQTabBar> TQMarketFilterScreen::creatFilterView(const ui::Rect& frame) {
  // A fifth of the screen for each of the five starting items.
  const double width = ui::Screen::main().bounds().width() / 5;
  Items items;
  for (const char* title : kBarTitles) {
    auto item = makeItem(title, width);
    item->setFilterType(OMG::getFilterType(title));
    item->setMinWidth(width);
    items.push_back(std::move(item));
  }
  obFilter_ = TQTabBar::create(items);
  obFilter_->setTabBarDelegate(std::static_pointer_cast<TQTabBarDelegate>(self()));
  obFilter_->setShowDividingLine(true);
  // Takes just the vertical position and the width from the caller; the left edge and height stay
  // as the bar set them, so layout below must read the bar's own frame.
  obFilter_->setFrame(
      {obFilter_->frame().minX(), frame.minY(), frame.width(), obFilter_->frame().height()});
  obFilter_->setBackgroundColor(ui::Color::fromRGB(248, 248, 248));
  return obFilter_;
}

// Tries city, province and area name in that order. With takeEmpty a name that is merely set wins,
// even ""; otherwise it must be non-empty and have its id set. For a city name of "" and a
// province "广东" with an id, the first mode returns "" and the second "广东".
std::string TQMarketFilterScreen::areaTitle(const TQAreaModel* area, bool takeEmpty) const {
  if (!area) return kAreaTitle;
  const std::pair<const std::optional<std::string>*, const std::optional<std::string>*> names[] = {
      {&area->cName, &area->cid}, {&area->pName, &area->pid}, {&area->areaName, &area->areaid}};
  for (const auto& [name, id] : names) {
    if (takeEmpty ? name->has_value() : (name->has_value() && !(*name)->empty() && id->has_value()))
      return name->value();
  }
  return kAreaTitle;
}

void TQMarketFilterScreen::applyBrandItem(TQTabBarItem& item) const {
  const auto entries =
      mSelectedCar_ ? TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(*mSelectedCar_)
                    : FilterItems{};
  // The first entry names the whole choice; no entries, or an entry without a title, fall back to
  // "品牌".
  item.setTitle(entries.empty() ? std::string(kBrandTitle)
                                : entries.front()->title.value_or(kBrandTitle));
  // One entry is already named by the title, so the count appears from two on. Passing nullopt
  // removes the badge of an earlier, larger choice.
  item.setBadgeValue(entries.size() >= 2 ? std::optional(countText(entries.size())) : std::nullopt);
}

// Builds the complete bar: three fixed items from mArea_, mSelectedCar_ and mOrder_, then one for
// each filter passed in. Those three members must be up to date before the call. The fixed items
// have to stay first, as taps are told apart by position.
TQMarketFilterScreen::Items TQMarketFilterScreen::filterBarItemArrayFromFilter(
    const FilterItems& filters) {
  const double width = ui::Screen::main().bounds().width() / 5;
  Items items;
  // The area's name is cut to its first five characters whenever the whole bar is built.
  std::string area = areaTitle(mArea_.get(), false);
  // Length is counted in UTF-16 units: a name of five stays whole, one of six becomes its first
  // five and "…".
  if (base::utf16Length(area) > kAreaTitleLength)
    area = base::utf16Prefix(area, size_t(kAreaTitleLength)) + "…";
  items.push_back(makeItem(area, width));
  items.back()->setFilterType(-1);
  items.push_back(makeItem(kBrandTitle, width));
  applyBrandItem(*items.back());
  items.back()->setFilterType(1);
  items.push_back(makeItem(mOrder_ ? mOrder_->title.value_or("") : "", width));
  items.back()->setFilterType(4);
  const auto config = ConfigValues::filterDefinition()->config;
  for (const auto& filter : filters) {
    // In the bar's tree a filter's items are its chosen options, so an empty list leaves the
    // filter's own title showing.
    const auto chosen = filter->items;
    std::string title = filter->title.value_or("");
    if (!chosen.empty()) {
      title = chosen.front()->title.value_or("");
      // "自定义" alone would not tell the user which range is set, so the text is built from the key
      // and value of the first selected sub-option. Without such an option or a config the plain
      // title stays.
      if (title == kMarketCustomOption) {
        const auto options = TQFilterItemModelUtil::selectedSubItemsOfParentFilterItem(*filter);
        if (!options.empty() && config)
          title = config->customRangeText(options.front()->key.value_or(""),
                                          options.front()->value.value_or(""));
      }
    }
    auto item = makeItem(title, width);
    // The type comes from the filter's own title, since the item's visible title may by now be
    // that of an option.
    item->setFilterType(OMG::getFilterType(filter->title.value_or("")));
    if (chosen.size() >= 2) item->setBadgeValue(countText(chosen.size()));
    items.push_back(std::move(item));
  }
  // Three fixed items and two filters fill the bar exactly, each at least a fifth wide. With any
  // other count no minimum width is set here.
  if (items.size() == 5) {
    for (const auto& item : items) item->setMinWidth(width);
  }
  return items;
}

void TQMarketFilterScreen::updateFilterBar(const FilterItems& filters) {
  // Does nothing until creatFilterView has made the bar.
  if (obFilter_) obFilter_->updateItems(filterBarItemArrayFromFilter(filters));
}

// ---- Building ----

std::shared_ptr<TQTopBar> TQMarketFilterScreen::backTopBar(const ui::Rect& frame,
                                                           const std::string& title) {
  auto bar = TQTopBar::create(frame);
  auto left = bar->btnLeft();
  ViewUtil::setWidth(*left, 130);
  left->setAdjustsImageWhenHighlighted(false);
  left->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  bar->setLetfTitle("返回");
  left->setTag(kBackTag);
  bar->btnTitle()->setTitle(title, ui::ControlState::Normal);
  return bar;
}

std::shared_ptr<TQTopBar> TQMarketFilterScreen::creatTopBarView(const ui::Rect& frame,
                                                                bool showRight) {
  auto bar = backTopBar(frame, kResultTitle);
  bar->btnLeft()->addTarget(
      this, [this](ui::Control&, const ui::Event*) { onClickTopBar(kBackTag); },
      ui::ControlEvent::TouchUpInside);
  if (showRight) {
    auto right = bar->btnRight();
    right->setImage(ui::Image::named("screening"), ui::ControlState::Normal);
    // Equal and opposite insets move the image 13 points to the left without resizing it.
    right->setImageEdgeInsets({0, -13, 0, 13});
    right->setTag(kFilterTag);
    right->setHidden(false);
    right->addTarget(
        this, [this](ui::Control&, const ui::Event*) { onClickTopBar(kFilterTag); },
        ui::ControlEvent::TouchUpInside);
  }
  return bar;
}

std::shared_ptr<TQCarListView> TQMarketFilterScreen::creatCarListView(const ui::Rect& frame) {
  auto list = TQCarListView::createForSearchResult(frame, true);
  list->setMArea(mArea_);
  list->setOrderby("0");
  list->setDelegate(std::static_pointer_cast<TQCarListViewDelegate>(self()));
  list->enableActivityZone(false);
  return list;
}

void TQMarketFilterScreen::buildBarAndList(double barY) {
  const double width = bounds().width();
  const double pixel = ui::Screen::main().hairline();
  creatFilterView({0, barY, width, kBarHeight});
  // Read from the finished bar, as creatFilterView keeps the bar's own height. With a bar bottom
  // at 108, a hairline of 0.5 and a view 667 high, the line sits at 108 and the list runs from
  // 108.5 for 558.5 points.
  const double barBottom = obFilter_->frame().maxY();
  auto line = ViewUtil::initLineWithFrame<ui::View>({0, barBottom, width, pixel}, kBarLineColor);
  vCarList_ =
      creatCarListView({0, barBottom + pixel, width, bounds().height() - barBottom - pixel});
  addSubview(line);
}

// With copy set, the screen gets an area object of its own holding just the six id and name fields
// below. Otherwise, or when there is no current area, the result of currentArea is taken as it is,
// null included.
void TQMarketFilterScreen::setAreaFromCurrent(bool copy) {
  auto current = TQAreaModel::currentArea();
  if (!copy || !current) {
    mArea_ = current;
    return;
  }
  mArea_ = std::make_shared<TQAreaModel>();
  mArea_->pid = current->pid;
  mArea_->pName = current->pName;
  mArea_->cid = current->cid;
  mArea_->cName = current->cName;
  mArea_->areaid = current->areaid;
  mArea_->areaName = current->areaName;
}

// The list gets its conditions first, then willReloadList lets the subclass add or replace some,
// and the load comes last. Moving the hook before the setters would let them overwrite what it
// set. The sort option is not passed here; optionSideView hands it over itself.
void TQMarketFilterScreen::refreshCarList() {
  if (!vCarList_) return;
  vCarList_->setMArea(mArea_);
  vCarList_->setArrFilter(arrFilter_);
  vCarList_->setDictCarParams(dictCarParams_);
  willReloadList();
  vCarList_->refreshCarList();
}

// Works in one direction: false changes nothing and does not bring back the earlier title or the
// filter button. It needs tbTop_, so a call before the top bar exists has no effect.
void TQMarketFilterScreen::setIsRecommend(bool recommend) {
  if (!recommend || !tbTop_) return;
  tbTop_->btnTitle()->setTitle("类似车源", ui::ControlState::Normal);
  tbTop_->btnRight()->setHidden(true);
}

// ---- Taps ----

void TQMarketFilterScreen::onClickTopBar(int tag) {
  // Both top bar buttons pass this check, so a quick second tap neither closes nor opens a screen
  // twice.
  if (!OMG::isValidClick(topBarClickInterval())) return;
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  if (tag == kBackTag) return navigator->closeView(self(), 1);
  if (tag != kFilterTag) return;
  willOpenMultiFilter();
  auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 1, arrFilter_, 0);
  screen->setDelegate(std::static_pointer_cast<TQMultiFilterViewDelegate>(self()));
  screen->setSelectedCarModel(mSelectedCar_);
  // The button starts with the list's present total, or 0 when there is no list yet.
  screen->setSureButtonTitleWithCount(vCarList_ ? vCarList_->carListAllCount() : 0);
  navigator->openView(screen, 0, 0);
}

void TQMarketFilterScreen::tabBarDidSelectItem(TQTabBar& bar, TQTabBarItem& item) {
  // Deselected at once, because the items act as buttons that open something and not as tabs that
  // stay chosen.
  bar.unSelectItem(std::static_pointer_cast<TQTabBarItem>(item.self()));
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  const int tag = item.tag();
  // Runs for each tap that finds a navigator, even if no filter matches below and nothing opens.
  willOpenBarItem(tag);
  if (tag == 0) {
    auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
    picker->setDelegate(std::static_pointer_cast<TQSelectCityViewControllerDelegate>(self()));
    navigator->openView(picker, 0, 0);
  } else if (tag == 1) {
    auto picker = TQSelectCarViewController::create(0, 0, brandPickerStart());
    picker->setDelegate(std::static_pointer_cast<TQSelectCarViewControllerDelegate>(self()));
    navigator->presentViewController(picker, false);
  } else if (tag == 2) {
    auto order = ConfigValues::separateFilterDefinition()->order;
    if (order) {
      // Clears every selected flag, then marks one option so that the panel opens on the current
      // sort. With options "0", "1", "2" and a wanted "2" the third is marked; with no wanted
      // value the first is; with an unknown value none is.
      const auto wanted = mOrder_ ? mOrder_->value : std::nullopt;
      for (const auto& option : order->items) option->selected = 0;
      for (const auto& option : order->items) {
        if (!wanted || option->value == wanted) {
          option->selected = 1;
          break;
        }
      }
    }
    auto panel = TQOptionSideView::create(bounds(), order);
    panel->setDelegate(std::static_pointer_cast<TQOptionSideViewDelegate>(self()));
    navigator->openView(panel, 0, 0);
  } else if (tag >= kFirstFilterPosition && size_t(tag - kFirstFilterPosition) < arrBar_.size()) {
    // The bar's node is a copy, so its title is used to find the matching filter in arrFilter_.
    // Handing the copy to the panel would leave the list's tree unchanged.
    const auto& shown = arrBar_[size_t(tag - kFirstFilterPosition)];
    auto filter = TQFilterItemModelUtil::optionModelOfTitle(shown->title.value_or(""), arrFilter_);
    if (!filter) return;
    auto panel = TQFilterOptionView::create(bounds(), filter);
    panel->setDelegate(std::static_pointer_cast<TQFilterOptionTableViewDelegate>(self()));
    navigator->openView(panel, 0, 0);
  }
}

// ---- Answers ----

void TQMarketFilterScreen::selectCityViewController(TQSelectCityViewController&,
                                                    std::shared_ptr<TQAreaModel> area) {
  // No area, or the one already set, leaves the bar as it is and saves a reload.
  if (!area || (mArea_ && mArea_->isEqualToArea(*area))) return;
  mArea_ = std::move(area);
  // Replaces the area item alone, with the full name; the cut to five characters belongs to the
  // building of the whole bar.
  obFilter_->setTitle(areaTitle(mArea_.get(), takesEmptyAreaNames()), 0);
  refreshCarList();
}

void TQMarketFilterScreen::selectCarViewController(TQSelectCarViewController&,
                                                   std::shared_ptr<TQSelectedCarModel> selection) {
  // A null selection clears the car choice: the parameters become absent and the brand item goes
  // back to its default title.
  mSelectedCar_ = std::move(selection);
  dictCarParams_ = mSelectedCar_ ? TQSelectedCarModel::selectedCarParamsFromModel(*mSelectedCar_)
                                 : base::absent();
  // Puts the new choice into the tree's brand filter as well, so the multi-filter screen opens
  // with the same cars. An empty model stands for no choice.
  for (const auto& group : arrFilter_) {
    for (const auto& filter : group->items) {
      if (filter->key != "brand") continue;
      filter->items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(
          mSelectedCar_ ? *mSelectedCar_ : TQSelectedCarModel{}, *filter);
      // Ends the search in this group; the other groups are still looked through.
      break;
    }
  }
  if (auto brand = obFilter_->itemAtIndex(1)) applyBrandItem(*brand);
  // The brand answer replaces the car choice only: the list keeps its other market conditions.
  if (vCarList_ && vCarList_->mFilter()) {
    // The list's filter is changed on a copy and then handed back, so the object it held until now
    // is not altered under other holders.
    auto kept = std::make_shared<TQFilterModel>(*vCarList_->mFilter());
    kept->brandid.reset();
    kept->seriesid.reset();
    kept->specid.reset();
    kept->specids.reset();
    vCarList_->setMFilter(kept);
  }
  refreshCarList();
}

void TQMarketFilterScreen::optionSideView(TQOptionSideView&, long long,
                                          std::shared_ptr<TQFilterItemModel> item) {
  if (!item) return;
  obFilter_->setTitle(item->title.value_or(""), 2);
  mOrder_ = item;
  // Must come before the reload, as refreshCarList does not pass the sort option on.
  if (vCarList_) vCarList_->setOrderby(item->value);
  refreshCarList();
}

// The panel worked on a node of arrFilter_ itself, so the item it reports is not needed. The order
// is fixed: store the tree, read the bar's copy back, redraw the bar, reload the list. Rebuilding
// before storing would show the previous choice.
void TQMarketFilterScreen::filterOptionViewDidFinishSelection(TQFilterOptionView&,
                                                              std::shared_ptr<TQFilterItemModel>) {
  TQCacheManager::setCurrentMultiFilter(arrFilter_);
  rebuildBarFromStoredTree();
  updateFilterBar(arrBar_);
  refreshCarList();
}

// Takes over the whole tree and the car choice; the area in the answer is ignored and mArea_
// stays.
void TQMarketFilterScreen::multiFilterViewDidChangedFilter(TQMultiFilterView&,
                                                           const FilterItems& groups,
                                                           std::shared_ptr<TQSelectedCarModel> car,
                                                           std::shared_ptr<TQAreaModel>) {
  arrFilter_ = groups;
  TQCacheManager::setCurrentMultiFilter(arrFilter_);
  // Set before updateFilterBar, which draws the brand item from mSelectedCar_.
  mSelectedCar_ = std::move(car);
  dictCarParams_ = mSelectedCar_ ? TQSelectedCarModel::selectedCarParamsFromModel(*mSelectedCar_)
                                 : base::absent();
  rebuildBarFromStoredTree();
  updateFilterBar(arrBar_);
  refreshCarList();
}
