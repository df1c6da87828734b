/*
 * Builds requests to the account service and fills in the address for a site's own login. The
 * detail and list requests share the account_handler helpers: put collects the parameters and
 * leaves out missing values, then send signs them and issues a GET. Their result may arrive as
 * JSON or as text holding JSON, which resultOf evens out before detailOf maps it. The login works
 * differently: filledLoginUrl turns a template into the full address, and the request goes out
 * with the caller's headers and a raw answer.
 */
#include "app/distribution/TQThirdPlatformModel.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/TQUtitly.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQThirdPlatformModel)
QV_DEFINE_MODEL(TQThirdPlatformLoginDetailModel)
QV_DEFINE_MODEL(TQThirdPlatformListModel)

namespace {

// Characters an address may hold as they are: the template's own "&", "=" and "?" survive.
constexpr std::string_view kPlatformUrlLegalCharacters = "!#$&'()*+,-./:;=?@[]_~";

}  // namespace

long long TQThirdPlatformModel::siteId() const { return base::integerValue(carSiteId); }

bool TQThirdPlatformModel::needsClientLogin() const { return base::integerValue(needCline) != 0; }

// A fixed list of site numbers, not something read from the model's data; changing it takes an
// edit here.
bool TQThirdPlatformModel::isUnderMaintenance() const {
  const long long site = siteId();
  return site == 2 || site == 4;
}

namespace account_handler {

std::string address() {
  return TQAPIHelper::urlWithHost(APIServers::apiHost(), "/wdx/v14",
                                  "/publishcar/accounthandler.ashx");
}

std::string encryptedPassword(const std::string& password) {
  return TQUtitly::shareTQUtitly().encryptString(password, kPasswordKey, kPasswordVector);
}

base::Json resultOf(const TQResponseModel& envelope) {
  // A result that is already structured is returned as it is. Text is parsed, and text that is no
  // JSON becomes an absent value, which detailOf turns into a null pointer.
  if (!envelope.result.is_string()) return envelope.result;
  return base::parseJson(envelope.result.get<std::string>()).value_or(base::absent());
}

base::Json dealerId() {
  auto user = UserInfoModel::loadModel();
  // Without a stored user the value is absent, and put then leaves "dealerid" out of the request.
  return user ? user->dealerid : base::absent();
}

void put(base::Json& params, const char* key, const base::Json& value) {
  if (!base::isAbsentOrNull(value)) params[key] = value;
}

// Signing happens here, as the last step, so the parameters must be complete before this call.
TQBaseModel::Request send(base::Json params, TQBaseModel::Success success,
                          TQBaseModel::Failure failure) {
  return TQBaseModel::requestWithUrl(address(), TQAPIHelper::signNeedOptionParams(params),
                                     KZHttpRequest::kMethodGet, std::move(success),
                                     std::move(failure));
}

}  // namespace account_handler

TQBaseModel::Request TQThirdPlatformLoginDetailModel::getLoginDetailWithSite(
    const base::Json& site, Success success, Failure failure) {
  base::Json params = {{"actionType", "info"}};
  account_handler::put(params, "site", site);
  account_handler::put(params, "dealerid", account_handler::dealerId());
  return account_handler::send(std::move(params), std::move(success), std::move(failure));
}

std::shared_ptr<TQThirdPlatformLoginDetailModel> TQThirdPlatformLoginDetailModel::detailOf(
    const TQResponseModel& envelope) {
  const base::Json result = account_handler::resultOf(envelope);
  // Callers must check for null: an empty, unreadable or non-object result gives no detail object,
  // rather than one with blank fields.
  if (!result.is_object()) return nullptr;
  auto detail = std::make_shared<TQThirdPlatformLoginDetailModel>();
  detail->mapJson(result);
  return detail;
}

std::string TQThirdPlatformLoginDetailModel::filledLoginUrl(
    const std::string& loginTemplate, const std::string& name, const std::string& password,
    const std::optional<std::string>& vercode, long long now) {
  // The key is matched together with its placeholder. With "ann", "pw", no code and time 100,
  // "username={0}&password={1}&t={2}" becomes "username=ann&password=pw&t=100".
  std::string url = base::replaceAll(loginTemplate, "username={0}", "username=" + name);
  url = base::replaceAll(url, "password={1}", "password=" + password);
  const std::string time = std::to_string(now);
  if (vercode) {
    // With a code the numbering shifts: for "ab12" and time 100, "checkCode={2}&t={3}" becomes
    // "checkCode=ab12&t=100".
    url = base::replaceAll(url, "checkCode={2}", "checkCode=" + *vercode);
    url = base::replaceAll(url, "{3}", time);
  } else {
    url = base::replaceAll(url, "{2}", time);
  }
  // Encoding has to come last: braces are not among the legal characters, so encoding first would
  // turn {0} into %7B0%7D and the replacements would find nothing.
  return base::percentEncode(url, kPlatformUrlLegalCharacters);
}

TQBaseModel::Request TQThirdPlatformLoginDetailModel::helperGanJiLoginUrl(
    const std::string& loginTemplate, Headers headers, const std::string& name,
    const std::string& password, const std::optional<std::string>& vercode, Success success,
    Failure failure) {
  // The clock is read here and passed in, so filledLoginUrl depends on its arguments alone.
  const auto now = static_cast<long long>(base::Clock::current().now());
  // The parameter object is empty because the filled address already carries the whole query.
  return requestWithUrl(filledLoginUrl(loginTemplate, name, password, vercode, now),
                        base::Json::object(), KZHttpRequest::kMethodGet,
                        KZHttpRequest::kEncodingUtf8, KZHttpRequest::kSerializerRaw, {},
                        std::move(headers), std::move(success), std::move(failure));
}

// Takes no site, unlike the detail request. The answer is not mapped here; it goes to the success
// callback as it came.
TQBaseModel::Request TQThirdPlatformListModel::getThirdPlatformListSuccess(Success success,
                                                                           Failure failure) {
  base::Json params = {{"actionType", "list"}};
  account_handler::put(params, "dealerid", account_handler::dealerId());
  return account_handler::send(std::move(params), std::move(success), std::move(failure));
}
