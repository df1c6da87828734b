/*
 * Encrypts or decrypts a whole byte string in one call through OpenSSL's EVP interface. Both
 * public functions lead to run, which checks the sizes, sets up a fresh context, feeds it the
 * input and lets the final step add or check the padding. A refused step leaves through
 * cipherFailure as an empty result, plus an error if the caller passed a place for it. Only the
 * fetched ciphers outlive a call.
 */
#include "platform/security/triple_des.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace security {
namespace {

// Both statics are set on the first call for either mode, and C++ runs such initialisation once
// even when threads race. They stay for the life of the process, so callers must not free the
// result.
const EVP_CIPHER* cipherFor(CipherMode mode) {
  // Fetched once; both are in OpenSSL's default provider.
  static const EVP_CIPHER* cbc = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
  static const EVP_CIPHER* ecb = EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr);
  const EVP_CIPHER* cipher = mode == CipherMode::cbc ? cbc : ecb;
  if (!cipher) std::abort();  // a library without triple DES cannot serve any request
  return cipher;
}

std::optional<Bytes> cipherFailure(base::Error* error, CipherStatus status,
                                   const char* description) {
  if (error) *error = base::Error(kCipherErrorDomain, status, description);
  return std::nullopt;
}

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<Bytes> run(bool encrypt, ByteView input, ByteView key, ByteView iv, CipherMode mode,
                         base::Error* error) {
  if (key.size() != kTripleDesKeySize) {
    return cipherFailure(error, kCipherParamError, "triple DES needs a 24-byte key");
  }
  if (mode == CipherMode::cbc && iv.size() != kTripleDesBlockSize) {
    return cipherFailure(error, kCipherParamError, "triple DES in CBC mode needs an 8-byte vector");
  }
  // OpenSSL counts lengths in int and the output may be one block longer than the input, so 8
  // bytes are kept free below the int maximum. This also keeps written + last from overflowing.
  if (input.size() >
      static_cast<std::size_t>(std::numeric_limits<int>::max()) - kTripleDesBlockSize) {
    return cipherFailure(error, kCipherParamError, "data too large for one cipher call");
  }
  // 13 bytes stop here, while empty data passes because 0 % 8 is 0; it then fails in the final
  // step, which finds no padding block.
  if (!encrypt && input.size() % kTripleDesBlockSize != 0) {
    return cipherFailure(error, kCipherAlignmentError,
                         "encrypted data is not a whole number of blocks");
  }
  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
  if (!context) std::abort();
  const unsigned char* vector = mode == CipherMode::cbc ? iv.data() : nullptr;
  if (!EVP_CipherInit_ex2(context.get(), cipherFor(mode), key.data(), vector, encrypt ? 1 : 0,
                          nullptr)) {
    return cipherFailure(error, kCipherParamError, "the cipher refused the key");
  }
  // Padding adds 1 to 8 bytes, so 5 bytes become 8 and 8 become 16. The resize at the end cuts the
  // buffer to what was really written.
  Bytes output(input.size() + kTripleDesBlockSize);
  int written = 0;
  if (!EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                        static_cast<int>(input.size()))) {
    return cipherFailure(error, kCipherParamError, "the cipher failed");
  }
  int last = 0;
  if (!EVP_CipherFinal_ex(context.get(), output.data() + written, &last)) {
    return cipherFailure(error, kCipherDecodeError, "wrong key or damaged data");
  }
  output.resize(static_cast<std::size_t>(written + last));
  return output;
}

}  // namespace

std::optional<Bytes> tripleDesEncrypt(ByteView plain, ByteView key, ByteView iv, CipherMode mode,
                                      base::Error* error) {
  return run(true, plain, key, iv, mode, error);
}

std::optional<Bytes> tripleDesDecrypt(ByteView encrypted, ByteView key, ByteView iv,
                                      CipherMode mode, base::Error* error) {
  return run(false, encrypted, key, iv, mode, error);
}

}  // namespace security
