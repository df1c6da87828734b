/*
 * Keeps cookies in one in-memory list, reads Set-Cookie values into it and picks out the ones that
 * belong to a request. Received headers go through parseSetCookie, which settles domain, path and
 * expiry, then through store, which appends, replaces or erases by identity. For sending,
 * cookiesForUrl filters and sorts copies, and requestHeaderValue joins cookies into one header
 * value. One non-recursive mutex guards the list and the pending flag, so the changing methods
 * release it before they call announceChange, which locks it again.
 */
#include "platform/net/cookie_store.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/base/clock.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"
#include "platform/net/http.h"
#include "platform/net/url.h"

namespace net {
namespace {

bool isIpAddress(std::string_view host) {
  return host.find(':') != std::string_view::npos ||
         std::all_of(host.begin(), host.end(), [](char c) {
           // The cast is needed because isdigit is undefined for negative char values.
           return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
         });
}

// The path a cookie gets when the answer names none: the request path up to its last "/".
std::string defaultPath(std::string_view requestPath) {
  size_t slash = requestPath.rfind('/');
  // "/a/b" gives "/a", while "/a" has its only slash at 0 and gives "/" rather than an empty path.
  if (requestPath.empty() || requestPath.front() != '/' || slash == 0 ||
      slash == std::string_view::npos) {
    return "/";
  }
  return std::string(requestPath.substr(0, slash));
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
  if (requestPath.rfind(cookiePath, 0) != 0) return false;
  // A prefix counts only if it ends at a segment boundary: "/docs" matches "/docs" and "/docs/a"
  // but not "/docsets".
  return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
         requestPath[cookiePath.size()] == '/';
}

bool domainMatches(std::string_view host, const Cookie& cookie) {
  if (!cookie.domain.empty() && cookie.domain.front() == '.') {
    return hostMatchesDomain(host, cookie.domain);
  }
  return equalsIgnoringCase(host, cookie.domain);
}

bool isExpired(const Cookie& cookie, double now) {
  // An expiry equal to now already counts as past, so a cookie parsed with Max-Age=0 is expired by
  // the time it is stored. Session cookies have no date and do not expire here.
  return cookie.expiresDate && *cookie.expiresDate <= now;
}

}  // namespace

bool Cookie::sameIdentity(const Cookie& other) const {
  return name == other.name && path == other.path && equalsIgnoringCase(domain, other.domain);
}

CookieStore& CookieStore::shared() {
  // Never deleted, so the `this` captured by a posted announcement stays valid until the process
  // ends.
  static auto* store = new CookieStore();
  return *store;
}

bool CookieStore::store(Cookie cookie) {
  auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                               [&](const Cookie& stored) { return stored.sameIdentity(cookie); });
  // An expired cookie acts as a delete request, and counts as a change only if it finds a cookie
  // to erase.
  if (isExpired(cookie, base::now())) {
    if (existing == cookies_.end()) return false;
    cookies_.erase(existing);
    return true;
  }
  if (existing == cookies_.end()) {
    cookies_.push_back(std::move(cookie));
    return true;
  }
  // Storing an identical cookie again is no change and causes no notice. Otherwise the assignment
  // keeps the cookie's position, which the stored order relies on.
  if (*existing == cookie) return false;
  *existing = std::move(cookie);
  return true;
}

void CookieStore::setCookie(Cookie cookie) {
  bool changed;
  {
    std::lock_guard lock(mutex_);
    changed = store(std::move(cookie));
  }
  // Must stay outside the block above: announceChange locks mutex_ itself and would deadlock if it
  // were still held.
  if (changed) announceChange();
}

void CookieStore::deleteCookie(const Cookie& cookie) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                                 [&](const Cookie& stored) { return stored.sameIdentity(cookie); });
    if (existing != cookies_.end()) {
      cookies_.erase(existing);
      changed = true;
    }
  }
  if (changed) announceChange();
}

void CookieStore::removeAll() {
  bool changed;
  {
    std::lock_guard lock(mutex_);
    // Read before clear(), so that emptying an empty store announces nothing.
    changed = !cookies_.empty();
    cookies_.clear();
  }
  if (changed) announceChange();
}

std::vector<Cookie> CookieStore::cookies() const {
  const double now = base::now();
  std::lock_guard lock(mutex_);
  std::vector<Cookie> result;
  for (const auto& cookie : cookies_) {
    // Expired cookies are only left out of the copy; this const method does not erase them from
    // cookies_.
    if (!isExpired(cookie, now)) result.push_back(cookie);
  }
  return result;
}

std::vector<Cookie> CookieStore::cookiesForUrl(std::string_view url) const {
  auto parts = parseUrl(url);
  if (!parts) return {};
  const bool secure = parts->scheme == "https";
  const double now = base::now();
  std::vector<Cookie> result;
  {
    std::lock_guard lock(mutex_);
    for (const auto& cookie : cookies_) {
      if (isExpired(cookie, now) || (cookie.secure && !secure)) continue;
      if (!domainMatches(parts->host, cookie) || !pathMatches(parts->path, cookie.path)) continue;
      result.push_back(cookie);
    }
  }
  // Works on copies, so the lock is already released. The sort has to be stable to keep stored
  // order among paths of equal length.
  std::stable_sort(result.begin(), result.end(),
                   [](const Cookie& a, const Cookie& b) { return a.path.size() > b.path.size(); });
  return result;
}

