#pragma once
// The error values with which both request paths report a failed exchange. The domain is not a
// category but the text the screen shows unchanged; screens tell cases apart by the code only.

#include "platform/base/error.h"

namespace RequestFailure {

// Codes of this system (negative), and the platform's own codes they are made from.
inline constexpr long kNetworkUnavailable = -100;
inline constexpr long kCancelled = -101;
inline constexpr long kTimedOutPerRequest = -103;
inline constexpr long kServerUnreachable = -104;
inline constexpr long kTimedOut = -1001;  // the class-based path keeps the platform's code

inline constexpr long kPlatformTimedOut = -1001;
inline constexpr long kPlatformCannotConnectToHost = -1004;
inline constexpr long kPlatformNotConnectedToInternet = -1009;

inline constexpr const char* kNetworkUnavailableText = "网络连接失败，请稍后重试";
inline constexpr const char* kRegistrationFailedText = "网络连接错误，请稍后重试…";
inline constexpr const char* kCancelledText = "取消连接";
inline constexpr const char* kTimedOutText = "网络请求超时";
inline constexpr const char* kServerUnreachableText = "服务器连接失败，请稍后重试";

// The class-based path decides by the platform's code alone: a time-out keeps -1001, no internet
// and an unreachable host are -100, everything else (status, content type, decoding, cancel) -104.
// The platform error stays attached as the underlying error.
base::Error forClassBasedPath(const base::Error& platformError);

// The per-request path: no network at the moment of failure wins over everything, then a
// time-out is -103, the rest -104.
base::Error forPerRequestPath(const base::Error& platformError, bool networkReachable);

// A request started while the device has no network connection (per-request path, no details).
base::Error networkUnavailable();
// The device registration a request waited for failed (per-request path).
base::Error registrationFailed();
// A running request cancelled with notice (per-request path).
base::Error cancelled();
// A cancel from either path: the class-based one reports its own code, the platform's beneath it.
bool isCancellation(const base::Error& error);

}  // namespace RequestFailure
