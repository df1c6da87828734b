#pragma once
// The dealer's accounts on the outside sites and the one server endpoint that keeps them (the
// account handler): "list" of the sites with the dealer's account on each, "info" of a site's
// login template, and "binding", "add" and "del" of an account. Every request is a signed GET
// (option 5) that hands back the started request, which the caller may keep to cancel.
//
//   platformRequest_ = TQThirdPlatformListModel::getThirdPlatformListSuccess(
//       [weak](auto&, const TQResponseModel& envelope, auto&) {
//         if (auto screen = weak.lock()) screen->show(TQSaleCarAssistantModel::platformsOf(envelope));
//       }, failure);

#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

// One outside site as "list" describes it, with the dealer's account on it.
struct TQThirdPlatformModel : TQBaseModel {
  QV_MODEL(TQThirdPlatformModel, TQBaseModel)

  QV_FIELD(base::Json, carSiteId) = base::absent();
  QV_FIELD(base::Json, type) = base::absent();
  QV_FIELD(std::optional<std::string>, nameEn);
  QV_FIELD(std::optional<std::string>, nameCn);
  QV_FIELD(base::Json, needCheckCode) = base::absent();
  // Non-zero: the client signs in at the site itself before the account is stored.
  QV_FIELD(base::Json, needCline) = base::absent();
  QV_FIELD(std::optional<std::string>, name);  // empty or absent: no account bound
  QV_FIELD(std::optional<std::string>, password);
  QV_FIELD(std::optional<std::string>, verCode);

  long long siteId() const;
  bool needsClientLogin() const;
  bool isBound() const { return name && !name->empty(); }
  // Sites 2 and 4 take no cars for now: their rows do nothing when tapped.
  bool isUnderMaintenance() const;
};

// A site's login template ("info").
struct TQThirdPlatformLoginDetailModel : TQBaseModel {
  QV_MODEL(TQThirdPlatformLoginDetailModel, TQBaseModel)

  QV_FIELD(std::optional<std::string>, loginUrl);
  QV_FIELD(std::optional<std::string>, loginUrlWithcode);
  QV_FIELD(std::optional<std::string>, Method);
  QV_FIELD(std::optional<std::string>, Refurl);
  QV_FIELD(std::optional<std::string>, CheckCode);

  static Request getLoginDetailWithSite(const base::Json& site, Success success, Failure failure);
  // The template of an "info" answer; null unless its "result" (or the JSON text in it) is an
  // object.
  static std::shared_ptr<TQThirdPlatformLoginDetailModel> detailOf(const TQResponseModel& envelope);

  // The template with the user's values and the time (seconds since 1970) put in, escaped once
  // as a whole for use as an address.
  static std::string filledLoginUrl(const std::string& loginTemplate, const std::string& name,
                                    const std::string& password,
                                    const std::optional<std::string>& vercode, long long now);
  // Sends the filled template (the clock's time) to the outside site; the success receives the
  // answer's raw bytes.
  static Request helperGanJiLoginUrl(const std::string& loginTemplate, Headers headers,
                                     const std::string& name, const std::string& password,
                                     const std::optional<std::string>& vercode, Success success,
                                     Failure failure);
};

// Carries only the "list" request.
struct TQThirdPlatformListModel : TQBaseModel {
  QV_MODEL(TQThirdPlatformListModel, TQBaseModel)

  static Request getThirdPlatformListSuccess(Success success, Failure failure);
};

namespace account_handler {

inline constexpr const char* kPasswordKey = "ZEBRULONKIX903GRAFTWYDSP";
inline constexpr const char* kPasswordVector = "PARNIVOB";

// The handler's address on the application API server.
std::string address();
// The value "userPwd" carries.
std::string encryptedPassword(const std::string& password);
// "result" of an answer, or the JSON value of a "result" text.
base::Json resultOf(const TQResponseModel& envelope);
// The signed-in dealer's id; absent without one.
base::Json dealerId();
// Sets `key` unless `value` is absent or null: absent values are left out of the query.
void put(base::Json& params, const char* key, const base::Json& value);
// A signed GET of `params` to the handler.
TQBaseModel::Request send(base::Json params, TQBaseModel::Success success,
                          TQBaseModel::Failure failure);

}  // namespace account_handler
