/*
 * Runs the filter screen: a table of filter groups with a bottom bar for subscribing and
 * confirming. arrFilter_ is the shared state: rows are drawn from its nodes, panels, pickers and
 * switches change them, and conditionParams turns them into request parameters. An answer that
 * changes something ends in conditionsChanged, which redraws and, except in style 4, requests a
 * new count that didCount writes onto the confirm button. The style picks titles, buttons and the
 * location row through kFilterStyles. The screen builds once, at creation when it has a frame or
 * else on first showing, and reports its choices to the delegate on closing.
 */
#include "app/market/TQMultiFilterView.h"

#include <array>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/core/util/OMG.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"

QV_REGISTER_CLASS(TQMultiFilterView)

namespace {

// What each style shows and does.
struct StyleTraits {
  const char* title;
  bool keepsArea;           // the "location" row stays
  bool subscribeOnly;       // the subscribe button fills the bar, the confirm button is hidden
  bool confirmOnly;         // the confirm button fills the bar
  const char* buttonTitle;  // of the button that fills the bar
};

// The index is the style number, so the order is fixed and a new style goes at the end. Style 0
// sets neither of the bar's flags and shows both buttons; the other styles show one. The styles
// that keep the location row, 2, 3 and 5, are also the subscribe-only ones.
constexpr std::array<StyleTraits, 7> kFilterStyles = {{
    {"筛选", false, false, false, ""},
    {"筛选", false, false, true, "筛选"},
    {"添加订阅车源", true, true, false, "确认添加"},
    {"筛选", true, true, false, "确认编辑"},
    {"筛选", false, false, true, "查看车源"},
    {"添加订阅车源", true, true, false, "确认添加"},
    {"按条件找车", false, false, true, "查找"},
}};

// An unknown style such as 9 counts as style 0. The constructor and viewWillShow fall back the
// same way, so the traits agree with direct comparisons of style_.
const StyleTraits& traitsOf(unsigned style) {
  return kFilterStyles[style < kFilterStyles.size() ? style : 0];
}

// A change in this style starts no count, so the confirm button keeps its title.
constexpr unsigned kNoCountStyle = 4;
constexpr unsigned kStayingStyle = 6;
constexpr long long kSwitchRowType = 3;
constexpr const char* kLocationKey = "location";
constexpr const char* kBrandKey = "brand";

const ui::Color kSubscribeColor = ui::Color::fromRGB(255, 102, 51);
const ui::Color kSureColor = ui::Color::fromRGB(11, 149, 255);
const ui::Color kDisabledColor = ui::Color::fromWhite(0.8);

bool isSubscriptionStyle(unsigned style) { return style == 2 || style == 5; }

std::shared_ptr<ui::Image> filledImage(const ui::Color& color) {
  return OMG::imageWithColor(color, {1, 1});
}

void showCountError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

}  // namespace

std::shared_ptr<TQMultiFilterView> TQMultiFilterView::create(const ui::Rect& frame, unsigned style,
                                                             FilterItems filterArray,
                                                             std::optional<std::string> keyword,
                                                             unsigned pageSource) {
  return ui::makeView<TQMultiFilterView>(frame, style, std::move(filterArray), std::move(keyword),
                                         pageSource);
}

TQMultiFilterView::TQMultiFilterView(unsigned style, FilterItems filterArray,
                                     std::optional<std::string> keyword, unsigned pageSource)
    : style_(style < kFilterStyles.size() ? style : 0),
      arrFilter_(std::move(filterArray)),
      keyword_(std::move(keyword)),
      pageSource_(pageSource) {}

TQMultiFilterView::~TQMultiFilterView() { stopRequests(); }

void TQMultiFilterView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setShouldRemoveShadow(true);
  setBackgroundColor(ui::Color::clear());
  // Made by name the screen has neither frame nor arguments yet: it builds when first shown.
  if (!frame.isEmpty()) build();
}

