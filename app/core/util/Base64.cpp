/*
 * Hands Base64 work to the security library and checks that decoded text is UTF-8.
 */
#include "app/core/util/Base64.h"

#include "platform/base/text.h"
#include "platform/security/base64.h"

std::string Base64::encode(security::ByteView bytes) { return security::base64Encode(bytes); }

std::optional<security::Bytes> Base64::decode(std::string_view text) {
  return security::base64Decode(text);
}

std::string Base64::encodeString(std::string_view text) { return encode(text); }

std::optional<std::string> Base64::decodeString(std::string_view text) {
  auto bytes = decode(text);
  if (!bytes) return std::nullopt;
  std::string decoded = security::toString(*bytes);
  // Valid Base64 need not hold text: "/w==" decodes to the single byte 0xFF, so the answer is
  // absent.
  if (!base::isValidUtf8(decoded)) return std::nullopt;
  return decoded;
}
