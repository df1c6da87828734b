/*
 * Fills an event record and turns it into text. The constructor takes the caller's values, then
 * those the shared agent and the device info hold at that moment, so a later change there does not
 * reach a record already made. setItemType adds the times afterwards, and stringDescription hands
 * kFields to the base class's describe.
 */
#include "app/stats/log/KZLogEventModel.h"

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/value.h"

const std::array<KZLogBaseModel::Field<KZLogEventModel>, 10> KZLogEventModel::kFields = {{
    {"0", &KZLogEventModel::appkey, true},
    {"1", &KZLogEventModel::version, true},
    {"2", &KZLogEventModel::channelid, true},
    {"3", &KZLogEventModel::eventcode, true},
    {"4", &KZLogEventModel::eventype, false},
    {"5", &KZLogEventModel::page, true},
    {"6", &KZLogEventModel::starttime, true},
    {"7", &KZLogEventModel::endtime, true},
    {"8", &KZLogEventModel::sessionid, true},
    {"9", &KZLogEventModel::params, false},
}};

KZLogEventModel::KZLogEventModel(const std::string& eventName, std::int64_t eventType,
                                 const std::string& pageName, const base::Json& parameters) {
  if (!eventName.empty()) eventcode = eventName;
  // A number has no empty form, so even 0 replaces the default "-1", giving "0".
  eventype = std::to_string(eventType);
  if (!pageName.empty()) page = pageName;
  if (!parameters.empty()) {
    params = getDataTOjsonString(parameters);
  }
  auto agent = KZCollectAgent::shareCollect();
  appkey = agent->appKey();
  version = KZDeviceInfo::shareDevice().getVersion();
  channelid = agent->channelid();
  sessionid = agent->sessionid();
}

void KZLogEventModel::setItemType(std::uint64_t itemType) {
  KZLogBaseModel::setItemType(itemType);
  // One record can carry both times; any other item type leaves both untouched.
  if (itemType == kItemBegin) starttime = currentTime();
  if (itemType == kItemEnd) endtime = currentTime();
}

std::string KZLogEventModel::stringDescription() const {
  return describe<KZLogEventModel>(*this, kFields);
}
