// The requests to the outside sites of one row: the login by recipe, the steps sites 1, 6 and 7
// need before their car form can be posted, the post, and site 7's text-message code. Each step
// starts from the previous one's reply; the failure handlers are the driver's.

#include <ctime>

#include "app/core/network/APIServers.h"
#include "app/core/network/RequestFailure.h"
#include "app/distribution/TQSyncModel.h"
#include "app/distribution/TQSyncViewController.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"
#include "platform/base/text_encoding.h"
#include "platform/net/cookie_store.h"
#include "platform/ui/image.h"

namespace sync_sites {

// Builds the expression for one hidden input and captures its value as group 1. The attributes
// must come in the order id, name, type, value, with id and name alike. The value needs at least
// one character. The name becomes part of the expression unescaped, so it must hold no character
// special to regular expressions.
std::string homeFieldPattern(const std::string& name) {
  return "<input\\s+id=\"" + name + "\"\\s+name=\"" + name +
         "\"\\s+type=\"hidden\"\\s+value=\"(.+)\"\\s/>";
}

// Puts the check code into the login address. "a?u=x&CheckCode=old&Pwd=p" with code 12 becomes
// "a?u=x&CheckCode=12&Pwd=p"; "a?u=x" becomes "a?u=x&CheckCode=12". The second member tells
// whether the parameter was there already, and helperLogin sends the check-code page's cookies
// only then.
TaoCheLogin taocheLoginAddress(const std::string& loginUrl, const std::string& checkCode) {
  static constexpr std::string_view kCheckCode = "&CheckCode";
  const auto at = loginUrl.find(kCheckCode);
  if (at == std::string::npos) return {loginUrl + "&CheckCode=" + checkCode, false};
  // Points just behind the name, before any "=", so an address ending in a bare "&CheckCode" is
  // filled in as well.
  const auto keptEnd = at + kCheckCode.size();
  // Without a "&Pwd" after it, the old value runs to the address's end.
  const auto password = loginUrl.find("&Pwd", keptEnd);
  return {loginUrl.substr(0, keptEnd) + "=" + checkCode +
              (password == std::string::npos ? "" : loginUrl.substr(password)),
          true};
}

// Returns group 1 of the first match, so the pattern must have a group. An expression that doesn't
// compile gives nullopt just as a page without a match does; callers can't tell the two apart.
std::optional<std::string> scrape(const base::Bytes& page, const std::string& pattern) {
  // Byte for byte, so that bytes above 127 never hide the ASCII the expressions look for.
  const auto text =
      base::decodeText({reinterpret_cast<const char*>(page.data()), page.size()},
                       base::TextEncoding::latin1);
  const auto regex = base::Regex::compile(pattern);
  if (!text || !regex) return std::nullopt;
  const auto match = regex->firstMatch(*text);
  if (!match) return std::nullopt;
  return match->group(1);
}

}  // namespace sync_sites

