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

base::Json TQAPIHelper::addSignWhitTQHTTPCommonDataType(unsigned options) {
  using namespace RequestSigning;
  base::Json common = base::Json::object();
  if (options & kCommonDataApp) {
    common[kAppIdKey] = kAppId;
    common[kAppVersionKey] = appVersion();
    common[kChannelIdKey] = kChannelId;
  }
  if (options & kCommonDataUdid) common[kUdidKey] = udid();
  if (options & kCommonDataUserKey) {
    if (auto userKey = signedInUserKey()) common[kUserKeyKey] = *userKey;
  }
  if (options & kCommonDataUserKeyAndUdid) {
    if (auto userKey = signedInUserKey()) common[kUserKeyKey] = *userKey;
    common[kUdidKey] = udid();
  }
  return common;
}

base::Json& TQAPIHelper::getCommonSignParams(base::Json& params) {
  if (!params.is_object()) params = base::Json::object();
  params[RequestSigning::kSignKey] = DictionaryTQHTTP::tqtoSorted(params);
  return params;
}

base::Json TQAPIHelper::signParams(const base::Json& params, unsigned options) {
  base::Json signedParams = params.is_object() ? params : base::Json::object();
  base::Json common = addSignWhitTQHTTPCommonDataType(options);
  for (auto& entry : common.items()) signedParams[entry.key()] = std::move(entry.value());
  return getCommonSignParams(signedParams);
}

base::Json TQAPIHelper::signNeedOptionParams(const base::Json& params) {
  return signParams(params, kNeedOption);
}
