#include "app/core/network/RequestSigning.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "platform/base/bundle.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

namespace RequestSigning {
namespace {

// Seconds since 1970 with six decimals, as "%f" wrote them.
std::string timeStamp() {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, base::now(), std::chars_format::fixed, 6);
  return std::string(text, end.ptr);
}

// Bundle identifier, device identifier, time stamp and device id, so the text is allocated once.
constexpr std::size_t kIdentityReserve = 128;
// Enough for a dozen parameters with the identity, so the text is allocated once.
constexpr std::size_t kSignedTextReserve = 512;

}  // namespace

std::string appVersion() { return base::Bundle::mainBundle().shortVersion(); }

std::string udid() {
  std::string plain;
  plain.reserve(kIdentityReserve);
  plain += base::Bundle::mainBundle().bundleIdentifier();
  plain += '_';
  plain += OMG::halvid();
  plain += '|';
  plain += timeStamp();
  plain += '|';
  plain += std::to_string(TQCacheManager::sharedCacheManagerForApp()->currentDeviceid());
  return StringUtil::encrypt3DES(plain);
}

std::string httpUdid() { return StringUtil::encrypt3DES(OMG::halvid() + '|' + timeStamp()); }

std::optional<std::string> signedInUserKey() { return UserInfoModel::savedUserKey(); }

std::string signature(const base::Json& params) {
  std::vector<std::pair<std::string_view, const base::Json*>> entries;
  if (params.is_object()) {
    entries.reserve(params.size());
    for (const auto& entry : params.items()) entries.emplace_back(entry.key(), &entry.value());
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    // "a7" and "a07" compare equal by number; their bytes keep the order fixed.
    int order = base::compareNumeric(a.first, b.first);
    return order != 0 ? order < 0 : a.first < b.first;
  });

  std::string text;
  text.reserve(kSignedTextReserve);
  text.append(kSignSalt);
  for (const auto& [key, value] : entries) {
    text.append(key);
    // Strings (the identity, the user key) go in as they are, without a copy.
    if (value->is_string()) {
      text.append(value->get_ref<const std::string&>());
    } else {
      text.append(base::stringValue(*value));
    }
  }
  text.append(kSignSalt);
  return StringUtil::md5(text);
}

std::optional<std::string> queryText(const base::Json& params, bool encode) {
  if (!params.is_object() || params.empty()) return std::nullopt;
  std::string query;
  for (const auto& entry : params.items()) {
    std::string value = base::stringValue(entry.value());
    if (!query.empty()) query.push_back('&');
    query.append(encode ? StringUtil::encodeURL(entry.key()) : entry.key());
    query.push_back('=');
    query.append(encode ? StringUtil::encodeURL(value) : value);
  }
  return query;
}

}  // namespace RequestSigning
