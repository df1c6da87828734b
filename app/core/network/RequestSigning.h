#pragma once
// What both request paths share when they sign: the common parameters' values, the signature over
// a parameter dictionary and its query text. The two dictionary extensions and TQAPIHelper choose
// which common parameters go in; this is how each value is made.

#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace RequestSigning {

inline constexpr const char* kAppIdKey = "_appid";
inline constexpr const char* kAppVersionKey = "appversion";
inline constexpr const char* kChannelIdKey = "channelid";
inline constexpr const char* kUdidKey = "udid";
inline constexpr const char* kUserKeyKey = "userkey";
inline constexpr const char* kSignKey = "_sign";

inline constexpr const char* kAppId = "bxdhii.niy";
inline constexpr const char* kChannelId = "qvn";
// Written before and after the signed text.
inline constexpr const char* kSignSalt = "net.vod527.xyz";

// The application's short version string.
std::string appVersion();
// The device identity text: triple DES of "<bundle id>_<device identifier>|<now, six
// decimals>|<server-issued device id>". Differs on every call because of the time stamp.
std::string udid();
// The short identity text for web pages: triple DES of "<device identifier>|<now>".
std::string httpUdid();
// The signed-in user's key when the saved user has a non-empty one.
std::optional<std::string> signedInUserKey();

// MD5 of salt, every key followed by its value's text form in numeric-aware key order, salt.
std::string signature(const base::Json& params);
// "key=value" pairs joined by "&" in the dictionary's own order, keys and values percent-encoded
// when `encode` is set; absent for an empty dictionary.
std::optional<std::string> queryText(const base::Json& params, bool encode);

}  // namespace RequestSigning
