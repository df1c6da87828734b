/*
 * Joins request addresses and prepares signed parameters for the class-based path. signParams()
 * copies the caller's entries, lets addCommonData() write the common ones over them and signs
 * last, because an entry added or changed after signing would not be covered by the signature.
 */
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
  // kNeedOption is 1 | 4 = 5, so it takes this branch and the App one. Without a saved key, a
  // "userkey" the caller supplied stays as it was.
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

// Changes the caller's dictionary in place; anything that is not an object is first replaced by an
// empty one.
base::Json& TQAPIHelper::getCommonSignParams(base::Json& params) {
  if (!params.is_object()) params = base::Json::object();
  params[RequestSigning::kSignKey] = DictionaryTQHTTP::tqtoSorted(params);
  return params;
}

base::Json TQAPIHelper::signParams(const base::Json& params, unsigned options) {
  // Works on a copy, so the caller's dictionary stays unsigned and can be reused.
  base::Json signedParams = params.is_object() ? params : base::Json::object();
  addCommonData(signedParams, options);
  getCommonSignParams(signedParams);
  return signedParams;
}

base::Json TQAPIHelper::signNeedOptionParams(const base::Json& params) {
  return signParams(params, kNeedOption);
}
