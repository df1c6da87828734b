/*
 * Runs loadError over a table of engine errors and checks both layers of each result: the outer
 * domain and code the application sees, and the engine's own error kept beneath. Domains and codes
 * are written as literals, so a mapping that drifts from the numbers the application expects fails
 * here.
 */
#include <gtest/gtest.h>

#include "platform/web/webkit/load_error.h"

namespace {

TEST(LoadError, EngineErrorsBecomeThePhonesCodesWithTheEngineErrorUnderneath) {
  // The first pair goes in and the second must come out; the first must also reappear in the
  // underlying error.
  struct Case {
    const char* domain;
    int code;
    const char* phoneDomain;
    long phoneCode;
  };
  const Case cases[] = {
      {"WebKitNetworkError", 302, "NSURLErrorDomain", -999},   // cancelled
      {"WebKitNetworkError", 301, "NSURLErrorDomain", -1002},  // unknown protocol
      {"WebKitNetworkError", 303, "NSURLErrorDomain", -1100},  // file does not exist
      {"WebKitNetworkError", 399, "NSURLErrorDomain", -1},
      {"g-io-error-quark", 19, "NSURLErrorDomain", -999},        // cancelled
      {"g-io-error-quark", 24, "NSURLErrorDomain", -1001},       // timed out
      {"g-io-error-quark", 39, "NSURLErrorDomain", -1004},       // connection refused
      {"g-io-error-quark", 37, "NSURLErrorDomain", -1004},       // host unreachable
      {"g-io-error-quark", 38, "NSURLErrorDomain", -1009},       // network unreachable
      {"g-io-error-quark", 44, "NSURLErrorDomain", -1005},       // connection closed
      {"g-resolver-error-quark", 0, "NSURLErrorDomain", -1003},  // not found
      {"g-resolver-error-quark", 1, "NSURLErrorDomain", -1003},  // temporary failure
      {"g-tls-error-quark", 2, "NSURLErrorDomain", -1202},       // bad certificate
      {"g-tls-error-quark", 1, "NSURLErrorDomain", -1200},
      {"soup-session-error-quark", 2, "NSURLErrorDomain", -1007},  // too many redirects
      {"WebKitPolicyError", 102, "WebKitErrorDomain", 102},        // frame load interrupted
      {"WebKitPolicyError", 100, "WebKitErrorDomain", 100},        // cannot show MIME type
      {"something-else", 7, "NSURLErrorDomain", -1},
  };
  for (const auto& c : cases) {
    base::Error error = web::loadError(c.domain, c.code, "engine says");
    EXPECT_EQ(error.domain, c.phoneDomain) << c.domain << " " << c.code;
    EXPECT_EQ(error.code, c.phoneCode) << c.domain << " " << c.code;
    // The wording differs by code and is not pinned here; it just must not be missing.
    EXPECT_FALSE(error.description.empty());
    // Stops the test on null, since the next three lines dereference it; a failed EXPECT lets the
    // remaining rows run.
    ASSERT_NE(error.underlying, nullptr);
    EXPECT_EQ(error.underlying->domain, c.domain);
    EXPECT_EQ(error.underlying->code, c.code);
    EXPECT_EQ(error.underlying->description, "engine says");
  }
}

}  // namespace
