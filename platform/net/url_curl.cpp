/*
 * Splits and resolves addresses with libcurl's URL parser, and matches hosts against domains by
 * plain text comparison. Parsing and resolving use the same curl flags, so both accept unknown
 * schemes and escape odd characters alike.
 */
#include "platform/net/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/net/http.h"

namespace net {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Copies the part out and frees curl's own string. A part that is missing and one that cannot be
// read both give absent, so callers choose the default.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK || !value) return std::nullopt;
  std::string result(value);
  curl_free(value);
  return result;
}

}  // namespace

std::optional<UrlParts> parseUrl(std::string_view url) {
  UrlHandle handle(curl_url());
  // Addresses are taken as written: spaces and non-ASCII bytes are escaped rather than refused,
  // as the phone's loader accepted them from callers.
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
    return std::nullopt;
  }
  UrlParts parts;
  parts.scheme = asciiLowercase(part(handle.get(), CURLUPART_SCHEME).value_or(""));
  parts.host = asciiLowercase(part(handle.get(), CURLUPART_HOST).value_or(""));
  // An IPv6 host comes with its brackets: "[::1]" becomes "::1".
  if (parts.host.size() >= 2 && parts.host.front() == '[' && parts.host.back() == ']') {
    parts.host.pop_back();
    parts.host.erase(0, 1);
  }
  if (parts.host.empty()) return std::nullopt;
  // The flag makes curl fill in the scheme's port, 443 for https; a scheme it has no port for ends
  // up as 0.
  auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  parts.port = port ? std::atoi(port->c_str()) : 0;
  parts.path = part(handle.get(), CURLUPART_PATH).value_or("/");
  if (parts.path.empty()) parts.path.push_back('/');
  parts.query = part(handle.get(), CURLUPART_QUERY).value_or("");
  return parts;
}

std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference) {
  UrlHandle handle(curl_url());
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(base).c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(reference).c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
    return std::nullopt;
  }
  return part(handle.get(), CURLUPART_URL);
}

bool hostMatchesDomain(std::string_view host, std::string_view domain) {
  if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
  if (domain.empty() || host.size() < domain.size()) return false;
  auto equal = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  // Compares from the end backwards; the length check above keeps this from running past the start
  // of host.
  if (!std::equal(domain.rbegin(), domain.rend(), host.rbegin(), equal)) return false;
  // A longer host needs a dot just before the match: "a.example.com" lies under "example.com",
  // "badexample.com" does not.
  return host.size() == domain.size() || host[host.size() - domain.size() - 1] == '.';
}

}  // namespace net
