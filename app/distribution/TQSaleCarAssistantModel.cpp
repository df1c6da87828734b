/*
 * Turns the server's platform records into list rows and sends account changes for a site.
 * platformsOf decodes each record and passes it to setMPlatform, which looks up the icon in the
 * site table and derives the state text from the record. operateAccountWithActionType assembles
 * the parameters of a change and leaves the sending to the shared account handler.
 */
#include "app/distribution/TQSaleCarAssistantModel.h"

#include "app/core/util/ConfigValues.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(TQSaleCarAssistantModel)

void TQSaleCarAssistantModel::setMPlatform(std::shared_ptr<TQThirdPlatformModel> platform) {
  mPlatform = std::move(platform);
  if (!mPlatform) return;
  img = getPlatformImg(*mPlatform);
  // Later tests overwrite earlier ones, so maintenance wins: an unbound site under maintenance
  // goes from 已绑定 to 未绑定 and ends as 网站维护中.
  statediscribe = kBound;
  if (!mPlatform->isBound()) statediscribe = kUnbound;
  if (mPlatform->isUnderMaintenance()) statediscribe = kMaintenance;
}

std::optional<std::string> TQSaleCarAssistantModel::getPlatformImg(
    const TQThirdPlatformModel& platform) const {
  for (const auto& site : ConfigValues::syncSites(true)) {
    // A record without a site id matches no entry and so gets no icon.
    if (!base::isAbsentOrNull(platform.carSiteId) &&
        base::integerValue(base::member(site, "id")) == platform.siteId())
      return base::stringValue(base::member(site, "img"));
  }
  return std::nullopt;
}

std::vector<std::shared_ptr<TQSaleCarAssistantModel>> TQSaleCarAssistantModel::platformsOf(
    const TQResponseModel& envelope) {
  std::vector<std::shared_ptr<TQSaleCarAssistantModel>> rows;
  if (envelope.returncode != 0) return rows;
  const base::Json result = account_handler::resultOf(envelope);
  if (!result.is_array()) return rows;
  for (const auto& element : result) {
    // Elements that are not objects are skipped: an object, a null and an object give two rows.
    if (!element.is_object()) continue;
    auto platform = std::make_shared<TQThirdPlatformModel>();
    platform->mapJson(element);
    auto row = std::make_shared<TQSaleCarAssistantModel>();
    row->setMPlatform(std::move(platform));
    rows.push_back(std::move(row));
  }
  return rows;
}

TQBaseModel::Request TQSaleCarAssistantModel::operateAccountWithActionType(
    const std::string& actionType, const base::Json& site,
    const std::optional<std::string>& userName, const std::optional<std::string>& userPwd,
    Success success, Failure failure) {
  base::Json params = {{"actionType", actionType}};
  account_handler::put(params, "site", site);
  params["operType"] = "3";
  // Without a user name the key is left out altogether, not sent empty.
  if (userName) params["userName"] = *userName;
  if (userPwd && (actionType == "binding" || actionType == "add"))
    params["userPwd"] = account_handler::encryptedPassword(*userPwd);
  account_handler::put(params, "dealerId", account_handler::dealerId());
  return account_handler::send(std::move(params), std::move(success), std::move(failure));
}
