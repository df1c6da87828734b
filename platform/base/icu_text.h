#pragma once
// UTF-8 texts to and from ICU's UTF-16 strings. Pulls in ICU: include it from .cpp files only.

#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

inline icu::UnicodeString unicodeOf(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string utf8Of(const icu::UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

}  // namespace base
