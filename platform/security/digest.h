#pragma once
// Message digests (OpenSSL): MD5 for request signatures and cache file names, SHA-1 for deriving
// cipher keys. Pure functions, safe on any thread.

#include <string>

#include "platform/security/bytes.h"

namespace security {

// 16 bytes.
Bytes md5(ByteView bytes);
// 32 lowercase hexadecimal digits.
std::string md5Hex(ByteView bytes);
// 20 bytes.
Bytes sha1(ByteView bytes);
// 40 lowercase hexadecimal digits.
std::string sha1Hex(ByteView bytes);

}  // namespace security
