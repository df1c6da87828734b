#pragma once
// gzip of an upload body (zlib deflate, default level, window bits 31, memory level 8), in one
// pass.

#include <optional>

#include "platform/base/error.h"
#include "platform/security/bytes.h"

class KZLogDataCompressor {
 public:
  // The gzip of `data`; absent for empty input (without an error) and when zlib fails (with the
  // error of deflateErrorWithCode).
  static std::optional<security::Bytes> compressData(security::ByteView data,
                                                     base::Error* error = nullptr);
  // Empty domain, code 0, "Compression of data failed with code <zlib code>".
  static base::Error deflateErrorWithCode(long code);
};
