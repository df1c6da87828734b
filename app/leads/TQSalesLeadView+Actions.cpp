// The follow-up actions of the sales-lead lists: the row sheet (remark, ignore, the car), the
// remark box, the state changes, and calling a lead, whose end marks it treated. A change to
// treated that does not reach the server waits on the device until a reload sends it again.

#include "app/buying/TQCarDetailView.h"
#include "app/core/api/LeadEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/SalesLeadsLook.h"
#include "app/leads/TQSalesLeadView.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

namespace {

const ui::Color kRemarkCounterGrey = ui::Color::fromRGB(199, 199, 199);
constexpr const char* kLeadWorking = "正在操作...";
constexpr const char* kLeadIgnoreTitle = "忽略该线索";

void leadToastError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named("tips_icon_error"), 2);
}

// Whether a remark or state change went through; otherwise says why, or only takes the
// overlay away when there is nothing to say.
bool leadChangeAccepted(const APIHelper& helper, const std::optional<base::Error>& error) {
  // Failure is tested in this order: an error from the request, an answer with no usable envelope,
  // an envelope whose returncode is not 0. When true comes back the loading overlay is still up,
  // so the caller has to hide it.
  auto toast = AMToastView::toastView();
  if (error) {
    // Cancelling is deliberate, by the overlay's handler or a newer request of the kind, so it
    // gets no message.
    if (error->code == RequestFailure::kCancelled)
      toast->hide();
    else
      leadToastError(error->domain);
    return false;
  }
  const BaseModel envelope = BaseModel::initWithData(helper.data());
  if (helper.data().empty() || envelope.returncode == BaseModel::kNoEnvelope) {
    toast->hide();
    return false;
  }
  if (envelope.returncode != 0) {
    if (envelope.message && !envelope.message->empty())
      leadToastError(*envelope.message);
    else
      toast->hide();
    return false;
  }
  return true;
}

// The helper of a kind of request, made at its first use; a new request of the kind ends the
// running one.
APIHelper& leadHelperReused(std::shared_ptr<APIHelper>& helper) {
  // The cancelled request answers at once, and that answer hides the shared overlay. Callers
  // therefore fetch the helper first and call showLeadWorking after it; the other way round, the
  // new overlay would be taken away.
  if (helper)
    helper->cancel();
  else
    helper = APIHelper::create();
  return *helper;
}

void showLeadWorking(const std::shared_ptr<APIHelper>& helper) {
  // Weak, so the overlay does not keep the helper alive. The hide below stands outside the test
  // because the overlay must go even when the helper is gone.
  std::weak_ptr<APIHelper> weak = helper;
  AMToastView::toastView(true)->showLoading(kLeadWorking, [weak] {
    if (auto running = weak.lock()) running->cancel();
    AMToastView::toastView()->hide();
  });
}

}  // namespace

// ---- Sheets

void TQSalesLeadView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  // Both sheets report here and are told apart by tag. The outcome sheet has one button besides
  // cancel, so its index needs no further test.
  if (sheet.tag() == kCallOutcomeSheetTag) {
    if (!callTarget_.mobile.empty()) apiSetSalesLeadsState(kChangeIgnored, callTarget_.mobile);
    return;
  }
  // The remark and state requests name the customer by mobile, so a lead without one gets no row
  // action, the car included.
  if (sheetTarget_.mobile.empty()) return;
  // The indexes depend on the list: untreated has 0 remark, 1 ignore, 2 car; the others have 0
  // remark, 1 car. tableViewDidSelectRowAtIndexPath builds the buttons in this order, and the two
  // must change together.
  if (buttonIndex == 0) {
    switchRecordAlertView();
  } else if (buttonIndex == 1 && listState_ == kUntreated) {
    apiSetSalesLeadsState(kChangeIgnored, sheetTarget_.mobile);
  } else if (buttonIndex == 1 || buttonIndex == 2) {
    openCarDetail();
  }
}

void TQSalesLeadView::openCarDetail() {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator || !sheetTarget_.lead) return;
  navigator->openView(TQCarDetailView::create(navigator->vMain()->bounds(),
                                              sheetTarget_.lead->carInfo),
                      1, 0);
}

// ---- The remark box

