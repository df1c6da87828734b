/*
 * Gathers what follow-up forms share: the bottom bar, calling or texting the customer, saving, and
 * the list of desired series. For a save, addLinkman() adds the user to the parameters,
 * sendTraceRecord() sends them, and its answer carries the two flags that reportSave() takes.
 * Prompts work in pairs: a show function opens one with a delegate, and the matching answer
 * function acts on the button index. DesiredSeries keeps the chosen cars, their chips and the look
 * of the form row in step.
 */
#include "app/leads/TrackFormParts.h"

#include <algorithm>

#include "app/catalogue/TQBrandModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/message_composer.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"

namespace trackform {

namespace {

constexpr const char* kCallType = "0";
// These follow the order of the titles given in showContactSheet(), so the two have to change
// together.
enum SheetButton { kSheetCall = 0, kSheetMessage = 1 };
// "呼叫" in showCallPrompt() has this index; answerCallPrompt() takes every other index as a cancel.
enum AlertButton { kAlertCall = 1 };
constexpr double kChipHeight = TQTrackDesireCarView::kHeight;

void dial(const TQSalesChanceModel& chance) {
  OMG::callPhoneImmediatelyWithNum(chance.phoneNum, std::string(OMG::kLeadContactFrom),
                                   std::string(kCallType));
}

// Does nothing on a device that cannot send texts. A missing number opens the composer with an
// empty recipient, and closing it without sending shows no toast.
void sendTextMessage(const TQSalesChanceModel& chance) {
  auto composer = device::Services::messageComposer();
  if (!composer || !composer->canSendText()) return;
  composer->present({chance.phoneNum.value_or("")}, "", [](device::MessageComposeResult result) {
    if (result == device::MessageComposeResult::Sent)
      toast("发送成功", ui::Image::named("tips_icon_success"));
    if (result == device::MessageComposeResult::Failed)
      toast("发送失败", ui::Image::named("tips_icon_error"));
  });
}

// The name also serves as the key of a series: choose() finds duplicates by it and remove() finds
// the car by it. Empty means that there is no usable series.
std::string seriesName(const TQSelectedCarModel& car) {
  return car.mSeries ? car.mSeries->Name.value_or("") : "";
}

// Joins the ids with commas in list order: "12" and "34" give "12,34", and an empty list gives an
// empty text.
std::string joined(const std::vector<std::shared_ptr<TQSelectedCarModel>>& cars,
                   const std::function<std::string(const TQSelectedCarModel&)>& id) {
  std::string text;
  for (const auto& car : cars) {
    if (!text.empty()) text += ",";
    text += id(*car);
  }
  return text;
}

}  // namespace

void toast(const char* text, const std::shared_ptr<ui::Image>& icon) {
  AMToastView::toastView()->showMessage(text, icon, 2);
}

// The two buttons split the width in half and have no actions yet; the caller attaches them
// through the returned parts.
BottomBar makeBottomBar(double top) {
  const double width = leadslook::screenWidth();
  BottomBar parts;
  parts.bar = ui::View::create({0, top, width, 44});
  parts.bar->setBackgroundColor(ui::Color::white());
  parts.contact = ui::Button::create({0, 0, width / 2, 44});
  parts.contact->setBackgroundColor(ui::Color::white());
  parts.contact->setTitle("联系顾客", ui::ControlState::Normal);
  parts.contact->setTitleColor(leadslook::actionBlue(), ui::ControlState::Normal);
  parts.contact->titleLabel()->setFont(ui::Font::systemFont(14));
  parts.contact->setImage(ui::Image::named("saleschancephone"), ui::ControlState::Normal);
  parts.contact->setImageEdgeInsets({0, 0, 0, 10});
  parts.bar->addSubview(parts.contact);
  parts.save = ui::Button::create({width / 2, 0, width / 2, 44});
  parts.save->setBackgroundColor(leadslook::actionBlue());
  parts.save->setTitle("保存", ui::ControlState::Normal);
  parts.save->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  parts.save->titleLabel()->setFont(ui::Font::systemFont(14));
  parts.bar->addSubview(parts.save);
  return parts;
}

// Adds only what is known: without a stored user the parameters stay as they are, and a missing
// name or id leaves out its key instead of sending a null.
void addLinkman(base::Json& params) {
  auto user = UserInfoModel::loadModel();
  if (!user) return;
  if (user->MemberName) params["linkmanname"] = *user->MemberName;
  if (!base::isAbsentOrNull(user->userid)) params["linkmanid"] = base::integerValue(user->userid);
}

// Calls back with one of three outcomes: return code 0 gives (true, false), any other code gives
// (false, false) for a refusal by the server, and a failed transfer gives (false, true).
void sendTraceRecord(const char* path, const base::Json& params,
                     std::function<void(bool saved, bool transportFailed)> answered) {
  auto request = TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), path, kSaveFile),
      TQAPIHelper::signParams(params, 5), 1, TQBaseModel::Headers{},
      [answered](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        answered(envelope.returncode == 0, false);
      },
      [answered](const auto&, const base::Error&) { answered(false, true); });
  // The loading view's handler holds the request weakly, so that the view does not prolong its
  // life; if the request is gone, there is nothing left to cancel.
  std::weak_ptr<KZHttpRequest> weakRequest = request;
  AMToastView::toastView(true)->showLoading("正在保存", [weakRequest] {
    if (auto request = weakRequest.lock()) request->cancel();
  });
}

