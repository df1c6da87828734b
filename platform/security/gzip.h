#pragma once
// gzip (zlib, RFC 1952) of a whole buffer in one pass: deflate with the library's default level,
// window bits 31 and memory level 8, as log uploads are compressed; inflate reads it back.
// Pure functions, safe on any thread.

#include <optional>

#include "platform/base/error.h"
#include "platform/security/bytes.h"

namespace security {

// Domain of compression errors; codes are zlib's (Z_DATA_ERROR -3, Z_MEM_ERROR -4, Z_BUF_ERROR -5).
inline constexpr const char* kZlibErrorDomain = "security.zlib";

std::optional<Bytes> gzipCompress(ByteView bytes, base::Error* error = nullptr);
// Also absent for truncated data or bytes after the gzip member.
std::optional<Bytes> gzipDecompress(ByteView gzipped, base::Error* error = nullptr);

}  // namespace security
