// Base64 (both alphabets), 3DES with the application's modes, and gzip: decoding outside text and
// bytes, and what decodes must encode back to an equal decoding.

#include "platform/security/base64.h"
#include "platform/security/gzip.h"
#include "platform/security/triple_des.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(codecs) {
  const std::string_view text = qvfuzz::text(input);
  if (auto bytes = security::base64Decode(text)) {
    if (security::base64Decode(security::base64Encode(*bytes)) != bytes) __builtin_trap();
  }
  if (auto bytes = security::base64UrlDecode(text)) {
    if (security::base64UrlDecode(security::base64UrlEncode(*bytes)) != bytes) __builtin_trap();
  }
  if (auto plain = security::gzipDecompress(input)) {
    auto packed = security::gzipCompress(*plain);
    if (!packed || security::gzipDecompress(*packed) != plain) __builtin_trap();
  }
  const security::Bytes key(security::kTripleDesKeySize, 0x5a);
  const security::Bytes iv(security::kTripleDesBlockSize, 0x01);
  for (auto mode : {security::CipherMode::cbc, security::CipherMode::ecb}) {
    (void)security::tripleDesDecrypt(input, key, iv, mode);
  }
}
