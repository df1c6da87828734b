// The filter bar of the on-sale, sold and taken-down lists: brand (with series and model version)
// from the car picker over the car models of the list's state, salesperson from the salespeople
// of that state, and in the taken-down list the take-down reason. A choice starts the list again
// from page 1 with the filter's parameters.

#include <algorithm>
#include <cmath>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/util/StringUtil.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQSalersListView.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace {

// These titles stand both at the start and again whenever a choice is cleared.
constexpr const char* kAllBrandsTitle = "全部品牌";
constexpr const char* kAllSalesTitle = "全部销售";
constexpr const char* kReasonTitle = "下架原因";
// The positions follow the order in which creatFilterView adds the titles. The reason item exists
// only in the taken-down list's bar.
constexpr std::size_t kBrandItem = 0;
constexpr std::size_t kSalesItem = 1;
constexpr std::size_t kReasonItem = 2;
constexpr double kFilterFontSize = 12;
// The title sits this far left of the centre of its item, the image this far right of the title.
constexpr double kFilterTitleShift = 11;
constexpr double kFilterImageGap = 5;
constexpr const char* kFilterImage = "collect_filter_normal";

// One font for drawing and measuring, since the item layout relies on measured title widths.
ui::Font filterFont() { return ui::Font::systemFont(kFilterFontSize); }

// The analytics events of the brand, salesperson and reason items by list style.
const char* filterEvent(int style, std::size_t item) {
  // Any style other than on-sale and sold gets the taken-down names. The reason event ignores the
  // style, because only the taken-down bar has that item.
  const bool onSale = style == TQCarStatusListViewStyleOnSale;
  const bool sold = style == TQCarStatusListViewStyleSold;
  switch (item) {
    case kBrandItem:
      return onSale ? "mineCarOnsaleBrandFilter"
             : sold ? "mineCarSoldBrandFilter"
                    : "mineCarDownBrandFilter";
    case kSalesItem:
      return onSale ? "mineCarOnsaleSalerFilter"
             : sold ? "mineCarSoldSalerFilter"
                    : "mineCarDownSalerFilter";
    default:
      return "mineCarDownReasonFilter";
  }
}

// A filter value as the requests send it: its decimal text, none for null or an empty text.
std::optional<std::string> filterParamText(const base::Json& value) {
  // None makes setOrRemoveParam drop the key, so a null value never goes out as text.
  if (base::isAbsentOrNull(value)) return std::nullopt;
  std::string text = base::stringValue(value);
  if (text.empty()) return std::nullopt;
  return text;
}

// params_ outlives a single request, so a cleared filter has to be erased from it; otherwise the
// earlier choice would go on being sent.
void setOrRemoveParam(base::Json& params, const char* key,
                      const std::optional<std::string>& value) {
  if (value && !value->empty()) {
    params[key] = *value;
  } else {
    params.erase(key);
  }
}

}  // namespace

void TQCarStatusListView::creatFilterView(double top) {
  const double width = bounds().width();
  auto holder = ui::View::create({0, top, width, kFilterBarHeight});
  holder->setBackgroundColor(ui::Color::white());
  addSubview(holder);

  obFilter_ = TQOptionBar::create(holder->bounds());
  obFilter_->setIsEnableBlur(false);
  obFilter_->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  std::vector<std::shared_ptr<TQOptionBarItem>> items;
  std::vector<const char*> titles = {kAllBrandsTitle, kAllSalesTitle};
  // Added last, so that its position equals kReasonItem.
  if (style_ == TQCarStatusListViewStyleTakenDown) titles.push_back(kReasonTitle);
  for (const char* title : titles) {
    auto item = std::make_shared<TQOptionBarItem>();
    // The trailing blanks are part of the measured title; setFilterTitle appends the same two.
    item->title = std::string(title) + "  ";
    item->titleFont = filterFont();
    item->titleColor = ui::Color::fromRGB(141, 142, 144);
    item->titleColorSelected = ui::Color::fromRGB(11, 149, 255);
    item->normalImg = ui::Image::named(kFilterImage);
    item->isShowRightSeparateLine = true;
    items.push_back(std::move(item));
  }
  obFilter_->setItems(std::move(items));
  holder->addSubview(obFilter_);

  // One device pixel in points, for example 0.5 at scale 2. The line is added after the bar and so
  // lies over its bottom edge.
  const double pixel = 1.0 / ui::Screen::main().scale();
  auto line = ui::View::create({0, kFilterBarHeight - pixel, width, pixel});
  line->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  holder->addSubview(line);
  // Needs the items set above, as it lays out one button for each.
  setAutoSizeFilterBar();
}

