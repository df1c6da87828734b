#pragma once
// The scheme of a URL text, lowercased ("TEL://110" → "tel"); empty when the text has none.

#include <string>
#include <string_view>

namespace device {

std::string urlScheme(std::string_view url);

}  // namespace device
