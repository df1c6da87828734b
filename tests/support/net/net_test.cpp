/*
 * Puts the network layer's process-wide state back to a fixed starting point and describes the
 * requests still running. The reset ends by draining the main loop, so it has to run where that is
 * possible.
 */
#include "tests/support/net/net_test.h"

#include "platform/net/connection.h"
#include "platform/net/cookie_store.h"
#include "platform/net/image_cache.h"
#include "platform/net/reachability.h"
#include "platform/net/tls_policy.h"
#include "tests/support/base/test_environment.h"

namespace qvtest {

void resetNetworkState() {
  net::ImageCache::shared().reset();
  net::Connection::cancelAll();
  net::Connection::setFactory(nullptr);
  net::Connection::clearHostMappings();
  net::TlsPolicy::removeTrustedCertificates();
  net::Reachability::clearForcedStatus();
  net::Reachability::setCellularGeneration(net::CellularGeneration::G4);
  net::CookieStore::shared().removeAll();
  // Notices queued by the resets above belong to no test.
  drainMainLoop();
}

std::string runningExchanges() {
  std::string text;
  // Entries are joined as "GET a, POST b", with no comma before the first.
  for (const auto& request : net::Connection::runningRequests())
    text += (text.empty() ? "" : ", ") + request.method + " " + request.url;
  return text.empty() ? "none" : text;
}

}  // namespace qvtest
