// The car detail's contact and purchase-list actions: the "收车" sheet, ignoring with or without a
// reason, calls and text messages to the seller with their statistics, the call-outcome sheet and
// the one filing operation behind them all.

#include "app/buying/BuyingViews.h"
#include "app/buying/CallOutcomePanel.h"
#include "app/buying/ContactMenu.h"
#include "app/buying/TQCarDetailView.h"
#include "app/catalogue/TQBrandModel.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIControl.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/notification_center.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value_types.h"
#include "platform/device/device_profile.h"
#include "platform/device/message_composer.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

namespace {

using namespace buying_views;

constexpr const char* kDialFrom = "车辆详细";
constexpr const char* kAddTitle = "加入收车单（收藏）";
constexpr const char* kRemoveTitle = "移出收车单";
constexpr const char* kReasons[] = {"价格有点高", "车况不太好", "信息信不过", "不收这种车"};
constexpr int kCallStatisticsCall = 10;
constexpr int kCallStatisticsMessage = 20;

// An empty list gives an empty text. When onContactBtn files that text, it replaces stored tips,
// unlike an unset optional, which keeps them.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
  return text;
}

}  // namespace

// The state rule of a filing: the outcome buttons and the add button file "to contact", every
// other sender ignores; a filing of its own is "contacted" unless ignoring needs no reason.
long TQCarDetailView::stateForFiling(std::optional<int> senderTag, bool isIgnore) {
  // Without a sender the result is 2 when ignoring and 1 otherwise. With one, the tag's distance
  // from kFileTag picks the entry: distances 0 and 4 give 0, the other entries give 2. The range
  // check covers tags below kFileTag, whose distance is negative, as well as those past the table.
  if (!senderTag) return isIgnore ? 2 : 1;
  static constexpr long kStates[] = {0, 2, 2, 2, 0, 2};
  const int index = *senderTag - kFileTag;
  return index >= 0 && index < 6 ? kStates[index] : 2;
}

void TQCarDetailView::isFavoriteCar(const std::string& carid) {
  // The flag set here chooses the wording of the contact sheet and decides whether its file button
  // adds the car or takes it out.
  isFavorite_ = TQCacheManager::existInCollectionListWithinFavourites(carid);
}

// ---- The sheets ----

void TQCarDetailView::onCollectionBtn() {
  if (!sheetView_) return;
  openSheet();
  auto weak = weakSelf();
  // The label and the action behind it depend on the same flag: when isFavorite_ is set, the
  // button reads kRemoveTitle and onContactBtn takes the removal branch for kFileTag. The message
  // tag is passed along because onClickBottomOperationBtn acts by tag.
  ContactMenu::Content content{sellerTitle(), sellerPhoneLine(),
                               isFavorite_ ? "忽略该车源" : "稍后联系",
                               isFavorite_ ? kRemoveTitle : kAddTitle, kMessageTag};
  ContactMenu::Actions actions;
  actions.call = [weak] {
    if (auto self = weak.lock()) self->onTellBtn();
  };
  actions.message = [weak](ui::Control& button) {
    if (auto self = weak.lock()) self->onClickBottomOperationBtn(button);
  };
  actions.file = [weak](ui::Control& button) {
    if (auto self = weak.lock()) self->onContactBtn(&button);
  };
  ContactMenu::build(*sheetView_, bounds().width(), content, std::move(actions));
  showSheet(kSheetHeight);
  AnalyticsStatistics::event("adviceView");
}

