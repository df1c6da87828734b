/*
 * Builds a car list screen from a page link's query and keeps title, filter and statistics in
 * step. create() decodes the query into paras_, derives the filter and the area from it, builds
 * the bars and the list, then calls refreshCarList(). setFromType() and setPreTitle() come
 * afterwards, since both use the list that create() left in place. The title chosen from the
 * pre-title is more than a label: willReloadList() reads it back to decide which seller type goes
 * into the list's filter.
 */
#include "app/market/TQCarSourceView.h"

#include "app/core/session/TQAreaModel.h"
#include "app/records/TQFilterModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"

QV_REGISTER_CLASS(TQCarSourceView)

namespace {

constexpr const char* kPrivateTitle = "个人车源";
constexpr const char* kDealerTitle = "商家车源";

// The opener hands the link's values as written: each is decoded here, once.
base::Json decodedParas(const base::Json& paras) {
  base::Json decoded = base::Json::object();
  if (!paras.is_object()) return decoded;
  for (const auto& [key, value] : paras.items()) {
    if (!value.is_string()) {
      decoded[key] = value;
      continue;
    }
    const auto text = value.get<std::string>();
    // Text that does not decode is kept as written. A second pass would damage a literal percent
    // sign: "%2541" gives "%41" here and would turn into "A" if decoded again.
    decoded[key] = base::percentDecode(text).value_or(text);
  }
  return decoded;
}

}  // namespace

std::shared_ptr<TQCarSourceView> TQCarSourceView::create(const ui::Rect& frame, base::Json paras) {
  auto screen = ui::makeView<TQCarSourceView>(frame);
  screen->paras_ = decodedParas(paras);
  screen->setBackgroundColor(ui::Color::white());
  screen->mFilter_ = TQFilterModel::initWithSearchJson(screen->paras_);
  // An area without values when the link names none: the whole country is searched.
  screen->mArea_ = std::make_shared<TQAreaModel>();
  screen->mArea_->setValuesForKeys(screen->paras_);
  screen->createSubviews();
  return screen;
}

void TQCarSourceView::createSubviews() {
  configFilterData();
  initView(paras_);
}

void TQCarSourceView::initView(const base::Json& paras) {
  // setPreTitle() runs createSubviews() again after create() did; with the top bar in place this
  // returns before a second bar and list are built.
  if (tbTop_) return;
  setClipsToBounds(true);
  tbTop_ = creatTopBarView({0, 0, ui::Screen::main().bounds().width(), kTopBarHeight}, true);
  buildBarAndList(kTopBarHeight);
  vCarList_->setScrollDelegate(nullptr);
  const auto& orderby = base::member(paras, "orderby");
  vCarList_->setOrderby(orderby.is_string() ? std::optional(orderby.get<std::string>())
                                            : std::nullopt);
  vCarList_->setViewStyle(0);
  vCarList_->setMFilter(mFilter_);
  // Only values that are not empty are passed on: brandid "33" with an empty seriesid leaves just
  // brandid. An empty query leaves dictCarParams_ as it was.
  if (!paras.empty()) {
    base::Json car = base::Json::object();
    for (const char* key : {"brandid", "seriesid"}) {
      const std::string value = base::stringValue(base::member(paras, key));
      if (!value.empty()) car[key] = value;
    }
    dictCarParams_ = car;
  }
  refreshCarList();
  addSubview(tbTop_);
  addSubview(obFilter_);
  addSubview(vCarList_);
}

std::string TQCarSourceView::title() const {
  return tbTop_ ? tbTop_->btnTitle()->titleForState(ui::ControlState::Normal).value_or("")
                : std::string();
}

void TQCarSourceView::setFromType(std::string fromType) {
  fromType_ = std::move(fromType);
  // Empty text is stored but not handed on, so the list keeps the value it had.
  if (!fromType_.empty()) vCarList_->setFromType(fromType_);
}

void TQCarSourceView::setPreTitle(std::optional<std::string> preTitle) {
  createSubviews();
  preTitle_ = std::move(preTitle);
  const std::string text = preTitle_.value_or("");
  vCarList_->setPreTitle(text + "-" + kResultTitle);
  auto setTitle = [this](const char* title) {
    tbTop_->btnTitle()->setTitle(title, ui::ControlState::Normal);
  };
  if (text == "关键字搜索") {
    // Only the list gets this text; fromType_, which openCarDetail() and the shop click check use,
    // stays as set.
    vCarList_->setFromType("关键字搜索车源");
  } else if (text == "首页") {
    const long long source = base::integerValue(mFilter_->sourceid);
    // Every source other than 0 and 1 gets the dealer title, and with it seller type 2 in
    // willReloadList().
    setTitle(source == 0 ? "热门车系" : source == 1 ? kPrivateTitle : kDealerTitle);
  } else if (text == "订阅") {
    setTitle("订阅车源");
  }
}

void TQCarSourceView::willReloadList() {
  const std::string shown = title();
  if (shown != kPrivateTitle && shown != kDealerTitle) return;
  // The link's conditions stay; only the seller type follows the title.
  auto base = vCarList_->mFilter() ? vCarList_->mFilter() : mFilter_;
  // A copy, because the base may be mFilter_ itself, whose sourceid setPreTitle() reads to choose
  // the title.
  auto seller = std::make_shared<TQFilterModel>(*base);
  seller->sourceid = shown == kPrivateTitle ? 1 : 2;
  vCarList_->setMFilter(seller);
}

void TQCarSourceView::willOpenMultiFilter() {
  if (!preTitle_) return;
  AnalyticsStatistics::eventAttributes("moreFilterView",
                                       {{"from", *preTitle_ + "-" + kResultTitle}});
}

void TQCarSourceView::carListViewCarInfoModel(TQCarListView&,
                                              const std::shared_ptr<TQCarInfoModel>& car) {
  if (fromType_ == TQCarListView::kShopFromType) AnalyticsStatistics::event("shopCarListClick");
  TQCarListView::openCarDetail(car, fromType_, preTitle_);
}
