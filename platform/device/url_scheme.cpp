/*
 * Accepts the text before the first colon only if every character may stand in a scheme.
 */
#include "platform/device/url_scheme.h"

#include <cctype>

namespace device {

std::string urlScheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return {};
  }
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    auto u = static_cast<unsigned char>(c);
    // One bad character discards what was gathered: "a/b:c" gives empty.
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(u));
  }
  return scheme;
}

}  // namespace device
