/*
 * Builds a P-256 key and a self-signed certificate in memory, and keeps both with the PEM text for
 * the life of the process. Any OpenSSL step that is checked throws on failure, so a caller gets a
 * finished certificate or an exception.
 */
#include "tests/support/net/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace qvtest {
namespace {

void addExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate stands as both issuer and subject, as it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("test certificate: bad extension");
  // Adds a copy, so the extension made here still has to be freed.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

TestCertificate make() {
  TestCertificate result;
  result.key = EVP_EC_gen("P-256");
  if (!result.key) throw std::runtime_error("test certificate: no key");

  X509* certificate = X509_new();
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from a day ago, so a small clock difference does no harm.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 365L * 24 * 3600);
  X509_set_pubkey(certificate, result.key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(certificate, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // Signed last, because the signature covers every field and extension set above.
  if (!X509_sign(certificate, result.key, EVP_sha256())) {
    throw std::runtime_error("test certificate: signing failed");
  }
  result.certificate = certificate;

  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  // The memory belongs to the BIO, so the text is copied before the BIO is freed.
  result.pem.assign(data, static_cast<size_t>(length));
  BIO_free(bio);
  return result;
}

}  // namespace

const TestCertificate& TestCertificate::shared() {
  // Made once and kept for the process: servers of later tests present the same certificate.
  static const TestCertificate* certificate = new TestCertificate(make());
  return *certificate;
}

}  // namespace qvtest
