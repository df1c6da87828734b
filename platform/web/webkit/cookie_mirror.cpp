#include "platform/web/webkit/cookie_mirror.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"

namespace web {
namespace {

// The two clocks drift apart while a cookie crosses back and forth, so expiry dates this close
// count as the same.
constexpr double kExpiryTolerance = 60;

// Real time less the active clock's time: what turns the store's expiry dates into WebKit's.
double realClockLead() { return static_cast<double>(g_get_real_time()) / 1e6 - base::now(); }

net::Cookie shiftedExpiry(net::Cookie cookie, double seconds) {
  if (cookie.expiresDate) *cookie.expiresDate += seconds;
  return cookie;
}

bool sameCookie(const net::Cookie& a, const net::Cookie& b) {
  if (!a.sameIdentity(b) || a.value != b.value || a.secure != b.secure ||
      a.httpOnly != b.httpOnly || a.expiresDate.has_value() != b.expiresDate.has_value()) {
    return false;
  }
  return !a.expiresDate || std::fabs(*a.expiresDate - *b.expiresDate) < kExpiryTolerance;
}

SoupCookie* toSoupCookie(const net::Cookie& cookie) {
  SoupCookie* soup = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(),
                                     cookie.domain.c_str(), cookie.path.c_str(), -1);
  if (cookie.expiresDate) {
    GDateTime* expires = g_date_time_new_from_unix_utc(static_cast<gint64>(*cookie.expiresDate));
    soup_cookie_set_expires(soup, expires);
    g_date_time_unref(expires);
  }
  soup_cookie_set_secure(soup, cookie.secure);
  soup_cookie_set_http_only(soup, cookie.httpOnly);
  return soup;
}

// Takes the list and its cookies.
std::vector<net::Cookie> fromSoupCookies(GList* list) {
  std::vector<net::Cookie> cookies;
  for (GList* item = list; item; item = item->next) {
    auto* soup = static_cast<SoupCookie*>(item->data);
    net::Cookie cookie;
    cookie.name = soup_cookie_get_name(soup);
    cookie.value = soup_cookie_get_value(soup);
    cookie.domain = soup_cookie_get_domain(soup);
    cookie.path = soup_cookie_get_path(soup);
    if (GDateTime* expires = soup_cookie_get_expires(soup)) {
      cookie.expiresDate = static_cast<double>(g_date_time_to_unix(expires));
    }
    cookie.secure = soup_cookie_get_secure(soup);
    cookie.httpOnly = soup_cookie_get_http_only(soup);
    cookies.push_back(std::move(cookie));
  }
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  return cookies;
}

}  // namespace

CookieMirror& CookieMirror::shared() {
  static CookieMirror mirror;
  return mirror;
}

void CookieMirror::attach(WebKitCookieManager* manager) {
  if (manager_) return;
  manager_ = manager;
  webkit_cookie_manager_set_accept_policy(manager_, WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);
  g_signal_connect(manager_, "changed", G_CALLBACK(+[](WebKitCookieManager*, gpointer) {
                     shared().pullWanted_ = true;
                     shared().runNext();
                   }),
                   nullptr);
  storeObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, net::CookieStore::kCookiesChangedNotification, nullptr,
      [this](const base::Notification&) { runNext(); });
  runNext();
}

void CookieMirror::whenSynced(std::function<void()> then) {
  waiters_.push_back(std::move(then));
  runNext();
}

void CookieMirror::runNext() {
  if (running_ != Step::None) return;
  if (manager_ && pullWanted_) {
    // What pages did goes first, so that copying the store over cannot undo it.
    pullWanted_ = false;
    running_ = Step::Pull;
    pull();
    return;
  }
  if (manager_ && !storeMatchesMirror()) {
    running_ = Step::Push;
    push();
    return;
  }
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& waiter : waiters) waiter();
}

void CookieMirror::push() {
  const double lead = realClockLead();
  GList* list = nullptr;
  for (const auto& cookie : net::CookieStore::shared().cookies()) {
    list = g_list_prepend(list, toSoupCookie(shiftedExpiry(cookie, lead)));
  }
  list = g_list_reverse(list);
  webkit_cookie_manager_replace_cookies(
      manager_, list, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        auto* manager = WEBKIT_COOKIE_MANAGER(source);
        webkit_cookie_manager_replace_cookies_finish(manager, result, nullptr);
        // Read back what WebKit took: later changes are measured against that.
        webkit_cookie_manager_get_all_cookies(
            manager, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer) {
              GList* list = webkit_cookie_manager_get_all_cookies_finish(
                  WEBKIT_COOKIE_MANAGER(source), result, nullptr);
              shared().adopt(fromSoupCookies(list), false);
            },
            nullptr);
      },
      nullptr);
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

void CookieMirror::pull() {
  webkit_cookie_manager_get_all_cookies(
      manager_, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GList* list =
            webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result,
                                                         nullptr);
        shared().adopt(fromSoupCookies(list), true);
      },
      nullptr);
}

void CookieMirror::adopt(std::vector<net::Cookie> current, bool applyToStore) {
  if (applyToStore) {
    const double lead = realClockLead();
    auto& store = net::CookieStore::shared();
    for (const auto& cookie : current) {
      auto seen = std::find_if(mirror_.begin(), mirror_.end(),
                               [&](const net::Cookie& m) { return m.sameIdentity(cookie); });
      if (seen == mirror_.end() || !sameCookie(*seen, cookie)) {
        store.setCookie(shiftedExpiry(cookie, -lead));
      }
    }
    for (const auto& gone : mirror_) {
      bool kept = std::any_of(current.begin(), current.end(),
                              [&](const net::Cookie& c) { return c.sameIdentity(gone); });
      if (!kept) store.deleteCookie(gone);
    }
  }
  mirror_ = std::move(current);
  running_ = Step::None;
  runNext();
}

bool CookieMirror::storeMatchesMirror() const {
  const double lead = realClockLead();
  auto stored = net::CookieStore::shared().cookies();
  if (stored.size() != mirror_.size()) return false;
  return std::all_of(stored.begin(), stored.end(), [&](const net::Cookie& cookie) {
    auto real = shiftedExpiry(cookie, lead);
    return std::any_of(mirror_.begin(), mirror_.end(),
                       [&](const net::Cookie& m) { return sameCookie(m, real); });
  });
}

}  // namespace web
