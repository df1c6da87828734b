/*
 * Sends what the application reports about its device and push settings, and fetches start-up data
 * and content that depends on the current area. Values come from the arguments and from shared
 * sources read at call time: the cached push token, the device profile, the bundle and the area.
 * Requests go out through an Endpoint's send, except two that call the helper directly: the
 * advertisement, which needs its answer on the spot, and an image, whose caller supplies the whole
 * address.
 */
#include "app/core/api/DeviceEndpoints.h"

#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "platform/base/bundle.h"
#include "platform/device/services.h"

namespace api {
namespace {

constexpr Endpoint kSubmitToken{kPushToken, "/usedcarv3.0", "/CollectSnToken.ashx", 0};
constexpr Endpoint kRegistDevice{kApi, "/wdx/v1", "/Push/regUser.ashx", 4};
constexpr Endpoint kSetPushTime{kApi, "/wdx/v1", "/push/setpushtime.ashx", 5};
constexpr Endpoint kUpdateInitialize{kApi, "/wdx", "/Initialize.ashx", 2};
constexpr Endpoint kAdScreen{kPublicSite, "/wdx/v1", "/startad.ashx", 0};
constexpr Endpoint kHotBrands{kPublicSite, "/phone/v37", "/OfferNews/GetHotBrand.ashx", 0};
constexpr Endpoint kToolsButtonConfig{kPublicSite, "/phone/v44", "/config/AppTools.ashx", 0};
constexpr int kBareAddress = 9;

}  // namespace

void submitToken(APIHelper& helper, const base::Json& token) {
  base::Json params = base::Json::object();
  params["sn"] = OMG::halvid();
  put(params, "t", token);
  params["p"] = "1";
  params["a"] = "3";
  kSubmitToken.send(helper, params);
}

void registDeviceWithPid(APIHelper& helper, const base::Json& pid, const base::Json& cid) {
  base::Json params = base::Json::object();
  put(params, "pid", pid);
  put(params, "cid", cid);
  putNonEmpty(params, "devicetoken", TQCacheManager::sharedCacheManagerForApp()->currentToken());
  const device::DeviceProfile profile = device::Services::profile();
  params["syssn"] = profile.model;
  params["sysversion"] = profile.systemVersion;
  params["appname"] = base::Bundle::mainBundle().displayName();
  kRegistDevice.send(helper, params);
}

void setPushTime(APIHelper& helper, bool on, const base::Json& pushType, long starttime,
                 long endtime) {
  base::Json params = base::Json::object();
  put(params, "type", pushType);
  params["state"] = on ? 10 : 20;
  // Zero stands for "not given", and each end is judged alone: a start of 0 with an end of 480
  // sends only endtime "480".
  if (starttime != 0) params["starttime"] = std::to_string(starttime);
  if (endtime != 0) params["endtime"] = std::to_string(endtime);
  kSetPushTime.send(helper, params);
}

void getUpdateInitialize(APIHelper& helper) {
  base::Json params = base::Json::object();
  params["appversion"] = base::Bundle::mainBundle().buildVersion();
  params["channelid"] = "qvn";
  kUpdateInitialize.send(helper, params);
}

BaseModel getAdScreenData(APIHelper& helper) {
  base::Json params = base::Json::object();
  // The endpoint contributes just its address and code here, since send returns nothing and the
  // reply has to go straight into the model.
  return BaseModel::initWithData(
      helper.synchronousRequestWithUrlString(kAdScreen.url(), params, kAdScreen.method));
}

void getHotBrands(APIHelper& helper) {
  base::Json params = base::Json::object();
  // Without a current area the request still goes out, only without pid.
  if (auto area = TQAreaModel::currentArea()) put(params, "pid", parameter(area->pid));
  kHotBrands.send(helper, params);
}

void getTQToolsButtonConfig(APIHelper& helper) {
  base::Json params = base::Json::object();
  auto area = TQAreaModel::currentArea();
  // Either half of the area is enough: with no pid but a cid, put drops the pid and the cid goes
  // alone. An area with an empty pid text and no cid adds neither key.
  if (area && ((area->pid && !area->pid->empty()) || area->cid)) {
    put(params, "pid", parameter(area->pid));
    put(params, "cid", parameter(area->cid));
  }
  const device::DeviceProfile profile = device::Services::profile();
  // Width in points times the scale gives pixels, and the cast drops any fraction: 375 at scale 3
  // sends 1125.
  params["ratio"] = static_cast<long long>(profile.screenSize.width * profile.scale);
  kToolsButtonConfig.send(helper, params);
}

void downloadImage(APIHelper& helper, const std::string& address) {
  base::Json params = base::Json::object();
  helper.requestWithUrlString(address, params, kBareAddress);
}

void getRecommeCount(APIHelper&, const base::Json&) {}
void getDynamicWebDomain(APIHelper&) {}
void getHotSearchWithKeyword(APIHelper&, const base::Json&) {}

base::Json convertObjectToDic(const base::Model& object) {
  base::Json dictionary = base::Json::object();
  // The loop asks the object for each declared name, and put skips absent and null values, so an
  // unset field is missing from the result instead of appearing as null.
  for (const std::string& name : object.ownFieldNames())
    put(dictionary, name, object.valueForKey(name));
  return dictionary;
}

}  // namespace api