// Each item takes an equal share of the screen's width (the bar keeps a gap at its right end that
// this bar does not want).
void TQCarStatusListView::setAutoSizeFilterBar() {
  const auto& items = obFilter_->items();
  // The lower bound of 1 avoids a division by zero for an empty bar. Three items on 360 points get
  // 120 each.
  const double cell = bounds().width() / double(std::max<std::size_t>(1, items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TQOptionBarItem& item = *items[i];
    auto button = obFilter_->itemViewAtIndex(i);
    button->setFrame({double(i) * cell, 0, cell, kFilterBarHeight});
    const double title = std::ceil(StringUtil::sizeWithFontEX(*item.title, filterFont()).width);
    const double image = item.normalImg ? item.normalImg->size().width : 0;
    // In a cell of 120 with a title of 50 and an image of 10, the title starts at (120 - 50) / 2 -
    // 11 = 24 and the image at 24 + 50 + 5 = 79. For a long title the minimum below holds the
    // image 5 points off the cell's right edge, at 105 at most.
    const double titleX = (cell - title) / 2 - kFilterTitleShift;
    const double imageX =
        std::min(titleX + title + kFilterImageGap, cell - image - kFilterImageGap);
    // Left-aligned, the image sits at the content's left edge and the title follows it.
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    // Without insets the title begins where the image ends, so the image's width is taken off: an
    // inset of 14 after an image of 10 gives the wanted 24.
    button->setTitleEdgeInsets({0, titleX - image, 0, 0});
    button->setImageEdgeInsets({0, imageX, 0, 0});
  }
}

// Does nothing for a list without a bar or a bar without this item, so callers need not check the
// style.
void TQCarStatusListView::setFilterTitle(std::size_t item, const std::string& title) {
  if (!obFilter_ || item >= obFilter_->items().size()) return;
  const ui::Font font = filterFont();
  constexpr double kUnbounded = 1e6;
  // The height of a single character limits the shortened title to one line.
  const double line =
      StringUtil::sizeWithFontEX("车", font, ui::Size{kUnbounded, kUnbounded}).height;
  // The blanks are added after the shortening, so they are never cut off.
  const std::string text = StringUtil::omitForSize(title, {kFilterTitleWidth, line}, font) + "  ";
  // Both copies are needed: setAutoSizeFilterBar measures the item's title, while the button draws
  // its own. The layout then runs again because the title's width has changed.
  obFilter_->itemAtIndex(item)->title = text;
  obFilter_->itemViewAtIndex(item)->setTitle(text, ui::ControlState::Normal);
  setAutoSizeFilterBar();
}

// The most specific name wins, series before brand. A chosen model version affects the request but
// not the title.
void TQCarStatusListView::updateBrandTitle() {
  const auto& f = *mFilter_;
  if (f.seriesidText && !f.seriesidText->empty())
    return setFilterTitle(kBrandItem, *f.seriesidText);
  if (f.brandidText && !f.brandidText->empty()) return setFilterTitle(kBrandItem, *f.brandidText);
  setFilterTitle(kBrandItem, kAllBrandsTitle);
}

// Writes all three keys every time, so that choosing only a brand also removes the series and
// version of the previous choice.
void TQCarStatusListView::setBrandParams() {
  setOrRemoveParam(params_, "brandid", mFilter_->brandid);
  setOrRemoveParam(params_, "seriesid", mFilter_->seriesid);
  setOrRemoveParam(params_, "specid", mFilter_->specid);
}

void TQCarStatusListView::resetFilterBar() {
  if (obFilter_) obFilter_->cancelSelected();
}

void TQCarStatusListView::optionBarDidSelectAtIndex(TQOptionBar& bar, uint64_t index) {
  // The item tapped while its picker is already up opens nothing new.
  const bool again = bar.lastSelectedItemIndex() == index;
  // The brand item is deselected at once, even on a repeated tap. The other two stay selected
  // until their picker answers through salersListView.
  if (index == kBrandItem) bar.cancelSelected();
  if (again) return;
  // Counted only for taps that get past the repeat check.
  AnalyticsStatistics::event(filterEvent(style_, std::size_t(index)));
  if (index == kBrandItem) {
    auto navigator = TQViewController::sharedNavigator();
    if (!navigator) return;
    auto picker = TQSelectCarViewController::create(0, TQSelectCarViewController::kNumberSingleSpec,
                                                    nullptr, carModelArr_);
    picker->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
    return navigator->presentViewController(picker, false);
  }
  // Every item other than brand and reason opens the salespeople.
  openSalesPicker(index == kReasonItem);
}

// One picker class serves both items. It gets the current filter, and the list's rows only for
// salespeople; for reasons it is given none. Its answer returns through salersListView, where
// isReason tells the two apart.
void TQCarStatusListView::openSalesPicker(bool isReason) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto picker =
      TQSalersListView::create(bounds(), *mFilter_, isReason, isReason ? base::Json() : salesArr_);
  picker->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  navigator->openView(picker, 4, 0);
  // Showing turns swipe-back on; the picker closes downwards only.
  picker->setIsSupportGesturesToBack(false);
}

