#pragma once
// Text operations of the string extension that the request road shares: the MD5 digest of a text,
// triple DES of texts with Base64 output, and percent-encoding of query keys and values. All pure,
// safe on any thread.

#include <optional>
#include <string>
#include <string_view>

class StringUtil {
 public:
  // Compiled-in secrets of the text cipher: a 24-byte key and an 8-byte vector.
  static constexpr std::string_view kCipherKey = "vxqletbrunmodw274sikfyjg";
  static constexpr std::string_view kCipherVector = "dorfimak";

  // MD5 of the text's UTF-8 bytes up to the first zero byte: 32 lowercase hexadecimal digits.
  static std::string md5(std::string_view text);

  // Base64 of the triple-DES (CBC, PKCS#7) encryption of the text under the first 24 bytes of
  // `key` and the first 8 of `iv`; the empty text when the cipher fails (a short key or vector).
  static std::string encrypt3DES(std::string_view text, std::string_view key, std::string_view iv);
  // The same with the compiled-in key and vector.
  static std::string encrypt3DES(std::string_view text);
  // The text decrypted from Base64 `text`; absent when it is not padded Base64, the cipher fails
  // or the plain bytes are not UTF-8.
  static std::optional<std::string> decrypt3DES(std::string_view text, std::string_view key,
                                                std::string_view iv);
  static std::optional<std::string> decrypt3DES(std::string_view text);
  // Like encrypt3DES, under a key derived from `key` by SHA-1: digest bytes 0-15, then 0-7 again.
  static std::string encryptWithKey(std::string_view text, std::string_view key,
                                    std::string_view iv);

  // Every UTF-8 byte as "%XX" except ASCII letters, digits and "-_.~": a query key or value.
  static std::string encodeURL(std::string_view text);
};
