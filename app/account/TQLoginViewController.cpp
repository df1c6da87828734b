/*
 * Builds the login form and runs a login from the tap to the closing of the screen. The submit
 * button and the Return key of the password field both start the request, and the helper's answer
 * comes back through loginDidFinish, which splits it into success and failure. Both endings go
 * through report, which tells the stored block, then the delegate, then the statistics. After a
 * success the screen either gives way to the password change or closes after a short delay.
 * Openers go by isShowing_, so a way out has to clear it, which the endEditing without an argument
 * does.
 */
#include "app/account/TQLoginViewController.h"

#include "app/account/AccountNavigation.h"
#include "app/account/TQFindPasswordCodeView.h"
#include "app/account/TQRegisterDealerView.h"
#include "app/account/TQUpdatePassword.h"
#include "app/account/UserLogInOutHelper.h"
#include "app/core/session/TQLoginModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/CoreHelpers.h"
#include "app/core/util/OMG.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/TextFieldKZKit.h"
#include "platform/base/date_format.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/base/weak_bind.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard_avoiding_scroll_view.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQLoginViewController)

namespace {

using Attribute = ui::LayoutConstraints::Attribute;

constexpr int kCloseDownwards = 4;
// Width of the form column: both underlines and the submit button use it, and the column is
// centred by it. In a frame 375 points wide the left edge lies at (375 - 185) / 2 = 95.
constexpr double kRowWidth = 185;
const ui::Color kHintColor = ui::Color::fromRGB(215, 232, 255);
const ui::Color kLoginLineColor = ui::Color::fromRGB(209, 209, 209);
const ui::Color kLoginBlue = ui::Color::fromRGB(11, 149, 255);

// One holder for every login screen, created on first use, so it is ready even when the callback
// is set from another static initialiser. It starts empty, which locatedCityName has to check.
TQLoginViewController::LocatedCity& locatedCity() {
  static TQLoginViewController::LocatedCity shared;
  return shared;
}

// The view takes the size of its picture here, because buildViews pins the logo and the icons by
// position alone and sets no width or height for them.
std::shared_ptr<ui::ImageView> imageView(const char* name) {
  auto view = ui::ImageView::create(ui::Image::named(name));
  view->sizeToFit();
  return view;
}

// A borderless input; the thin lines in buildViews serve as its underline. The tag matters, since
// textFieldShouldReturn tells the two inputs apart by it.
std::shared_ptr<ui::TextField> field(int tag, const char* placeholder) {
  auto field = ui::TextField::create();
  field->setTag(tag);
  field->setBorderStyle(ui::TextBorderStyle::None);
  field->setAttributedPlaceholder(
      ui::AttributedString(placeholder, {.foregroundColor = kHintColor}));
  field->setTextColor(ui::Color::white());
  field->setFont(ui::Font::systemFont(14));
  field->setAutocorrectionType(ui::TextAutocorrectionType::No);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  return field;
}

std::shared_ptr<ui::Button> textButton(const char* title, const ui::Color& colour,
                                       ui::ContentHorizontalAlignment alignment) {
  auto button = ui::Button::create();
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(colour, ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  button->setContentHorizontalAlignment(alignment);
  return button;
}

void showError(const std::string& message) {
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

}  // namespace

std::shared_ptr<TQLoginViewController> TQLoginViewController::sharedLogin(SuccessBlock block) {
  // The holder is allocated once and never deleted, so the shared screen is not destroyed by
  // static destructors at exit.
  static auto* shared = new core_helpers::PerSandbox<std::shared_ptr<TQLoginViewController>>();
  // This must stay a reference: assigning to it below is what keeps the new screen for the next
  // call.
  auto& screen = shared->get();
  if (!screen) screen = create(ui::Screen::main().bounds(), nullptr);
  screen->successBlock_ = std::move(block);
  return screen;
}

// The block is stored only after makeView has returned, so code that runs while the view is being
// set up cannot count on it.
std::shared_ptr<TQLoginViewController> TQLoginViewController::create(const ui::Rect& frame,
                                                                     SuccessBlock block) {
  auto screen = ui::makeView<TQLoginViewController>(frame);
  screen->successBlock_ = std::move(block);
  return screen;
}

void TQLoginViewController::setLocatedCity(LocatedCity city) { locatedCity() = std::move(city); }

std::optional<std::string> TQLoginViewController::locatedCityName() {
  // Calling an empty std::function throws, so an unset source is answered with no name. In
  // locatedCity()() the first call fetches the function and the second runs it.
  return locatedCity() ? locatedCity()() : std::nullopt;
}

void TQLoginViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  buildViews(frame);
}

// Creates the views, adds them to their parents and only then relates them to each other in
// layout_. The background is added first so that it lies beneath the scroll view. The frame's
// height also places the logo: at a height of 600 its top is 0.22 * 600 = 132.
void TQLoginViewController::buildViews(const ui::Rect& frame) {
  const double width = frame.size.width;
  const double height = frame.size.height;
  // One device pixel in points, for example 0.5 on a screen of scale 2.
  const double line = 1 / ui::Screen::main().scale();

  auto background = imageView("login_bg");
  background->setContentMode(ui::ContentMode::ScaleAspectFill);
  background->setClipsToBounds(true);
  addSubview(background);
  vScroll_ = ui::KeyboardAvoidingScrollView::create();
  vScroll_->setBackgroundColor(ui::Color::clear());
  addSubview(vScroll_);
  vContent_ = ui::View::create();
  vScroll_->addSubview(vContent_);

  auto logo = imageView("login_logo");
  auto userIcon = imageView("login_user");
  tfAccount_ = field(kAccountTag, "请输入帐号");
  tfAccount_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
  tfAccount_->setReturnKeyType(ui::ReturnKeyType::Next);
  tfAccount_->setDelegate(self());
  // The account may be pasted; the password field keeps the menu off.
  TextFieldKZKit::setEnableEditMenu(*tfAccount_, true);
  auto firstLine = ui::View::create();
  firstLine->setBackgroundColor(kLoginLineColor);
  auto passwordIcon = imageView("login_password");
  tfPassword_ = field(kPasswordTag, "请输入密码");
  tfPassword_->setSecureTextEntry(true);
  tfPassword_->setDelegate(self());
  auto secondLine = ui::View::create();
  secondLine->setBackgroundColor(kLoginLineColor);

  auto submit = ui::Button::create();
  submit->setTitle("提交", ui::ControlState::Normal);
  submit->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  submit->titleLabel()->setFont(ui::Font::boldSystemFont(17));
  // One blue pixel serves three states, so the background picture stays the same while the button
  // is pressed. Clipping to the bounds lets the corner radius cut it.
  auto blue = core_helpers::imageWithColor(kLoginBlue, {1, 1});
  for (auto state :
       {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
    submit->setBackgroundImage(blue, state);
  submit->layer()->setCornerRadius(5);
  submit->setClipsToBounds(true);
  submit->addTarget(self(), &TQLoginViewController::onClickLoginButton,
                    ui::ControlEvent::TouchUpInside);
  auto find = textButton("忘记密码?", kHintColor, ui::ContentHorizontalAlignment::Right);
  find->addTarget(self(), &TQLoginViewController::onClickFindButton,
                  ui::ControlEvent::TouchUpInside);
  auto registration =
      textButton("立即注册", ui::Color::white(), ui::ContentHorizontalAlignment::Left);
  registration->addTarget(self(), &TQLoginViewController::onClickRegisterButton,
                          ui::ControlEvent::TouchUpInside);

  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           logo, userIcon, tfAccount_, firstLine, passwordIcon, tfPassword_, secondLine, submit,
           find, registration})
    vContent_->addSubview(view);

  const auto& self_ = self();
  // The background and the scroll view follow all four edges of the screen. The content is as wide
  // as the scroll view, which leaves nothing to scroll sideways, and its height is the one the
  // frame had when the views were built.
  layout_.pin(background, Attribute::Left, self_, Attribute::Left)
      .pin(background, Attribute::Right, self_, Attribute::Right)
      .pin(background, Attribute::Top, self_, Attribute::Top)
      .pin(background, Attribute::Bottom, self_, Attribute::Bottom)
      .pin(vScroll_, Attribute::Left, self_, Attribute::Left)
      .pin(vScroll_, Attribute::Right, self_, Attribute::Right)
      .pin(vScroll_, Attribute::Top, self_, Attribute::Top)
      .pin(vScroll_, Attribute::Bottom, self_, Attribute::Bottom)
      .pin(vContent_, Attribute::Left, vScroll_, Attribute::Left)
      .pin(vContent_, Attribute::Top, vScroll_, Attribute::Top)
      .pin(vContent_, Attribute::Width, vScroll_, Attribute::Width)
      .set(vContent_, Attribute::Height, height)
      .pin(logo, Attribute::Top, vContent_, Attribute::Top, 0.22 * height)
      .pin(logo, Attribute::CenterX, vContent_, Attribute::CenterX)
      .pin(userIcon, Attribute::Left, vContent_, Attribute::Left, (width - kRowWidth) / 2)
      .pin(userIcon, Attribute::Top, logo, Attribute::Bottom, 68);
  placeBesideIcon(tfAccount_, userIcon);
  // The lines and the next row hang on the icons, not on the inputs, so changing an input's height
  // does not move the rows.
  layout_.pin(firstLine, Attribute::Left, userIcon, Attribute::Left)
      .pin(firstLine, Attribute::Top, userIcon, Attribute::Bottom, 15)
      .set(firstLine, Attribute::Width, kRowWidth)
      .set(firstLine, Attribute::Height, line)
      .pin(passwordIcon, Attribute::Left, userIcon, Attribute::Left)
      .pin(passwordIcon, Attribute::Top, firstLine, Attribute::Bottom, 15);
  placeBesideIcon(tfPassword_, passwordIcon);
  // From here down each top edge refers to the element above, so a new row means pinning the next
  // one again. The two links of 85 points and the gap of 16 span 186 points, about the width of
  // the column.
  layout_.pin(secondLine, Attribute::Left, firstLine, Attribute::Left)
      .pin(secondLine, Attribute::Top, passwordIcon, Attribute::Bottom, 15)
      .pin(secondLine, Attribute::Width, firstLine, Attribute::Width)
      .pin(secondLine, Attribute::Height, firstLine, Attribute::Height)
      .pin(submit, Attribute::Left, userIcon, Attribute::Left)
      .pin(submit, Attribute::Width, firstLine, Attribute::Width)
      .pin(submit, Attribute::Top, secondLine, Attribute::Bottom, 30)
      .set(submit, Attribute::Height, 35)
      .pin(find, Attribute::Left, submit, Attribute::Left)
      .pin(find, Attribute::Top, submit, Attribute::Bottom, 30)
      .set(find, Attribute::Width, 85)
      .set(find, Attribute::Height, 20)
      .pin(registration, Attribute::Left, find, Attribute::Right, 16)
      .pin(registration, Attribute::Top, find, Attribute::Top)
      .pin(registration, Attribute::Width, find, Attribute::Width)
      .pin(registration, Attribute::Height, find, Attribute::Height);
  layout_.apply();
}

void TQLoginViewController::placeBesideIcon(const std::shared_ptr<ui::TextField>& field,
                                            const std::shared_ptr<ui::View>& icon) {
  // Only adds constraints to layout_; buildViews applies them after its last pin.
  layout_.pin(field, Attribute::Left, icon, Attribute::Right, 10)
      .pin(field, Attribute::Top, icon, Attribute::Top)
      .set(field, Attribute::Width, 160)
      .set(field, Attribute::Height, 20);
}

void TQLoginViewController::layoutSubviews() {
  TQView::layoutSubviews();
  // The constraints go first, because the content size is read from the frame they produce. In the
  // opposite order the scroll view would get the size of the previous pass.
  layout_.apply();
  vScroll_->setContentSize(vContent_->frame().size);
}

void TQLoginViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
  // From here on a caller that asks isShowing() knows not to open the shared screen a second time.
  isShowing_ = true;
  // Dark text would vanish into the dark background picture.
  ui::StatusBar::shared().setStyle(ui::StatusBarStyle::LightContent, animated);
}