void TQCarDetailView::onIgnoreBtn() {
  if (base::UserDefaults::standardUserDefaults().boolForKey(kIgnoreBaseKey)) {
    // Must be set before onContactBtn runs: with no sender, stateForFiling would otherwise return
    // 1, contacted, instead of 2.
    isIgnore_ = true;
    onContactBtn(nullptr);
    onTap();
    return;
  }
  if (!sheetView_) return;
  // tipsArr_ is shared with the call-outcome sheet, so tags ticked there must not be saved as
  // reasons for ignoring.
  tipsArr_.clear();
  openSheet();
  const double w = bounds().width();
  auto title = sizedLabel("选择原因，我们的推荐更精准", 15, kDark);
  ViewUtil::setMinX(*title, 15);
  ViewUtil::setMinY(*title, 15);
  sheetView_->addSubview(title);
  const double reasonWidth = (w - 50) / 2;
  auto styled = [&](const ui::Rect& frame, const std::string& text) {
    auto button = ui::Button::create(frame);
    button->setTitle(text, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setTitleColor(kGrey, ui::ControlState::Normal);
    button->setTitleColor(kBlue, ui::ControlState::Highlighted);
    button->setTitleColor(kBlue, ui::ControlState::Selected);
    button->layer()->setCornerRadius(5);
    button->layer()->setBorderWidth(hairline());
    button->layer()->setBorderColor(kGrey);
    sheetView_->addSubview(button);
    return button;
  };
  double lastBottom = 0;
  for (int i = 0; i < 4; ++i) {
    // Fills the grid column by column: reasons 0 and 1 stand on the left, 2 and 3 on the right.
    // With a width of 375 a button is 162.5 wide, and the right column runs from 197.5 to 360,
    // which leaves the same 15 margin as on the left.
    auto reason = styled({15 + (i / 2) * (reasonWidth + 20),
                          title->frame().maxY() + 10 + (i % 2 ? 55 : 0), reasonWidth, 45},
                         kReasons[i]);
    // onContactBtn recognises a reason by the four tags from kFirstReasonTag on. Another reason
    // needs that range widened too, or its text would not be saved.
    reason->setTag(kFirstReasonTag + i);
    reason->addTarget(this, &TQCarDetailView::onReasonBtn, ui::ControlEvent::TouchUpInside);
    lastBottom = reason->frame().maxY();
  }
  auto never = styled({15, lastBottom + 20, w - 30, 45}, "以后别问我");
  never->setTag(kNeverAskTag);
  never->addTarget(this, &TQCarDetailView::onNeverAskBtn, ui::ControlEvent::TouchUpInside);
  showSheet(never->frame().maxY() + 10);
  AnalyticsStatistics::event("contactIgnoreMenuView");
}

void TQCarDetailView::onReasonBtn(ui::Control& sender) {
  auto& button = static_cast<ui::Button&>(sender);
  const std::string reason = button.titleForState(ui::ControlState::Normal).value_or("");
  AnalyticsStatistics::eventAttributes("contactIgnoreMenuClick",
                                       {{"item", "点击标签"}, {"tag", reason}});
  button.setSelected(!button.isSelected());
  // A tap that clears the selection ends here, after the event has been counted; a tap that
  // selects files the car at once.
  if (!button.isSelected()) return;
  button.layer()->setBorderColor(kBlue);
  // The reason has to be in tipsArr_ before onContactBtn, which joins the list into the text it
  // stores.
  tipsArr_.push_back(reason);
  onContactBtn(&button);
}

void TQCarDetailView::onNeverAskBtn(ui::Control& sender) {
  auto& button = static_cast<ui::Button&>(sender);
  AnalyticsStatistics::eventAttributes(
      "contactIgnoreMenuClick",
      {{"item", "以后别问我"}, {"tag", button.titleForState(ui::ControlState::Normal).value_or("")}});
  onContactBtn(&button);
  // From the next time on, onIgnoreBtn finds this flag and files the car without opening the
  // sheet.
  base::UserDefaults::standardUserDefaults().setBool(true, kIgnoreBaseKey);
}

// ---- Calls and text messages ----

void TQCarDetailView::onTellBtn() {
  const auto phone = mCarDetailInfo_ && mCarDetailInfo_->salesPerson
                         ? mCarDetailInfo_->salesPerson->salesphone
                         : std::nullopt;
  // The token is taken before dialling, so that it is in place when the notice about the call
  // arrives; onTellNotification compares the two. onClickbtnOpenPhone dials without taking a
  // token.
  callToken_ = ShellSlots::monitorCall(phone.value_or(""));
  OMG::callPhone(phone, std::string(kDialFrom), std::string(kDialFrom));
}

void TQCarDetailView::onClickBottomOperationBtn(ui::Control& sender) {
  if (!OMG::isValidClick(0.3)) return;
  if (sender.tag() == kCallTag) onClickbtnOpenPhone(kCallAction);
  if (sender.tag() == kMessageTag) onClickbtnOpenPhone(kMessageAction);
}

// Handles the call and message actions of the bottom bar. A failed check shows its own message and
// returns before the statistics are sent, so a refused attempt is not counted; other action values
// do nothing.
void TQCarDetailView::onClickbtnOpenPhone(long action) {
  const auto phone = mCarDetailInfo_ && mCarDetailInfo_->salesPerson
                         ? mCarDetailInfo_->salesPerson->salesphone
                         : std::nullopt;
  if (action == kCallAction) {
    if (!device::Services::profile().canMakePhoneCalls()) {
      showErrorMessage("您的设备不支持拨打电话");
      return;
    }
    OMG::callPhone(phone, from_, type_);
    sendCallStatistics(kCallStatisticsCall);
    return;
  }
  if (action != kMessageAction) return;
  auto composer = device::Services::messageComposer();
  if (!composer || !composer->isAvailable()) return showErrorMessage("系统版本过低");
  if (!composer->canSendText()) return showErrorMessage("您的设备不支持发送短信");
  // Besides an empty number this catches a missing detail or salesperson, both of which leave
  // phone unset. presentMessageComposer reads them without checking, so this test must stay ahead
  // of it.
  if (phone.value_or("").empty()) return showErrorMessage("用户信息异常,不能发送短信");
  presentMessageComposer();
  if (from_ && !type_.empty())
    AnalyticsStatistics::eventAttributes("msgAction",
                                         {{"from", *from_}, {"step", "点击按钮"}, {"type", type_}});
  sendCallStatistics(kCallStatisticsMessage);
}

// Needs mCarDetailInfo_ and its salesPerson to be set; onClickbtnOpenPhone makes sure of that by
// refusing an empty phone first.
void TQCarDetailView::presentMessageComposer() {
  const auto& detail = *mCarDetailInfo_;
  // An absent or empty car name falls back to productidText, and if that is absent too the
  // brackets in the message stay empty, as they do for a missing mileage or price.
  const std::string name = detail.carnameText.value_or("").empty()
                               ? detail.productidText.value_or("")
                               : *detail.carnameText;
  const std::string body = "您好，我在Marlento看到您发的【" + name + "】, 行驶【" +
                           detail.drivemileageText.value_or("") + "万公里】, 售价【" +
                           detail.bookpriceText.value_or("") +
                           "万元】很感兴趣，我想了解一下车的情况。";
  // The composer is dismissed when the user is done; what became of the message is not used.
  device::Services::messageComposer()->present({detail.salesPerson->salesphone.value_or("")},
                                               body, [](device::MessageComposeResult) {});
}

void TQCarDetailView::sendCallStatistics(int type) {
  if (!mCarDetailInfo_) return;
  auto helper = APIHelper::create();
  // The exchange keeps its client until it ends; its answer is not read.
  helper->setFinishBlock([helper](const APIHelper::Ptr&, const std::optional<base::Error>&) {});
  api::callstatisticsEventWithCarID(*helper, mCarDetailInfo_->carid, type,
                                    mCarDetailInfo_->userid);
}

// ---- The outcome of a call ----

void TQCarDetailView::onTellNotification(const base::Notification& notice) {
  const base::Json& outcome = notice.userInfo();
  if (base::stringValue(base::member(outcome, "status")) != ShellSlots::kCallConnectedText) return;
  // Only the call this screen placed last: other screens' calls are theirs.
  const long long token = base::integerValue(base::member(outcome, ShellSlots::kCallTokenKey));
  // A callToken_ of 0 counts as no call placed. It is tested separately so that a notice whose
  // token also reads as 0 does not open the sheet.
  if (callToken_ == 0 || token != callToken_) return;
  onCallConnected();
}

void TQCarDetailView::onCallConnected() {
  // The tags of an earlier sheet are dropped, since the ones ticked in this panel gather in the
  // same list.
  tipsArr_.clear();
  if (!sheetView_) return;
  // Loops over a copy, because removing a view changes the list of subviews it is taken from.
  for (auto view : std::vector(sheetView_->subviews())) view->removeFromSuperview();
  CallOutcomePanel::Content content;
  content.seller = sellerTitle();
  content.phone = sellerPhoneLine();
  content.dealerSeller = isBusiness_;
  // onContactBtn later compares the price field with this same text to tell whether the user
  // entered a quote of their own.
  content.price = mCarDetailInfo_ ? mCarDetailInfo_->bookpriceText.value_or("") : std::string();
  CallOutcomePanel::Actions actions;
  auto weak = weakSelf();
  actions.tagToggled = [weak](const std::string& tag, bool ticked) {
    auto self = weak.lock();
    if (!self) return;
    auto& tips = self->tipsArr_;
    // Removing first covers both cases: an unticked tag is gone, and a tag reported as ticked
    // twice is kept once, at its latest place.
    std::erase(tips, tag);
    if (ticked) tips.push_back(tag);
  };
  actions.file = [weak](ui::Control& button) {
    if (auto self = weak.lock()) self->onContactBtn(&button);
  };
  const double bottom = CallOutcomePanel::build(*sheetView_, bounds().width(), content, std::move(actions));
  const double h = bounds().height();
  const double w = bounds().width();
  // Keeps the lower edge of the sheet on the bottom of the screen: with a height of 667 and a
  // bottom of 400 the sheet starts at 257 and is 410 high.
  ui::View::animate(kSheetSlide, [&] { sheetView_->setFrame({0, h - bottom - 10, w, bottom + 10}); });
}

// ---- Filing ----

void TQCarDetailView::onContactBtn(ui::Control* sender) {
  const std::optional<int> tag = sender ? std::optional<int>(sender->tag()) : std::nullopt;
  const std::string carid = mCarInfo_ ? base::stringValue(mCarInfo_->carid) : std::string();
  // Without a sender the tag is unset and cannot equal kFileTag, so such a call goes on to file.
  // The removal writes 2, the same number stateForFiling gives an ignored car, and returns before
  // "reloadList" is posted.
  if (tag == kFileTag && isFavorite_) {
    TQCacheManager::updateCarFromFavourite(carid, 2);
    base::NotificationCenter::defaultCenter().post("refreshCollectionNum", nullptr);
    onTap();
    isFavorite_ = false;
    return;
  }
  isFavorite_ = true;
  const long state = stateForFiling(tag, isIgnore_);
  const std::string day =
      OMG::stringFromDateWithFormat("yyyy年MM月dd日", base::Date::now()).value_or("");
  // Tags and the quote come only from a sheet that offers them: the outcome sheet, or a reason
  // of the ignore sheet; every other filing keeps what was stored.
  std::optional<std::string> tips;
  // Unset and empty differ here: an unset value keeps what the stored row has, while an empty text
  // overwrites it.
  std::optional<std::string> quote;
  const bool fromOutcome = tag == CallOutcomePanel::kToContactTag || tag == CallOutcomePanel::kNoMoreContactTag;
  if (fromOutcome) {
    // The fields are read from the sheet by tag, so this must happen before onTap at the end. A
    // note that was typed goes into the list as one more tag, after the ticked ones.
    if (auto note = std::dynamic_pointer_cast<ui::TextField>(sheetView_->viewWithTag(CallOutcomePanel::kNoteTag));
        note && !note->text().empty())
      tipsArr_.push_back(note->text());
    tips = joined(tipsArr_);
    auto price = std::dynamic_pointer_cast<ui::TextField>(sheetView_->viewWithTag(CallOutcomePanel::kPriceTag));
    quote = price ? price->text() : std::string();
    // A price left as it was is not a quote: with an asking price of "12.5", a field still reading
    // "12.5" is stored as "", while "12" is stored as "12".
    if (mCarDetailInfo_ && quote == mCarDetailInfo_->bookpriceText.value_or("")) quote = "";
  } else if (tag && *tag >= kFirstReasonTag && *tag < kFirstReasonTag + 4) {
    tips = joined(tipsArr_);
  }
  // For a reason from the ignore sheet the new tips replace the stored ones and the stored quote
  // is written back; for the outcome sheet both are replaced. The date and state are rewritten in
  // either case.
  if (auto row = TQCacheManager::existInFavourites(carid)) {
    TQCacheManager::updateCarFromFavourite(
        carid, day, tips.value_or(base::stringValue(base::member(*row, "Tips"))), state,
        quote.value_or(base::stringValue(base::member(*row, "BookPrice"))));
  } else if (mCarDetailInfo_) {
    const auto& detail = *mCarDetailInfo_;
    TQFavoritesModel entry;
    // Car ids pass 2^31: the id is written whole.
    entry.quoteID = std::to_string(base::integerValue(detail.carid));
    const auto thumbnails = detail.thumbimgurls.value_or("");
    // Takes the first picture of the comma-separated list: "a.jpg,b.jpg" gives "a.jpg". Without a
    // comma, find returns npos and substr takes the whole text.
    entry.image = thumbnails.substr(0, thumbnails.find(','));
    entry.seriesId = detail.seriesid;
    entry.name = detail.carname;
    entry.price = base::stringValue(detail.bookprice);
    entry.mileage = base::stringValue(detail.drivemileage);
    entry.registrationDate = detail.firstregtime;
    entry.publishDate = detail.publicdate;
    entry.isDealer = sourceid_;
    entry.levelId = detail.levelid;
    entry.isnewcar = detail.isnewcar;
    entry.invoice = detail.extendedrepair;
    entry.collectionDate = day;
    entry.tips = tips.value_or("");
    entry.collectionType = std::to_string(state);
    // The series name comes from a lookup by id; when no series is found, the entry is saved
    // without it.
    if (auto series = TQSeriesModel::seriesModelBySeriesID(base::stringValue(detail.seriesid)))
      entry.seriesName = series->Name;
    entry.userType = std::string("（") + (isBusiness_ ? "商家" : "个人") + "）";
    entry.userLocation = detail.cityidText;
    entry.userPhone = sellerPhone();
    entry.bookPrice = quote.value_or("");
    if (auto user = UserInfoModel::loadModel()) entry.userid = user->userid;
    entry.userName = detail.salesPerson ? detail.salesPerson->txtsalesname : std::nullopt;
    TQCacheManager::saveCarToFavourite(entry);
  }
  // A call with no sender that is not ignoring came from no sheet button, so it files the car and
  // leaves the screen as it is.
  if (sender || isIgnore_) onTap();
  // Posted after the favourites have been written, so that a list reloading on this notice reads
  // the new state.
  base::NotificationCenter::defaultCenter().post("reloadList", nullptr);
}
