#pragma once
// The seller of a market car as the car-detail answer names it under "dealer". Values stay as the
// answer gave them, text or number; readers take the form they need.

#include <memory>
#include <string>

#include "platform/base/model.h"

struct DealerModel : base::Model {
  QV_MODEL(DealerModel, base::Model)
  QV_FIELD(base::Json, cname);
  QV_FIELD(base::Json, descriptioninfo, .json = "description");
  QV_FIELD(base::Json, phone);
  QV_FIELD(base::Json, kindid);
  QV_FIELD(base::Json, latitude);
  QV_FIELD(base::Json, longtitude);
  QV_FIELD(base::Json, logo);
  QV_FIELD(base::Json, address);
  QV_FIELD(base::Json, username);
  QV_FIELD(base::Json, isbailcar);
  QV_FIELD(base::Json, pname);
  QV_FIELD(base::Json, phone400);  // the service hotline, which most sellers lack

  // A record without values for anything but a dictionary.
  static std::shared_ptr<DealerModel> initWithJson(const base::Json& json);
  // Every field but the hotline.
  std::string description() const;
};
