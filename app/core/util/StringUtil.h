#pragma once
// Text operations of the string extension: the MD5 digest of a text, triple DES of texts with
// Base64 output, percent-encoding of query keys and values, trimming and fallbacks, measuring and
// fitting text in a font, and the short form of photo addresses. All pure; the measuring ones use
// the text layout and belong on the main thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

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

  // --- Texts ---
  // Without leading and trailing white space and line breaks.
  static std::string trim(std::string_view text);
  // The text; the empty text for none.
  static std::string dNull(const std::optional<std::string>& text);
  // The text when it is not empty, else the fallback.
  static std::string dNull(const std::optional<std::string>& text, const std::string& fallback);
  // A plain, case-sensitive search; an empty target is never contained.
  static bool isContainsString(std::string_view text, std::string_view target);
  // A display length: half the non-zero bytes of the UTF-16 form, rounded up, so a Latin letter
  // counts one half and a Chinese character one.
  static std::size_t lengthUnicode(std::string_view text);
  // The leading integer of the text (0 when none).
  static long long numberString(std::string_view text);
  // Every occurrence of `target`, whatever its letter case, replaced.
  static std::string replaceAllString(std::string_view text, std::string_view target,
                                      std::string_view replacement);
  // The text read as JSON (a bare number, text or literal too); an empty object when it is not
  // JSON.
  static base::Json JsonToVaule(std::string_view text);
  // True when empty or every character takes three bytes in UTF-8 (the common Chinese characters).
  static bool onlyHanCharacter(std::string_view text);

  // --- Measuring ---
  // The size of the text on one line in the font.
  static ui::Size sizeWithFontEX(const std::string& text, const ui::Font& font);
  // The bounding size within `size`, width and height rounded up to whole points; without a font
  // the layout's default; a non-zero `lineBreakMode` wraps at characters instead of words.
  static ui::Size sizeWithFontEX(const std::string& text, const std::optional<ui::Font>& font,
                                 const ui::Size& size, int lineBreakMode = 0);
  // The text with line breaks where it wraps within the width and, when it does not fit the
  // height, cut with "…".
  static std::string omitForSize(const std::string& text, const ui::Size& size,
                                 const ui::Font& font);

  // --- Photo addresses ---
  // The short form of a photo address that upload and publish requests send.
  static std::string trimUploadImageUrl(const std::string& address);
};