void closeForm(const std::shared_ptr<ui::View>& form) {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(form, 1);
}

void showCallPrompt(const std::shared_ptr<ui::AlertViewDelegate>& form) {
  ui::AlertView::create("给该顾客打个电话", std::nullopt, form, "取消", {"呼叫"})->show();
}

void answerCallPrompt(const Context& context, int buttonIndex) {
  const auto& chance = context.chance;
  // Both log functions take the same arguments, so one call serves either choice. Only the call
  // button goes on to dial.
  const auto& event = buttonIndex == kAlertCall
                          ? TQLogStatistics::c_app_qvn_cluealertphonewithpagename
                          : TQLogStatistics::c_app_qvn_cluealertcancelwithpagename;
  event(context.page, chance.cdrIDValue(), chance.customerState, context.source,
        chance.orderidValue());
  if (buttonIndex == kAlertCall) dial(chance);
}

void showContactSheet(const Context& context, const std::shared_ptr<ui::View>& form,
                      const std::shared_ptr<ui::ActionSheetDelegate>& delegate) {
  TQLogStatistics::c_app_qvn_trackphonewithpagename(context.page, context.chance.cdrIDValue());
  ui::ActionSheet::create("请选择联系方式", delegate, "取消", std::nullopt, {"拨打电话", "发送短信"})
      ->showInView(form);
}

// Any other index, such as that of "取消", is neither logged nor acted on.
void answerContactSheet(const Context& context, int buttonIndex) {
  const auto& chance = context.chance;
  if (buttonIndex == kSheetCall) {
    TQLogStatistics::c_app_qvn_offercusphonewithpagename(context.page, chance.cdrIDValue(),
                                                         chance.customerState, context.source,
                                                         chance.orderidValue());
    dial(chance);
  } else if (buttonIndex == kSheetMessage) {
    TQLogStatistics::c_app_qvn_offermessagewithpagename(context.page, chance.cdrIDValue(),
                                                        chance.customerState, context.source);
    sendTextMessage(chance);
  }
}

// Every failure shows the toast, but each kind is logged only once per FailureReports: two
// refusals give one event, a refusal and then a transport failure give two. The caller therefore
// has to keep the same object across attempts. Successes are logged each time.
void reportSave(const Context& context, bool saved, bool transportFailed,
                FailureReports& reported) {
  const auto& chance = context.chance;
  if (saved) {
    TQLogStatistics::c_app_qvn_tracksavewithpagename(context.page, chance.cdrIDValue(), true,
                                                     chance.orderidValue());
    toast("保存成功", ui::Image::named("tips_icon_success"));
    return;
  }
  toast("保存失败", ui::Image::named("tips_icon_error"));
  // A reference, so that setting it below marks the caller's flag and not a copy.
  bool& once = transportFailed ? reported.transport : reported.refusal;
  if (once) return;
  once = true;
  TQLogStatistics::c_app_qvn_tracksavewithpagename(context.page, chance.cdrIDValue(), false,
                                                   chance.orderidValue());
}

