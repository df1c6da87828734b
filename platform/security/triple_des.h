#pragma once
// Three-key triple DES (OpenSSL) with PKCS#7 padding, in CBC or ECB mode: the cipher of the device
// identity parameter and of protected texts. Failures come back as values, never exceptions.
// Pure functions, safe on any thread.

#include <cstddef>
#include <optional>

#include "platform/base/error.h"
#include "platform/security/bytes.h"

namespace security {

enum class CipherMode { cbc, ecb };

inline constexpr std::size_t kTripleDesKeySize = 24;
inline constexpr std::size_t kTripleDesBlockSize = 8;

// Domain of cipher errors; the codes are the phone's crypto status numbers.
inline constexpr const char* kCipherErrorDomain = "security.cipher";
enum CipherStatus : long {
  kCipherParamError = -4300,      // key not 24 bytes, or CBC vector not 8 bytes
  kCipherAlignmentError = -4303,  // encrypted bytes not a whole number of blocks
  kCipherDecodeError = -4304,     // wrong key or damaged data: the padding does not check out
};

// Encrypts `plain` and pads it to the next whole block (a full block when already whole), so the
// result is never empty. `iv` is used in CBC mode only. Absent on error, with `*error` set when
// given.
std::optional<Bytes> tripleDesEncrypt(ByteView plain, ByteView key, ByteView iv, CipherMode mode,
                                      base::Error* error = nullptr);
// Reverses tripleDesEncrypt and removes the padding.
std::optional<Bytes> tripleDesDecrypt(ByteView encrypted, ByteView key, ByteView iv,
                                      CipherMode mode, base::Error* error = nullptr);

}  // namespace security
