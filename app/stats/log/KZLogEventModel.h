#pragma once
// The event record (log key "log_event"): a user action or an operation, with its parameters as a
// nested JSON object.

#include <array>
#include <cstdint>
#include <string>

#include "app/stats/log/KZLogBaseModel.h"

class KZLogEventModel : public KZLogBaseModel {
  QV_CLASS(KZLogEventModel, KZLogBaseModel)

 public:
  // The defaults only.
  KZLogEventModel() = default;
  // The given values (an empty event id or page keeps the default, parameters only when the
  // dictionary has entries), then the agent's values and the version.
  KZLogEventModel(const std::string& eventName, std::int64_t eventType, const std::string& pageName,
                  const base::Json& params);

  // 1 stamps starttime, 2 endtime.
  void setItemType(std::uint64_t itemType) override;
  std::string stringDescription() const override;

  std::string appkey;
  std::string version;
  std::string channelid;
  std::string eventcode;
  std::string eventype = "-1";
  std::string page;
  std::string starttime;
  std::string endtime;
  std::string sessionid;
  std::string params = "{}";

 private:
  static const std::array<Field<KZLogEventModel>, 10> kFields;
};
