#pragma once
// A self-signed certificate for "localhost" and 127.0.0.1, made once per process with OpenSSL,
// for the HTTPS variant of the test server.

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace qvtest {

struct TestCertificate {
  X509* certificate = nullptr;  // owned by the process-wide instance
  EVP_PKEY* key = nullptr;
  std::string pem;

  static const TestCertificate& shared();
};

}  // namespace qvtest
