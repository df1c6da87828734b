/*
 * Checks the form's input and carries out binding and unbinding for one site. Input goes from
 * checkBindingPlatform either straight to operateAccount or first through the site's login, whose
 * answer didLogin reads before it sends "add". Both ways, and unbinding too, end in
 * accountOperated, which writes the result into the shared model, closes the screen on success and
 * informs the delegate. The login templates and the picture address come from mPlatformDetail,
 * which loadLoginPlatform fills. Network callbacks capture weak pointers, so an answer that
 * arrives after the screen is gone has no effect.
 */
#include "app/distribution/TQThirdAccountBindingViewController.h"

#include "app/core/network/APIServers.h"
#include "app/core/util/StringUtil.h"
#include "app/distribution/AccountToasts.h"
#include "app/distribution/FormKeyboard.h"
#include "app/distribution/PictureCode.h"
#include "app/distribution/TQThirdPlatformModel.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/clock.h"
#include "platform/base/value.h"
#include "platform/net/cookie_store.h"
#include "platform/net/url.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQThirdAccountBindingViewController)

namespace {

constexpr double kBindingBarHeight = 64;
constexpr const char* kWorking = "正在操作中...";
constexpr const char* kBindFailed = "绑定失败";
constexpr const char* kUnbindFailed = "解绑失败";

// The cookies the site's sign-in page left when its picture was loaded, as the login expects
// them back.
TQBaseModel::Headers signInPageCookies() {
  TQBaseModel::Headers headers;
  // An address that cannot be parsed gives no headers, and an empty cookie list gives no "Cookie"
  // entry, so the login is then sent without one.
  const auto parts = net::parseUrl(APIServers::address(APIServers::kSite3Passport));
  if (!parts) return headers;
  const auto cookies = net::CookieStore::shared().cookiesForUrl("https://" + parts->host + "/login.php");
  if (!cookies.empty()) headers["Cookie"] = net::CookieStore::requestHeaderValue(cookies);
  return headers;
}

}  // namespace

std::shared_ptr<TQThirdAccountBindingViewController> TQThirdAccountBindingViewController::create(
    const ui::Rect& frame, std::shared_ptr<TQSaleCarAssistantModel> mBinding) {
  auto screen = std::make_shared<TQThirdAccountBindingViewController>();
  // Set before initWithFrame, which already uses the model to request the login details and to
  // choose between the form and the bound panel.
  screen->mBinding_ = std::move(mBinding);
  screen->initWithFrame(frame);
  return screen;
}

// The two requests are held separately because the login details may still be loading while an
// account action runs; both end with the screen.
TQThirdAccountBindingViewController::~TQThirdAccountBindingViewController() {
  if (request_) request_->cancel();
  if (infoRequest_) infoRequest_->cancel();
}

void TQThirdAccountBindingViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // Starts before the form exists. An answer handled at that point would still store the details,
  // but reloadVerCodeWithURL would return early because vBinding_ is null.
  loadLoginPlatform();
  createSubViews();
  btnCloseKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [weak = weakSelf()](double height, ui::View* responder) {
        if (auto self = weak.lock()) form_keyboard::follow(*self->svBinding_, height, responder);
      });
}

void TQThirdAccountBindingViewController::createSubViews() {
  const double width = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, width, kBindingBarHeight});
  tbTop_->btnTitle()->setTitle("账号绑定", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQThirdAccountBindingViewController::onClickBack,
                               ui::ControlEvent::TouchUpInside);
  const auto& site = mBinding_ ? mBinding_->mPlatform : nullptr;
  // Decided once, while building. The screen does not switch between form and panel later; a
  // successful action closes it instead.
  const bool bound = site && site->isBound();
  if (bound) {
    tbTop_->setRightTitle("解除绑定");
    auto right = tbTop_->btnRight()->frame();
    // Widened to 100 and set against the right edge: at a width of 320 it starts at 220.
    tbTop_->btnRight()->setFrame({width - 100, right.minY(), 100, right.height()});
    tbTop_->btnRight()->addTarget(this, &TQThirdAccountBindingViewController::onClickUnbind,
                                  ui::ControlEvent::TouchUpInside);
  }
  addSubview(tbTop_);

  const double height = bounds().height() - kBindingBarHeight;
  svBinding_ = ui::ScrollView::create({0, kBindingBarHeight, width, height});
  svBinding_->setShowsVerticalScrollIndicator(false);
  addSubview(svBinding_);
  if (bound) {
    vUnBind_ = TQThirdAccountUnBindView::initWithAssistantModel({0, 0, width, height}, mBinding_);
    svBinding_->addSubview(vUnBind_);
  } else {
    vBinding_ = TQThirdAccountBindingView::initWithAssistantModel({0, 0, width, height}, mBinding_);
    vBinding_->setDelegate(self());
    svBinding_->addSubview(vBinding_);
    // One point taller than the scroll view itself, so the form has something to scroll even when
    // it would fit.
    svBinding_->setContentSize({width, height + 1});
  }
}

