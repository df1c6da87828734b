#pragma once
// The valuation's answer: the lowest new-car price and the reference price for publishing (in
// 万元, texts; empty or missing means none) and the address of a picture of the car.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQEvaluationPriceModel : base::Model {
  QV_MODEL(TQEvaluationPriceModel, base::Model)
  QV_FIELD(std::optional<std::string>, newcarprice);
  QV_FIELD(std::optional<std::string>, referenceprice);
  QV_FIELD(std::optional<std::string>, url);

  std::string description() const;
};
