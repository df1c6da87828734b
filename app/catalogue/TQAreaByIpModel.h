#pragma once
// The client's city as the public site sees it from the request's address.

#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQAreaByIpModel : TQBaseModel {
  QV_MODEL(TQAreaByIpModel, TQBaseModel)
  QV_FIELD(std::optional<std::string>, CityId);
  QV_FIELD(std::optional<std::string>, CityName);
  QV_FIELD(std::optional<std::string>, ProvinceId);
  QV_FIELD(std::optional<std::string>, Pinyin);
  QV_FIELD(std::optional<std::string>, FirstCharacter);

  // Asks with the common parameters only; the server reads the address itself, so `address` is
  // not sent. The success's result holds a TQAreaByIpModel.
  static Request getAreaByIp(const std::string& address, Success success, Failure failure);
};
