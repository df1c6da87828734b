#pragma once
// The flow record (log key "log_flow"): a page begins or ends. A beginning takes the session's
// page counter, so the pages begun in one session are numbered 0, 1, 2 …

#include <array>
#include <string>

#include "app/stats/log/KZLogBaseModel.h"

class KZLogFlowModel : public KZLogBaseModel {
  QV_CLASS(KZLogFlowModel, KZLogBaseModel)

 public:
  KZLogFlowModel();

  // 1 stamps starttime and takes (and raises) the agent's page counter; 2 stamps endtime.
  void setItemType(std::uint64_t itemType) override;
  std::string stringDescription() const override;

  std::string appkey;
  std::string version;
  std::string channelid;
  std::string page;
  std::string pagesn = "0";
  std::string starttime;
  std::string endtime;
  std::string sessionid;

 private:
  static const std::array<Field<KZLogFlowModel>, 8> kFields;
};
