#pragma once
// How the listing platform sees a request, written again from the platform's rules and not from
// the application's signing code, so that a fault in one cannot hide in the other.

#include <map>
#include <optional>
#include <string>

namespace sandbox {

// Parameters of one request as they arrived (query and form body together).
using Params = std::multimap<std::string, std::string>;

// Keys in the platform's signing order: runs of digits compare by value, everything else by
// character code, so "p2" comes before "p10".
bool signingOrderLess(const std::string& a, const std::string& b);

// The signature the platform expects: MD5 (lowercase hex) of the salt, every key but "_sign"
// followed by its value in signing order, and the salt again.
std::string expectedSignature(const Params& params);

// The device identity decrypted from a "udid" parameter: the application's long form
// "<bundle id>_<40 hex digits>|<seconds>.<6 digits>|<device id>", or the web pages' short form
// "<40 hex digits>|<seconds>.<6 digits>". Absent when it does not decrypt to either.
struct DeviceIdentity {
  std::string bundleIdentifier;  // empty in the short form
  std::string deviceIdentifier;  // the 40 hex digits
  double timestamp = 0;
  long long deviceId = 0;  // 0 in the short form or before registration
};
std::optional<DeviceIdentity> decryptUdid(const std::string& udid);

// The plain text of a triple-DES + Base64 text under the platform's key (passwords travel so);
// absent when it does not decrypt.
std::optional<std::string> decryptText(const std::string& base64);
std::string md5Hex(const std::string& text);

// Why a request to a signed route is refused, or empty when it passes: the application id, a
// version, a matching signature, and a udid of the expected form when one is sent.
std::string refusalReason(const Params& params);

}  // namespace sandbox
