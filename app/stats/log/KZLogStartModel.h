#pragma once
// The start record (log key "log_start"): the application starts, comes back, goes to the
// background or ends. Made with the agent's values and the device facts.

#include <array>
#include <string>

#include "app/stats/log/KZLogBaseModel.h"

class KZLogStartModel : public KZLogBaseModel {
  QV_CLASS(KZLogStartModel, KZLogBaseModel)

 public:
  KZLogStartModel();

  // 1 stamps starttime, 2 endtime.
  void setItemType(std::uint64_t itemType) override;
  std::string stringDescription() const override;

  std::string appKey;
  std::string version;
  std::string channelid;
  std::string devicetype = "-1";
  std::string device;
  std::string resolution;
  std::string platform = "0";
  std::string sysem;
  std::string language;
  std::string isjailbroken = "-1";
  std::string network;
  std::string provider = "-1";
  std::string userid = "-1";
  std::string deviveid;
  std::string subdeviceid;
  std::string apideviveid = "-1";
  std::string starttime;
  std::string endtime;
  // The agent's start type in decimal: 0 launch, 1 from a notification, 2 background or
  // foreground, 3 termination.
  std::string startType = "-1";
  std::string sessionid;
  std::string sdkversion;

 private:
  static const std::array<Field<KZLogStartModel>, 21> kFields;
};