void TQThirdAccountBindingViewController::loadLoginPlatform() {
  const auto& site = mBinding_ ? mBinding_->mPlatform : nullptr;
  // Sites without a client login need no details, so nothing is requested and mPlatformDetail is
  // left as it is.
  if (!site || !site->needsClientLogin()) return;
  // checkBindingPlatform may call this again when the details are missing; an earlier request is
  // dropped so that two answers do not compete.
  if (infoRequest_) infoRequest_->cancel();
  infoRequest_ = TQThirdPlatformLoginDetailModel::getLoginDetailWithSite(
      site->carSiteId,
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        auto self = weak.lock();
        // A refused answer leaves mPlatformDetail as it was. If it is still empty, the next tap on
        // the bind button requests it again.
        if (!self || envelope.returncode != 0) return;
        auto detail = TQThirdPlatformLoginDetailModel::detailOf(envelope);
        if (!detail) return;
        self->mBinding_->mPlatformDetail = detail;
        // The picture is fetched at once although the code row starts hidden; the row is shown
        // later, if didLogin finds that a code is asked for.
        self->reloadVerCodeWithURL(detail->CheckCode.value_or(""));
      },
      nullptr);
}

void TQThirdAccountBindingViewController::thirdAccountBindingViewDidChangeVerCode(
    TQThirdAccountBindingView&) {
  const auto& detail = mBinding_->mPlatformDetail;
  // Without details the address is empty, and reloadVerCodeWithURL then does nothing.
  reloadVerCodeWithURL(detail ? detail->CheckCode.value_or("") : "");
}

void TQThirdAccountBindingViewController::reloadVerCodeWithURL(const std::string& address) {
  // This return has to come before startReloadVerCode: with no load there would be no finish call,
  // and the change button would stay disabled.
  if (address.empty() || !vBinding_) return;
  vBinding_->startReloadVerCode();
  // The flag is ignored and the form is finished either way, so the indicator stops and the button
  // works again. vBinding_ needs no second check, as it is set once and not cleared.
  picture_code::load(address, [weak = weakSelf()](auto image, bool) {
    if (auto self = weak.lock()) self->vBinding_->finishReloadVerCode(image);
  });
}

void TQThirdAccountBindingViewController::thirdAccountBindingView(
    TQThirdAccountBindingView& view, const std::string& name, const std::string& password,
    const std::optional<std::string>& vercode) {
  // Ends editing before the checks, so the keyboard is asked to close even when one of them stops
  // the binding.
  view.endEditing(true);
  checkBindingPlatform(name, password, vercode);
}

