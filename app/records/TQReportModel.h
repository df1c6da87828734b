#pragma once
// A tip-off about a market car, shaped like the tip-off request's parameters; its text travels as
// "context" here and as "content" in the request. Values stay as given.

#include <memory>
#include <string>

#include "platform/base/model.h"

struct TQReportModel : base::Model {
  QV_MODEL(TQReportModel, base::Model)
  QV_FIELD(base::Json, carId, .json = "carid", .archive = "carid");
  QV_FIELD(base::Json, userName, .json = "uname", .archive = "uname");
  QV_FIELD(base::Json, type);
  QV_FIELD(base::Json, brandId, .json = "brandid", .archive = "brandid");
  QV_FIELD(base::Json, seriesId, .json = "seriesid", .archive = "seriesid");
  QV_FIELD(base::Json, specId, .json = "specid", .archive = "specid");
  QV_FIELD(base::Json, context);
  QV_FIELD(base::Json, mobile);

  // Every field absent for anything but a dictionary.
  static std::shared_ptr<TQReportModel> initWithJson(const base::Json& json);
  std::string description() const;
};
