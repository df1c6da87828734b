#pragma once
// One row of a platform list: a site record with its icon and the state of the dealer's account.
// The lists hand the very object to the binding screen, which changes it in place, so a row
// redrawn afterwards shows the new state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/TQBaseModel.h"
#include "app/distribution/TQThirdPlatformModel.h"

struct TQSaleCarAssistantModel : TQBaseModel {
  QV_MODEL(TQSaleCarAssistantModel, TQBaseModel)

  static constexpr const char* kBound = "已绑定";
  static constexpr const char* kUnbound = "未绑定";
  static constexpr const char* kMaintenance = "网站维护中";

  QV_FIELD(std::shared_ptr<TQThirdPlatformModel>, mPlatform, .archived = false, .copied = false);
  QV_FIELD(std::shared_ptr<TQThirdPlatformLoginDetailModel>, mPlatformDetail, .archived = false,
           .copied = false);
  QV_FIELD(std::optional<std::string>, img);
  QV_FIELD(std::optional<std::string>, statediscribe);

  // Keeps the record and derives the icon and the state text from it.
  void setMPlatform(std::shared_ptr<TQThirdPlatformModel> platform);
  // The icon of the record's site in the site table (the optional site included); none for a
  // site the table does not know.
  std::optional<std::string> getPlatformImg(const TQThirdPlatformModel& platform) const;

  // A row per element of a "list" answer whose return code is 0 and whose "result" (or the JSON
  // text in it) is an array, in its order.
  static std::vector<std::shared_ptr<TQSaleCarAssistantModel>> platformsOf(
      const TQResponseModel& envelope);

  // "binding", "add" or "del" of an account on `site`; the password goes encrypted, and only with
  // "binding" and "add".
  static Request operateAccountWithActionType(const std::string& actionType,
                                              const base::Json& site,
                                              const std::optional<std::string>& userName,
                                              const std::optional<std::string>& userPwd,
                                              Success success, Failure failure);
};
