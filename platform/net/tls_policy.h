#pragma once
// Which servers a connection trusts. Every certificate is verified, chain and host name, against
// the system's authorities and any authorities added here, except for hosts under a domain on the
// exception list, which is empty unless the application configures it. Process-wide; safe from
// any thread; connections read it when they open (each redirect opens anew).

#include <string>
#include <string_view>
#include <vector>

namespace net {

class TlsPolicy {
 public:
  // Hosts equal to, or under, one of `domains` are accepted without verification.
  static void setExceptionDomains(std::vector<std::string> domains);
  static std::vector<std::string> exceptionDomains();
  static bool isException(std::string_view host);

  // Trusts the PEM certificates in `pem` as authorities, besides the system's (for the test and
  // sandbox servers, whose certificates are made on the spot).
  static void addTrustedCertificates(std::string pem);
  static void removeTrustedCertificates();
  static std::string trustedCertificates();
};

}  // namespace net
