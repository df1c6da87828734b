#pragma once
// The reference-price query of the valuation and price screens: which model version, where, how far
// driven, first registered when, and (for the detail page) the asking price.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQPriceModel : base::Model {
  QV_MODEL(TQPriceModel, base::Model)
  QV_FIELD(base::Json, specid);
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(base::Json, mileage);
  QV_FIELD(base::Json, price);
  QV_FIELD(std::optional<std::string>, firstregtime);

  // One "key : value" line each of specid, mileage, firstregtime, pid, cid, price; "(null)" for
  // none.
  std::string description() const;
};
