/*
 * Runs a short chain: notice, token request, web page. viewdidLoad reaches getRuruduUrl directly
 * when the notice was acknowledged earlier, otherwise through the notice's button. The answer then
 * goes to handleReturnCode or handleError, and only a zero return code with a token leads on to
 * loading the page. The request callbacks hold the screen weakly, so a late answer to a closed
 * screen is dropped.
 */
#include "app/shop/TQRurUduViewController.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/shop/TQRurUduModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/text.h"
#include "platform/ui/progress_alert_view.h"

QV_REGISTER_CLASS(TQRurUduViewController)

void TQRurUduViewController::viewdidLoad() {
  TQWebViewController::viewdidLoad();
  setLeftTitle("返回", kProviderName, "");
  if (TQRurUduModel::thirdPartyNofiState()) {
    getRuruduUrl();
    return;
  }
  // Acknowledged only by the button: a notice left open comes again next time.
  auto notice = ui::ProgressAlertView::alert(std::string(), kNotice);
  notice->addButton("知道了", [weak = weakSelf()](ui::ProgressAlertView&) {
    // Stored before the screen is looked up, so the notice counts as read even if the screen has
    // gone by then.
    TQRurUduModel::setThirdPartyNofiState(true);
    if (auto self = weak.lock()) self->getRuruduUrl();
  });
  notice->show();
}

void TQRurUduViewController::getRuruduUrl() {
  auto weak = weakSelf();
  // The dialog shows before the request is assigned, hence the null check in its button. A
  // cancelled request that comes back as an error is passed over in handleError.
  auto waiting = ui::ProgressAlertView::waiting("取消", [weak](ui::ProgressAlertView&) {
    auto self = weak.lock();
    if (self && self->requestURL_) self->requestURL_->cancel();
  });
  waiting->show();
  loadingAlert_ = waiting;
  requestURL_ = TQRurUduModel::getRurUduURLWithInfo(
      userInfoForRurudu(),
      [weak](const TQBaseModel::Request&, const TQResponseModel& envelope,
             const std::shared_ptr<TQRurUduModel>& result) {
        if (auto self = weak.lock())
          self->handleReturnCode(envelope.returncode, envelope.message, result);
      },
      [weak](const TQBaseModel::Request&, const base::Error& error) {
        if (auto self = weak.lock()) self->handleError(error);
      });
}

base::Json TQRurUduViewController::userInfoForRurudu() {
  base::Json info = base::Json::object();
  auto user = UserInfoModel::loadModel();
  if (!user) return info;
  // The pairs hold references into `user`, not copies, so `user` has to live until the loop is
  // done.
  const std::pair<const char*, const std::optional<std::string>&> fields[] = {
      {"cname", user->cname}, {"linkman", user->linkman}, {"username", user->username},
      {"phone", user->phone}, {"address", user->address}};
  for (const auto& [key, value] : fields) {
    if (value) info[key] = *value;
  }
  return info;
}

void TQRurUduViewController::handleReturnCode(long long returncode,
                                              const std::optional<std::string>& message,
                                              const std::shared_ptr<TQRurUduModel>& result) {
  if (returncode != 0) {
    // Showing it replaces the waiting dialog. It holds the screen until "确定" closes it.
    auto refusal = ui::ProgressAlertView::alert(kErrorTitle, message);
    refusal->addButton("确定", nullptr);
    // The strong reference keeps the screen alive until the dialog has gone, so there is still
    // something to close. A negative index leaves the screen open.
    refusal->setDismissedHandler([self = self()](int index) {
      if (index < 0) return;
      if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 1);
    });
    refusal->show();
    errorAlert_ = refusal;
    return;
  }
  if (auto waiting = loadingAlert_.lock()) waiting->dismiss(true);
  mRurudu_ = result;
  if (mRurudu_ && mRurudu_->accesstoken) {
    setAutoUpdateTitle(false);
    setMidTitle(kProviderName);
    loadWebPageWithURL(providerPage(*mRurudu_->accesstoken));
  }
}

void TQRurUduViewController::handleError(const base::Error& error) {
  if (RequestFailure::isCancellation(error)) return;
  auto failure = ui::ProgressAlertView::alert(kErrorTitle, std::nullopt);
  failure->addButton("确定", nullptr);
  failure->show();
  errorAlert_ = failure;
}

std::string TQRurUduViewController::providerPage(const std::string& accesstoken) {
  std::string page = APIServers::address(APIServers::kCarTransport);
  // An address that already has a query is continued: "page?a=1" gets "&accesstoken=", plain
  // "page" gets "?accesstoken=". The token is percent-encoded because a "&" or "#" inside it would
  // otherwise end the value early.
  page += page.find('?') == std::string::npos ? '?' : '&';
  return page + "accesstoken=" + base::percentEncode(accesstoken);
}
