/*
 * Runs the password form in two modes: an ordinary change with an old password row and a back
 * button, and a reset of the initial password with neither. The done button checks the fields,
 * then posts the passwords, and the answer returns to didAnswer or didFail. A refusal or error
 * leaves the form open for another try. Success closes the screen and then posts the logout
 * notification. Each checked attempt and each answer that is handled goes to statistics under an
 * event name chosen by mode.
 */
#include "app/account/TQUpdatePassword.h"

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/util/StringUtil.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/error.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/base/weak_bind.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQUpdatePassword)

namespace {

constexpr double kPasswordBarHeight = 64;
constexpr double kPasswordRowHeight = 45;
constexpr double kLabelX = 15;
const ui::Color kTextColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kPasswordLineColor = ui::Color::fromRGB(209, 209, 209);
// Used both to measure the titles and to draw them, so the measured widths fit the labels.
ui::Font rowFont() { return ui::Font::systemFont(15); }

void passwordToast(const std::string& message, const char* icon) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(icon), 2);
}

std::shared_ptr<ui::View> passwordHairline(const ui::Rect& frame) {
  auto line = ui::View::create(frame);
  line->setBackgroundColor(kPasswordLineColor);
  return line;
}

}  // namespace

std::shared_ptr<TQUpdatePassword> TQUpdatePassword::create(const ui::Rect& frame, bool isReset) {
  auto screen = ui::makeView<TQUpdatePassword>(frame);
  // The mode must be set before initView, which reads it to choose the title, the rows and the
  // back button. Changing it afterwards would not rebuild the form.
  screen->isReset_ = isReset;
  screen->setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  screen->initView();
  return screen;
}

void TQUpdatePassword::initView() {
  const double width = bounds().size.width;
  // The thickness of one physical pixel in layout units: 0.5 at scale 2.
  const double pixel = 1 / ui::Screen::main().scale();

  auto bar = TQTopBar::create({0, 0, width, kPasswordBarHeight});
  bar->btnTitle()->setTitle(isReset_ ? "修改初始密码" : "修改密码", ui::ControlState::Normal);
  if (!isReset_) {
    bar->setLetfTitle("返回");
    bar->btnLeft()->addTarget(self(), &TQUpdatePassword::onClickTopBar,
                              ui::ControlEvent::TouchUpInside);
  }
  bar->setRightTitle("完成");
  bar->btnRight()->addTarget(self(), &TQUpdatePassword::onBtnClick,
                             ui::ControlEvent::TouchUpInside);
  addSubview(bar);

  // The reference binds each row to the member that will own its field, so the loop below can fill
  // in the right member without knowing which row it is on.
  struct Row {
    const char* title;
    std::shared_ptr<ui::TextField>& field;
  };
  std::vector<Row> rows;
  // In reset mode this row is left out and pwOldTextField_ is never assigned, so code that reads
  // it has to check the mode or oldPwd_ first.
  if (!isReset_) rows.push_back({"旧密码: ", pwOldTextField_});
  rows.push_back({"新密码: ", pwNewTextField_});
  rows.push_back({"确认密码:", pwReNewTextField_});

  // Each row has a line above it and one more closes the panel. At scale 2, three rows take 3 * 45
  // + 4 * 0.5 = 137, and two take 91.5.
  const double count = static_cast<double>(rows.size());
  auto panel = ui::View::create(
      {0, kPasswordBarHeight + 20, width, count * kPasswordRowHeight + (count + 1) * pixel});
  panel->setBackgroundColor(ui::Color::white());
  addSubview(panel);
  // The first two labels share the width of the longer title so that the fields line up.
  const double sharedWidth = StringUtil::sizeWithFontEX("旧密码: ", rowFont()).width;
  double y = 0;
  for (size_t index = 0; index < rows.size(); ++index) {
    const bool first = index == 0;
    // The top line spans the panel; the lines between rows start at the label's inset.
    panel->addSubview(
        passwordHairline({first ? 0 : kLabelX, y, first ? width : width - kLabelX, pixel}));
    y += pixel;
    // The last title has a different length and is measured by itself, so its field may start at
    // another x than those above.
    const bool last = index + 1 == rows.size();
    const double labelWidth =
        last ? StringUtil::sizeWithFontEX(rows[index].title, rowFont()).width : sharedWidth;
    auto label = ui::Label::create({kLabelX, y, labelWidth, kPasswordRowHeight});
    label->setText(rows[index].title);
    label->setFont(rowFont());
    label->setTextColor(kTextColor);
    panel->addSubview(label);
    // Leaves 10 on both sides of the field. With a label 60 wide in a width of 320, the field
    // starts at 85 and is 225 wide.
    const double fieldX = kLabelX + labelWidth + 10;
    auto field = ui::TextField::create({fieldX, y, width - fieldX - 10, kPasswordRowHeight});
    field->setSecureTextEntry(true);
    // Automatic capitals would change a password whose characters the user cannot see.
    field->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    panel->addSubview(field);
    // Writes through the reference into the view's member, which is how onBtnClick and updatePw
    // later reach the field.
    rows[index].field = field;
    y += kPasswordRowHeight;
  }
  // After the loop y is the bottom of the last row, 136.5 for three rows at scale 2, so this line
  // exactly fills the remaining height.
  panel->addSubview(passwordHairline({0, y, width, pixel}));

  auto hint = ui::Label::create();
  hint->setText("密码不少于8位，且至少包含字母、数字、特殊符号");
  hint->setFont(ui::Font::systemFont(13));
  hint->setTextColor(ui::Color::fromRGB(141, 142, 144));
  hint->sizeToFit();
  hint->setFrame({{kLabelX, panel->frame().maxY() + 10}, hint->frame().size});
  addSubview(hint);

  AnalyticsStatistics::event(isReset_ ? "resetPWView" : "minePasswordView");
}

