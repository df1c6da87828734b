#pragma once
// Percent-decoding and JSON reading of texts (the digest, the query encoding and the replacement
// of this extension are StringUtil's).

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

class StringSSStringCategory {
 public:
  // The text with its percent escapes replaced; none when an escape is malformed or the bytes are
  // not UTF-8. "+" stays "+".
  static std::optional<std::string> decodeURL(std::string_view text);
  // The text parsed as JSON (its containers are the caller's to change); none when it is not JSON.
  static std::optional<base::Json> jsonVaule(std::string_view text);
};
