/*
 * Copies cookies between WebKit and the store, one asynchronous step at a time. A change on either
 * side or a new waiter calls runNext, which starts a pull or a push; adopt ends the step, records
 * what WebKit holds in mirror_ and calls runNext again. Once neither step is needed, the waiters
 * run. mirror_ is the common yardstick: a pull applies WebKit's differences from it to the store,
 * and a store that differs from it is pushed.
 */
#include "platform/web/webkit/cookie_mirror.h"

#include <algorithm>

#include "platform/web/cookie_sync.h"

namespace web {
namespace {

// The caller owns the result. A max age of -1 makes a session cookie, which it stays without an
// expiresDate; the cast drops fractions of a second, so 1000.7 expires at 1000.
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
    // Null for a session cookie, which leaves expiresDate empty. The date belongs to the cookie
    // and is not released here.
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

void CookieMirror::attach(WebKitWebsiteDataManager* data) {
  // A second call changes nothing, so the handlers are connected only once.
  if (manager_) return;
  data_ = data;
  manager_ = webkit_website_data_manager_get_cookie_manager(data);
  webkit_cookie_manager_set_accept_policy(manager_, WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);
  g_signal_connect(manager_, "changed", G_CALLBACK(+[](WebKitCookieManager*, gpointer) {
                     // The flag outlasts a running step: runNext then returns at once, and the
                     // call at the end of adopt starts the pull.
                     shared().pullWanted_ = true;
                     shared().runNext();
                   }),
                   nullptr);
  storeObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, net::CookieStore::kCookiesChangedNotification, nullptr,
      [this](const base::Notification&) { runNext(); });
  // mirror_ is still empty, so cookies already in the store are copied over without waiting for a
  // change.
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
  // Moved out first, because a waiter may call whenSynced, which adds to waiters_ and enters
  // runNext again while this loop runs.
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& waiter : waiters) waiter();
}

void CookieMirror::push() {
  GList* list = nullptr;
  for (const auto& cookie : cookies::storeCookiesOnRealClock()) {
    // Prepending avoids walking the list for each cookie; the reversal below restores the store's
    // order.
    list = g_list_prepend(list, toSoupCookie(cookie));
  }
  if (!list) {
    // WebKit replaces with a list of at least one cookie; none means clearing.
    webkit_website_data_manager_clear(
        data_, WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
          webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result,
                                                   nullptr);
          shared().readBack();
        },
        nullptr);
    return;
  }
  list = g_list_reverse(list);
  webkit_cookie_manager_replace_cookies(
      manager_, list, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        webkit_cookie_manager_replace_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result,
                                                     nullptr);
        shared().readBack();
      },
      nullptr);
  // The list is still owned here after the call, so it is freed along with its cookies.
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

// What WebKit took is what later changes are measured against.
void CookieMirror::readBack() {
  webkit_cookie_manager_get_all_cookies(
      manager_, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source),
                                                                   result, nullptr);
        // False, because a push carried the store's own cookies: there is nothing to copy back.
        shared().adopt(fromSoupCookies(list), false);
      },
      nullptr);
}

void CookieMirror::pull() {
  webkit_cookie_manager_get_all_cookies(
      manager_, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source),
                                                                   result, nullptr);
        shared().adopt(fromSoupCookies(list), true);
      },
      nullptr);
}

void CookieMirror::adopt(std::vector<net::Cookie> current, bool applyToStore) {
  // Needs the old mirror_, so it comes before the assignment: with a and b there and b and c in
  // `current`, a is removed from the store and c is set. A change notice sent meanwhile starts no
  // push, as running_ is still set.
  if (applyToStore) cookies::applyChanges(mirror_, current);
  mirror_ = std::move(current);
  // Has to precede runNext, which would otherwise return at once and leave the waiters unserved.
  running_ = Step::None;
  runNext();
}

bool CookieMirror::storeMatchesMirror() const { return cookies::storeMatches(mirror_); }

}  // namespace web
