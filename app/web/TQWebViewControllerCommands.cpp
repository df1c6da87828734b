// The eight native commands every web page screen offers its page.

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/WebDomains.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "app/web/WebPageSlots.h"
#include "platform/net/url.h"

namespace {

constexpr const char* kRequestFailedMessage = "加载失败";

// Turns away absent arguments, texts, arrays and the empty object {}, so a handler bound with
// needsObject can call find on its arguments without checking their kind.
bool isFilledObject(const std::optional<base::Json>& value) {
  return value && value->is_object() && !value->empty();
}

// A text entry, empty when missing or not a text.
std::string textOf(const base::Json& object, const char* key) {
  // The kind is tested before get, which throws on a mismatch: a number under "title" therefore
  // reads as empty, just like a missing entry.
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Folds missing, non-text and empty entries into one absent value, so callers have a single case
// to test.
std::optional<std::string> optionalTextOf(const base::Json& object, const char* key) {
  auto text = textOf(object, key);
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

// An address that does not parse gives an empty host, which callers must not take for a match.
std::string commandHostOf(const std::string& url) {
  auto parts = net::parseUrl(url);
  return parts ? parts->host : std::string();
}

}  // namespace

// Judged by the main document of the web view's current request rather than by url_, so the answer
// follows the page as it navigates. With no request yet it is false.
bool TQWebViewController::isPlatformPage() const {
  const auto& request = wvMain_->wvBaseMain()->request();
  return request && WebDomains::isPlatformHost(commandHostOf(request->mainDocumentUrl));
}

// Only the host is compared; scheme, port and path play no part.
bool TQWebViewController::isTrustedRequestUrl(const std::string& url) {
  const std::string host = commandHostOf(url);
  if (WebDomains::isPlatformHost(host)) return true;
  for (auto role :
       {APIServers::kApi, APIServers::kApiTest, APIServers::kPublicSite, APIServers::kDealerTool}) {
    // Without the empty test, an unparsable url would equal any server address that also fails to
    // parse, since both hosts come out empty.
    if (!host.empty() && host == commandHostOf(APIServers::address(role))) return true;
  }
  return false;
}

void TQWebViewController::createJSMethods() {
  // An existing bridge is kept and its commands are bound again on it; a new one is made only on
  // the first call or after clearKZJB.
  if (!kzjb_) kzjb_ = KZJavascriptBridge::initWhitWebview(wvMain_->wvBaseMain());
  using Responder = KZJavascriptBridge::Responder;
  using Args = std::optional<base::Json>;
  // Each handler holds the screen weakly; `sensitive` ones answer only on the platform's pages.
  const auto bind =
      [this](const char* name, bool needsObject, bool sensitive,
             std::function<void(TQWebViewController&, const base::Json&, Responder)> handler) {
        // The screen owns the bridge and the bridge holds these handlers, so a strong capture
        // would form a cycle and keep the screen alive.
        kzjb_->bindMethod(name, [weak = weakSelf(), needsObject, sensitive, handler](
                                    const Args& args, Responder respond) {
          auto self = weak.lock();
          if (!self) return;
          // A refused call returns without using the responder, so the page receives no reply from
          // here.
          if (needsObject && !isFilledObject(args)) return;
          // Asked on every call and not once at binding, because the same bridge serves whatever
          // page the view shows later.
          if (sensitive && !self->isPlatformPage()) return;
          handler(*self, args.value_or(base::Json()), std::move(respond));
        });
      };
  bind("sharePage", true, false,
       [](auto& self, const base::Json& args, Responder) { self.requestShareDataJS(args); });
  bind("statisticsEvent", true, false,
       [](auto& self, const base::Json& args, Responder) { self.statisticsEvent(args); });
  bind("getParamsInfo", true, true, [](auto&, const base::Json& args, Responder respond) {
    base::Json params = args;
    // The device id is filled in only when the page named the key, and before signing, so that the
    // signature covers the real value: {"a":"1","udid":""} is signed with the id in place.
    if (params.contains("udid")) params["udid"] = APIHelper::getHttpUdid();
    // The right side is evaluated first, so the signature is computed before this line adds the
    // "_sign" entry.
    params["_sign"] = APIHelper::getDetailSign(params);
    respond(std::move(params));
  });
  bind("invokePublicParam", false, true, [](auto&, const base::Json&, Responder respond) {
    base::Json reply = base::Json::object();
    reply["deviceid"] = TQCacheManager::sharedCacheManagerForApp()->currentDeviceid();
    auto user = UserInfoModel::loadModel();
    // Without a stored user or key the entry is left out rather than sent empty.
    if (user && user->userkey) reply["userkey"] = *user->userkey;
    reply["udid"] = APIHelper::getHttpUdid();
    reply["networkid"] = APIHelper::currentNetworkStatusName().value_or("NotNetwork");
    respond(std::move(reply));
  });
  bind("httpRequest", true, true,
       [](auto& self, const base::Json& args, Responder) { self.requestHttpData(args); });
  bind("showShareView", true, false,
       [](auto& self, const base::Json&, Responder) { self.onClickShareBtn(); });
  bind("showDialog", true, false,
       [](auto& self, const base::Json& args, Responder) { self.showDialogViewWithArgs(args); });
  bind("dealerInfo", false, true, [](auto&, const base::Json&, Responder respond) {
    base::Json person = base::Json::object();
    auto user = UserInfoModel::loadModel();
    if (user && user->responsiblePersonMobile && !user->responsiblePersonMobile->empty()) {
      person["mobile"] = *user->responsiblePersonMobile;
    }
    // The reply always carries "responsibleperson"; with no number known it is an empty object.
    respond(base::Json{{"responsibleperson", std::move(person)}});
  });
}

void TQWebViewController::requestShareDataJS(const base::Json& args) {
  // The host hears of the data first and in every case, even when the "default" entry below turns
  // out incomplete.
  if (auto listener = delegate()) listener->webViewControllerDidReceivedShareData(*this, args);
  auto found = args.find("default");
  if (found != args.end() && found->is_object() && !found->empty()) {
    // All four texts must be filled. Otherwise dicShare_ keeps what an earlier call stored, and no
    // button is added.
    const bool complete = !textOf(*found, "title").empty() && !textOf(*found, "content").empty() &&
                          !textOf(*found, "imageurl").empty() && !textOf(*found, "url").empty();
    if (complete) {
      // The whole argument object is kept, not just "default", because the share panel is given
      // all of it.
      dicShare_ = args;
      showTopBarButton(kTagShare, [weak = weakSelf()](ui::Control&, const ui::Event*) {
        if (auto self = weak.lock()) self->onClickShareBtn();
      });
    }
  }
  auto shows = args.find("showsharebutton");
  // Runs after the button was added, so it has the last word: only the number 1 leaves it showing,
  // while "1", true or a missing entry empties it. dicShare_ stays, so "showShareView" still works
  // with the button hidden.
  if (shows == args.end() || !shows->is_number() || *shows != 1) hideTopBarButton(kTagShare);
}

void TQWebViewController::statisticsEvent(const base::Json& args) {
  TQLogStatistics::statisticsEvent(className(), args);
}

void TQWebViewController::requestHttpData(const base::Json& args) {
  const std::string url = textOf(args, "url");
  // A refused request ends silently: "httpRequestCallback" is not invoked.
  if (url.empty() || !isTrustedRequestUrl(url)) return;
  auto found = args.find("params");
  const base::Json params =
      found != args.end() && found->is_object() ? *found : base::Json::object();
  // The comparison is exact, so "post" or a missing method is sent as GET.
  const long method =
      textOf(args, "method") == "POST" ? KZHttpRequest::kMethodPost : KZHttpRequest::kMethodGet;
  // Echoed unchanged in both answers, letting the page match an answer to its request when several
  // are under way.
  const auto callback = optionalTextOf(args, "callback");
  // The answer may arrive after the screen is gone; a weak reference lets it be dropped instead of
  // prolonging the screen's life.
  auto weak = weakSelf();
  TQBaseModel::requestWithUrl(
      url, TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), method,
      [weak, callback](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        auto self = weak.lock();
        if (!self) return;
        base::Json answer{{"returncode", envelope.returncode}};
        if (envelope.message) answer["message"] = *envelope.message;
        // A missing result is omitted here, whereas the failure answer below always carries an
        // empty text.
        if (!base::isAbsent(envelope.result)) answer["result"] = envelope.result;
        if (callback) answer["callback"] = *callback;
        self->invokePage("httpRequestCallback", std::move(answer));
      },
      [weak, callback](const auto&, const base::Error&) {
        auto self = weak.lock();
        if (!self) return;
        base::Json answer{{"returncode", -1}, {"message", kRequestFailedMessage}, {"result", ""}};
        if (callback) answer["callback"] = *callback;
        self->invokePage("httpRequestCallback", std::move(answer));
      });
}

// Page methods the commands answer through are called with a reply block that does nothing, so
// the call carries a callback identifier.
void TQWebViewController::invokePage(const std::string& method, base::Json args) {
  subInvoke(method, std::move(args), [](const auto&) {});
}

void TQWebViewController::onClickShareBtn() {
  if (!dicShare_) return;
  const auto& open = WebPageSlots::openShareView();
  // The returned helper is held by the screen while the panel is in use; the next share replaces
  // it.
  if (open) snsHelper_ = open(*dicShare_);
}

void TQWebViewController::showDialogViewWithArgs(const base::Json& args) {
  // One dialog at a time: a request made while another is visible is dropped, and no
  // "dialogResult" follows for it.
  if (alert_ && alert_->isVisible()) return;
  std::vector<std::string> actions;
  auto found = args.find("action");
  if (found != args.end() && found->is_array()) {
    for (const auto& action : *found) {
      // A non-text entry becomes an empty title instead of being skipped, so positions still match
      // the page's array: in ["A", 5, "B"], "B" remains index 2.
      actions.push_back(action.is_string() ? action.get<std::string>() : std::string());
    }
  }
  alert_ = ui::AlertView::create(optionalTextOf(args, "title"), optionalTextOf(args, "message"),
                                 self(), optionalTextOf(args, "cancel"), std::move(actions));
  alert_->show();
}

void TQWebViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const int first = alert.firstOtherButtonIndex();
  // Converts the alert's numbering to the page's. With cancel at 0 and the first action at 1,
  // button 2 is reported as 1 and cancel as -1; an alert without actions has a negative first
  // index and reports -1 too.
  const bool isAction =
      first >= 0 && buttonIndex >= first && buttonIndex != alert.cancelButtonIndex();
  dialogResultReturnBtnIndex(isAction ? buttonIndex - first : -1);
}

void TQWebViewController::dialogResultReturnBtnIndex(long index) {
  // The page receives the bare number, not an object.
  invokePage("dialogResult", base::Json(index));
}