void TQLoginViewController::viewWillHide(bool animated) {
  TQView::viewWillHide(animated);
  ui::StatusBar::shared().setStyle(ui::StatusBarStyle::Default, animated);
  // The overload without an argument, since the flag has to fall as well. This covers a closing
  // that did not come through dismissSelf.
  endEditing();
}

// Not the same as endEditing(true), which the click handlers call: that one leaves isShowing_
// alone, because the screen stays open while a login is running.
void TQLoginViewController::endEditing() {
  isShowing_ = false;
  endEditing(true);
}

// After a login this arrives as a delayed call. The flag falls before the close begins, and
// without a navigator the close is skipped.
void TQLoginViewController::dismissSelf() {
  endEditing();
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kCloseDownwards);
}

// Trimmed at each reading, so the empty check, the request and the failure report agree on the
// name: "  bob " gives "bob".
std::string TQLoginViewController::account() const {
  return base::trimWhitespace(tfAccount_->text());
}

// Return in the password field lands here too, so both ways in pass the same click filter and the
// same checks.
void TQLoginViewController::onClickLoginButton() {
  if (!OMG::isValidClick()) return;
  endEditing(true);
  const std::string password = tfPassword_->text();
  // An account made of blanks counts as empty because account() trims it; a password is taken
  // exactly as typed, blanks included.
  if (account().empty() || password.empty()) return showError("请输入用户名或密码");
  // The helper is fetched at the first attempt and kept for later ones. The completion is bound
  // weakly, so a pending request does not keep the screen alive.
  if (!loginHelper_) loginHelper_ = UserLogInOutHelper::userHelper();
  loginHelper_->dealerLoginWithUserName(
      account(), password, base::bindWeak(self(), &TQLoginViewController::loginDidFinish), true);
}

