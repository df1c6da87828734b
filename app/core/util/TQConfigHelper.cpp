/*
 * Puts together the user agent text for web views and registers it as a user default.
 * setTQUserAgent takes the base from the core slot, userAgentWithBase appends the product and
 * application tokens, and areaAndDevicePayload supplies the ids that go in encrypted. Areas and
 * device data are read at the time of the call, so the registered text is a snapshot.
 */
#include "app/core/util/TQConfigHelper.h"

#include "app/core/session/TQAreaModel.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/core/util/TQUtitly.h"
#include "platform/base/bundle.h"
#include "platform/base/json_fwd.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"
#include "platform/device/services.h"

namespace {

// The province and city id of an area, 0 for none.
std::string ids(const std::shared_ptr<TQAreaModel>& area) {
  // Two zeros instead of an empty text keep the payload's field positions: with neither area known
  // it begins "0;0;0;0;".
  if (!area) return "0;0";
  return std::to_string(base::integerValueOfText(area->pid.value_or(""))) + ";" +
         std::to_string(base::integerValueOfText(area->cid.value_or("")));
}

}  // namespace

void TQConfigHelper::setTQUserAgent() {
  auto& baseUserAgent = CoreSlots::baseUserAgent();
  const std::string base = baseUserAgent ? baseUserAgent() : std::string();
  base::UserDefaults::standardUserDefaults().registerDefaults(
      base::Json{{kUserAgentKey, userAgentWithBase(base)}});
}

std::string TQConfigHelper::userAgentWithBase(const std::string& baseUserAgent) {
  const std::string version = base::Bundle::mainBundle().shortVersion();
  const device::DeviceProfile profile = device::Services::profile();
  const std::string payload =
      TQUtitly::shareTQUtitly().encryptString(areaAndDevicePayload(), kPayloadKey, kPayloadVector);
  // URL-safe Base64 has no ";", so the payload stays one field. If encryption gives nothing, its
  // place between the semicolons is merely empty.
  return baseUserAgent + " Quorvane/" + version + " plenaviaapp/1.0 (qvn_ios;" + version + ";" +
         payload + ";" + StringUtil::encodeURL(profile.systemVersion) + ";" +
         StringUtil::encodeURL(profile.machine) + ")";
}

std::string TQConfigHelper::areaAndDevicePayload() {
  return ids(TQAreaModel::currentArea()) + ";" + ids(TQAreaModel::currentLocationArea()) + ";" +
         StringUtil::encodeURL(OMG::halvid()) + ";" + StringUtil::encodeURL(OMG::getIDFA());
}
