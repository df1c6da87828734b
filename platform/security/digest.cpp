#include "platform/security/digest.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace security {
namespace {

// Fetched once: an implicit fetch on every call costs more than hashing a short text.
const EVP_MD* algorithm(const char* name) {
  EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
  // Without MD5 or SHA-1 the library is unusable for us; no caller could recover.
  if (!md) std::abort();
  return md;
}

Bytes digest(const EVP_MD* md, ByteView bytes) {
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, md, nullptr)) std::abort();
  out.resize(length);
  return out;
}

const EVP_MD* md5Algorithm() {
  static const EVP_MD* md = algorithm("MD5");
  return md;
}

const EVP_MD* sha1Algorithm() {
  static const EVP_MD* md = algorithm("SHA1");
  return md;
}

}  // namespace

Bytes md5(ByteView bytes) { return digest(md5Algorithm(), bytes); }
std::string md5Hex(ByteView bytes) { return hexString(md5(bytes)); }
Bytes sha1(ByteView bytes) { return digest(sha1Algorithm(), bytes); }
std::string sha1Hex(ByteView bytes) { return hexString(sha1(bytes)); }

}  // namespace security
