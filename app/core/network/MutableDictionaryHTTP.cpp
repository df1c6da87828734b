#include "app/core/network/MutableDictionaryHTTP.h"

#include <array>

#include "app/core/network/RequestSigning.h"
#include "platform/base/value.h"

namespace {

// Which identity parameters a method code adds besides "_appid" and "appversion".
enum class Identity {
  None,
  Udid,
  UserKey,          // only when the saved user has a key
  UserKeyElseUdid,  // the user's key when there is one, the device identity otherwise
};

constexpr std::array<Identity, 11> kIdentityByMethod = {
    Identity::None,             // 0
    Identity::Udid,             // 1
    Identity::UserKeyElseUdid,  // 2
    Identity::UserKey,          // 3
    Identity::Udid,             // 4
    Identity::UserKeyElseUdid,  // 5
    Identity::None,             // 6
    Identity::Udid,             // 7
    Identity::UserKey,          // 8
    Identity::None,             // 9
    Identity::None,             // 10
};

Identity identityOf(int method) {
  if (method < 0 || method >= static_cast<int>(kIdentityByMethod.size())) return Identity::None;
  return kIdentityByMethod[static_cast<std::size_t>(method)];
}

}  // namespace

base::Json& MutableDictionaryHTTP::addSignWhitHttpMethod(base::Json& params, int method) {
  using namespace RequestSigning;
  if (!params.is_object()) params = base::Json::object();
  params[kAppIdKey] = kAppId;
  params[kAppVersionKey] = appVersion();

  switch (identityOf(method)) {
    case Identity::None:
      break;
    case Identity::Udid:
      params[kUdidKey] = udid();
      break;
    case Identity::UserKey:
    case Identity::UserKeyElseUdid:
      if (auto userKey = signedInUserKey()) {
        params[kUserKeyKey] = *userKey;
      } else if (identityOf(method) == Identity::UserKeyElseUdid) {
        params[kUdidKey] = udid();
      }
      break;
  }

  // The signature never signs itself: an old one would no longer match the renewed udid.
  params.erase(kSignKey);
  params[kSignKey] = signature(params);
  return params;
}

std::string MutableDictionaryHTTP::toSorted(const base::Json& params) {
  return RequestSigning::signature(params);
}

std::optional<std::string> MutableDictionaryHTTP::toContent(const base::Json& params, bool encode) {
  return RequestSigning::queryText(params, encode);
}
