// The operations a card of an own car list starts: requests with their result codes, the
// take-down confirmation, the swipe's deletion, the republish check, the share, and the answers
// of the screens that carry an operation out.

#include <map>

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/api/PageAddresses.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringUtil.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQEditCarSourceStatusView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/date_format.h"
#include "platform/ui/image.h"

namespace {

constexpr const char* kOperatingText = "正在操作...";
// Written into a car's isrecommend once a recommendation has succeeded, so the card can show it
// without a new list request.
constexpr const char* kRecommendingState = "10";

// The answer of an operation request; without a list (released meanwhile) only the notice and
// the message remain.
void didOperate(const std::weak_ptr<TQCarStatusListView>& weak, unsigned operation,
                const std::shared_ptr<TQCarInfoEditModel>& car, const APIHelper::Ptr& helper,
                const std::optional<base::Error>& error) {
  // Without an envelope nothing below runs: no refresh notice, no change to the list and no
  // message from here.
  const auto envelope = own_cars::operationAnswer(helper, error);
  if (!envelope) return;
  // A refusal leaves the list and the counters as they were. Only the toast tells the user, so the
  // card can be tried again.
  if (envelope->returncode != 0)
    return own_cars::showOperationMessage(
        TQCarStatusListView::refusalMessage(envelope->returncode, envelope->message.value_or("")),
        false);
  // Posted before the list is looked up, so the notice goes out even when the list was released
  // during the request.
  own_cars::postRefreshCarStatus(1);
  auto list = weak.lock();
  std::string message;
  switch (operation) {
    case TQCarOperateTypeSold:
    case api::kCarOperationDelete:
    case TQCarOperateTypeRepublish:
    case TQCarOperateTypeTakeDown:
      // The list moves the counters by this operation code and then drops the card. The row has
      // stayed visible until now because the server had not yet agreed.
      if (list) list->removeCarFromList(car, operation);
      message = "操作成功";
      break;
    case TQCarOperateTypeLocalRecommend:
      // The record changes before the redraw, because reloadCarCell with true only draws the row
      // again from the record the list already holds.
      car->isrecommend = kRecommendingState;
      if (list) list->reloadCarCell(car, true);
      // Reports just the hour of the day, for example "14" at 14:35.
      AnalyticsStatistics::eventAttributes("setPromDone",
                                           {{"time", base::formatDate(base::Date::now(), "HH")}});
      message = "推荐成功";
      break;
    default:
      break;
  }
  own_cars::showOperationMessage(message, true);
}

// Turns an absent or null id into an empty text, so that the share address is built without a
// placeholder word.
std::string operationDecimalText(const base::Json& value) {
  return base::isAbsentOrNull(value) ? std::string() : base::stringValue(value);
}

}  // namespace

// One slot for all lists, created empty on the first call and handed out by reference so that it
// can be assigned. Calling an empty std::function throws, so test it before use.
TQCarStatusListView::OpenCarShare& TQCarStatusListView::openCarShare() {
  static OpenCarShare slot;
  return slot;
}

// The fixed texts win over the server's own message. Code 2049014 with any message gives the
// in-review text, an unlisted code 7 with "abc" gives "abc", and code 7 with an empty message
// gives the connection text.
std::string TQCarStatusListView::refusalMessage(std::int64_t returncode,
                                                const std::string& message) {
  static const std::map<std::int64_t, const char*> kMessages = {
      {2049010, "操作失败，请稍后尝试"},
      {2049011, "该信息已删除，无法操作"},
      {2049012, "该车为已售车源，无法操作"},
      {2049013, "该车为已售车源，无法操作"},
      {2049014, "该车为审核中车源，无法操作"},
      {2049015, "该车为审核未通过车源，无法操作"},
      {2049020, "没有操作权限或信息已删除，无法操作"},
  };
  if (auto known = kMessages.find(returncode); known != kMessages.end()) return known->second;
  // An answer that is no envelope carries no message of its own.
  if (message.empty() || returncode == BaseModel::kNoEnvelope) return "服务器连接失败，请稍后重试";
  return message;
}

// Sends the request and leaves the list alone; didOperate applies the result when the answer
// comes. The callback holds the car strongly, so the record outlives its row, but the list weakly,
// so a pending request does not keep a closed list alive.
void TQCarStatusListView::carOperate(unsigned operation,
                                     const std::shared_ptr<TQCarInfoEditModel>& car,
                                     bool showLoading) {
  if (!car) return;
  // Callers pass false when a loading toast is already up, as didCheckRepublish does.
  if (showLoading) AMToastView::toastView(true)->showLoading(kOperatingText, [] {});
  std::weak_ptr<TQCarStatusListView> weak = std::static_pointer_cast<TQCarStatusListView>(self());
  own_cars::sendOperation(apiCarAction_, operation, *car,
                          [weak, operation, car](const APIHelper::Ptr& helper,
                                                 const std::optional<base::Error>& error) {
                            didOperate(weak, operation, car, helper, error);
                          });
}

