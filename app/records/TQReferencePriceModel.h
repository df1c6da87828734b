#pragma once
// The listing platform's two price hints for a car, in 万元: what such a car is published at and
// the lowest price of its model version new at a franchised dealer. Kept as the server sent them
// (text, or a number where a server sends one); empty or absent means the platform has none.

#include <string>

#include "platform/base/model.h"

struct TQReferencePriceModel : base::Model {
  QV_MODEL(TQReferencePriceModel, base::Model)
  QV_FIELD(base::Json, referenceprice);
  QV_FIELD(base::Json, newcarprice);

  // One "key : value" line each of referenceprice and newcarprice; "(null)" for none.
  std::string description() const;
};
