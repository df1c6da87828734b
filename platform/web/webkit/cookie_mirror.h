#pragma once
// Keeps WebKit's cookies and the shared cookie store of platform/net the same, in both
// directions: changes of the store are copied into WebKit, and cookies that pages or their answers
// set or delete are copied back into the store. The store is the web host's, kept the same as the
// application's over the wire (cookies::Bridge); WebKit's own jar lives only in memory.
//
// Expiry dates: the store keeps them on the active clock (a manual one in tests), WebKit on the
// real one; they are converted by the difference of the two when they cross.

#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/net/cookie_store.h"

namespace web {

class CookieMirror {
 public:
  static CookieMirror& shared();

  // Starts mirroring with the cookies of WebKit's data manager (once, when the engine starts).
  void attach(WebKitWebsiteDataManager* data);
  // Runs `then` once WebKit holds what the store holds now: at once when it already does, else
  // after copying the store over.
  void whenSynced(std::function<void()> then);

 private:
  enum class Step { None, Push, Pull };

  CookieMirror() = default;
  void runNext();
  void push();
  void pull();
  void readBack();
  // `current` is what WebKit holds now; with `applyToStore` the changes since the last look are
  // copied into the store.
  void adopt(std::vector<net::Cookie> current, bool applyToStore);
  bool storeMatchesMirror() const;

  WebKitWebsiteDataManager* data_ = nullptr;
  WebKitCookieManager* manager_ = nullptr;
  base::ObserverToken storeObservation_;
  // What WebKit was last seen to hold, expiry dates on the real clock.
  std::vector<net::Cookie> mirror_;
  Step running_ = Step::None;
  bool pullWanted_ = false;
  std::vector<std::function<void()>> waiters_;
};

}  // namespace web