void TQCarStatusListView::onEditSourceStatus(const std::shared_ptr<TQCarInfoEditModel>& car,
                                             const std::string& method) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !car) return;
  // The form covers the navigator's main view rather than this list's bounds. Having no navigator
  // or no car means nothing opens.
  auto form = TQEditCarSourceStatusView::create(navigator->vMain()->bounds(), car, method);
  form->setDetailView(std::static_pointer_cast<TQCarStatusListView>(self()));
  navigator->openView(form, 4, 0);
}

// Sends no request from here. The opened screen reports back through carSoldViewController, and
// until then the car keeps its row.
void TQCarStatusListView::setSoldCar(const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !car) return;
  auto screen = TQCarSoldViewController::create(bounds(), car);
  screen->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  navigator->openView(screen, 1, 0);
}

// Same effect on the list as the sold case in didOperate, but without a toast from here. An
// unsuccessful end changes nothing.
void TQCarStatusListView::carSoldViewController(TQCarSoldViewController&,
                                                const std::shared_ptr<TQCarInfoEditModel>& car,
                                                bool success) {
  if (!success) return;
  own_cars::postRefreshCarStatus(1);
  removeCarFromList(car, TQCarOperateTypeSold);
}

void TQCarStatusListView::setLocalRecommendWithCarInfo(
    const std::shared_ptr<TQCarInfoEditModel>& car) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !car) return;
  auto screen = TQLocalRecommendViewController::create(bounds(), car);
  screen->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  navigator->openView(screen, 1, 0);
}

void TQCarStatusListView::TQLocalRecommendViewControllerDidRecommendSuccess(
    TQLocalRecommendViewController&, const std::shared_ptr<TQCarInfoEditModel>& car) {
  // The notice goes out even when no car is reported; just the row's update needs one.
  own_cars::postRefreshCarStatus(1);
  if (!car) return;
  car->isrecommend = kRecommendingState;
  reloadCarCell(car, true);
}

// Republishing takes two steps: this check, then didCheckRepublish, which either opens the
// republish screen or sends the operation. The loading toast spans both steps, so each way out has
// to take it down or hand it on.
void TQCarStatusListView::rePublishCar(const std::shared_ptr<TQCarInfoEditModel>& car) {
  if (!car) return;
  AMToastView::toastView(true)->showLoading(kOperatingText, [] {});
  std::weak_ptr<TQCarStatusListView> weak = std::static_pointer_cast<TQCarStatusListView>(self());
  own_cars::checkRepublish(*car, [weak, car](bool passed) {
    // With the list gone no second step follows, so the toast must be hidden here or it would stay
    // up.
    if (auto list = weak.lock())
      list->didCheckRepublish(car, passed);
    else
      AMToastView::toastView()->hide();
  });
}

void TQCarStatusListView::didCheckRepublish(const std::shared_ptr<TQCarInfoEditModel>& car,
                                            bool passed) {
  // Not passed: republished at once, the check's toast stays up until that answer.
  if (!passed) return carOperate(TQCarOperateTypeRepublish, car, false);
  // The screen takes over and no operation answer will follow to end the toast, so it is hidden
  // before the screen opens.
  AMToastView::toastView()->hide();
  own_cars::openByName("TQCarRePublishViewController", bounds(), "mCarSource", car,
                       base::Json::object(), self());
}

void TQCarStatusListView::carRePublishViewController(TQCarRePublishViewController&,
                                                     std::shared_ptr<TQCarInfoEditModel> car,
                                                     bool success) {
  if (!success) return;
  own_cars::postRefreshCarStatus(1);
  // Puts the reported record at the top in place of the old row with the same id. The counters are
  // not moved here.
  reloadCarCell(car, false);
}

// The panel reports only an item index and the alert only a button index, so the car is kept in
// mCarInfoEditTemp_ for both. Opening the panel for another card replaces it, which also decides
// what a later confirmation acts on.
void TQCarStatusListView::operateCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) {
  mCarInfoEditTemp_ = car;
  // Made on first use and then reused; delegate and title are set again at each opening.
  if (!vCarOperate_) vCarOperate_ = TQCarOperateView::create();
  vCarOperate_->setDelegate(std::static_pointer_cast<TQCarStatusListView>(self()));
  vCarOperate_->setTitle("可对该车辆做如下操作");
  vCarOperate_->openOperateView();
}

