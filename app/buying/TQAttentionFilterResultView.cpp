/*
 * Shows the cars that match a set of chosen conditions and lets the user subscribe to those
 * conditions. create prepares the filter tree and the selected car, then builds the bar, list,
 * summary line and button and starts the first search. The tree in arrFilter_ feeds both the
 * summary text and the parameters of the subscribe request. The button's title is the state that
 * decides whether a tap subscribes or cancels, and a successful subscribe stores the id that
 * cancelling sends. Both requests go through apiAttention_, from which their handlers read the
 * answer.
 */
#include "app/buying/TQAttentionFilterResultView.h"

#include "app/buying/AttentionRequests.h"
#include "app/buying/BuyingViews.h"
#include "app/buying/TQAttentionView.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAttentionFilterResultView)

namespace {

using namespace buying_views;

// This and the next constant are compared with item titles as text, so they must match the titles
// in the filter data exactly.
constexpr const char* kResultUnlimited = "不限";
constexpr const char* kCustomOption = "自定义";
constexpr double kResultTopBarHeight = 64;
// Room under the list for the summary line and the button.
constexpr double kBottomRoom = 80;

// Puts one space between pieces and none before the first.
void appendPart(std::string& part, const std::string& text) {
  if (!part.empty()) part += " ";
  part += text;
}

}  // namespace

// Groups passed in replace the tree that configFilterData prepared and are also written to the
// cache; empty groups leave the prepared tree in place. All of this comes before initFilterView,
// which builds its views from that state.
std::shared_ptr<TQAttentionFilterResultView> TQAttentionFilterResultView::create(
    const ui::Rect& frame, FilterItems groups, std::shared_ptr<TQSelectedCarModel> car) {
  auto screen = ui::makeView<TQAttentionFilterResultView>(frame);
  screen->setBackgroundColor(ui::Color::white());
  screen->mSelectedCar_ = std::move(car);
  screen->mArea_ = TQAreaModel::currentArea();
  screen->configFilterData();
  if (!groups.empty()) {
    screen->arrFilter_ = std::move(groups);
    TQCacheManager::setCurrentMultiFilter(screen->arrFilter_);
    screen->rebuildBarFromStoredTree();
  }
  // These parameters go out with the subscribe request; with no selected car they are the absent
  // value.
  screen->dictCarParams_ =
      screen->mSelectedCar_ ? TQSelectedCarModel::selectedCarParamsFromModel(*screen->mSelectedCar_)
                            : base::absent();
  screen->initFilterView();
  return screen;
}

TQAttentionFilterResultView::~TQAttentionFilterResultView() {
  if (apiAttention_) apiAttention_->cancel(false);
}

void TQAttentionFilterResultView::initFilterView() {
  if (tbTop_) return;
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  const ui::Rect screen = ui::Screen::main().bounds();
  tbTop_ = creatTopBarView({0, 0, screen.width(), kResultTopBarHeight}, false);
  addSubview(tbTop_);
  creatFilterView({0, tbTop_->frame().maxY(), screen.width(), kBarHeight});
  if (auto colour = tbTop_->backgroundColor()) obFilter_->setBackgroundColor(*colour);
  const double pixel = ui::Screen::main().hairline();
  const double y = obFilter_->frame().maxY() + pixel;
  addSubview(ViewUtil::initLineWithFrame<ui::View>({0, y, screen.width(), pixel},
                                                   ui::Color::fromRGB(220, 223, 228)));
  vCarList_ = creatCarListView({0, y, screen.width(), screen.height() - y - kBottomRoom});
  // The first search sorts as the bar's sort item will read once rebuilt.
  if (mOrder_) vCarList_->setOrderby(mOrder_->value);
  // Needs the list and the top bar to exist, since it uses both without a check. It also creates
  // the summary label and the button.
  setPreTitle("按条件找车");
  refreshCarList();
  addSubview(obFilter_);
  addSubview(vCarList_);
}

