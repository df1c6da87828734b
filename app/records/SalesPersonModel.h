#pragma once
// A salesperson of the dealer: the contact of a sale car, the rows of the salesperson pickers and
// the staff list of the signed-in user's record.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct SalesPersonModel : base::Model {
  QV_MODEL(SalesPersonModel, base::Model)
  QV_FIELD(base::Json, salesid);  // number as the server sends it; null when none
  QV_FIELD(std::optional<std::string>, salesname);
  QV_FIELD(std::optional<std::string>, salesphone);
  QV_FIELD(std::optional<std::string>, salesqq);
  QV_FIELD(base::Json, salestype);
  QV_FIELD(std::optional<std::string>, salesimgurl);
  QV_FIELD(std::optional<std::string>, salesdescription, .json = "description",
           .archive = "description");
  QV_FIELD(base::Json, saleslinktime);
  // The display texts of the salesperson form, sent with a new salesperson.
  QV_FIELD(std::optional<std::string>, txtsaleslinktime);
  QV_FIELD(std::optional<std::string>, txtsalesdescription);
  QV_FIELD(std::optional<std::string>, txtsalesname);
  QV_FIELD(std::optional<std::string>, txtsalesphone);
  QV_FIELD(std::optional<std::string>, txtsalesqq);
  QV_FIELD(std::optional<std::string>, txtsalestype);
  QV_FIELD(std::optional<std::string>, txtsalesimgurl);
};
