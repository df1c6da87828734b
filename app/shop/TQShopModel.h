#pragma once
// The car markets of the dealer's city, asked of the public site; the form reads the envelope's
// "result" array itself ("marketid", "marketname").

#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQShopModel : TQBaseModel {
  QV_MODEL(TQShopModel, TQBaseModel)

  static constexpr const char* kCarMarketPath = "/wdx/v1/cars/GetCarMarket.ashx";

  // GET with "pid" and "cid" and the application's and the user key's common parameters, signed.
  static Request getCarMarketInfo(const std::string& pid, const std::string& cid, Success success,
                                  Failure failure);
};