// ---- Desired series

void DesiredSeries::choose(std::shared_ptr<TQSelectedCarModel> selection,
                           const std::shared_ptr<TQTrackDesireCarViewDelegate>& chipDelegate) {
  // The limit is checked first, so a full list shows its toast whatever was selected. A null
  // selection or a series already in the list is dropped silently, while one without a name asks
  // for a choice.
  const std::size_t n = cars_.size();
  if (n >= kMaxSeries) return toast("最多只能选择3个车系", ui::Image::named("tips_icon_error"));
  if (!selection) return;
  const std::string name = seriesName(*selection);
  if (name.empty()) return toast("请选择车系");
  // Keeping names unique lets remove() take the first car with a matching name.
  for (const auto& chosen : cars_)
    if (seriesName(*chosen) == name) return;
  if (n == 0) row_->hideBottomLine();
  cars_.push_back(std::move(selection));
  addChip(name, chipDelegate);
  // Has to follow addChip(), which shows the add button again; at the limit this hides it and
  // makes the row refuse taps.
  row_->setShouldHidenAddBtn(cars_.size() == kMaxSeries);
}

void DesiredSeries::addChip(const std::string& name,
                            const std::shared_ptr<TQTrackDesireCarViewDelegate>& chipDelegate) {
  row_->changeDesireCarRowViewStyle();
  auto chip = TQTrackDesireCarView::desireCarViewWithCarSelierName(name);
  chip->setDelegate(chipDelegate);
  chips_.push_back(chip);
  // The chip becomes a sibling of the row, since placeChips() works out its position from the
  // row's frame.
  if (auto container = row_->superview()) container->addSubview(chip);
  placeChips();
  // Reports the change in height, plus one chip here and minus one in remove(), after the chips
  // are in place.
  if (resized_) resized_(kChipHeight);
}

// Takes away the chip and its car together. The name has to match the chip's own, otherwise
// nothing changes. carName must not refer to the string inside the chip, because it is read after
// the chip is released.
void DesiredSeries::remove(TQTrackDesireCarView& chip, const std::string& carName) {
  if (chip.strCarSelierName() != carName) return;
  chip.removeFromSuperview();
  // This drops the list's ownership and may destroy the chip, so the chip is not used below this
  // line.
  std::erase_if(chips_, [&](const auto& view) { return view.get() == &chip; });
  auto first = std::find_if(cars_.begin(), cars_.end(),
                            [&](const auto& car) { return seriesName(*car) == carName; });
  if (first != cars_.end()) cars_.erase(first);
  placeChips();
  row_->setShouldHidenAddBtn(cars_.size() == kMaxSeries);
  // Has to come after setShouldHidenAddBtn(), which has just shown the add button; with no series
  // left, the placeholder and arrow take its place.
  if (cars_.empty()) row_->showCarTipsLabel();
  if (resized_) resized_(-kChipHeight);
}

// Stacks the chips directly below the row in the order chosen. With the row ending at 90 they
// start at 90, 135 and 180; when the middle one goes, the last moves up to 135.
void DesiredSeries::placeChips() {
  double top = row_->frame().maxY();
  for (const auto& chip : chips_) {
    chip->setFrame({0, top, leadslook::screenWidth(), kChipHeight});
    top = chip->frame().maxY();
  }
}

// Gives one id for each chosen series without merging repeats, so two series of brand "7" give
// "7,7". seriesIds() walks the same list in the same order.
std::string DesiredSeries::brandIds() const {
  return joined(cars_, [](const TQSelectedCarModel& car) {
    return car.mBrand ? car.mBrand->BrandId.value_or("") : "";
  });
}

std::string DesiredSeries::seriesIds() const {
  return joined(cars_, [](const TQSelectedCarModel& car) {
    return car.mSeries ? car.mSeries->SeriesId.value_or("") : "";
  });
}

}  // namespace trackform