void TQSalesLeadView::switchRecordAlertView() {
  // Opens and closes with the same call: the flag flips first and the rest reads its new value. A
  // caller that wants the box closed must first check that it is open.
  isShowRecordAlert_ = !isShowRecordAlert_;
  std::shared_ptr<ui::View> backdrop;
  if (isShowRecordAlert_) {
    backdrop = ui::View::create(bounds());
    // No member keeps the backdrop; the closing call finds it again by this tag.
    backdrop->setTag(kRecordAlertTag);
    backdrop->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    backdrop->setAlpha(0);
    showRecordAlert(*backdrop);
    addSubview(backdrop);
    // Nothing to read yet: straight to typing.
    if (auto text = tvRecord_.lock(); text && text->text().empty()) text->becomeFirstResponder();
  } else {
    backdrop = viewWithTag(kRecordAlertTag);
    if (!backdrop) return;
  }
  const double alpha = isShowRecordAlert_ ? 1 : 0;
  std::weak_ptr<TQSalesLeadView> weak = self();
  ui::View::animate(
      0.3, [backdrop, alpha] { backdrop->setAlpha(alpha); },
      [weak, backdrop](bool) {
        // Runs after either fade. After opening, the flag is true and the backdrop stays; after
        // closing, it is false and the backdrop goes, taking the box with it.
        auto self = weak.lock();
        if (self && !self->isShowRecordAlert_) backdrop->removeFromSuperview();
      });
}

void TQSalesLeadView::showRecordAlert(ui::View& backdrop) {
  // A missing remark counts as empty, which also makes the right button read 添加 instead of 修改.
  const std::string remark = sheetTarget_.lead ? sheetTarget_.lead->remark.value_or("") : "";
  const double w = kAlertWidth;
  const double h = kAlertHeight;
  auto box = ui::View::create(
      {(bounds().width() - w) / 2, (bounds().height() - h) / 2, w, h});
  box->setBackgroundColor(ui::Color::white().withAlpha(0.9));
  box->layer()->setCornerRadius(5);
  box->setClipsToBounds(true);

  const double hairline = 1 / ui::Screen::main().scale();
  const char* titles[] = {"取消", remark.empty() ? "添加" : "修改"};
  // Tag 0 is the left half and tag 1 the right: were w 280, they would start at 0 and 140.
  // onClickedButtonAtIndex relies on 1 being the confirming button.
  for (int tag : {0, 1}) {
    auto button = ui::Button::create({tag * w / 2, h - kAlertButtonHeight, w / 2,
                                      kAlertButtonHeight});
    button->setTitle(titles[tag], ui::ControlState::Normal);
    button->setTitleColor(leadslook::actionBlue(), ui::ControlState::Normal);
    button->setTag(tag);
    button->addTarget(this, &TQSalesLeadView::onClickedButtonAtIndex,
                      ui::ControlEvent::TouchUpInside);
    if (tag == 1)
      button->addSubview(ViewUtil::initLineWithFrame<ui::View>(
          {0, (kAlertButtonHeight - 15) / 2, hairline, 15}, salesleadslook::lineGrey()));
    box->addSubview(button);
  }
  box->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, h - kAlertButtonHeight, w, hairline}, salesleadslook::lineGrey()));

  auto counter = ViewUtil::initWithClearFrame<ui::Label>({3, 0, w - 6, 15});
  counter->setFont(ui::Font::systemFont(12));
  counter->setTextColor(kRemarkCounterGrey);
  counter->setTextAlignment(ui::TextAlignment::Right);
  // Both sides are cast to a signed type, so a stored remark 3 units over the limit gives -3
  // instead of wrapping to a huge number.
  const long long left = (long long)kRemarkLimit - (long long)base::utf16Length(remark);
  counter->setText(std::to_string(left));
  box->addSubview(counter);

  auto text = ui::TextView::create({25, 20, w - 50, h - kAlertButtonHeight - 40});
  text->setFont(ui::Font::systemFont(15));
  text->setTextColor(salesleadslook::textGrey());
  text->setBackgroundColor(ui::Color::clear());
  text->setTextAlignment(ui::TextAlignment::Left);
  text->setShowsVerticalScrollIndicator(true);
  text->setDelegate(self());
  text->setText(remark);
  box->addSubview(text);

  // Taps beside the box fall on this and do nothing.
  backdrop.addSubview(ui::Control::create(backdrop.bounds()));
  backdrop.addSubview(box);
  // These three members are weak and the view tree owns the parts. After the backdrop is removed
  // they no longer lock, and the keyboard and text handlers have nothing to act on.
  vAlert_ = box;
  labRemainNum_ = counter;
  tvRecord_ = text;
}