void TQMultiFilterView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
  // On a later showing the screen keeps its choices: the arguments are read only before the first
  // build.
  if (built_) return;
  auto navigator = TQViewController::sharedNavigator();
  if (bounds().isEmpty() && navigator) setFrame(navigator->vMain()->bounds());
  const base::Json& arguments = screen_arguments::of(*this);
  const long long style = base::integerValue(base::member(arguments, "style"));
  style_ = style >= 0 && size_t(style) < kFilterStyles.size() ? unsigned(style) : 0;
  pageSource_ = unsigned(std::max(0LL, base::integerValue(base::member(arguments, "pageSource"))));
  if (auto listener = screen_arguments::delegate<TQMultiFilterViewDelegate>(*this, "delegate"))
    delegate_ = listener;
  // build has to come before the car is set: it loads arrFilter_, whose brand row
  // setSelectedCarModel fills, and it would reset the clear button that a car enables.
  build();
  if (auto car = screen_arguments::object<TQSelectedCarModel>(*this, "mSelectedCar"))
    setSelectedCarModel(car);
}

void TQMultiFilterView::viewWillClose(bool animated) {
  TQView::viewWillClose(animated);
  stopRequests();
}

void TQMultiFilterView::stopRequests() {
  if (apiSearchCar_) apiSearchCar_->cancel();
  if (apiAttention_) apiAttention_->cancel();
  // The screen's loading overlay goes with it; a result's message stays to be read.
  if (attentionOverlay_) AMToastView::toastView()->hide();
  // This method runs on closing and again from the destructor. Clearing the flag keeps the second
  // run from hiding a toast that someone else has put up since.
  attentionOverlay_ = false;
}

void TQMultiFilterView::build() {
  built_ = true;
  // Filters handed in by the opener are used as they are, and clearing is offered only when they
  // already yield a parameter. An empty list means the default definition, which starts with
  // clearing off.
  if (!arrFilter_.empty()) {
    disableClearBtn_ =
        TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(arrFilter_).empty();
  } else {
    // A definition of the screen's own: its choices must not reach other readers.
    arrFilter_ = ConfigValues::separateFilterDefinition()->filter;
    disableClearBtn_ = true;
  }
  if ((style_ == 0 || style_ == 5) && !mArea_) mArea_ = TQAreaModel::currentArea();
  // The row has to go before buildViews, since the table reads arrFilter_ from then on.
  removeAreaRow();
  buildViews();
}

void TQMultiFilterView::removeAreaRow() {
  // Groups are held by shared pointer, so dropping the row from a group shows to whoever else
  // holds that group.
  if (!traitsOf(style_).keepsArea) configBaseDataWithArray(arrFilter_, nullptr, kLocationKey);
}

void TQMultiFilterView::configBaseDataWithArray(FilterItems& list, TQFilterItemModel* parent,
                                                const std::string& key) {
  (void)parent;  // handed down only, as callers pass it
  // Each list loses at most one match, and the return right after erase is needed because at is no
  // longer valid. A match inside a group ends only the inner call: the outer loop goes on, so two
  // groups that both hold the key both lose it.
  for (auto at = list.begin(); at != list.end(); ++at) {
    if ((*at)->key == key) {
      list.erase(at);
      return;
    }
    if ((*at)->hasItems()) configBaseDataWithArray((*at)->items, at->get(), key);
  }
}

// ---- Views ----