void TQThirdAccountBindingViewController::checkBindingPlatform(
    const std::string& name, const std::string& password,
    const std::optional<std::string>& vercode) {
  // The first failing check shows its message and ends the attempt. Trimming serves the check
  // alone: " ann " passes and is handed on with its spaces.
  if (StringUtil::trim(name).empty()) return account_toasts::showError("请输入用户名");
  if (StringUtil::trim(password).empty()) return account_toasts::showError("请输入密码");
  const auto& site = mBinding_->mPlatform;
  const auto& detail = mBinding_->mPlatformDetail;
  // Stays empty unless the code row is shown. This value later selects the login template, the
  // cookies and the way the placeholders are filled.
  std::optional<std::string> code;
  if (vBinding_ && vBinding_->showVerCode()) {
    if (StringUtil::trim(vercode.value_or("")).empty())
      return account_toasts::showError("请输入验证码");
    code = vercode;
    site->verCode = vercode;
  }
  // These sites need no login of their own, so the account goes directly to the service.
  if (!site->needsClientLogin()) return bindingPlatform("binding", name, password);
  // Without details there is no template to sign in with. They are requested again, but this
  // attempt is not resumed when they arrive; the user taps once more.
  if (!detail) return loadLoginPlatform();
  // Only site 3's login is checked here; another site that asks for it cannot be bound.
  if (site->siteId() != 3) return account_toasts::showError(kBindFailed);
  // The template must match the code: filledLoginUrl puts the time into {2} when there is no code,
  // but the code into {2} and the time into {3} when there is one.
  const auto& chosen = code ? detail->loginUrlWithcode : detail->loginUrl;
  helperGanJiLoginUrl(chosen.value_or(""), name, password, code);
}

void TQThirdAccountBindingViewController::bindingPlatform(const std::string& actionType,
                                                          const std::string& name,
                                                          const std::string& password) {
  // "add" arrives from didLogin while the loading toast of the login step is still up, so just
  // "binding" opens one here.
  if (actionType == "binding") account_toasts::showLoading(kWorking, true);
  operateAccount(actionType, name, password);
}

void TQThirdAccountBindingViewController::operateAccount(
    const std::string& actionType, const std::optional<std::string>& name,
    const std::optional<std::string>& password) {
  // True for both "binding" and "add"; it selects the messages, the new state and the delegate
  // method.
  const bool binding = actionType != "del";
  // Shares its slot with the login request. That one has already answered when didLogin sends
  // "add", so nothing running is lost.
  request_ = TQSaleCarAssistantModel::operateAccountWithActionType(
      actionType, mBinding_->mPlatform->carSiteId, name, password,
      [weak = weakSelf(), binding, name, password](const auto&, const TQResponseModel& envelope,
                                                   const auto&) {
        auto self = weak.lock();
        // An unbinding leaves neither a name nor a password.
        if (self) self->accountOperated(envelope, binding, binding ? name : std::nullopt,
                                        binding ? password : std::nullopt);
      },
      [weak = weakSelf(), binding](const auto&, const base::Error& error) {
        // A failed request shows a message and nothing more: the model stays unchanged and the
        // delegate is not called.
        if (weak.lock()) account_toasts::showFailure(error, binding ? kBindFailed : kUnbindFailed);
      });
}

void TQThirdAccountBindingViewController::accountOperated(const TQResponseModel& envelope,
                                                          bool binding,
                                                          const std::optional<std::string>& name,
                                                          const std::optional<std::string>& password) {
  const std::string message = envelope.message.value_or("");
  const bool done = envelope.returncode == 0;
  if (done) {
    // The model is shared with the opener, so it is updated before the delegate call below, which
    // then sees the new values. After unbinding, name and password are both empty.
    mBinding_->mPlatform->name = name;
    mBinding_->mPlatform->password = password;
    mBinding_->statediscribe =
        binding ? TQSaleCarAssistantModel::kBound : TQSaleCarAssistantModel::kUnbound;
    // A message from the service wins; the fixed text fills in when it is empty.
    account_toasts::showSuccess(message.empty() ? (binding ? "绑定成功" : "解绑成功") : message);
    // Closing comes before the delegate call. The success callback holds a locked self meanwhile,
    // so this object lives on even if the navigator drops its reference.
    closeScreen();
  } else {
    account_toasts::showError(message.empty() ? (binding ? kBindFailed : kUnbindFailed) : message);
  }
  // Reached after a refusal too, with done false. The screen then stays open for another try.
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (binding) {
    delegate->thirdAccountBindingViewControllerDidBindingPlatform(*this, mBinding_, done);
  } else {
    delegate->thirdAccountBindingViewControllerDidUnBindingPlatform(*this, mBinding_, done);
  }
}