void TQUpdatePassword::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  // Applies in both modes, so an ordinary change is left through the back button or by succeeding.
  setIsSupportGesturesToBack(false);
}

void TQUpdatePassword::reportOutcome(const std::string& code) const {
  AnalyticsStatistics::eventAttributes(isReset_ ? "resetPWAction" : "minePasswordDone",
                                       {{"code", code}});
}

void TQUpdatePassword::onClickTopBar() {
  AnalyticsStatistics::event("minePasswordBack");
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQUpdatePassword::onBtnClick() {
  // Only the first empty field is reported, from top to bottom. The mode test must come before the
  // old field is read, because that field does not exist in reset mode.
  std::optional<std::string> missing;
  if (!isReset_ && pwOldTextField_->text().empty()) {
    missing = "请输入旧密码";
  } else if (pwNewTextField_->text().empty()) {
    missing = "请输入新密码";
  } else if (pwReNewTextField_->text().empty()) {
    missing = "请确认新密码";
  }
  if (missing) {
    reportOutcome(*missing);
    ui::AlertView::create("提示", *missing, nullptr, "确定")->show();
    return;
  }
  // Reached only when both entries are filled in, so two empty fields cannot count as a match.
  if (pwNewTextField_->text() != pwReNewTextField_->text()) {
    reportOutcome("新密码不一致");
    return passwordToast("新密码不一致", AMToastView::kErrorIconName);
  }
  updatePw();
}

void TQUpdatePassword::updatePw() {
  AMToastView::toastView(true)->showLoading("正在修改...", [] {});
  base::Json params = base::Json::object();
  // A preset oldPwd_ takes precedence over the typed one, and the field is read only without it.
  // Reset mode has no such field, so there oldPwd_ must be set before submitting.
  api::putPassword(params, "olderpwd", oldPwd_ ? *oldPwd_ : pwOldTextField_->text());
  api::putPassword(params, "newpwd", pwNewTextField_->text());
  // Signing takes the finished parameters, so both passwords have to be added first. The callbacks
  // hold the screen weakly: a reply that arrives after it is gone is dropped without a toast or
  // event.
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/wdx/v1", "/user/UpdateDealerPassword.ashx"),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodPost,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock()) self->didAnswer(envelope);
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (auto self = weak.lock()) self->didFail(error);
      });
}

void TQUpdatePassword::didAnswer(const TQResponseModel& envelope) {
  // Zero means success; for another code the server's message is shown, or an empty text if it
  // sent none.
  if (envelope.returncode != 0) {
    reportOutcome("失败");
    return passwordToast(envelope.message.value_or(""), AMToastView::kErrorIconName);
  }
  reportOutcome("成功");
  passwordToast("修改成功", AMToastView::kSuccessIconName);
  // If the target view is still alive it is closed instead of this screen; otherwise this screen
  // closes itself.
  auto target = target_.lock();
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(target ? target : self(), 0);
  // Posted even when there is no navigator. Passing this after closeView works because the
  // response callback holds a strong pointer until didAnswer returns.
  base::NotificationCenter::defaultCenter().post(kLogoutNotification, this);
}

void TQUpdatePassword::didFail(const base::Error& error) {
  // The same code as for a refusal by the server, so statistics do not tell the two apart.
  reportOutcome("失败");
  passwordToast(error.domain, AMToastView::kErrorIconName);
}
