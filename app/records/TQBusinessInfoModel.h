#pragma once
// A dealer's business as a map destination: the company, its address, province and city, its
// telephone and position (BD-09, 0 when the shop has set none), and two texts as the server sends
// them. The shop pages fill it; the shop's map page shows it.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct TQBusinessInfoModel : base::Model {
  QV_MODEL(TQBusinessInfoModel, base::Model)
  QV_FIELD(std::optional<std::string>, address);
  QV_FIELD(std::optional<std::string>, cname);
  // Single precision: a stored coordinate keeps about seven significant digits.
  QV_FIELD(float, latitude) = 0;
  QV_FIELD(float, longtitude) = 0;
  QV_FIELD(std::optional<std::string>, managetype);
  QV_FIELD(std::optional<std::string>, phone);
  QV_FIELD(std::optional<std::string>, pname);
  QV_FIELD(std::optional<std::string>, username);
  QV_FIELD(std::optional<std::string>, money);

  // Every field empty (coordinates 0) for anything but a dictionary.
  static std::shared_ptr<TQBusinessInfoModel> initWithJson(const base::Json& json);
  // "key : value" and a line break per field, in declaration order.
  std::string description() const;
};
