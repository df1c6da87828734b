#pragma once
// Reading addresses: the parts a connection, the cookie store and the certificate rule need.

#include <optional>
#include <string>
#include <string_view>

namespace net {

struct UrlParts {
  std::string scheme;  // lowercase: "http", "https", ...
  std::string host;    // lowercase, without brackets for IPv6
  int port = 0;        // the explicit port, else the scheme's default
  std::string path;    // "/" when the address has none
  std::string query;   // without "?"; empty when there is none
};

// The parts of an absolute address; absent when `url` is not one.
std::optional<UrlParts> parseUrl(std::string_view url);
// `reference` (absolute, or relative such as "/a" or "b?c") resolved against `base`; absent when
// either cannot be read.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference);
// True when `host` is `domain` or lies under it ("a.b.example.com" under "example.com" or
// ".example.com"); case-insensitive.
bool hostMatchesDomain(std::string_view host, std::string_view domain);

}  // namespace net
