/*
 * Keeps the notice flag in the user defaults and fetches the access token with one signed GET. The
 * two halves share no state: the screen reads the flag first and asks for the token once the
 * notice is settled.
 */
#include "app/shop/TQRurUduModel.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQResponseModel.h"
#include "platform/base/user_defaults.h"

QV_DEFINE_MODEL(TQRurUduModel)

bool TQRurUduModel::thirdPartyNofiState() {
  return base::UserDefaults::standardUserDefaults().boolForKey(kNoticeStateKey);
}

bool TQRurUduModel::setThirdPartyNofiState(bool state) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setBool(state, kNoticeStateKey);
  return defaults.synchronize();
}

TQBaseModel::Request TQRurUduModel::getRurUduURLWithInfo(const base::Json& info, Success success,
                                                         Failure failure) {
  return TQBaseModel::requestWithUrl<TQRurUduModel>(
      TQAPIHelper::urlWithHost(APIServers::apiHost(), kTokenPath, kTokenFile),
      TQAPIHelper::signParams(info, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodGet,
      [success = std::move(success)](const Request& request, const TQResponseModel& envelope,
                                     const TQRequestResult& result) {
        // An answer with a non-zero return code arrives here too, so the caller has to look at
        // envelope.returncode before it uses the result.
        success(request, envelope, result.object<TQRurUduModel>());
      },
      std::move(failure));
}