void TQSalesLeadView::onClickedButtonAtIndex(ui::Control& button) {
  if (button.tag() != 1) {
    switchRecordAlertView();
    return;
  }
  auto text = tvRecord_.lock();
  if (!text || sheetTarget_.mobile.empty()) return;
  // An unchanged remark is turned down before a request is made, and the box stays open for more
  // editing.
  if (sheetTarget_.lead && sheetTarget_.lead->remark == text->text()) {
    leadToastError("标注内容没有变化，请更改后操作");
    return;
  }
  // The box is not closed here but in the answer, so a failed request leaves the typed text in
  // place.
  apiSetSalesLeadsMarkWithTel(sheetTarget_.mobile, text->text());
}

void TQSalesLeadView::textViewDidChange(ui::TextView& textView) {
  auto counter = labRemainNum_.lock();
  // Length is in UTF-16 units, so an emoji outside the basic plane counts as 2. The counter
  // compares before it subtracts because the subtraction is unsigned and would wrap above the
  // limit.
  const std::size_t length = base::utf16Length(textView.text());
  if (counter)
    counter->setText(length <= kRemarkLimit ? std::to_string(kRemarkLimit - length) : "0");
  // Cut at a character, never inside one.
  if (length > kRemarkLimit) textView.setText(base::utf16Prefix(textView.text(), kRemarkLimit));
}

void TQSalesLeadView::keyboardWillShow(const ui::KeyboardInfo& keyboard) {
  auto box = vAlert_.lock();
  if (!box) return;
  // Puts the bottom edge of the box 10 above the keyboard: a view 600 high with a keyboard of 250
  // gives 340.
  const double bottom = bounds().height() - keyboard.endFrame.height() - 10;
  ui::View::animate(0.25, [box, bottom] { ViewUtil::setMaxY(*box, bottom); });
}

void TQSalesLeadView::keyboardWillHide(const ui::KeyboardInfo&) {
  auto box = vAlert_.lock();
  auto text = tvRecord_.lock();
  // The keyboard may have served another field, so the box moves back only when its own text has
  // the focus. The target is the centred position showRecordAlert gave it.
  if (!box || !text || !text->isFirstResponder()) return;
  const double top = (bounds().height() - kAlertHeight) / 2;
  ui::View::animate(0.25, [box, top] { ViewUtil::setMinY(*box, top); });
}

// ---- Requests

void TQSalesLeadView::apiSetSalesLeadsMarkWithTel(const std::string& mobile,
                                                  const std::string& mark) {
  APIHelper& helper = leadHelperReused(apiMark_);
  showLeadWorking(apiMark_);
  // Held from the start, because sheetTarget_ may name another lead by the time the answer comes.
  auto lead = sheetTarget_.lead;
  std::weak_ptr<TQSalesLeadView> weak = self();
  helper.setFinishBlock([weak, lead, mark](const APIHelper::Ptr& helper,
                                           const std::optional<base::Error>& error) {
    if (!leadChangeAccepted(*helper, error)) return;
    auto self = weak.lock();
    if (!self) return AMToastView::toastView()->hide();
    // Only this record: the customer's other rows show it after the next reload.
    if (lead) lead->remark = mark;
    // switchRecordAlertView toggles, so without this test a box already closed would open again.
    if (self->isShowRecordAlert_) self->switchRecordAlertView();
    AMToastView::toastView()->hide();
    self->tableView_->reloadData();
  });
  api::setSalesLeadsMarkWithTel(helper, mobile, mark);
}

void TQSalesLeadView::apiSetSalesLeadsState(long state, const std::string& mobile) {
  // Ignoring and marking as treated share apiIgnore_, so a new change of either kind ends the one
  // still running.
  APIHelper& helper = leadHelperReused(apiIgnore_);
  showLeadWorking(apiIgnore_);
  std::weak_ptr<TQSalesLeadView> weak = self();
  helper.setFinishBlock([weak, state, mobile](const APIHelper::Ptr& helper,
                                              const std::optional<base::Error>& error) {
    // A change that failed leaves the rows and the waiting queue untouched; a queued one is sent
    // again by getAvailable at a later reload.
    if (!leadChangeAccepted(*helper, error)) return;
    if (auto self = weak.lock()) self->didChangeState(state, mobile);
    AMToastView::toastView()->hide();
  });
  api::setSalesLeadsState(helper, state, mobile, base::Json());
}

