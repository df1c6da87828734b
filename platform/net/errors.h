#pragma once
// Failures of the network layer as base::Error values with the phone's URL-loading codes. The
// transport's own error (libcurl's code and message) is kept as the underlying error.

#include <memory>
#include <string>

#include "platform/base/error.h"

namespace net {

inline constexpr const char* kErrorDomain = "NSURLErrorDomain";
// Domain of the underlying transport errors; their code is libcurl's result code.
inline constexpr const char* kTransportErrorDomain = "CurlErrorDomain";

inline constexpr long kErrorUnknown = -1;  // every failure without a code of its own
inline constexpr long kErrorCancelled = -999;
inline constexpr long kErrorBadUrl = -1000;
inline constexpr long kErrorTimedOut = -1001;
inline constexpr long kErrorUnsupportedUrl = -1002;
inline constexpr long kErrorCannotFindHost = -1003;
inline constexpr long kErrorCannotConnectToHost = -1004;
inline constexpr long kErrorNetworkConnectionLost = -1005;
inline constexpr long kErrorTooManyRedirects = -1007;
inline constexpr long kErrorNotConnectedToInternet = -1009;
inline constexpr long kErrorBadServerResponse = -1011;
// A redirect from a secure address to a plain one.
inline constexpr long kErrorInsecureRedirect = -1022;
inline constexpr long kErrorFileDoesNotExist = -1100;
inline constexpr long kErrorSecureConnectionFailed = -1200;
inline constexpr long kErrorServerCertificateUntrusted = -1202;

// An error of kErrorDomain with the phone's description of `code`.
base::Error makeError(long code, std::shared_ptr<const base::Error> underlying = nullptr);

}  // namespace net
