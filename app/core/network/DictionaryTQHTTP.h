#pragma once
// Signature and query text of the class-based path's parameter dictionaries.

#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

class DictionaryTQHTTP {
 public:
  static std::string tqtoSorted(const base::Json& params);
  static std::optional<std::string> toContent(const base::Json& params, bool encode);
};