void TQMultiFilterView::buildViews() {
  const double width = bounds().width(), height = bounds().height();
  // The container starts one width to the right, out of view, until the animation at the end
  // slides it to 0.
  vContainer_ = ViewUtil::initWithClearFrame<ui::View>({width, 0, width, height});
  addSubview(vContainer_);

  tbTop_ = TQTopBar::create({0, 0, width, kTopBarHeight});
  tbTop_->setBackgroundColor(ui::Color::fromWhite(250.0 / 255));
  tbTop_->btnTitle()->setTitle(traitsOf(style_).title, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
  tbTop_->btnLeft()->addTarget(this, &TQMultiFilterView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  auto clear = tbTop_->btnRight();
  clear->setImage(ui::Image::named("navbar_delete"), ui::ControlState::Normal);
  clear->setFrame({width - 60, clear->frame().minY(), 50, clear->frame().height()});
  clear->addTarget(this, &TQMultiFilterView::onClickClearBtn, ui::ControlEvent::TouchUpInside);
  setClearEnabled(!disableClearBtn_);
  vContainer_->addSubview(tbTop_);

  tvFilter_ = ui::TableView::create({0, kTopBarHeight, width, height - kTopBarHeight},
                                    ui::TableViewStyle::Plain);
  tvFilter_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tvFilter_->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  tvFilter_->setTableHeaderView(
      ViewUtil::initWithClearFrame<ui::View>({0, 0, width, kTableHeaderHeight}));
  // The table runs to the bottom edge and the bar is laid over it, so the footer adds blank space
  // for scrolling the last rows up.
  tvFilter_->setTableFooterView(
      ViewUtil::initWithClearFrame<ui::View>({0, 0, width, kTableFooterHeight}));
  tvFilter_->setDataSource(self());
  tvFilter_->setDelegate(self());
  vContainer_->addSubview(tvFilter_);

  buildBottomBar(width);
  ui::View::animate(kSlideDuration, [&] { ViewUtil::setMinX(*vContainer_, 0); });
}

void TQMultiFilterView::buildBottomBar(double tableWidth) {
  const double height = bounds().height();
  auto bar = ViewUtil::initWithClearFrame<ui::View>(
      {0, height - kBottomBarHeight, tableWidth, kBottomBarHeight});
  bar->setAlpha(kBottomBarAlpha);
  vContainer_->addSubview(bar);

  auto button = [&](const ui::Rect& frame, const ui::Color& color, double fontSize) {
    auto made = ui::Button::create(frame);
    made->setBackgroundImage(filledImage(color), ui::ControlState::Normal);
    made->setBackgroundImage(filledImage(kDisabledColor), ui::ControlState::Disabled);
    made->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    made->titleLabel()->setFont(ui::Font::systemFont(fontSize));
    bar->addSubview(made);
    return made;
  };
  const double subscribeWidth = kSubscribeShare * tableWidth;
  btnSubscribe_ = button({0, 0, subscribeWidth, kBottomBarHeight}, kSubscribeColor, 15);
  btnSubscribe_->setTitle(kSubscribe, ui::ControlState::Normal);
  btnSubscribe_->setTitleColor(ui::Color::fromWhite(1, 0.5), ui::ControlState::Highlighted);
  btnSubscribe_->addTarget(this, &TQMultiFilterView::onClickSubscribeBtn,
                           ui::ControlEvent::TouchUpInside);
  // Takes the width the subscribe button leaves, so the two fill the bar for whatever share: 0.4
  // of 320 would give 128 and 192.
  btnSure_ =
      button({subscribeWidth, 0, tableWidth - subscribeWidth, kBottomBarHeight}, kSureColor, 17);
  btnSure_->addTarget(this, &TQMultiFilterView::onClickSureBtn, ui::ControlEvent::TouchUpInside);

  const StyleTraits& traits = traitsOf(style_);
  // Rearranges the two finished buttons: the hidden one gives its width to the other. Style 0
  // enters neither branch and keeps the split.
  if (traits.confirmOnly) {
    btnSubscribe_->setHidden(true);
    btnSubscribe_->setFrame({0, 0, 0, kBottomBarHeight});
    btnSure_->setFrame({0, 0, tableWidth, kBottomBarHeight});
    btnSure_->setTitle(traits.buttonTitle, ui::ControlState::Normal);
  } else if (traits.subscribeOnly) {
    btnSure_->setHidden(true);
    btnSure_->setFrame({});
    btnSubscribe_->setFrame({0, 0, tableWidth, kBottomBarHeight});
    btnSubscribe_->setTitle(traits.buttonTitle, ui::ControlState::Normal);
  }
  // restoreSureTitle falls back on this title while no count has come in.
  firstSureTitle_ = traits.buttonTitle;
}

void TQMultiFilterView::setClearEnabled(bool enabled) {
  disableClearBtn_ = !enabled;
  if (tbTop_) tbTop_->btnRight()->setEnabled(enabled);
}

void TQMultiFilterView::setSureTitle(const std::string& title, bool enabled) {
  if (!btnSure_) return;
  btnSure_->setTitle(title, ui::ControlState::Normal);
  btnSure_->setEnabled(enabled);
}

// conditionsChanged and onClickClearBtn call this in style 0 only: in styles 2, 3 and 5 it would
// replace the button's own title, such as 确认添加.
void TQMultiFilterView::setSubscribed(bool subscribed) {
  attentionAdded_ = subscribed;
  if (btnSubscribe_)
    btnSubscribe_->setTitle(subscribed ? kSubscribed : kSubscribe, ui::ControlState::Normal);
}

// ---- For the opener ----

void TQMultiFilterView::setDelegate(std::shared_ptr<TQMultiFilterViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQMultiFilterView::setDelegate");
  delegate_ = delegate;
}

// Keeps three things in step: the car, the parameters sent with the count and the choices in the
// brand row. It does not redraw; its callers do.
void TQMultiFilterView::setCarModelRows(std::shared_ptr<TQSelectedCarModel> car) {
  mSelectedCar_ = std::move(car);
  dictCarParams_ = mSelectedCar_ ? TQSelectedCarModel::selectedCarParamsFromModel(*mSelectedCar_)
                                 : base::Json::object();
  // Stands for no car, so the brand row is rebuilt from an empty model instead of keeping the last
  // car's choices.
  const TQSelectedCarModel none;
  for (const auto& group : arrFilter_) {
    for (const auto& row : group->items) {
      if (row->key != kBrandKey) continue;
      row->items = TQSelectedCarModel::selectedCarFilterItemModelFromCarModel(
          mSelectedCar_ ? *mSelectedCar_ : none, *row);
      break;
    }
  }
}

void TQMultiFilterView::setSelectedCarModel(std::shared_ptr<TQSelectedCarModel> car) {
  setCarModelRows(std::move(car));
  // A null car leaves the button as it is, since other rows may still hold choices. No count is
  // started here.
  if (mSelectedCar_) setClearEnabled(true);
  if (tvFilter_) tvFilter_->reloadData();
}

void TQMultiFilterView::setSelectedAreaModel(std::shared_ptr<TQAreaModel> area) {
  mArea_ = std::move(area);
  const TQAreaModel nowhere;
  // Where the location row was removed, the loop finds nothing and only mArea_ changes.
  for (const auto& group : arrFilter_) {
    for (const auto& row : group->items) {
      if (row->key != kLocationKey) continue;
      row->items =
          TQAreaModel::selectedAreaFilterItemModelFromAreaModel(mArea_ ? *mArea_ : nowhere, *row);
      break;
    }
  }
  if (tvFilter_) tvFilter_->reloadData();
}

void TQMultiFilterView::setSureButtonTitleWithCount(long long count) {
  // Remembered so that restoreSureTitle can bring the title back. A count of 37 gives 查看37条车源 and
  // an enabled button; 0 or less gives kNothingFound and a disabled one.
  lastCount_ = count;
  if (count >= 1)
    setSureTitle("查看" + std::to_string(count) + "条车源", true);
  else
    setSureTitle(kNothingFound, false);
}

// ---- Actions ----

void TQMultiFilterView::onClickBackBtn() { closeSelf(); }

void TQMultiFilterView::closeSelf() {
  if (closing_) return;
  // Set before the delegate is called, so a listener that closes the screen from its callback, or
  // a second tap, returns above and the report goes out once.
  closing_ = true;
  if (auto listener = delegate(); listener && listener->respondsToDidChangedFilter())
    listener->multiFilterViewDidChangedFilter(*this, arrFilter_, mSelectedCar_, mArea_);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQMultiFilterView::onClickSureBtn() {
  // A listener that answers both calls hears this one first, then multiFilterViewDidChangedFilter
  // from closeSelf. In style 6 the screen stays open and the second is not sent.
  if (auto listener = delegate(); listener && listener->respondsToDidClickSureBtn())
    listener->multiFilterViewDidClickSureBtn(*this, arrFilter_, mSelectedCar_, mArea_);
  if (style_ != kStayingStyle) closeSelf();
  cacheFilterHistory();
}

void TQMultiFilterView::onClickClearBtn() {
  // The shared definition is built again from its file, as other readers expect after a clear;
  // the screen itself takes a fresh copy whose choices stay its own.
  if (!ConfigValues::reloadFilterDefinition()) return;
  // Reached only after a successful reload; otherwise the choices stay as they were.
  arrFilter_ = ConfigValues::separateFilterDefinition()->filter;
  mSelectedCar_ = nullptr;
  dictCarParams_ = base::Json::object();
  mArea_ = style_ == 0 ? TQAreaModel::currentArea() : nullptr;
  // The fresh definition may hold the location row again, so it is removed once more before the
  // table reloads.
  removeAreaRow();
  setClearEnabled(false);
  tvFilter_->reloadData();
  if (style_ == 0) setSubscribed(false);
  if (style_ != kNoCountStyle) getCarListCountAPI();
}

void TQMultiFilterView::conditionsChanged() {
  setClearEnabled(true);
  tvFilter_->reloadData();
  // The subscribed mark belonged to the earlier conditions, so after a change the button offers
  // subscribing again.
  if (style_ == 0) setSubscribed(false);
  if (style_ != kNoCountStyle) getCarListCountAPI();
}

// ---- Live count ----

base::Json TQMultiFilterView::conditionParams(bool forceDealerType) const {
  base::Json params = TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(arrFilter_);
  // Defaults go in only for keys the filters left out, but forceDealerType overwrites dealertype
  // even when a row has chosen one. With no choices the result is ispic "1" and dealertype "9".
  if (!params.contains("ispic")) params["ispic"] = "1";
  if (forceDealerType || !params.contains("dealertype")) params["dealertype"] = "9";
  return params;
}

void TQMultiFilterView::getCarListCountAPI() {
  // Only the title changes while counting: a button disabled by an empty result stays disabled
  // until didCount decides.
  if (btnSure_) setSureTitle(kCounting, btnSure_->isEnabled());
  // The one request object is reused. Cancelling first keeps an older answer from landing after a
  // newer one.
  if (apiSearchCar_)
    apiSearchCar_->cancel();
  else
    apiSearchCar_ = APIHelper::create();
  // The block holds the screen weakly, so a running request does not keep the screen alive, and an
  // answer that comes after its end is dropped.
  apiSearchCar_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = weak.lock()) screen->didCount(error);
      });
  auto area = TQAreaModel::currentArea();
  auto text = [](const std::optional<std::string>& value) {
    return value ? base::Json(*value) : base::absent();
  };
  const auto order = TQCacheManager::currentOrderModel();
  api::searchCarWithKeyword(
      *apiSearchCar_, text(keyword_), 1, 1, area ? text(area->areaid) : base::absent(),
      area ? text(area->pid) : base::absent(), area ? text(area->cid) : base::absent(),
      base::absent(), conditionParams(style_ == kNoCountStyle), dictCarParams_,
      order ? text(order->value) : base::absent(), base::absent());
}