// Runs once the server has accepted the change. The waiting entry for this number and state is
// dropped so that the reload does not send it again. records becomes an empty list, not an absent
// one, which clears the old rows until refreshData brings page 1 of the list on show.
void TQSalesLeadView::didChangeState(long state, const std::string& mobile) {
  forgetCallOutcomeSheet();
  if (state == kChangeIgnored) AnalyticsStatistics::event("mineClueDetailIgnore");
  TQCacheManager::deleteSalesLeadsStateWithMobile(mobile, state, base::Json());
  listOf(listState_).records.emplace();
  refreshData();
}

// ---- Calls

void TQSalesLeadView::onClickCallBtnWithMobile(const std::string& mobile,
                                               const std::shared_ptr<TQSalesLeadsModel>& lead) {
  if (mobile.empty()) return;
  callTarget_ = {lead, mobile};
  // The token is taken before dialling, so it is already known when the notice of the call's end
  // arrives. A second call overwrites it, and the first call's notice is then ignored.
  callToken_ = ShellSlots::monitorCall(mobile);
  OMG::callPhone(mobile, std::string(OMG::kLeadContactFrom), std::nullopt);
  ShellSlots::uploadCallRecords();
  const auto& car = lead ? lead->carInfo : nullptr;
  // callNotificationMethod reports the call's time in the place of this -1; at this point there is
  // no time to give.
  TQLogStatistics::c_app_qvn_um_cluecontactTimeCarname(kPageName, -1,
                                                       car ? car->carname : std::nullopt);
}

void TQSalesLeadView::callNotificationMethod(const base::Notification& notice) {
  const base::Json& outcome = notice.userInfo();
  // Only the call placed from this view's "联系": another screen's call is that screen's.
  const long long token = base::integerValue(base::member(outcome, ShellSlots::kCallTokenKey));
  // A token of 0 means no call is awaited. It is cleared right after this test, so a repeated
  // notice for the same call stops here.
  if (callToken_ == 0 || token != callToken_) return;
  callToken_ = 0;
  // A call from the treated or ignored list changes no state, and neither does one whose list was
  // switched away from untreated before it ended.
  if (listState_ != kUntreated || callTarget_.mobile.empty()) return;
  const std::string status = base::stringValue(base::member(outcome, "status"));
  if (status == ShellSlots::kCallCancelledText || status == ShellSlots::kCallNotConnectedText) {
    if (status == ShellSlots::kCallNotConnectedText)
      TQLogStatistics::c_app_qvn_um_cluecontactConnected(kPageName, false);
    showCallOutcomeSheet();
  } else if (status == ShellSlots::kCallConnectedText) {
    // The time arrives as text; when it is empty the call still counts as connected, without a
    // time report.
    const std::string time = base::stringValue(base::member(outcome, "time"));
    if (!time.empty())
      TQLogStatistics::c_app_qvn_um_cluecontactTimeCarname(
          kPageName, float(base::doubleValueOfText(time)), std::nullopt);
    TQLogStatistics::c_app_qvn_um_cluecontactConnected(kPageName, true);
  }
  // Reached whatever the status was. The change is stored before it is sent, so a request that
  // fails, or an app that closes meanwhile, leaves it on the device for the next reload.
  base::Json entry = {{"mobile", callTarget_.mobile}, {"state", kChangeTreated}};
  // pendingOfSignedInDealer picks entries by this id, which keeps one dealer's waiting changes
  // from being sent under another's session.
  if (auto user = UserInfoModel::loadModel()) entry["dealerid"] = user->userid;
  TQCacheManager::addSalesLeadsState(entry);
  apiSetSalesLeadsState(kChangeTreated, callTarget_.mobile);
}

void TQSalesLeadView::showCallOutcomeSheet() {
  // Takes away an earlier sheet first, since unHandleSheet_ can follow just one.
  forgetCallOutcomeSheet();
  auto sheet = ui::ActionSheet::create(std::nullopt, self(), "以后再拨打", std::nullopt,
                                       {kLeadIgnoreTitle});
  sheet->setTag(kCallOutcomeSheetTag);
  sheet->showInView(self());
  unHandleSheet_ = sheet;
}

void TQSalesLeadView::forgetCallOutcomeSheet() {
  auto sheet = unHandleSheet_.lock();
  unHandleSheet_.reset();
  if (!sheet) return;
  // With the delegate cleared first, this dismissal cannot come back as a button press in
  // actionSheetClickedButtonAtIndex.
  sheet->setDelegate(nullptr);
  if (sheet->isVisible()) sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}
