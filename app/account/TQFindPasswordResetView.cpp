/*
 * Takes a new password twice and sends it with the number, code and dealer id that were set on the
 * screen. The finish button and the return key of the second field both end in
 * onClickSureButton(), which checks the input and sends the request. didAnswer() reports the
 * outcome and on success closes the verification step together with this screen. The three values
 * handed over are optional and go out as empty strings when unset, so they have to be set before
 * the user can submit.
 */
#include "app/account/TQFindPasswordResetView.h"

#include "app/core/api/AccountEndpoints.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/error.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQFindPasswordResetView)

namespace {

constexpr double kResetBarHeight = 64;
constexpr double kResetRowHeight = 50;
const ui::Color kResetTextColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kResetBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kResetLineColor = ui::Color::fromRGB(209, 209, 209);

void toast(const std::string& message, const char* icon) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(icon), 2);
}

}  // namespace

void TQFindPasswordResetView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

void TQFindPasswordResetView::initView() {
  const double width = bounds().size.width;
  const double pixel = 1 / ui::Screen::main().scale();
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));

  tbTop_ = TQTopBar::create({0, 0, width, kResetBarHeight});
  tbTop_->setBackgroundColor(ui::Color::fromRGB(250, 250, 250, 0.94));
  tbTop_->btnTitle()->setTitle("重置密码", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->setRightTitle("完成");
  tbTop_->btnLeft()->setTitleColor(kResetBlue, ui::ControlState::Normal);
  tbTop_->btnRight()->setTitleColor(kResetBlue, ui::ControlState::Normal);
  tbTop_->btnLeft()->addTarget(self(), &TQFindPasswordResetView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(self(), &TQFindPasswordResetView::onClickSureButton,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  vScroll_ =
      ui::ScrollView::create({0, kResetBarHeight, width, bounds().size.height - kResetBarHeight});
  vScroll_->setBackgroundColor(ui::Color::clear());
  addSubview(vScroll_);
  // Fills the scroll view and is added before the field panel, so it lies beneath it: a tap beside
  // the panel closes the keyboard, while taps on the fields still reach them.
  auto background = ui::Button::create(vScroll_->bounds());
  background->addTarget(self(), &TQFindPasswordResetView::dismissKeyboard,
                        ui::ControlEvent::TouchUpInside);
  vScroll_->addSubview(background);

  // Room for two rows and the three lines around them; at a screen scale of 2 that is 100 plus
  // 1.5.
  vField_ = ui::View::create({0, 15, width, 2 * kResetRowHeight + 3 * pixel});
  vField_->setBackgroundColor(ui::Color::white());
  vScroll_->addSubview(vField_);
  // The running top edge, shared by both helpers through their reference captures. At a scale of 2
  // it goes 0, 0.5, 50.5, 51, 101, 101.5 and so ends at the panel's height.
  double y = 0;
  auto addLine = [&](double x) {
    vField_->addSubview(
        ViewUtil::initLineWithFrame<ui::View>({x, y, width - x, pixel}, kResetLineColor));
    y += pixel;
  };
  auto addRow = [&](const char* title, int tag) {
    auto label = ui::Label::create();
    label->setText(title);
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(kResetTextColor);
    label->sizeToFit();
    // The measured width is kept, but the height becomes the full row, so that the title is
    // centred in it.
    label->setFrame({10, y, label->frame().size.width, kResetRowHeight});
    vField_->addSubview(label);
    const double x = label->frame().maxX();
    // The field begins where the title ends, so the two fields start at different x when their
    // titles differ in width. Its 20 of height leave 15 above and below in the row.
    auto field = ui::TextField::create({x, y + 15, width - x - 10, 20});
    field->setTag(tag);
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->setTextColor(kResetTextColor);
    field->setFont(ui::Font::systemFont(15));
    field->setSecureTextEntry(true);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setDelegate(self());
    vField_->addSubview(field);
    y += kResetRowHeight;
    return field;
  };
  // The order of these calls is the layout from top to bottom, since each one moves y on. The
  // middle line is indented by 10 to start at the titles' edge.
  addLine(0);
  tfPassword_ = addRow("新密码：", kPasswordTag);
  tfPassword_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  tfPassword_->setReturnKeyType(ui::ReturnKeyType::Next);
  addLine(10);
  tfPasswordConfir_ = addRow("确认密码：", kConfirmTag);
  tfPasswordConfir_->setAutocorrectionType(ui::TextAutocorrectionType::No);
  addLine(0);
}

void TQFindPasswordResetView::dismissKeyboard() { endEditing(true); }

void TQFindPasswordResetView::onClickBackBtn() {
  endEditing(true);
  // Closes just this screen, so the user is back at the verification step, unlike after a
  // successful reset.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

std::optional<bool> TQFindPasswordResetView::textFieldShouldReturn(ui::TextField& field) {
  // Return on the first field moves on to the second, and there it submits as the finish button
  // does.
  if (&field == tfPassword_.get()) {
    tfPasswordConfir_->becomeFirstResponder();
  } else if (&field == tfPasswordConfir_.get()) {
    onClickSureButton();
  }
  return true;
}

void TQFindPasswordResetView::onClickSureButton() {
  if (!OMG::isValidClick()) return;
  // Editing ends before the texts are read, so the checks work on the fields' final content.
  endEditing(true);
  const std::string& password = tfPassword_->text();
  const std::string& confirmation = tfPasswordConfir_->text();
  // Trimming serves only to refuse a password made of blanks. The comparison and the request use
  // the text as typed, so spaces at its ends count.
  if (StringUtil::trim(password).empty()) return toast("请输入新密码", AMToastView::kErrorIconName);
  if (confirmation.empty()) return toast("请确认新密码", AMToastView::kErrorIconName);
  if (password != confirmation) return toast("两次密码输入不一致", AMToastView::kErrorIconName);

  base::Json params = base::Json::object();
  api::putPassword(params, "password", password);
  // The server gets the code again together with the number and the dealer id, as this request
  // stands apart from the one that checked them.
  params["code"] = code_.value_or("");
  params["mobile"] = mobile_.value_or("");
  params["dealerid"] = dealerid_.value_or("");
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), "/wdx/v1", "/dealer/ResetPwd.ashx"),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodGet,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        // An answer that arrives after the screen has gone is dropped.
        if (auto self = weak.lock()) self->didAnswer(envelope.returncode, envelope.message);
      },
      [](const auto&, const base::Error& error) {
        toast(error.domain, AMToastView::kErrorIconName);
      });
}

void TQFindPasswordResetView::didAnswer(long long returncode,
                                        const std::optional<std::string>& message) {
  if (returncode != 0) {
    // Without a text from the server no message is shown. The screen stays open either way, with
    // both entries kept for another attempt.
    if (message) return toast(*message, AMToastView::kErrorIconName);
    return AMToastView::toastView()->hide();
  }
  toast("重置成功", AMToastView::kSuccessIconName);
  // Closing the verification step beneath takes this screen along.
  auto navigator = TQViewController::sharedNavigator();
  // Without a navigator the success message still shows, but nothing is closed.
  if (!navigator) return;
  // Despite the method's name, its result is used as the screen lying beneath this one. When there
  // is none, this screen stays open too.
  if (auto below = navigator->aboveSubview(this)) navigator->closeView(below, 1);
}
