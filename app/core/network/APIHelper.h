#pragma once
// The per-request client of the listing platform's API. Here: what web pages ask of it for
// requests of their own, a fresh device identity and a signature.

#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

class APIHelper : public base::Object {
  QV_CLASS(APIHelper, base::Object)

 public:
  // Triple DES of "<device identifier>|<now, six decimals>": a short identity text.
  static std::string getHttpUdid();
  // The signature of `params` as they stand; nothing is added to them.
  static std::string getDetailSign(const base::Json& params);
};
