#pragma once
// The process's one cookie store, shared by every connection (and by web views). Connections send
// the cookies for an address and store the cookies answers set, unless a request turns that off.
// Safe from any thread; changes are announced on the main loop.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct Cookie {
  std::string name;
  std::string value;
  // With a leading dot (".example.com") the cookie goes to the domain and every host under it;
  // without one only to that host.
  std::string domain;
  std::string path = "/";
  // Seconds since 1970 (active clock); absent for a session cookie.
  std::optional<double> expiresDate;
  bool secure = false;
  bool httpOnly = false;

  bool isSessionOnly() const { return !expiresDate.has_value(); }
  // Same name, domain and path: the one replaces the other.
  bool sameIdentity(const Cookie& other) const;
  bool operator==(const Cookie& other) const = default;
};

class CookieStore {
 public:
  // Posted through base::NotificationCenter on the main loop after the stored cookies changed.
  static constexpr const char* kCookiesChangedNotification =
      "NSHTTPCookieManagerCookiesChangedNotification";

  static CookieStore& shared();

  // Stores `cookie`, replacing one of the same name, domain and path (in its place). A cookie
  // whose expiry has passed removes the stored one instead.
  void setCookie(Cookie cookie);
  // Removes the stored cookie of the same name, domain and path.
  void deleteCookie(const Cookie& cookie);
  void removeAll();

  // Every unexpired cookie, in the order first stored.
  std::vector<Cookie> cookies() const;
  // The cookies to send to `url`: domain, path, secure flag and expiry match; longer paths first,
  // then in stored order.
  std::vector<Cookie> cookiesForUrl(std::string_view url) const;

  // Stores the cookies of the Set-Cookie header values received from `url`; values that cannot
  // be read, or that name a domain `url` does not belong to, are ignored.
  void setCookiesFromHeaders(const std::vector<std::string>& setCookieValues, std::string_view url);

  // A Set-Cookie value read for `url`; absent when it is not a valid cookie for it.
  static std::optional<Cookie> parseSetCookie(std::string_view setCookie, std::string_view url);
  // The Cookie header value for `cookies` ("a=1; b=2"); empty when there are none.
  static std::string requestHeaderValue(const std::vector<Cookie>& cookies);

 private:
  CookieStore() = default;
  bool store(Cookie cookie);  // with mutex_ held; true when the stored cookies changed
  void announceChange();

  mutable std::mutex mutex_;
  std::vector<Cookie> cookies_;
  bool announcementPending_ = false;
};

}  // namespace net
