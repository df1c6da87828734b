/*
 * Asks for a mobile number and a text-message code, has the server check the pair and opens the
 * reset step with both and the dealer id. The two top-bar buttons share onClickTopBar(), which
 * stops the countdown before going back or on. Going on passes through checkRegisterData() and
 * onNextBtnClick(), and the answer arrives in didAnswerCheck(). The two length limits are kept
 * differently: the number is checked before an edit takes effect, the code is cut after it.
 */
#include "app/account/TQFindPasswordCodeView.h"

#include "app/account/TQFindPasswordResetView.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/error.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQFindPasswordCodeView)

namespace {

constexpr size_t kMobileRow = 0;
constexpr size_t kCodeRow = 1;
// A row's title after an accepted edit; before the first edit it has the form's darker grey.
const ui::Color kEditedTitleColor = ui::Color::fromRGB(141, 142, 144);

}  // namespace

void TQFindPasswordCodeView::initWithFrame(const ui::Rect& frame) {
  TQAccountFormView::initWithFrame(frame);
  // The titles have to be stored before initView(), since creatInputView() makes one row per
  // title. Their order has to match kMobileRow and kCodeRow.
  initForm({"登录手机号：", "验证码："});
  initView();
}

void TQFindPasswordCodeView::initView() {
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  auto bar = creatTopBarView("找回密码", "返回", "下一步");
  bar->btnLeft()->addTarget(self(), &TQFindPasswordCodeView::onClickTopBar,
                            ui::ControlEvent::TouchUpInside);
  bar->btnRight()->addTarget(self(), &TQFindPasswordCodeView::onClickTopBar,
                             ui::ControlEvent::TouchUpInside);
  addSubview(bar);
  creatInputView(bar->frame().maxY());
  creatCloseKeyboardButton();
  // The observer is tied to the code field itself, so it can be registered only once
  // creatInputView() has made the rows.
  codeChange_ = base::NotificationCenter::defaultCenter().observe(
      this, ui::kTextFieldTextDidChangeNotification, row(kCodeRow).get(),
      [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->textFieldTextDidChange();
      });
  AnalyticsStatistics::event("findPWView");
}

void TQFindPasswordCodeView::configureRow(size_t, ui::TextField& field) const {
  // Both rows take digits, so the index plays no part.
  field.setKeyboardType(ui::KeyboardType::NumberPad);
}

std::string TQFindPasswordCodeView::trimmedMobile() const {
  return StringUtil::trim(row(kMobileRow)->text());
}

std::optional<bool> TQFindPasswordCodeView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range, const std::string& text) {
  // Only the mobile row can refuse an edit, and a refused edit leaves the title's colour alone.
  if (rowIndex(field) == int(kMobileRow) && !acceptsMobileEdit(field, text, kMobileLimit))
    return false;
  // A field outside the form has index -1, which turns into a huge size_t, and rowTitle() answers
  // nullptr for it. For a form row this also replaces the red that markEmptyRows() may have set.
  if (auto title = rowTitle(size_t(rowIndex(field)))) title->setTextColor(kEditedTitleColor);
  return true;
}

void TQFindPasswordCodeView::textFieldTextDidChange() {
  cutCommittedText(*row(kCodeRow), kCodeLimit);
}

std::optional<bool> TQFindPasswordCodeView::textFieldShouldBeginEditing(ui::TextField& field) {
  adjustWhenKeyboardShows(field);
  return true;
}

void TQFindPasswordCodeView::textFieldDidEndEditing(ui::TextField& field) {
  // The edit check refuses only a trailing space, so an insertion can still bring leading ones;
  // they go when the field loses the focus. The checks trim for themselves as well, since a button
  // can be tapped while a field is still being edited.
  field.setText(StringUtil::trim(field.text()));
}

void TQFindPasswordCodeView::onClickGetIdentify() {
  if (!OMG::isValidateMobile(trimmedMobile())) return showError(kWrongMobile);
  // Counts the requests made from this screen, failed ones included, but not the taps stopped by a
  // wrong number.
  ++codeCount_;
  device::Services::analytics()->eventAttributesCounter("findPWCode", base::Json::object(),
                                                        long(codeCount_));
  getTheVerificationCode(row(kMobileRow)->text(), kCodeType);
}

void TQFindPasswordCodeView::onClickTopBar(ui::Control& sender) {
  if (sender.tag() == 1) {
    recoveryVerificationCode();
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
    return;
  }
  if (!checkRegisterData()) return;
  // This screen stays open under the reset step, so the countdown ends here and a user who comes
  // back finds the code button enabled. The server has not answered yet, so the same holds after a
  // refused code.
  recoveryVerificationCode();
  onNextBtnClick();
}

bool TQFindPasswordCodeView::checkRegisterData() {
  // Empty rows are reported before the number's form is checked, and the message carries their
  // count, such as 2 when nothing has been filled in.
  if (const size_t empty = markEmptyRows()) {
    showError("您还有" + std::to_string(empty) + "项未填写");
    return false;
  }
  if (!OMG::isValidateMobile(trimmedMobile())) {
    showError(kWrongMobile);
    return false;
  }
  return true;
}

void TQFindPasswordCodeView::onNextBtnClick() {
  const std::string mobile = trimmedMobile();
  const std::string code = StringUtil::trim(row(kCodeRow)->text());
  // Repeats the checks of checkRegisterData() because this method is public and can be called
  // without it.
  if (!OMG::isValidateMobile(mobile)) return showError(kWrongMobile);
  if (code.empty()) return showError("输入错误，请正确填写验证码");
  AMToastView::toastView(true)->showLoading("申请提交中...", [] {});
  const base::Json params = {{"mobile", mobile}, {"code", code}};
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/wdx/v1", "/dealer/FindPwd.ashx"),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodGet,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock())
          self->didAnswerCheck(envelope.returncode, envelope.message, envelope.result);
      },
      [](const auto&, const base::Error& error) { showError(error.domain); });
}

void TQFindPasswordCodeView::didAnswerCheck(long long returncode,
                                            const std::optional<std::string>& message,
                                            const base::Json& result) {
  if (returncode != 0) {
    // The event carries the server's text, or a general failure word when there is none. In that
    // second case the user sees no message, and just the loading overlay goes away.
    AnalyticsStatistics::eventAttributes("findPWAction", {{"code", message.value_or("失败")}});
    if (message) return showError(*message);
    return AMToastView::toastView()->hide();
  }
  AMToastView::toastView()->hide();
  AnalyticsStatistics::eventAttributes("findPWAction", {{"code", "成功"}});
  auto navigator = TQViewController::sharedNavigator();
  auto reset = TQFindPasswordResetView::create(navigator ? navigator->vMain()->bounds()
                                                         : ui::Screen::main().bounds());
  // The reset step sends these three values along with the new password, so they are set before it
  // opens.
  reset->setMobile(trimmedMobile());
  reset->setCode(StringUtil::trim(row(kCodeRow)->text()));
  // The result as a whole is read as the dealer id, not a member of it.
  reset->setDealerid(base::stringValue(result));
  if (navigator) navigator->openView(reset, 1, 0);
}
