/*
 * Builds one signed GET request: the public site's address joined with the fixed path, and pid and
 * cid as its own parameters. Both callbacks are moved on to requestWithUrl.
 */
#include "app/shop/TQShopModel.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"

QV_DEFINE_MODEL(TQShopModel)

TQBaseModel::Request TQShopModel::getCarMarketInfo(const std::string& pid, const std::string& cid,
                                                   Success success, Failure failure) {
  return requestWithUrl<TQShopModel>(
      TQAPIHelper::urlWithHost(APIServers::address(APIServers::kPublicSite), "", kCarMarketPath),
      TQAPIHelper::signNeedOptionParams({{"pid", pid}, {"cid", cid}}), KZHttpRequest::kMethodGet,
      std::move(success), std::move(failure));
}