void CookieStore::setCookiesFromHeaders(const std::vector<std::string>& setCookieValues,
                                        std::string_view url) {
  bool changed = false;
  for (const auto& value : setCookieValues) {
    auto cookie = parseSetCookie(value, url);
    if (!cookie) continue;
    std::lock_guard lock(mutex_);
    // store() stands first because || would skip it once `changed` is true, and later cookies
    // would be lost.
    changed = store(std::move(*cookie)) || changed;
  }
  if (changed) announceChange();
}

std::optional<Cookie> CookieStore::parseSetCookie(std::string_view setCookie,
                                                  std::string_view url) {
  auto parts = parseUrl(url);
  if (!parts) return std::nullopt;
  std::string_view pair = setCookie.substr(0, setCookie.find(';'));
  // Splits at the first "=", so "a=b=c" gives the name "a" and the value "b=c".
  size_t equals = pair.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  Cookie cookie;
  cookie.name = std::string(trimBlanks(pair.substr(0, equals)));
  cookie.value = std::string(trimBlanks(pair.substr(equals + 1)));
  if (cookie.name.empty()) return std::nullopt;
  cookie.domain = parts->host;
  cookie.path = defaultPath(parts->path);

  std::optional<double> maxAge;
  // `pos` stays on the ";" before the next attribute. For "a=1; Path=/x" it starts at 3, `end`
  // becomes 12, and the 8 characters from index 4 are trimmed to "Path=/x".
  size_t pos = pair.size();
  while (pos < setCookie.size()) {
    size_t end = setCookie.find(';', pos + 1);
    if (end == std::string_view::npos) end = setCookie.size();
    std::string_view attribute = trimBlanks(setCookie.substr(pos + 1, end - pos - 1));
    pos = end;
    size_t attributeEquals = attribute.find('=');
    std::string name = asciiLowercase(trimBlanks(attribute.substr(0, attributeEquals)));
    std::string_view value = attributeEquals == std::string_view::npos
                                 ? std::string_view()
                                 : trimBlanks(attribute.substr(attributeEquals + 1));
    if (name == "expires") {
      time_t date = curl_getdate(std::string(value).c_str(), nullptr);
      // Max-Age wins over Expires in either order: a later Expires is skipped here, an earlier one
      // is overwritten after the loop. An unreadable date (-1) changes nothing.
      if (date != -1 && !maxAge) cookie.expiresDate = static_cast<double>(date);
    } else if (name == "max-age") {
      long long seconds = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      // The whole value must be a number: "60s" or an overflowing one is ignored, while "-5" is
      // accepted and gives an expiry in the past.
      if (error == std::errc() && end == value.data() + value.size()) {
        maxAge = static_cast<double>(seconds);
      }
    } else if (name == "domain" && !value.empty()) {
      std::string domain = asciiLowercase(value);
      if (domain.front() != '.') domain.insert(domain.begin(), '.');
      // A server may set cookies for its own domain and the domains above it, never for a
      // neighbour; an address by number has no domains above it.
      if (isIpAddress(parts->host)) {
        // On a match cookie.domain keeps the bare host without a dot, so the cookie goes to that
        // address alone.
        if (domain.substr(1) != parts->host) return std::nullopt;
        continue;
      }
      // A single label (".com") is a top-level domain unless it is the host itself.
      bool singleLabel = domain.find('.', 1) == std::string::npos;
      if (!hostMatchesDomain(parts->host, domain) ||
          (singleLabel && domain.substr(1) != parts->host)) {
        return std::nullopt;
      }
      cookie.domain = domain;
    } else if (name == "path") {
      if (!value.empty() && value.front() == '/') cookie.path = std::string(value);
    } else if (name == "secure") {
      cookie.secure = true;
    } else if (name == "httponly") {
      cookie.httpOnly = true;
    }
  }
  if (maxAge) cookie.expiresDate = base::now() + *maxAge;
  return cookie;
}

std::string CookieStore::requestHeaderValue(const std::vector<Cookie>& cookies) {
  std::string value;
  for (const auto& cookie : cookies) {
    if (!value.empty()) value += "; ";
    value += cookie.name + "=" + cookie.value;
  }
  return value;
}

void CookieStore::announceChange() {
  {
    std::lock_guard lock(mutex_);
    if (announcementPending_) return;
    announcementPending_ = true;
  }
  // One notice for a burst of changes (an answer setting several cookies).
  base::RunLoop::main().post([this] {
    {
      std::lock_guard lock(mutex_);
      // Cleared before the notice goes out, so a change made by an observer schedules a new
      // announcement instead of being swallowed.
      announcementPending_ = false;
    }
    // Posted with the lock released, so observers can call back into the store.
    base::NotificationCenter::defaultCenter().post(kCookiesChangedNotification, this);
  });
}

}  // namespace net
