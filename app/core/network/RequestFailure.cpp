/*
 * Turns platform errors into the app's own error values, and builds those that have no platform
 * error behind them. The two path functions pick a text and a code, and withDetails() attaches the
 * original, which isCancellation() later looks into.
 */
#include "app/core/network/RequestFailure.h"

#include <memory>

#include "platform/net/errors.h"

namespace RequestFailure {
namespace {

// The platform error is copied onto the heap, so the result stays valid after the caller's
// reference is gone.
base::Error withDetails(const char* text, long code, const base::Error& platformError) {
  return base::Error(text, code, text, std::make_shared<const base::Error>(platformError));
}

}  // namespace

base::Error forClassBasedPath(const base::Error& platformError) {
  switch (platformError.code) {
    case kPlatformTimedOut:
      return withDetails(kTimedOutText, kTimedOut, platformError);
    case kPlatformNotConnectedToInternet:
    case kPlatformCannotConnectToHost:
      return withDetails(kNetworkUnavailableText, kNetworkUnavailable, platformError);
    default:
      return withDetails(kServerUnreachableText, kServerUnreachable, platformError);
  }
}

// Time-out -1001 gives -100 without a network and -103 with one.
base::Error forPerRequestPath(const base::Error& platformError, bool networkReachable) {
  if (!networkReachable)
    return withDetails(kNetworkUnavailableText, kNetworkUnavailable, platformError);
  if (platformError.code == kPlatformTimedOut)
    return withDetails(kTimedOutText, kTimedOutPerRequest, platformError);
  return withDetails(kServerUnreachableText, kServerUnreachable, platformError);
}

base::Error networkUnavailable() {
  return base::Error(kNetworkUnavailableText, kNetworkUnavailable, kNetworkUnavailableText);
}

// Shares code -100 with networkUnavailable(); only the text differs.
base::Error registrationFailed() {
  return base::Error(kRegistrationFailedText, kNetworkUnavailable, kRegistrationFailedText);
}

base::Error cancelled() { return base::Error(kCancelledText, kCancelled, kCancelledText); }

bool isCancellation(const base::Error& error) {
  // The last test catches a cancel wrapped as -104, one level deep.
  return error.code == kCancelled || error.code == net::kErrorCancelled ||
         (error.underlying && error.underlying->code == net::kErrorCancelled);
}

}  // namespace RequestFailure
