#pragma once
// Cookies kept the same in two places: the shared cookie store of platform/net and a copy
// elsewhere (the web host's store, WebKit's jar). Lists that cross carry their expiry dates on the
// real clock; the store keeps them on the active clock (a manual one in tests), so they are
// converted by the difference of the two.

#include <functional>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/net/cookie_store.h"

namespace web::cookies {

// Real time less the active clock's time: what turns the store's expiry dates into real ones.
double realClockLead();
net::Cookie shiftedExpiry(net::Cookie cookie, double seconds);
// The store's cookies with real-clock expiry dates.
std::vector<net::Cookie> storeCookiesOnRealClock();
// Whether `real` (real-clock dates) holds what the store holds.
bool storeMatches(const std::vector<net::Cookie>& real);
// Copies into the store what changed from `before` to `after` (both real-clock lists): new and
// changed cookies are set, gone ones deleted.
void applyChanges(const std::vector<net::Cookie>& before, const std::vector<net::Cookie>& after);

// Keeps the store and a peer's copy the same over a wire: the store's changes go out as whole
// lists; the peer's lists come in and their changes since the last one are copied into the store.
class Bridge {
 public:
  using Send = std::function<void(const std::vector<net::Cookie>& cookies)>;
  // Sends the store's cookies now unless the peer holds them already (a fresh peer holds none).
  explicit Bridge(Send send);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Sends the store's cookies when they differ from the peer's. Before a load, so that the load's
  // request comes after them.
  void sendChanges();
  // The peer's cookies now.
  void receive(std::vector<net::Cookie> cookies);

 private:
  Send send_;
  std::vector<net::Cookie> peer_;
  base::ObserverToken storeObservation_;
};

}  // namespace web::cookies
