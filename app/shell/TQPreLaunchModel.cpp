/*
 * Builds the signed GET request for the advert and passes both callbacks on to requestWithUrl,
 * with this model as the type the result is read into.
 */
#include "app/shell/TQPreLaunchModel.h"

#include <nlohmann/json.hpp>

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"

QV_DEFINE_MODEL(TQPreLaunchModel)

TQBaseModel::Request TQPreLaunchModel::getAdWithSuccessBlock(Success success, Failure failure) {
  return requestWithUrl<TQPreLaunchModel>(
      TQAPIHelper::urlWithHost(APIServers::address(APIServers::kPublicSite), "/wdx/v14",
                               "/Advert/GetAdvert.ashx"),
      TQAPIHelper::signParams(base::Json::object(), TQAPIHelper::kNeedOption),
      KZHttpRequest::kMethodGet, std::move(success), std::move(failure));
}