void TQThirdAccountBindingViewController::helperGanJiLoginUrl(
    const std::string& loginTemplate, const std::string& name, const std::string& password,
    const std::optional<std::string>& vercode) {
  account_toasts::showLoading(kWorking, true);
  TQBaseModel::Headers headers;
  // With a code, the login must carry the cookies of the session that the picture belongs to.
  // Without one, a new session value is made from the clock, its fraction dropped: 12.7 gives
  // "GANJISESSID=12".
  if (vercode && !vercode->empty()) {
    headers = signInPageCookies();
  } else {
    headers["Cookie"] = "GANJISESSID=" +
                        std::to_string(static_cast<long long>(base::Clock::current().now()));
  }
  const auto& detail = mBinding_->mPlatformDetail;
  // Relies on checkBindingPlatform having returned early when the details are missing; there is no
  // null check here.
  headers["Referer"] = detail->Refurl.value_or("");
  request_ = TQThirdPlatformLoginDetailModel::helperGanJiLoginUrl(
      loginTemplate, std::move(headers), name, password, vercode,
      [weak = weakSelf(), name, password](const auto&, const TQResponseModel&,
                                          const TQRequestResult& result) {
        // Passes the raw bytes and ignores the envelope, because the site wraps its JSON in
        // parentheses, which didLogin has to strip first.
        if (auto self = weak.lock()) self->didLogin(result.data(), name, password);
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (!weak.lock()) return;
        // This one code takes the loading toast away without a message; other errors are reported
        // as a failed login.
        if (error.code == -101) return account_toasts::hide();
        account_toasts::showError(kLoginFailed);
      });
}

// For cb({"status":1}) the parentheses are at 2 and 15, so 12 characters from index 3 are
// returned: {"status":1}. For "()" the result is an empty string, not none.
std::optional<std::string> TQThirdAccountBindingViewController::loginAnswerOf(
    const std::string& text) {
  const auto open = text.find('(');
  if (open == std::string::npos) return std::nullopt;
  const auto close = text.find(')', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return text.substr(open + 1, close - open - 1);
}

void TQThirdAccountBindingViewController::didLogin(const base::Bytes* data,
                                                   const std::string& name,
                                                   const std::string& password) {
  const std::string text = data ? std::string(data->begin(), data->end()) : std::string();
  const auto inner = loginAnswerOf(text);
  const auto answer = inner ? base::parseJson(*inner) : std::nullopt;
  // What is no answer of the site's (no text, no parentheses, no JSON in them) is a failed login,
  // not a silent one.
  if (!answer || !answer->is_object()) return account_toasts::showError(kLoginFailed);
  // The site accepted the login, so the same name and password are now stored with "add". The
  // loading toast stays up until that is answered.
  if (base::boolValue(base::member(*answer, "status"))) return bindingPlatform("add", name, password);
  const base::Json& error = base::member(*answer, "error_msg");
  // A refusal without a text has nothing to show, so just the loading toast is removed.
  if (base::isAbsentOrNull(error)) return account_toasts::hide();
  const std::string message = base::stringValue(error);
  account_toasts::showError(message);
  // The site's wording is the signal: a message that mentions the code opens the code row, while
  // another message ends with the toast.
  if (message.find("验证码") == std::string::npos || !vBinding_) return;
  // Requests a new picture for the next try, then shows the row. Nothing in this class hides the
  // row again, so later attempts on this screen have to supply a code.
  thirdAccountBindingViewDidChangeVerCode(*vBinding_);
  vBinding_->showVerCodeItem(true);
}

void TQThirdAccountBindingViewController::onClickUnbind() {
  // The screen is the alert's delegate; the unbinding starts in alertViewClickedButtonAtIndex, not
  // here.
  ui::AlertView::create("提示", kUnbindQuestion, self(), "取消", {"确定"})->show();
}

void TQThirdAccountBindingViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert,
                                                                       int buttonIndex) {
  if (buttonIndex != alert.cancelButtonIndex()) unBindPlatform();
}

void TQThirdAccountBindingViewController::unBindPlatform() {
  account_toasts::showLoading(kWorking, true);
  // The platform can be used without a check, since the unbind button is added just when a bound
  // site exists. No password is sent for "del".
  operateAccount("del", mBinding_->mPlatform->name, std::nullopt);
}

void TQThirdAccountBindingViewController::onClickBack() { closeScreen(); }

void TQThirdAccountBindingViewController::closeScreen() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
