/*
 * Fills a page record from the shared agent and the device info at construction, then stamps it
 * when the page begins or ends. A beginning also draws its number from the agent, whose counter
 * carries over from record to record.
 */
#include "app/stats/log/KZLogFlowModel.h"

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"

const std::array<KZLogBaseModel::Field<KZLogFlowModel>, 8> KZLogFlowModel::kFields = {{
    {"0", &KZLogFlowModel::appkey, true},
    {"1", &KZLogFlowModel::version, true},
    {"2", &KZLogFlowModel::channelid, true},
    {"3", &KZLogFlowModel::page, true},
    {"4", &KZLogFlowModel::pagesn, false},
    {"5", &KZLogFlowModel::starttime, true},
    {"6", &KZLogFlowModel::endtime, true},
    {"7", &KZLogFlowModel::sessionid, true},
}};

KZLogFlowModel::KZLogFlowModel() {
  auto agent = KZCollectAgent::shareCollect();
  appkey = agent->appKey();
  version = KZDeviceInfo::shareDevice().getVersion();
  channelid = agent->channelid();
  sessionid = agent->sessionid();
}

void KZLogFlowModel::setItemType(std::uint64_t itemType) {
  KZLogBaseModel::setItemType(itemType);
  if (itemType == kItemBegin) {
    starttime = currentTime();
    auto agent = KZCollectAgent::shareCollect();
    // With the counter at 4, this record gets "4" and the agent is left at 5. A second begin on
    // the same record takes another number.
    std::int64_t number = agent->pagesn();
    pagesn = std::to_string(number);
    agent->setPagesn(number + 1);
  }
  if (itemType == kItemEnd) endtime = currentTime();
}

std::string KZLogFlowModel::stringDescription() const {
  return describe<KZLogFlowModel>(*this, kFields);
}
