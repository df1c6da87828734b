#pragma once
// The application's Base64 (standard alphabet, "=" padding, no line breaks). Decoding accepts
// only padded Base64 as encode() writes it and answers absent for anything else.

#include <optional>
#include <string>
#include <string_view>

#include "platform/security/bytes.h"

class Base64 {
 public:
  static std::string encode(security::ByteView bytes);
  // Absent when the length is not a multiple of four, a character is outside the alphabet or
  // "=" stands anywhere but in the last two places.
  static std::optional<security::Bytes> decode(std::string_view text);
  // Base64 of the text's UTF-8 bytes.
  static std::string encodeString(std::string_view text);
  // The decoded bytes as UTF-8 text; absent when the text is not padded Base64 or the bytes are
  // not UTF-8.
  static std::optional<std::string> decodeString(std::string_view text);
};
