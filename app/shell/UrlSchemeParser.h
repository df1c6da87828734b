#pragma once
// Splitting app-scheme addresses into their parts and queries into pairs, and copying a
// dictionary onto a record's own fields by name.

#include <memory>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace base {
class Model;
}

class UrlSchemeParser {
 public:
  // "url", "scheme", "host", "port" (only when written), "function" (the path without its first
  // "/", or the host when the path is empty) and "params" (only when the query has a pair).
  static base::Json parseUrl(std::string_view url);
  // Key → decoded value for each "key=value" piece between "&"; a piece without a key or
  // without "=", or whose value does not decode to UTF-8, gives no entry; later keys win.
  static base::Json dictionaryFromUrlParams(std::string_view query);
  // reflectDataFromOtherObject of app/core (util/ReflectData.h), under the parser's name.
  static bool reflectDataFromOtherObject(const base::Json& dictionary, base::Model& instance);
  // A new record of the application's class `className`; none when there is no such record.
  static std::shared_ptr<base::Model> createInstanceByClassName(std::string_view className);
};