namespace {

using Model = std::shared_ptr<TQSyncModel>;

net::HeaderFields headersOf(const Model& model) {
  net::HeaderFields headers;
  const base::Json& given = base::member(model->dicPostData, "PostCarHeaders");
  // A recipe whose headers are missing or not an object simply sends none.
  if (given.is_object())
    for (const auto& [name, value] : given.items()) headers.set(name, base::stringValue(value));
  return headers;
}

std::string recipeText(const Model& model, const char* key) {
  return base::stringValue(base::member(model->dicPostData, key));
}

// Steps pass the address of an earlier step here, to carry that step's session into their own
// request.
APIHelper::Cookies cookiesFor(const std::string& address) {
  return net::CookieStore::shared().cookiesForUrl(address);
}

base::Bytes bodyOf(const APIHelper& helper) { return helper.data(); }

std::string localTime() {
  const std::time_t now = static_cast<std::time_t>(base::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The format gives 19 characters for a four-digit year, plus the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The "result" of a JSON envelope, or a bare JSON array taken as the result.
base::Json envelopeResult(const base::Bytes& body) {
  auto json = base::parseJson(std::span<const std::uint8_t>(body));
  // A body that isn't JSON comes back as absent. Callers test for an array, so they treat it like
  // a result without entries, not like a failed request.
  if (!json) return base::absent();
  if (json->is_array()) return *json;
  return base::member(*json, "result");
}

constexpr const char* kCodeFailure = "获取验证码失败，请再试一次";

void showCodeFailure() {
  AMToastView::toastView()->showMessage(kCodeFailure,
                                        ui::Image::named(AMToastView::kErrorIconName), 2);
}

}  // namespace

// Prepares a helper and returns it unsent; the caller chains the actual request onto it. With a
// slot, the helper lives in a member and is reused, which allows one request at a time for that
// step. With null, each call gets its own helper, so requests for several rows can run side by
// side.
APIHelper::Ptr TQSyncViewController::outsideRequest(
    APIHelper::Ptr* slot, std::function<void(TQSyncViewController& self, APIHelper& helper,
                                             const std::optional<base::Error>& error)>
                              onReply) {
  APIHelper::Ptr helper;
  if (slot) {
    // The slot is filled on first use. Cancelling here means that a new request for the step
    // replaces one still under way.
    if (!*slot) *slot = APIHelper::create();
    (*slot)->cancel(false);
    helper = *slot;
  } else {
    helper = APIHelper::create();
  }
  // The handler holds the controller weakly, so a request under way doesn't keep a dismissed
  // screen alive.
  helper->setFinishBlock([weak = weakSelf(), onReply = std::move(onReply)](
                             const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
    auto self = weak.lock();
    // After closing, replies are dropped here, which ends a chain of steps at whichever request
    // was running.
    if (!self || self->closed_) return;
    // A cancelled request is not a failure: reporting it would mark the row failed when its
    // request was merely replaced.
    if (error && error->code == RequestFailure::kCancelled) return;
    onReply(*self, *helper, error);
  });
  // outside_ holds weak references and doesn't keep requests alive. Entries of finished helpers
  // are cleared out whenever a new request is added.
  std::erase_if(outside_, [](const auto& request) { return request.expired(); });
  outside_.push_back(helper);
  return helper;
}

// Starts the chain for one row. Only the login's success or failure matters here, its body isn't
// read. Site 1 goes on to get51SubID, site 6 to taoche, the others to postData.
void TQSyncViewController::helperLogin(const Model& model, const base::Json& dicPost,
                                       const std::optional<std::string>& verCode) {
  if (closed_) return;
  if (!dicPost.is_object() || dicPost.empty()) return loginFail(model, std::nullopt);
  // From here on the recipe lives in the model. Later steps read their addresses from it and write
  // the values they find back into PostCarData, so a new login with a fresh recipe also brings the
  // placeholders back.
  model->dicPostData = dicPost;
  const std::string loginUrl = recipeText(model, "LoginUrl");
  std::string address = loginUrl;
  Cookies cookies;
  if (model->webId == 6) {
    // Without a typed code the parameter is still sent, with an empty value.
    const auto login = sync_sites::taocheLoginAddress(loginUrl, strTCCode_.value_or(""));
    address = login.address;
    if (login.usesCheckCodePage)
      cookies = cookiesFor(APIServers::address(APIServers::kSite6Login) + "/LoginCheckCode.ashx");
  }
  auto helper = outsideRequest(
      nullptr, [model, loginUrl, address, cookies, verCode](
                   TQSyncViewController& self, APIHelper&, const std::optional<base::Error>& error) {
        if (error) return self.loginFail(model, std::nullopt);
        if (model->webId == 1) return self.get51SubID(model, loginUrl, verCode);
        if (model->webId == 6) return self.taoche(model, address, cookies, verCode);
        self.postData(model, loginUrl, verCode);
      });
  const std::string postBody = recipeText(model, "LoginPostData");
  // A recipe with a login body is posted; one without is fetched with GET.
  if (!postBody.empty()) {
    helper->testPostRequestWithUrlString(loginUrl, headersOf(model), postBody, {});
  } else {
    helper->testGetRequestWithUrlString(address, base::Json::object(), cookies, headersOf(model));
  }
}

// The common way to the car form: site 7 needs a token first, the others post at once.
void TQSyncViewController::postData(const Model& model, const std::string& loginUrl,
                                    const std::optional<std::string>& verCode) {
  if (model->webId == 7) return request58Token(model, loginUrl, verCode);
  postCarData(model, loginUrl, verCode);
}

// Fetches site 1's publishing page with the login's cookies and takes from it the id the car form
// needs. Without that id the row fails as a login failure, since the form can't be completed.
void TQSyncViewController::get51SubID(const Model& model, const std::string& loginUrl,
                                      const std::optional<std::string>& verCode) {
  const std::string stamp = getTimeStamp();
  const std::string page = APIServers::address(APIServers::kSite1Publishing) +
                           "/control/DealerPublishAd?opt=new&rd=" + stamp + "&d=" + stamp;
  outsideRequest(&apiGet51Helper_, [model, loginUrl, verCode](TQSyncViewController& self,
                                                               APIHelper& helper,
                                                               const std::optional<base::Error>& error) {
    const auto subId =
        error ? std::nullopt : sync_sites::scrape(bodyOf(helper), sync_sites::kSubIdPattern);
    if (!subId) return self.loginFail(model, std::nullopt);
    // Written back to the model, because postCarData reads the form from there. With id 42,
    // "s={subid}" becomes "s=42".
    model->dicPostData["PostCarData"] =
        base::replaceAll(recipeText(model, "PostCarData"), "{subid}", *subId);
    self.postData(model, loginUrl, verCode);
  })->testGetRequestWithUrlString(page, base::Json::object(), cookiesFor(loginUrl),
                                  headersOf(model));
}

// Fetches the page that carries site 7's token and fills it into the car form. A failed request
// and a page without a token end alike in stepFailBeforePost, and nothing is posted.
void TQSyncViewController::request58Token(const Model& model, const std::string& loginUrl,
                                          const std::optional<std::string>& verCode) {
  const std::string page = APIServers::address(APIServers::kSite7Passport) +
                           "/uimobileregscript?regSuccessFunction=m58.PostX.onLogonOK";
  outsideRequest(nullptr, [model, loginUrl, verCode](TQSyncViewController& self,
                                                     APIHelper& helper,
                                                     const std::optional<base::Error>& error) {
    const auto token =
        error ? std::nullopt : sync_sites::scrape(bodyOf(helper), sync_sites::kTokenPattern);
    if (!token) return self.stepFailBeforePost(model);
    std::string data = recipeText(model, "PostCarData");
    // The recipe may hold the placeholder with plain or with escaped braces, so both spellings are
    // replaced. With token T9, "a=1&token=%7btoken%7d" becomes "a=1&token=T9".
    data = base::replaceAll(data, "token={token}", "token=" + *token);
    data = base::replaceAll(data, "token=%7btoken%7d", "token=" + *token);
    model->dicPostData["PostCarData"] = data;
    self.postCarData(model, loginUrl, verCode);
  })->testGetRequestWithUrlString(page, base::Json::object(), {}, {});
}

// Second step for site 6: reads the hidden fields of the home page and hands them to taochePost as
// a form. The cookies passed in come first, followed by those the store holds for the login
// address.
void TQSyncViewController::taoche(const Model& model, const std::string& url, Cookies cookieArr,
                                  const std::optional<std::string>& verCode) {
  for (auto& cookie : cookiesFor(url)) cookieArr.push_back(std::move(cookie));
  outsideRequest(&apiGetTCHelper_, [model, url, verCode](TQSyncViewController& self,
                                                        APIHelper& helper,
                                                        const std::optional<base::Error>& error) {
    if (error) return self.loginFail(model, std::nullopt);
    base::Json form = base::Json::object();
    for (const char* field : sync_sites::kHomeFields) {
      auto value = sync_sites::scrape(bodyOf(helper), sync_sites::homeFieldPattern(field));
      // All the fields are required; the first one missing ends the row as a login failure.
      if (!value) return self.loginFail(model, std::nullopt);
      form[field] = *value;
    }
    // The device's local time, not a value from the page.
    form["ClientTime"] = localTime();
    self.taochePost(model, url, form, verCode);
  })->testGetRequestWithUrlString(recipeText(model, "AppHomeIndexUrl"), base::Json::object(),
                                  cookieArr, headersOf(model));
}

// Adds a time stamp to the scraped fields and posts them to the recipe's Oslogin address. A
// failure still counts as a login failure here; the steps after it report through
// stepFailBeforePost.
void TQSyncViewController::taochePost(const Model& model, const std::string&,
                                      const base::Json& params,
                                      const std::optional<std::string>& verCode) {
  base::Json form = params;
  form["radomCode"] = getTimeStamp();
  outsideRequest(&apiPostTCHelper_, [model, verCode](TQSyncViewController& self, APIHelper&,
                                                     const std::optional<base::Error>& error) {
    if (error) return self.loginFail(model, std::nullopt);
    self.requestTaoCheSalerId(model, verCode);
  })->testPostRequestWithUrlStringParamsAndCookies(recipeText(model, "Oslogin"), form, {});
}

// Looks up the contact person for the car form. The cookies are those of the Oslogin address, so
// this has to follow taochePost.
void TQSyncViewController::requestTaoCheSalerId(const Model& model,
                                                const std::optional<std::string>& verCode) {
  outsideRequest(&apiRequestTCSaler_, [model, verCode](TQSyncViewController& self,
                                                       APIHelper& helper,
                                                       const std::optional<base::Error>& error) {
    if (error) return self.stepFailBeforePost(model);
    const base::Json result = envelopeResult(bodyOf(helper));
    if (result.is_array()) {
      for (const auto& person : result) {
        // The first person marked with DefaultLinkMan 1 is taken and the rest are skipped. If
        // nobody is marked, numSalerID_ keeps the value it had.
        if (base::integerValue(base::member(person, "DefaultLinkMan")) != 1) continue;
        self.numSalerID_ = base::integerValue(base::member(person, "DVLId"));
        break;
      }
    }
    // Reached without a contact too: only a failed request stops the chain.
    self.requestTaoCheToken(model, verCode);
  })->testGetRequestWithUrlString(
      APIServers::address(APIServers::kSite6BackOffice) + "/DealerLinkMan/GetDealerLinkMans",
      base::Json::object(), cookiesFor(recipeText(model, "Oslogin")), headersOf(model));
}

// Reads the back office's request token from its selling page, using the cookies of the contact
// list fetched before. A page without a token doesn't stop the chain, and strTCToken_ then stays
// as it was.
void TQSyncViewController::requestTaoCheToken(const Model& model,
                                              const std::optional<std::string>& verCode) {
  const std::string backOffice = APIServers::address(APIServers::kSite6BackOffice);
  outsideRequest(&apiRequestTCToken_, [model, verCode](TQSyncViewController& self,
                                                       APIHelper& helper,
                                                       const std::optional<base::Error>& error) {
    if (error) return self.stepFailBeforePost(model);
    if (auto token = sync_sites::scrape(bodyOf(helper), sync_sites::kPageTokenPattern))
      self.strTCToken_ = *token;
    self.requestTaoCheCofig(model, verCode);
  })->testGetRequestWithUrlString(backOffice + "/CarSourceManage/SellCar", base::Json::object(),
                                  cookiesFor(backOffice + "/DealerLinkMan/GetDealerLinkMans"),
                                  headersOf(model));
}

// Asks for the settings of the recipe's car, with the cookies of the selling page that
// requestTaoCheToken loaded.
void TQSyncViewController::requestTaoCheCofig(const Model& model,
                                              const std::optional<std::string>& verCode) {
  const std::string backOffice = APIServers::address(APIServers::kSite6BackOffice);
  const base::Json query = {{"carid", recipeText(model, "CarId")}, {"r", getTimeStamp()}};
  outsideRequest(&apiRequestTCConfig_, [model, verCode](TQSyncViewController& self,
                                                        APIHelper& helper,
                                                        const std::optional<base::Error>& error) {
    if (error) return self.stepFailBeforePost(model);
    // The status values are joined in the order of the reply, with nothing between them: "1", "0",
    // "1" gives "101". Without a result array the text stays empty.
    std::string config;
    const base::Json result = envelopeResult(bodyOf(helper));
    if (result.is_array())
      for (const auto& entry : result) config += base::stringValue(base::member(entry, "CCStatus"));
    self.fillTaoCheData(model, config, verCode);
  })->testGetRequestWithUrlString(backOffice + "/SellCar/GetCarTypeConfig", query,
                                  cookiesFor(backOffice + "/CarSourceManage/SellCar"),
                                  headersOf(model));
}

// Puts what the earlier site 6 steps collected into the car form and passes it on for posting. A
// value that wasn't found leaves its placeholder untouched.
void TQSyncViewController::fillTaoCheData(const Model& model, const std::string& config,
                                          const std::optional<std::string>& verCode) {
  std::string data = recipeText(model, "PostCarData");
  if (!data.empty()) {
    // Escaped braces can be written %7b or %7B; ignoring case matches both. "c=%7Bconfig%7D" with
    // "101" becomes "c=101".
    constexpr auto kAnyCase = base::CaseSensitivity::insensitive;
    if (!config.empty()) data = base::replaceAll(data, "%7bconfig%7d", config, kAnyCase);
    if (strTCToken_)
      data = base::replaceAll(data, "%7bRequestVerificationToken%7d", *strTCToken_, kAnyCase);
    if (numSalerID_) {
      // The same contact id fills two different placeholders.
      const std::string id = std::to_string(*numSalerID_);
      data = base::replaceAll(data, "%7bDealerCarSourceLinkMan%7d", id, kAnyCase);
      data = base::replaceAll(data, "%7bddlLinkman%7d", id, kAnyCase);
    }
    model->dicPostData["PostCarData"] = data;
  }
  // Oslogin is passed as the login address, so postCarData sends the cookies of that session. An
  // empty form gets this far as well.
  postData(model, recipeText(model, "Oslogin"), verCode);
}

// Posts the car form, the last request of the chain for every site. The body is a local copy, so
// changes made here don't reach the model.
void TQSyncViewController::postCarData(const Model& model, const std::string& loginUrl,
                                       const std::optional<std::string>& verCode) {
  std::string body = recipeText(model, "PostCarData");
  const std::string postUrl = recipeText(model, "PostCarUrl");
  net::HeaderFields headers = headersOf(model);
  if (model->webId == 7) {
    // Set after the recipe's own headers have been copied in.
    headers.set("Referer", postUrl);
    // Without a code the placeholders go out as they stand in the recipe.
    if (verCode && !verCode->empty()) {
      // Only this post carries the code; the stored recipe keeps its placeholders.
      const std::string type = base::stringValue(
          base::member(base::member(model->dic58VerCodeData, "data"), "type"));
      for (const char* placeholder : {"phone_yzm={yzm}", "phone_yzm=%7byzm%7d"})
        body = base::replaceAll(body, placeholder, "phone_yzm=" + *verCode);
      for (const char* placeholder : {"captcha_type={type}", "captcha_type=%7btype%7d"})
        body = base::replaceAll(body, placeholder, "captcha_type=" + type);
      for (const char* placeholder : {"captcha_input={yzm}", "captcha_input=%7byzm%7d"})
        body = base::replaceAll(body, placeholder, "captcha_input=" + *verCode);
    }
  }
  // Only the model is captured; the handler gets the controller as self, after the checks in
  // outsideRequest.
  outsideRequest(nullptr, [model](TQSyncViewController& self, APIHelper& helper,
                                  const std::optional<base::Error>& error) {
    if (error) {
      self.uploadFail(model, std::nullopt);
    } else {
      // The address of the response goes along with the body; without a response it is an empty
      // string.
      self.check(bodyOf(helper), model, helper.response() ? helper.response()->url : "");
    }
    // Counted down after success and failure alike, and after check or uploadFail has run, so both
    // still see the count with this post in it. A cancelled post, or one answered after closing,
    // never gets here.
    --model->postPubInfoCount;
  })->testPostRequestWithUrlString(postUrl, headers, body, cookiesFor(loginUrl));
}

// First of two requests that make site 7 send its text message. The "data" part of the reply goes
// to requestVerCode58, which continues or gives up.
void TQSyncViewController::checkPhone58(const Model& model) {
  AMToastView::toastView()->showLoading("正在获取验证码...", nullptr);
  const std::string address = recipeText(model, "SMSVerifyCodeRequest");
  outsideRequest(nullptr, [model](TQSyncViewController& self, APIHelper& helper,
                                  const std::optional<base::Error>& error) {
    if (error) return showCodeFailure();
    const auto reply = base::parseJson(std::span<const std::uint8_t>(helper.data()));
    // A reply that isn't JSON is passed on as absent and ends quietly there, without the failure
    // message.
    self.requestVerCode58(model, reply ? base::member(*reply, "data") : base::absent());
  })->test58CheckPhoneWithUrlString(address, headersOf(model), cookiesFor(address));
}

// Asks the site to send the message, using the key from checkPhone58's reply, and opens the code
// screen once the reply confirms it.
void TQSyncViewController::requestVerCode58(const Model& model, const base::Json& dicCode) {
  if (base::isAbsentOrNull(dicCode) || (dicCode.is_object() && dicCode.empty())) {
    // The loading toast from checkPhone58 is still up and has to be taken down on this way out
    // too.
    AMToastView::toastView()->hide();
    return;
  }
  const std::string address =
      base::replaceAll(recipeText(model, "SMSVerifyCodeSend"), "{value}",
                       base::stringValue(base::member(dicCode, "msg_encryptedKey")));
  outsideRequest(nullptr, [model](TQSyncViewController& self, APIHelper& helper,
                                  const std::optional<base::Error>& error) {
    AMToastView::toastView()->hide();
    if (error) return showCodeFailure();
    // The reply is JSON wrapped in a call, and counts only if it contains the phrase saying that a
    // message went to the number with the given last digits. In cb({"a":1}) the brackets are at 2
    // and 10, so 7 characters from position 3 are parsed.
    const std::string text(helper.data().begin(), helper.data().end());
    const auto open = text.find('(');
    const auto close = text.find(')');
    const auto sent = text.find("已经向您尾号") != std::string::npos && open != std::string::npos &&
                              close != std::string::npos && close > open
                          ? base::parseJson(text.substr(open + 1, close - open - 1))
                          : std::nullopt;
    // Without the phrase, or without a reply in brackets, there is no code to wait for.
    if (!sent) return showCodeFailure();
    // Stored before the screen opens: postCarData later takes captcha_type from the "type" inside
    // its "data".
    model->dic58VerCodeData = *sent;
    self.showVerCodeView(model);
  })->test58RequestVerCodeWithUrlString(address, headersOf(model), cookiesFor(address));
}
