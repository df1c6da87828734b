/*
 * Hashes, encrypts and percent-encodes texts with the platform's security and text helpers. Both
 * ways of encrypting end in encryptToBase64 and differ only in how the key is made; decrypt3DES
 * undoes the raw-key way. No state is kept between calls.
 */
#include "app/core/util/StringUtil.h"

#include "platform/base/text.h"
#include "platform/security/base64.h"
#include "platform/security/digest.h"
#include "platform/security/triple_des.h"

namespace {

// Padding makes even an empty text encrypt to one full block, so an empty result can only mean
// failure.
std::string encryptToBase64(std::string_view text, security::ByteView key, std::string_view iv) {
  auto encrypted = security::tripleDesEncrypt(
      text, key.first(security::kTripleDesKeySize),
      security::ByteView(iv).first(security::kTripleDesBlockSize), security::CipherMode::cbc);
  return encrypted ? security::base64Encode(*encrypted) : std::string();
}

}  // namespace

std::string StringUtil::md5(std::string_view text) {
  // The phone hashed the text as a C string, so a zero byte ends it.
  return security::md5Hex(text.substr(0, text.find('\0')));
}

std::string StringUtil::encrypt3DES(std::string_view text, std::string_view key,
                                    std::string_view iv) {
  return encryptToBase64(text, key, iv);
}

std::string StringUtil::encrypt3DES(std::string_view text) {
  return encrypt3DES(text, kCipherKey, kCipherVector);
}

std::optional<std::string> StringUtil::decrypt3DES(std::string_view text, std::string_view key,
                                                   std::string_view iv) {
  auto encrypted = security::base64Decode(text);
  if (!encrypted) return std::nullopt;
  auto plain = security::tripleDesDecrypt(
      *encrypted, security::ByteView(key).first(security::kTripleDesKeySize),
      security::ByteView(iv).first(security::kTripleDesBlockSize), security::CipherMode::cbc);
  if (!plain) return std::nullopt;
  std::string result = security::toString(*plain);
  // A wrong key can still yield bytes, so the result is checked to be text before it is handed
  // out.
  if (!base::isValidUtf8(result)) return std::nullopt;
  return result;
}

std::optional<std::string> StringUtil::decrypt3DES(std::string_view text) {
  return decrypt3DES(text, kCipherKey, kCipherVector);
}

// decrypt3DES given the same `key` does not reverse this, because it uses the key's bytes
// directly.
std::string StringUtil::encryptWithKey(std::string_view text, std::string_view key,
                                       std::string_view iv) {
  security::Bytes digest = security::sha1(key);
  // SHA-1 gives 20 bytes and the cipher takes 24, so 16 are used and the first 8 repeated: 16 + 8
  // = 24.
  security::Bytes derived(digest.begin(), digest.begin() + 16);
  derived.insert(derived.end(), digest.begin(), digest.begin() + 8);
  return encryptToBase64(text, derived, iv);
}

std::string StringUtil::encodeURL(std::string_view text) { return base::percentEncode(text); }