// Item 0 asks for confirmation before the take-down, item 1 opens the sold screen, and other
// indexes are ignored.
void TQCarStatusListView::carOperateView(TQCarOperateView&, unsigned index) {
  if (index == 0) return confirmTakeDown();
  if (index == 1) setSoldCar(mCarInfoEditTemp_);
}

void TQCarStatusListView::confirmTakeDown() {
  if (mCarInfoEditTemp_)
    own_cars::confirmTakeDown(*mCarInfoEditTemp_,
                              std::static_pointer_cast<TQCarStatusListView>(self()));
}

// The second half of confirmTakeDown: every button except cancel sends the request. A missing car
// is caught in carOperate.
void TQCarStatusListView::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  carOperate(TQCarOperateTypeTakeDown, mCarInfoEditTemp_, true);
}

void TQCarStatusListView::deleteCar(std::size_t index) {
  if (index >= listDataArr_.size()) return;
  if (style_ == TQCarStatusListViewStyleRejected)
    AnalyticsStatistics::event("mineCarRefuseDelete");
  else if (style_ == TQCarStatusListViewStyleInReview)
    AnalyticsStatistics::event("mineCarVerifyDelete");
  // A copy of the shared pointer, not a reference: the removal below erases the vector's element,
  // which would leave a reference dangling.
  const auto car = listDataArr_[index];
  // On a server list the row stays until didOperate gets a success, so a refused deletion loses
  // nothing on screen.
  if (!isDrafts()) return carOperate(api::kCarOperationDelete, car, true);
  // The draft goes by its id: rows and cached drafts need not be in the same order.
  removeCachedDraft(*car);
  removeCarFromList(car, api::kCarOperationDelete);
  own_cars::postRefreshCarStatus(0);
}

void TQCarStatusListView::shareCarSource(const std::shared_ptr<TQCarInfoEditModel>& car) {
  // The helper is kept as a member because the share panel needs it after this call returns. A
  // later share replaces it.
  if (car) snsHelper_ = own_cars::shareCar(*car);
}

// Works on plain texts alone. With name "X", mileage "3.2", registration "2015", price "12.50万"
// and username "Y", contentWeChat becomes "Y_优质车源：X 3.2万公里 | 2015年 | 12.50万"; without a username
// the part up to the colon is dropped.
TQCarStatusListView::CarShare TQCarStatusListView::composeCarShare(const ShareFacts& facts) {
  CarShare share;
  share.shareURL = facts.link;
  share.imageURL = facts.imageURL;
  const std::string& price = facts.price;
  std::string firstReg = facts.firstReg.empty() ? "-" : facts.firstReg;
  // A text that already carries a year or month sign is left alone: "2015年3月" stays, while "2015"
  // becomes "2015年".
  if (firstReg.find("月") == std::string::npos && firstReg.find("年") == std::string::npos)
    firstReg += "年";
  const std::string mileage = facts.mileage.empty() ? "-" : facts.mileage;
  const std::string name = facts.name.empty() ? "-" : facts.name;
  share.content = price + "，" + facts.name + " #Marlento# " + share.shareURL;
  share.titleWeChat = name;
  const std::string details = name + " " + mileage + "万公里 | " + firstReg + " | " + price;
  const std::string& username = facts.username;
  if (!username.empty()) {
    share.titleWeChatTimeline = username + "_优质车源：" + name;
    share.contentWeChat = username + "_优质车源：" + details;
    share.contentSms =
        "Marlento_" + username + "_优质车源：" + details + "，欢迎选购" + share.shareURL;
  } else {
    share.titleWeChatTimeline = name;
    share.contentWeChat = details;
    share.contentSms = details + "，欢迎选购" + share.shareURL;
  }
  // Uses the SMS text unchanged, which already ends in the link.
  share.contentSina = share.contentSms;
  return share;
}

TQCarStatusListView::CarShare TQCarStatusListView::carShare(const TQCarInfoEditModel& car,
                                                            const std::string& userid,
                                                            const std::string& username) {
  ShareFacts facts;
  facts.link = api::getShareDealerCar(userid, operationDecimalText(car.carid));
  // The image addresses are joined by commas and the first one is shared: "a.jpg,b.jpg" gives
  // "a.jpg". Without a comma find returns npos and substr takes the whole text.
  if (const std::string urls = car.imgurls.value_or(""); !urls.empty())
    facts.imageURL = urls.substr(0, urls.find(','));
  // The unit is added here because composeCarShare inserts the price as it stands: "12.50" becomes
  // "12.50万".
  facts.price = StringUtil::dNull(car.bookpriceText, "-") + "万";
  facts.name = car.getCarDisplayName().value_or("");
  facts.firstReg = car.firstregtimeText.value_or("");
  facts.mileage = car.drivemileageText.value_or("");
  facts.username = username;
  return composeCarShare(facts);
}
