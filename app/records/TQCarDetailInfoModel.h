#pragma once
// The detail of one market car as the car-detail answer gives it; the detail screen keeps the last
// one it loaded in the cache.

#include <memory>
#include <optional>
#include <string>

#include "app/records/SalesPersonModel.h"
#include "platform/base/model.h"

struct TQCarDetailInfoModel : base::Model {
  QV_MODEL(TQCarDetailInfoModel, base::Model)
  QV_FIELD(base::Json, carid);
  QV_FIELD(std::optional<std::string>, carname);
  QV_FIELD(std::optional<std::string>, imgurls);
  QV_FIELD(base::Json, drivemileage);
  QV_FIELD(base::Json, levelid);
  QV_FIELD(base::Json, bookprice);
  QV_FIELD(base::Json, seriesid);
  QV_FIELD(base::Json, userid);
  QV_FIELD(std::optional<std::string>, dealername);
  QV_FIELD(base::Json, hasDeposit, .json = "isbailcar");
  QV_FIELD(std::shared_ptr<SalesPersonModel>, salesPerson, .json = "salesperson");
};
