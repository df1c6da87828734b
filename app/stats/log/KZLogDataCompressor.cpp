/*
 * Compresses an upload body through the gzip helper and restates a failure as an error with the
 * zlib code in its text.
 */
#include "app/stats/log/KZLogDataCompressor.h"

#include "platform/security/gzip.h"

std::optional<security::Bytes> KZLogDataCompressor::compressData(security::ByteView data,
                                                                 base::Error* error) {
  if (data.empty()) return std::nullopt;
  base::Error zlibError;
  auto compressed = security::gzipCompress(data, &zlibError);
  // `error` is written only on failure, so success leaves it as it was.
  if (!compressed && error) *error = deflateErrorWithCode(zlibError.code);
  return compressed;
}

base::Error KZLogDataCompressor::deflateErrorWithCode(long code) {
  return base::Error("", 0, "Compression of data failed with code " + std::to_string(code));
}