void TQMultiFilterView::didCount(const std::optional<base::Error>& error) {
  if (error) {
    // A cancelled request was replaced by a newer count or stopped on closing, so it must not
    // touch the title or show a message.
    if (error->code == RequestFailure::kCancelled) return;
    // This also stores 0 as the last count, so a later restoreSureTitle shows kNothingFound with
    // the button disabled.
    setSureButtonTitleWithCount(0);
    return showCountError(kNetworkFailed);
  }
  // An empty body restores the title without a message, while a nonzero returncode below restores
  // it and reports the failure.
  if (apiSearchCar_->data().empty()) return restoreSureTitle();
  const BaseModel envelope = BaseModel::initWithData(apiSearchCar_->data());
  if (envelope.returncode != 0) {
    restoreSureTitle();
    return showCountError(kNetworkFailed);
  }
  setSureButtonTitleWithCount(base::integerValue(base::member(envelope.result, "rowcount")));
}

void TQMultiFilterView::restoreSureTitle() {
  // After a count of 12 the title goes back to 查看12条车源; before any count it is the style's first
  // title. Either way this replaces the kCounting title.
  if (lastCount_)
    setSureButtonTitleWithCount(*lastCount_);
  else
    setSureTitle(firstSureTitle_, true);
}

// ---- Table ----

