/*
 * Writes bytes as lowercase hexadecimal, high digit first: 0x0a gives "0a", and empty input gives
 * empty text.
 */
#include "platform/security/bytes.h"

namespace security {

std::string hexString(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(bytes.size() * 2, '\0');
  std::size_t i = 0;
  for (std::uint8_t byte : bytes) {
    hex[i++] = kDigits[byte >> 4];
    hex[i++] = kDigits[byte & 0x0f];
  }
  return hex;
}

}  // namespace security
