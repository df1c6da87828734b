#pragma once
// Which authorities a connection trusts. Every certificate is verified, chain and host name,
// against the system's authorities and any authorities added here; only a request's own exception
// domains (Request::certificateExceptionDomains) skip verification. Process-wide; safe from any
// thread; connections read it when they open (each redirect opens anew).

#include <string>

namespace net {

class TlsPolicy {
 public:
  // Trusts the PEM certificates in `pem` as authorities, besides the system's (for the test and
  // sandbox servers, whose certificates are made on the spot).
  static void addTrustedCertificates(std::string pem);
  static void removeTrustedCertificates();
  static std::string trustedCertificates();
};

}  // namespace net
