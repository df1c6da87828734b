/*
 * Builds the network layer's errors by pairing a numeric code with a fixed English text and an
 * optional underlying cause. makeError is the entry point; it looks the text up in descriptionOf
 * and adds the domain.
 */
#include "platform/net/errors.h"

namespace net {
namespace {

const char* descriptionOf(long code) {
  // A new code needs a case here as well as its constant, or it gets the default text.
  switch (code) {
    case kErrorCancelled:
      return "cancelled";
    case kErrorBadUrl:
      return "bad URL";
    case kErrorTimedOut:
      return "The request timed out.";
    case kErrorUnsupportedUrl:
      return "unsupported URL";
    case kErrorCannotFindHost:
      return "A server with the specified hostname could not be found.";
    case kErrorCannotConnectToHost:
      return "Could not connect to the server.";
    case kErrorNetworkConnectionLost:
      return "The network connection was lost.";
    case kErrorTooManyRedirects:
      return "too many HTTP redirects";
    case kErrorNotConnectedToInternet:
      return "The Internet connection appears to be offline.";
    case kErrorBadServerResponse:
      return "bad server response";
    case kErrorInsecureRedirect:
      return "The resource could not be loaded because the security policy requires the use of "
             "a secure connection.";
    case kErrorFileDoesNotExist:
      return "The requested URL was not found on this server.";
    case kErrorSecureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case kErrorServerCertificateUntrusted:
      return "The certificate for this server is invalid.";
    // kErrorUnknown has no case of its own and ends up here.
    default:
      return "unknown error";
  }
}

}  // namespace

base::Error makeError(long code, std::shared_ptr<const base::Error> underlying) {
  // The code is passed on unchanged even when its text is "unknown error", so callers can still
  // tell such failures apart by number.
  return base::Error(kErrorDomain, code, descriptionOf(code), std::move(underlying));
}

}  // namespace net
