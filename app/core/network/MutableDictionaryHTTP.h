#pragma once
// Signing of the per-request client's parameter dictionaries: the common parameters chosen by the
// request's method code (0-10), then the signature.

#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

class MutableDictionaryHTTP {
 public:
  // Adds "_appid" and "appversion", the identity parameters of `method` ("udid" and/or "userkey",
  // overwriting same-named entries), then "_sign" over everything else. An existing "_sign" is
  // dropped and made again, so a dictionary signed twice still carries a matching signature.
  // Answers `params`, which the caller goes on using.
  static base::Json& addSignWhitHttpMethod(base::Json& params, int method);
  // The signature of the entries as they stand: 32 lowercase hexadecimal digits.
  static std::string toSorted(const base::Json& params);
  // The query text of the entries in their own order; absent for an empty dictionary.
  static std::optional<std::string> toContent(const base::Json& params, bool encode);
};
