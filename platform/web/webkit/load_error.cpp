/*
 * Sorts an engine error by the name of its GLib domain, then by its code. loadError first wraps
 * the original, then answers a policy error with its own code and a fixed text, and passes the
 * rest through networkCode, which has a fallback for unlisted domains and codes. Nothing is kept
 * between calls.
 */
#include "platform/web/webkit/load_error.h"

#include <memory>

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "platform/net/errors.h"

namespace web {
namespace {

// A code means nothing without its domain, so the domain is matched first, by text. In
// g-io-error-quark, 24 is a timeout and gives -1001; the same 24 under a name not listed here
// gives kErrorUnknown, -1.
long networkCode(std::string_view domain, int code) {
  if (domain == g_quark_to_string(WEBKIT_NETWORK_ERROR)) {
    switch (code) {
      case WEBKIT_NETWORK_ERROR_CANCELLED: return net::kErrorCancelled;
      case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL: return net::kErrorUnsupportedUrl;
      case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST: return net::kErrorFileDoesNotExist;
      case WEBKIT_NETWORK_ERROR_TRANSPORT: return net::kErrorNetworkConnectionLost;
      default: return net::kErrorUnknown;
    }
  }
  if (domain == g_quark_to_string(G_IO_ERROR)) {
    switch (code) {
      case G_IO_ERROR_CANCELLED: return net::kErrorCancelled;
      case G_IO_ERROR_TIMED_OUT: return net::kErrorTimedOut;
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_HOST_UNREACHABLE: return net::kErrorCannotConnectToHost;
      case G_IO_ERROR_NETWORK_UNREACHABLE: return net::kErrorNotConnectedToInternet;
      case G_IO_ERROR_CONNECTION_CLOSED: return net::kErrorNetworkConnectionLost;
      case G_IO_ERROR_NOT_FOUND: return net::kErrorFileDoesNotExist;
      default: return net::kErrorUnknown;
    }
  }
  if (domain == g_quark_to_string(G_RESOLVER_ERROR)) {
    // A temporary lookup failure counts as host not found too; just the resolver's internal error
    // stays unknown.
    return code == G_RESOLVER_ERROR_INTERNAL ? net::kErrorUnknown : net::kErrorCannotFindHost;
  }
  if (domain == g_quark_to_string(G_TLS_ERROR)) {
    return code == G_TLS_ERROR_BAD_CERTIFICATE ? net::kErrorServerCertificateUntrusted
                                               : net::kErrorSecureConnectionFailed;
  }
  if (domain == g_quark_to_string(SOUP_SESSION_ERROR)) {
    switch (code) {
      case SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS: return net::kErrorTooManyRedirects;
      case SOUP_SESSION_ERROR_PARSING:
      case SOUP_SESSION_ERROR_ENCODING: return net::kErrorBadServerResponse;
      case SOUP_SESSION_ERROR_REDIRECT_BAD_URI: return net::kErrorBadUrl;
      default: return net::kErrorUnknown;
    }
  }
  return net::kErrorUnknown;
}

const char* policyDescription(long code) {
  switch (code) {
    case kWebKitErrorCannotShowMimeType: return "Content with specified MIME type can't be shown";
    case kWebKitErrorCannotShowUrl: return "The URL can't be shown";
    case kWebKitErrorFrameLoadInterrupted: return "Frame load interrupted";
    case kWebKitErrorCannotUseRestrictedPort: return "Not allowed to use restricted network port";
    default: return "Frame load failed";
  }
}

}  // namespace

base::Error loadError(std::string_view domain, int code, std::string message) {
  // Made before the branch because the message is moved into it; both returns below hand on this
  // same object.
  auto underlying = std::make_shared<const base::Error>(std::string(domain), code, std::move(message));
  if (domain == g_quark_to_string(WEBKIT_POLICY_ERROR)) {
    // The engine's policy codes are the phone's, 100 to 103.
    long phoneCode = code;
    // A code outside 100 to 103 keeps its number and reads "Frame load failed".
    return base::Error(kWebKitErrorDomain, phoneCode, policyDescription(phoneCode), underlying);
  }
  return net::makeError(networkCode(domain, code), underlying);
}

}  // namespace web
