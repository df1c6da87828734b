#include "platform/net/tls_policy.h"

#include <mutex>

#include "platform/net/url.h"

namespace net {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> exceptionDomains;
  std::string trustedPem;
};

State& state() {
  static auto* shared = new State();
  return *shared;
}

}  // namespace

void TlsPolicy::setExceptionDomains(std::vector<std::string> domains) {
  std::lock_guard lock(state().mutex);
  state().exceptionDomains = std::move(domains);
}

std::vector<std::string> TlsPolicy::exceptionDomains() {
  std::lock_guard lock(state().mutex);
  return state().exceptionDomains;
}

bool TlsPolicy::isException(std::string_view host) {
  std::lock_guard lock(state().mutex);
  for (const auto& domain : state().exceptionDomains) {
    if (hostMatchesDomain(host, domain)) return true;
  }
  return false;
}

void TlsPolicy::addTrustedCertificates(std::string pem) {
  std::lock_guard lock(state().mutex);
  state().trustedPem += pem;
  if (!state().trustedPem.empty() && state().trustedPem.back() != '\n') state().trustedPem += '\n';
}

void TlsPolicy::removeTrustedCertificates() {
  std::lock_guard lock(state().mutex);
  state().trustedPem.clear();
}

std::string TlsPolicy::trustedCertificates() {
  std::lock_guard lock(state().mutex);
  return state().trustedPem;
}

}  // namespace net
