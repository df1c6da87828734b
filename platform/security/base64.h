#pragma once
// Base64 (RFC 4648): the standard alphabet with "=" padding and no line breaks, and the URL-safe
// alphabet ("-" and "_") without padding. The decoders validate: a wrong length, a character
// outside the alphabet or misplaced padding gives absent. Pure functions, safe on any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/security/bytes.h"

namespace security {

std::string base64Encode(ByteView bytes);
// Needs a length that is a multiple of four; "=" only as the last one or two characters. Bits
// of the last character beyond the final byte are ignored, not required to be zero, as the
// phone's decoder does: servers that write them do not have their text refused.
std::optional<Bytes> base64Decode(std::string_view text);

std::string base64UrlEncode(ByteView bytes);
// Unpadded text: any length but 4n + 1, no "=".
std::optional<Bytes> base64UrlDecode(std::string_view text);

}  // namespace security
