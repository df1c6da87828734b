/*
 * Compares the shared cookie store with a peer's list and carries over only the differences. Dates
 * gain the clock lead on the way out and lose it on the way in. Bridge remembers in peer_ the list
 * last sent or received: sendChanges stays silent while the store matches it, and receive uses it
 * as the baseline for finding what the peer changed.
 */
#include "platform/web/cookie_sync.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/clock.h"

namespace web::cookies {
namespace {

// The two clocks drift apart while a cookie crosses back and forth, so expiry dates this close
// count as the same.
constexpr double kExpiryTolerance = 60;

bool sameCookie(const net::Cookie& a, const net::Cookie& b) {
  if (!a.sameIdentity(b) || a.value != b.value || a.secure != b.secure ||
      a.httpOnly != b.httpOnly || a.expiresDate.has_value() != b.expiresDate.has_value()) {
    return false;
  }
  // Here both cookies have a date or neither does; dates 59 seconds apart match, 60 apart do not.
  return !a.expiresDate || std::fabs(*a.expiresDate - *b.expiresDate) < kExpiryTolerance;
}

}  // namespace

double realClockLead() {
  const auto real = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(real).count() - base::now();
}

// With a lead of 600, a stored expiry of 500 goes out as 1100 and comes back as 500. Cookies
// without a date pass unchanged.
net::Cookie shiftedExpiry(net::Cookie cookie, double seconds) {
  if (cookie.expiresDate) *cookie.expiresDate += seconds;
  return cookie;
}

std::vector<net::Cookie> storeCookiesOnRealClock() {
  const double lead = realClockLead();
  auto cookies = net::CookieStore::shared().cookies();
  for (auto& cookie : cookies) cookie = shiftedExpiry(std::move(cookie), lead);
  return cookies;
}

bool storeMatches(const std::vector<net::Cookie>& real) {
  const auto stored = storeCookiesOnRealClock();
  if (stored.size() != real.size()) return false;
  // Order does not matter; the equal sizes rule out extras in `real`, provided no identity occurs
  // twice.
  return std::all_of(stored.begin(), stored.end(), [&](const net::Cookie& cookie) {
    return std::any_of(real.begin(), real.end(),
                       [&](const net::Cookie& m) { return sameCookie(m, cookie); });
  });
}

void applyChanges(const std::vector<net::Cookie>& before, const std::vector<net::Cookie>& after) {
  const double lead = realClockLead();
  auto& store = net::CookieStore::shared();
  for (const auto& cookie : after) {
    auto seen = std::find_if(before.begin(), before.end(),
                             [&](const net::Cookie& m) { return m.sameIdentity(cookie); });
    // Cookies the peer left alone are skipped, so a newer value in the store is not overwritten.
    if (seen == before.end() || !sameCookie(*seen, cookie)) {
      store.setCookie(shiftedExpiry(cookie, -lead));
    }
  }
  for (const auto& gone : before) {
    bool kept = std::any_of(after.begin(), after.end(),
                            [&](const net::Cookie& c) { return c.sameIdentity(gone); });
    // Only cookies the peer once had are deleted; those known to the store alone stay.
    if (!kept) store.deleteCookie(gone);
  }
}

Bridge::Bridge(Send send) : send_(std::move(send)) {
  storeObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, net::CookieStore::kCookiesChangedNotification, nullptr,
      [this](const base::Notification&) { sendChanges(); });
  sendChanges();
}

void Bridge::sendChanges() {
  if (storeMatches(peer_)) return;
  // Recorded before sending, so a nested call from send_ compares with the new list.
  peer_ = storeCookiesOnRealClock();
  send_(peer_);
}

void Bridge::receive(std::vector<net::Cookie> cookies) {
  applyChanges(peer_, cookies);
  peer_ = std::move(cookies);
}

}  // namespace web::cookies
