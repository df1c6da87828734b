#pragma once
// The car-transport service's access token for the signed-in dealer, and whether the dealer has
// been told once that an outside provider runs the service.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQRurUduModel : TQBaseModel {
  QV_MODEL(TQRurUduModel, TQBaseModel)

  static constexpr const char* kNoticeStateKey = "kThirdPartyRuruduNofiState";
  static constexpr const char* kTokenPath = "/wdx/v14";
  static constexpr const char* kTokenFile = "/rurudu/GetAccessToken.ashx";

  QV_FIELD(std::optional<std::string>, accesstoken);

  using Success = std::function<void(const Request& request, const TQResponseModel& envelope,
                                     const std::shared_ptr<TQRurUduModel>& result)>;

  static bool thirdPartyNofiState();
  // Stores the state and writes it through at once; whether the write succeeded.
  static bool setThirdPartyNofiState(bool state);
  // A signed GET of the token with `info`; the request, for the caller to cancel. `success`
  // hears every answer, its result mapped (empty without one).
  static Request getRurUduURLWithInfo(const base::Json& info, Success success, Failure failure);
};