void TQLoginViewController::loginDidFinish(bool success, long long,
                                           const std::optional<std::string>& message,
                                           const std::shared_ptr<UserInfoModel>& model) {
  // A success without a record takes the failure path, so loginDidSucceed may read its model
  // without a null check.
  if (success && model) {
    loginDidSucceed(model);
  } else {
    loginDidFail(message);
  }
}

void TQLoginViewController::loginDidFail(const std::optional<std::string>& message) {
  const std::string parts[] = {locatedCityName().value_or(""), account(), message.value_or(""),
                               base::formatDate(base::Date::now(), "HH:mm:ss")};
  // Missing parts leave their dashes in place: no city, account "bob", no message, at 09:05:07
  // gives "-bob--09:05:07".
  AnalyticsStatistics::eventAttributes(
      "loginErr", {{"code", parts[0] + "-" + parts[1] + "-" + parts[2] + "-" + parts[3]}});
  report(false, nullptr);
}

// The login is saved before report runs, so the block and the delegate hear of it only after that
// step.
void TQLoginViewController::loginDidSucceed(const std::shared_ptr<UserInfoModel>& model) {
  TQLoginModel::saveLoginInfoWithAccount(account(), tfPassword_->text());
  AnalyticsStatistics::eventAttributes(
      "loginAction",
      {{"province", model->pname.value_or("")},
       {"city", model->cname.value_or("")},
       {"name", model->username.value_or("") + "-" + model->MemberName.value_or("")}});
  // Observers are told before the screen starts to leave, so they must not expect it to be closed
  // yet.
  report(true, model);
  // Only "0" leads to the password change; other values close the screen after kCloseDelay. The
  // weak binding lets the delayed close lapse if the screen has gone by then.
  if (model->islogin == "0") {
    openPasswordChange();
  } else {
    base::performAfterDelay(self(), kCloseDelay,
                            base::bindWeak(self(), &TQLoginViewController::dismissSelf));
  }
}

