#pragma once
// The error record (log key "log_error"): stamped with the time it is made; it has no item type.

#include <array>
#include <cstdint>
#include <string>

#include "app/stats/log/KZLogBaseModel.h"

class KZLogErrorModel : public KZLogBaseModel {
  QV_CLASS(KZLogErrorModel, KZLogBaseModel)

 public:
  // The defaults, the agent's values, the version and the current time.
  KZLogErrorModel();
  // As above, then the given values (an empty message keeps the default, parameters only when the
  // dictionary has entries).
  KZLogErrorModel(std::int64_t errorType, const std::string& errorMessage,
                  const base::Json& params);

  std::string stringDescription() const override;

  std::string appkey;
  std::string version;
  std::string channelid;
  std::string sessionid;
  std::string starttime;
  std::string errortype = "-1";
  std::string errortext;
  std::string errorinfo = "{}";

 private:
  static const std::array<Field<KZLogErrorModel>, 8> kFields;
};