// A null selection clears brand, series and version together and loads the unfiltered list. A
// selection that is not null must carry both mBrand and mSeries.
void TQCarStatusListView::selectCarViewController(TQSelectCarViewController&,
                                                  std::shared_ptr<TQSelectedCarModel> selection) {
  resetFilterBar();
  auto& f = *mFilter_;
  // Turns an empty text into none, so that the filter holds either a real value or nothing.
  const auto text = [](const std::optional<std::string>& value) {
    return value && !value->empty() ? value : std::nullopt;
  };
  f.brandid = selection ? text(selection->mBrand->BrandId) : std::nullopt;
  f.brandidText = selection ? text(selection->mBrand->Name) : std::nullopt;
  f.seriesid = selection ? text(selection->mSeries->SeriesId) : std::nullopt;
  f.seriesidText = selection ? text(selection->mSeries->Name) : std::nullopt;
  // A version is sent only when exactly one model was picked; with none or several the filter
  // stops at the series.
  f.specid = selection && selection->models.size() == 1 && selection->models[0]
                 ? text(selection->models[0]->SpecId)
                 : std::nullopt;
  updateBrandTitle();
  // The page and the parameters are set before the request, so that the new filter's results start
  // from the first page.
  paging_.pageIndex = 1;
  setBrandParams();
  getCarStatusListData();
}

void TQCarStatusListView::salersListView(TQSalersListView& picker,
                                         const std::optional<std::string>& name,
                                         const base::Json& value, bool isChanged) {
  // Comes before the check for a change, because the item must lose its selection even when the
  // picker closes with the same choice.
  resetFilterBar();
  if (!isChanged) return;
  paging_.pageIndex = 1;
  // A choice needs both a name to show and a value to send. If either is lacking, the filter is
  // cleared and the default title returns.
  const bool chosen = name && !name->empty() && !base::isAbsentOrNull(value);
  auto& f = *mFilter_;
  if (picker.isReason()) {
    f.soldoutName = chosen ? name : std::nullopt;
    // The filter keeps the value as it came, while the request gets its text: a value of 3 is sent
    // as "3".
    f.soldout = chosen ? value : base::Json();
    setOrRemoveParam(params_, "soldout", chosen ? filterParamText(value) : std::nullopt);
    setFilterTitle(kReasonItem, chosen ? *name : kReasonTitle);
  } else {
    f.salesname = chosen ? name : std::nullopt;
    f.salesid = chosen ? value : base::Json();
    setOrRemoveParam(params_, "salesid", chosen ? filterParamText(value) : std::nullopt);
    setFilterTitle(kSalesItem, chosen ? *name : kAllSalesTitle);
  }
  getCarStatusListData();
}

void TQCarStatusListView::getBrandListData() { requestFilterData(apiBrandList_, true); }

void TQCarStatusListView::getSalesListData() { requestFilterData(apiSalesList_, false); }

// Only a non-empty list replaces the pickers' rows; anything else keeps the previous ones.
void TQCarStatusListView::requestFilterData(std::shared_ptr<APIHelper>& helper, bool carModels) {
  // A repeated call cancels the earlier request and reuses its helper. Car models and salespeople
  // have separate helpers, so neither load cancels the other.
  if (helper) {
    helper->cancel(false);
  } else {
    helper = APIHelper::create();
  }
  // The list owns the helper and the helper holds the block, so a strong pointer here would form a
  // cycle and keep the list alive.
  std::weak_ptr<TQCarStatusListView> weak = std::static_pointer_cast<TQCarStatusListView>(self());
  helper->setFinishBlock(
      [weak, carModels](const APIHelper::Ptr& answered, const std::optional<base::Error>& error) {
        auto list = weak.lock();
        // Stops as well when the list is gone by the time the answer arrives.
        if (!list || error || answered->data().empty()) return;
        const BaseModel envelope = BaseModel::initWithData(answered->data());
        if (envelope.returncode != 0 || !envelope.result.is_array() || envelope.result.empty())
          return;
        (carModels ? list->carModelArr_ : list->salesArr_) = envelope.result;
      });
  // The lists are asked for by state, which is derived from this list's style. The finish block is
  // already in place when the request starts.
  const long state = long(listState(unsigned(style_)));
  if (carModels) return api::getCarModelByState(*helper, state);
  api::getSalerByState(*helper, state);
}
