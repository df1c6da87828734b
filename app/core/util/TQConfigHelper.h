#pragma once
// The user agent of every web view: the web view's own, then the product token with the
// application's version, then the application token with the user's areas and the device in an
// encrypted payload. Built once at start, before the first web view; later area changes do not
// renew it.

#include <string>

class TQConfigHelper {
 public:
  // Where web views take their user agent from (a registered default, rebuilt at every start).
  static constexpr const char* kUserAgentKey = "UserAgent";
  // The payload cipher's key and vector (the vector has no part in the cipher's ECB mode).
  static constexpr const char* kPayloadKey = "QarnelPistoWyvernKettu58";
  static constexpr const char* kPayloadVector = "QJVOPLUX";

  // Builds the user agent on the web view's base user agent (the core slot the shell fills) and
  // registers it as the "UserAgent" default. Main thread (the base comes from a web view).
  static void setTQUserAgent();
  // The user agent built on `baseUserAgent`.
  static std::string userAgentWithBase(const std::string& baseUserAgent);
  // The area and device payload before encryption: "pid;cid;located pid;located cid;udid;idfa".
  static std::string areaAndDevicePayload();
};
