/*
 * Sends the area request to the public site and leaves the reply to requestWithUrl, with both
 * callbacks moved on; the parameters start as an empty object, so signParams supplies whatever
 * they hold.
 */
#include "app/catalogue/TQAreaByIpModel.h"

#include <nlohmann/json.hpp>

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"

QV_DEFINE_MODEL(TQAreaByIpModel)

TQBaseModel::Request TQAreaByIpModel::getAreaByIp(const std::string&, Success success,
                                                  Failure failure) {
  return requestWithUrl<TQAreaByIpModel>(
      TQAPIHelper::urlWithHost(APIServers::address(APIServers::kPublicSite), "/Phone/V54",
                               "/GetAreaByIp.ashx"),
      TQAPIHelper::signParams(base::Json::object(), TQAPIHelper::kCommonDataApp), 0,
      std::move(success), std::move(failure));
}
