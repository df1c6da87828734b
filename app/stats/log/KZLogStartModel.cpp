/*
 * Fills a start record in its constructor with the log agent's values and the device facts, so the
 * record is a snapshot of the moment it was made. The two times are stamped later by setItemType,
 * and stringDescription hands the record and its field table to the base class's describe to
 * become text. Members the constructor leaves alone keep the defaults from their declarations.
 */
#include "app/stats/log/KZLogStartModel.h"

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"

// Pairs each one-character record key with its member: 0 to 9, then a to k, which makes 21. The
// array size must change with the entries, here and in the class.
const std::array<KZLogBaseModel::Field<KZLogStartModel>, 21> KZLogStartModel::kFields = {{
    {"0", &KZLogStartModel::appKey, true},      {"1", &KZLogStartModel::version, true},
    {"2", &KZLogStartModel::channelid, true},   {"3", &KZLogStartModel::devicetype, false},
    {"4", &KZLogStartModel::device, true},      {"5", &KZLogStartModel::resolution, true},
    {"6", &KZLogStartModel::platform, false},   {"7", &KZLogStartModel::sysem, true},
    {"8", &KZLogStartModel::language, true},    {"9", &KZLogStartModel::isjailbroken, false},
    {"a", &KZLogStartModel::network, true},     {"b", &KZLogStartModel::provider, true},
    {"c", &KZLogStartModel::userid, false},     {"d", &KZLogStartModel::deviveid, true},
    {"e", &KZLogStartModel::subdeviceid, true}, {"f", &KZLogStartModel::apideviveid, false},
    {"g", &KZLogStartModel::starttime, true},   {"h", &KZLogStartModel::endtime, true},
    {"i", &KZLogStartModel::startType, false},  {"j", &KZLogStartModel::sessionid, true},
    {"k", &KZLogStartModel::sdkversion, true},
}};

KZLogStartModel::KZLogStartModel() {
  auto agent = KZCollectAgent::shareCollect();
  const auto& facts = KZDeviceInfo::shareDevice();
  appKey = agent->appKey();
  version = facts.getVersion();
  channelid = agent->channelid();
  devicetype = facts.getdevicetype();
  // The model name is absent for a machine the table lacks, so kNullText stands in.
  device = facts.getdeviceModel().value_or(kNullText);
  resolution = facts.getdeviceResolution();
  sysem = facts.getdeviceSystem();
  language = facts.getdeviceLanguage();
  isjailbroken = std::to_string(facts.getdeviceIsjailbroken() ? 1 : 0);
  network = facts.getdeviceNetwork();
  provider = facts.getdeviceProvider();
  deviveid = facts.getdeviceDeviceid();
  subdeviceid = facts.getdeviceSubdeviceid();
  startType = std::to_string(static_cast<std::int64_t>(agent->startType()));
  sessionid = agent->sessionid();
  sdkversion = facts.getSDKVersion();
}

// Values other than the two tested leave both times as they were, so one record given begin and
// then end carries both.
void KZLogStartModel::setItemType(std::uint64_t itemType) {
  KZLogBaseModel::setItemType(itemType);
  if (itemType == kItemBegin) starttime = currentTime();
  if (itemType == kItemEnd) endtime = currentTime();
}

std::string KZLogStartModel::stringDescription() const {
  return describe<KZLogStartModel>(*this, kFields);
}
