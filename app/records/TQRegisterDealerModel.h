#pragma once
// The values of the dealer registration form.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQRegisterDealerModel : base::Model {
  QV_MODEL(TQRegisterDealerModel, base::Model)
  QV_FIELD(std::optional<std::string>, shopname);
  QV_FIELD(base::Json, companytype);
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(std::optional<std::string>, phonenumber);
  QV_FIELD(std::optional<std::string>, validcode);
  QV_FIELD(std::optional<std::string>, contactname);
  QV_FIELD(std::optional<std::string>, cname);
  QV_FIELD(std::optional<std::string>, pname);

  // The values that are sent, one "key : value" line each; "(null)" for none.
  std::string description() const;
};