// The block is not cleared after use, so one opening can call it several times: two failed
// attempts and a good one give false, false, true. The record is null on a failure. The delegate
// is held weakly and skipped once it has gone.
void TQLoginViewController::report(bool success, const std::shared_ptr<UserInfoModel>& model) {
  if (successBlock_) successBlock_(success, model);
  if (auto delegate = delegate_.lock()) delegate->loginViewController(*this, success);
  TQLogStatistics::c_app_qvn_longin(className(), success);
}

void TQLoginViewController::openPasswordChange() {
  endEditing();
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The login closes before the next screen opens, so the change does not end up on top of it. The
  // old password is read from the input afterwards, so nothing may clear that field earlier.
  navigator->closeView(self(), 0);
  auto change = TQUpdatePassword::create(ui::Screen::main().bounds(), true);
  change->setOldPwd(tfPassword_->text());
  navigator->openView(change, 0, 0);
}

void TQLoginViewController::onClickFindButton() {
  // The filter comes first, so a rejected tap is neither counted nor opens a screen.
  if (!OMG::isValidClick()) return;
  endEditing(true);
  TQLogStatistics::c_app_qvn_resetpassword(className());
  AnalyticsStatistics::eventAttributes("loginClick", {{"item", "找回密码"}});
  account::openFromRight(TQFindPasswordCodeView::create(account::navigatorBounds()));
}

// Same steps in the same order as onClickFindButton, with its own statistics and target.
void TQLoginViewController::onClickRegisterButton() {
  if (!OMG::isValidClick()) return;
  endEditing(true);
  TQLogStatistics::c_app_qvn_longinregister(className());
  AnalyticsStatistics::eventAttributes("loginClick", {{"item", "去注册"}});
  account::openFromRight(TQRegisterDealerView::create(account::navigatorBounds()));
}

// Return in the account field moves on to the password, and there it submits. The answer is true
// for other fields as well.
std::optional<bool> TQLoginViewController::textFieldShouldReturn(ui::TextField& field) {
  if (field.tag() == kAccountTag) {
    tfPassword_->becomeFirstResponder();
  } else if (field.tag() == kPasswordTag) {
    onClickLoginButton();
  }
  return true;
}
