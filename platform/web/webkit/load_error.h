#pragma once
// The phone's error for a page load that failed in the engine: network failures with the URL
// loading codes of platform/net (-999 cancelled, -1001 timed out, -1003 host not found, -1004
// cannot connect, -1009 offline, ...), the engine's policy refusals in the phone's web-kit domain
// with its codes (102 frame load interrupted, ...). The engine's own error is kept underneath.

#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace web {

inline constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr long kWebKitErrorCannotShowMimeType = 100;
inline constexpr long kWebKitErrorCannotShowUrl = 101;
inline constexpr long kWebKitErrorFrameLoadInterrupted = 102;
inline constexpr long kWebKitErrorCannotUseRestrictedPort = 103;

// `domain` is the name of the engine error's GLib domain ("g-io-error-quark", ...).
base::Error loadError(std::string_view domain, int code, std::string message);

}  // namespace web