std::shared_ptr<TQFilterItemModel> TQMultiFilterView::rowAt(ui::IndexPath path) const {
  // A section is a group of arrFilter_ and a row is one of its items. Callers must allow for null,
  // as tableViewDidSelectRowAtIndexPath does.
  return TQFilterItemModelUtil::filterOptionItemModelFromArray(arrFilter_, size_t(path.section),
                                                               size_t(path.row));
}

std::optional<int> TQMultiFilterView::numberOfSectionsInTableView(ui::TableView&) {
  return int(arrFilter_.size());
}

int TQMultiFilterView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return section >= 0 && size_t(section) < arrFilter_.size()
             ? int(arrFilter_[size_t(section)]->items.size())
             : 0;
}

std::optional<double> TQMultiFilterView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                          ui::IndexPath) {
  return TQMultiFilterCell::kRowHeight;
}

std::optional<double> TQMultiFilterView::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                           int section) {
  // The first group needs no gap, as the table's own header view already stands above it.
  return section == 0 ? 0.0 : kSectionGap;
}

std::shared_ptr<ui::View> TQMultiFilterView::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                             int section) {
  if (section == 0) return nullptr;
  return ViewUtil::initWithClearFrame<ui::View>({0, 0, table.bounds().width(), kSectionGap});
}