// Can be called again: the label and the button are made on the first call, and later calls only
// renew the texts.
void TQAttentionFilterResultView::setPreTitle(const std::string& text) {
  vCarList_->setPreTitle(text + "-" + kResultTitle);
  tbTop_->btnTitle()->setTitle(kResultTitle, ui::ControlState::Normal);
  const double width = ui::Screen::main().bounds().width();
  if (!labTips_) {
    // Fills the 80 points left under the list: a gap of 5, the label's 15, another 5, the button's
    // 45, and 10 to spare. With the list ending at 587 on a 667-point screen, the label runs from
    // 592 to 607 and the button from 612 to 657.
    labTips_ = ui::Label::create({5, vCarList_->frame().maxY() + 5, width - 10, 15});
    labTips_->setBackgroundColor(ui::Color::clear());
    labTips_->setTextColor(kGrey);
    labTips_->setFont(ui::Font::systemFont(12));
    addSubview(labTips_);
  }
  labTips_->setText("当前浏览：" + getBottomDisplayText());
  if (!bottomBtn_) {
    const ui::Rect frame{10, labTips_->frame().maxY() + 5, width - 20, 45};
    bottomBtn_ = filledButton(frame, kSubscribeTitle, ui::Color::clear());
    bottomBtn_->titleLabel()->setFont(ui::Font::systemFont(20));
    bottomBtn_->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // The blue comes from this image, not from the button's clear background. Using it for both
    // states keeps the button looking the same while pressed.
    const auto plain = ImageUtil::imageWithColor(kBlue, frame.size);
    bottomBtn_->setBackgroundImage(plain, ui::ControlState::Normal);
    bottomBtn_->setBackgroundImage(plain, ui::ControlState::Highlighted);
    bottomBtn_->setClipsToBounds(true);
    bottomBtn_->addTarget(
        this,
        [this](ui::Control&, const ui::Event*) {
          // The title is the only record of being subscribed, so changing it anywhere also changes
          // what the next tap sends.
          if (bottomBtn_->titleForState(ui::ControlState::Normal) == kSubscribedTitle)
            deleteConcern();
          else
            addAttentionAPI();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(bottomBtn_);
  }
}

// Sorts the first group's choices into three parts: the brand, the items at positions 1 to 3, and
// the rest, to which the second group's active switches are added. The parts are joined with fixed
// spaces, so if all items read "不限" and no switch is on, the result is "全部品牌" followed by two
// spaces.
std::string TQAttentionFilterResultView::getBottomDisplayText() const {
  std::string brand, ranges, others;
  if (!arrFilter_.empty()) {
    const auto config = ConfigValues::filterDefinition()->config;
    const auto& items = arrFilter_[0]->items;
    for (size_t position = 0; position < items.size(); ++position) {
      const auto& item = *items[position];
      std::vector<std::string> titles;
      TQFilterItemModelUtil::selectedItemTitleArray(titles, item);
      // A leading "不限" is dropped only when something follows it: {"不限", "A4"} becomes "A4". Alone
      // it stays, and the tests below leave the item out.
      if (titles.size() >= 2 && titles.front() == kResultUnlimited) titles.erase(titles.begin());
      std::string text;
      for (const auto& title : titles) appendPart(text, title);
      // Tested before the position, so the brand item is recognised wherever it stands in the
      // group.
      if (item.key == "brand") {
        if (text != kResultUnlimited) appendPart(brand, text);
      } else if (position >= 1 && position <= 3) {
        // A custom range shows its limits, taken from the first chosen sub-item, in place of the
        // word "自定义". Without a configuration or a chosen sub-item the word itself stays.
        if (text == kCustomOption && config) {
          const auto chosen = TQFilterItemModelUtil::selectedSubItemsOfParentFilterItem(item);
          if (!chosen.empty())
            text = config->customRangeText(chosen.front()->key.value_or(""),
                                           chosen.front()->value.value_or(""));
        }
        if (text != kResultUnlimited) appendPart(ranges, text);
      } else if (text != kResultUnlimited) {
        appendPart(others, text);
      }
    }
  }
  if (arrFilter_.size() > 1) {
    for (const auto& item : arrFilter_[1]->items) {
      if (item->selected == 1) appendPart(others, item->title.value_or(""));
    }
  }
  if (brand.empty()) brand = "全部品牌";
  return brand + " " + ranges + " " + others;
}

// The conditions may have changed, so the summary is computed afresh. The label exists only once
// setPreTitle has run, hence the check.
void TQAttentionFilterResultView::willReloadList() {
  if (labTips_) labTips_->setText("当前浏览：" + getBottomDisplayText());
}

// Keeps the button disabled from the start of a load until the list reports its search done, so no
// tap gets through in between.
void TQAttentionFilterResultView::carListViewLoadData(TQCarListView&) {
  if (bottomBtn_) bottomBtn_->setEnabled(false);
}

void TQAttentionFilterResultView::carListViewDidSearched(TQCarListView&) {
  if (bottomBtn_) bottomBtn_->setEnabled(true);
}

void TQAttentionFilterResultView::setButtonTitle(const char* title) {
  bottomBtn_->setTitle(title, ui::ControlState::Normal);
}

// ---- Subscribe and cancel ----

void TQAttentionFilterResultView::addAttentionAPI() {
  auto request = attention_requests::reuse(apiAttention_);
  attention_requests::showBlockingLoading("正在订阅...", request);
  base::Json params = TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(arrFilter_);
  // Anything but an object is replaced by an empty one, so that the two defaults below can be
  // added by key. They fill in missing keys only; a value chosen in the filter wins.
  if (!params.is_object()) params = base::Json::object();
  if (!params.contains("ispic")) params["ispic"] = "1";
  if (!params.contains("dealertype")) params["dealertype"] = "9";
  request->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = std::static_pointer_cast<TQAttentionFilterResultView>(weak.lock()))
          screen->didSubscribe(error);
      });
  api::addAttentionWithAttentionParams(*request, params, dictCarParams_, mArea_);
}

