/*
 * Builds an error record in two steps, the shared values first and the reported error over them,
 * and writes it out through the base's describe with a key table.
 */
#include "app/stats/log/KZLogErrorModel.h"

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"
#include "platform/base/value.h"

// The order here is the order in the text. Unquoted values go out raw, so errortype must stay a
// number and errorinfo valid JSON.
const std::array<KZLogBaseModel::Field<KZLogErrorModel>, 8> KZLogErrorModel::kFields = {{
    {"0", &KZLogErrorModel::appkey, true},
    {"1", &KZLogErrorModel::version, true},
    {"2", &KZLogErrorModel::channelid, true},
    {"3", &KZLogErrorModel::sessionid, true},
    {"4", &KZLogErrorModel::starttime, true},
    {"5", &KZLogErrorModel::errortype, false},
    {"6", &KZLogErrorModel::errortext, true},
    {"7", &KZLogErrorModel::errorinfo, false},
}};

// The agent's values are copied, so a session begun later does not change this record.
KZLogErrorModel::KZLogErrorModel() {
  auto agent = KZCollectAgent::shareCollect();
  appkey = agent->appKey();
  version = KZDeviceInfo::shareDevice().getVersion();
  channelid = agent->channelid();
  sessionid = agent->sessionid();
  starttime = currentTime();
}

KZLogErrorModel::KZLogErrorModel(std::int64_t errorType, const std::string& errorMessage,
                                 const base::Json& params)
    : KZLogErrorModel() {
  errortype = std::to_string(errorType);
  if (!errorMessage.empty()) errortext = errorMessage;
  // Parameters that are not an object, such as [1], still end up as "{}".
  if (!params.empty()) errorinfo = getDataTOjsonString(params);
}

std::string KZLogErrorModel::stringDescription() const {
  return describe<KZLogErrorModel>(*this, kFields);
}