std::shared_ptr<ui::TableViewCell> TQMultiFilterView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  constexpr const char* kIdentifier = "filterCell";
  auto cell = std::dynamic_pointer_cast<TQMultiFilterCell>(table.dequeueReusableCell(kIdentifier));
  // Only a new cell is given the delegate; a reused one still has it from its creation.
  if (!cell) {
    cell = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, kIdentifier);
    cell->setDelegate(self());
  }
  cell->makeCellWithModel(rowAt(path), path, style_);
  // Must follow makeCellWithModel, which sets every view of the cell again. The last row of a
  // group has no line: with 3 rows that is row 2.
  cell->vLine()->setHidden(path.row == tableViewNumberOfRowsInSection(table, path.section) - 1);
  return cell;
}

void TQMultiFilterView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  auto row = rowAt(path);
  auto navigator = TQViewController::sharedNavigator();
  if (!row || !navigator || closing_) return;
  const long long type = row->itemType();
  if (type == kSwitchRowType) return;
  // Rows of these types have no option panel: location and brand open their pickers, and a tap on
  // another one does nothing.
  if (type == 0 || type == 7) {
    if (row->key == kLocationKey) {
      const bool subscription = isSubscriptionStyle(style_);
      auto picker =
          TQSelectCityViewController::create(navigator->vMain()->bounds(), subscription ? 0 : 1, 1);
      if (subscription) picker->setReturnType(1);
      picker->setDelegate(self());
      navigator->openView(picker, 0, 0);
    } else if (row->key == kBrandKey) {
      auto picker = TQSelectCarViewController::create(0, 0, mSelectedCar_);
      picker->setDelegate(self());
      navigator->presentViewController(picker, false);
    }
    return;
  }
  // The panel is given the row's own node, so filterOptionViewDidFinishSelection copies nothing
  // back and only refreshes from arrFilter_.
  auto panel = TQFilterOptionView::create(bounds(), row);
  panel->setDelegate(self());
  navigator->openView(panel, 0, 0);
}

// ---- Answers ----

void TQMultiFilterView::filterOptionViewDidFinishSelection(TQFilterOptionView&,
                                                           std::shared_ptr<TQFilterItemModel>) {
  conditionsChanged();
}

void TQMultiFilterView::multiFilterCell(TQMultiFilterCell&, std::shared_ptr<TQFilterItemModel>,
                                        bool, const std::optional<std::string>&) {
  conditionsChanged();
}

void TQMultiFilterView::selectCarViewController(TQSelectCarViewController&,
                                                std::shared_ptr<TQSelectedCarModel> selection) {
  // setSelectedCarModel is not needed here, as conditionsChanged already redraws and enables
  // clearing. A null selection empties the car choice.
  setCarModelRows(std::move(selection));
  conditionsChanged();
}

void TQMultiFilterView::selectCityViewController(TQSelectCityViewController&,
                                                 std::shared_ptr<TQAreaModel> area) {
  // Choosing the same area again changes no condition, so it must not reset the subscribed mark or
  // start a count.
  if (!area || (mArea_ && mArea_->isEqualToArea(*area))) return;
  setSelectedAreaModel(std::move(area));
  conditionsChanged();
}

void TQMultiFilterView::onClickFilterHistoryBtn() {
  if (!OMG::isValidClick()) return;
  auto navigator = TQViewController::sharedNavigator();
  // The list comes with car buying; without it there is nothing to open.
  if (!navigator || !base::ClassRegistry::contains(kHistoryListClass)) return;
  // Made by its class name, the list is known here only as a TQView. The cast can therefore fail,
  // and the delegate goes in as a screen argument, held weakly, instead of through a setter.
  auto list = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(kHistoryListClass));
  if (!list) return;
  list->setFrame(bounds());
  screen_arguments::setDelegate(*list, "delegate", weakSelf());
  navigator->openView(list, 1, 0);
}
