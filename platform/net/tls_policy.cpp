/*
 * Keeps one process-wide PEM text that callers extend, empty or copy out, each under the same
 * mutex.
 */
#include "platform/net/tls_policy.h"

#include <mutex>

namespace net {
namespace {

struct State {
  std::mutex mutex;
  std::string trustedPem;
};

State& state() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static auto* shared = new State();
  return *shared;
}

}  // namespace

void TlsPolicy::addTrustedCertificates(std::string pem) {
  std::lock_guard lock(state().mutex);
  state().trustedPem += pem;
  // Keeps the next addition's BEGIN line from joining this one's END line.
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
