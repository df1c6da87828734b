#pragma once
// The user agent a new web view sends and shows as "navigator.userAgent".

#include <string>

namespace web {

// The platform's own user agent: the phone's Safari, so that pages which branch on the device
// behave as they do on the phone.
inline constexpr const char* kBaseUserAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 9_3 like Mac OS X) AppleWebKit/601.1.46 (KHTML, like "
    "Gecko) Version/9.0 Mobile/13E233 Safari/601.1";

// The user-defaults key whose text, when there is one (registered or stored), replaces the base.
inline constexpr const char* kUserAgentDefaultsKey = "UserAgent";

// What a web view created now uses: the "UserAgent" default, else kBaseUserAgent.
std::string defaultUserAgent();

}  // namespace web
