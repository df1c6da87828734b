#include "app/core/network/TQAPIHelper.h"

#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/network/RequestSigning.h"
#include "platform/base/value.h"

std::string TQAPIHelper::urlWithHost(std::string_view host, std::string_view path,
                                     std::string_view file) {
  std::string url;
  url.reserve(host.size() + path.size() + file.size());
  url.append(host).append(path).append(file);
  return url;
}

namespace {

// The common parameters (at most five) and the signature.
constexpr std::size_t kMostAddedParams = 6;

// Writes the common parameters the options ask for into `params`, over any of the same name.
void addCommonData(base::Json& params, unsigned options) {
  using namespace RequestSigning;
  if (options & TQAPIHelper::kCommonDataApp) {
    params[kAppIdKey] = kAppId;
    params[kAppVersionKey] = appVersion();
    params[kChannelIdKey] = kChannelId;
  }
  if (options & TQAPIHelper::kCommonDataUdid) params[kUdidKey] = udid();
  if (options & TQAPIHelper::kCommonDataUserKey) {
    if (auto userKey = signedInUserKey()) params[kUserKeyKey] = std::move(*userKey);
  }
  if (options & TQAPIHelper::kCommonDataUserKeyAndUdid) {
    if (auto userKey = signedInUserKey()) params[kUserKeyKey] = std::move(*userKey);
    params[kUdidKey] = udid();
  }
}

}  // namespace

base::Json TQAPIHelper::addSignWhitTQHTTPCommonDataType(unsigned options) {
  base::Json common = base::Json::object();
  addCommonData(common, options);
  return common;
}

base::Json& TQAPIHelper::getCommonSignParams(base::Json& params) {
  if (!params.is_object()) params = base::Json::object();
  params[RequestSigning::kSignKey] = DictionaryTQHTTP::tqtoSorted(params);
  return params;
}

base::Json TQAPIHelper::signParams(const base::Json& params, unsigned options) {
  base::Json signedParams = base::Json::object();
  if (params.is_object()) {
    // Room for the common parameters and the signature, so adding them never moves the entries.
    auto& entries = signedParams.get_ref<base::Json::object_t&>();
    entries.reserve(params.size() + kMostAddedParams);
    // The keys of an object are already unique: no look-up per entry.
    for (const auto& entry : params.get_ref<const base::Json::object_t&>()) entries.emplace_back(entry);
  }
  addCommonData(signedParams, options);
  getCommonSignParams(signedParams);
  return signedParams;
}

base::Json TQAPIHelper::signNeedOptionParams(const base::Json& params) {
  return signParams(params, kNeedOption);
}
