#pragma once
// The values of the private-user registration form.

#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQRegisterClientModel : base::Model {
  QV_MODEL(TQRegisterClientModel, base::Model)
  QV_FIELD(std::optional<std::string>, nickname);
  QV_FIELD(std::optional<std::string>, userpwd);
  QV_FIELD(std::optional<std::string>, mobile);
  QV_FIELD(std::optional<std::string>, validecode);

  // One "key : value" line per field; "(null)" for none.
  std::string description() const;
};