// A cancelled request ends without a new toast, while other errors show one network text. An empty
// body just hides the loading toast. Return code 0 stores the id, notifies the subscription list
// and switches the title. The already-subscribed code counts as success for the toast alone: it
// stores no id and leaves the title as it was.
void TQAttentionFilterResultView::didSubscribe(const std::optional<base::Error>& error) {
  if (error) {
    // The request's own failure is not shown: one text says the network failed.
    if (error->code != RequestFailure::kCancelled)
      attention_requests::toast(RequestFailure::kNetworkUnavailableText, false);
    return;
  }
  if (apiAttention_->data().empty()) return AMToastView::toastView()->hide();
  const BaseModel envelope = BaseModel::initWithData(apiAttention_->data());
  const std::string message = envelope.message.value_or("");
  if (envelope.returncode == 0) {
    // deleteConcern sends this id, so it is stored in the same branch that makes the button offer
    // cancelling.
    attentionNum_ = base::member(envelope.result, "id");
    base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification, this);
    setButtonTitle(kSubscribedTitle);
  }
  const bool success = envelope.returncode == 0 || envelope.returncode == kAlreadySubscribed;
  if (message.empty())
    AMToastView::toastView()->hide();
  else
    attention_requests::toast(message, success);
}

void TQAttentionFilterResultView::deleteConcern() {
  auto request = attention_requests::reuse(apiAttention_);
  attention_requests::showBlockingLoading("正在取消...", request);
  request->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr&, const std::optional<base::Error>& error) {
        if (auto screen = std::static_pointer_cast<TQAttentionFilterResultView>(weak.lock()))
          screen->didUnsubscribe(error);
      });
  api::deleteConcernCars(*request, attentionNum_);
}

// Without a good answer the title stays, so the next tap tries to cancel again. attentionNum_ is
// not cleared on success; the restored title keeps it from being sent, and the next successful
// subscribe overwrites it.
void TQAttentionFilterResultView::didUnsubscribe(const std::optional<base::Error>& error) {
  if (!attention_requests::read(*apiAttention_, error)) return;
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification, this);
  setButtonTitle(kSubscribeTitle);
  AMToastView::toastView()->hide();
}
