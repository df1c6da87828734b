#pragma once
// The upload strategy the log-collection server hands out. Only `interval` (the upload period on
// networks other than Wi-Fi) has an effect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

class KZLogBatchModel : public base::Object {
  QV_CLASS(KZLogBatchModel, base::Object)

 public:
  static constexpr std::int64_t kDefaultInterval = 15;

  // The defaults, then the entries of `dic` (none keeps the defaults).
  explicit KZLogBatchModel(const base::Json* dic = nullptr);

  // Every field from `dic`: an entry of the wrong kind, or no dictionary at all, gives the default.
  void updateBatchDic(const base::Json* dic);

  std::int64_t interval() const { return interval_; }
  std::int64_t checkInterval() const { return checkInterval_; }
  // The "Events" dictionary; nullptr when there is none.
  const base::Json* events() const { return events_.get(); }
  const std::vector<std::string>& arrPingDomain() const { return arrPingDomain_; }

 private:
  std::int64_t interval_ = kDefaultInterval;
  std::int64_t checkInterval_ = kDefaultInterval;
  std::shared_ptr<const base::Json> events_;
  std::vector<std::string> arrPingDomain_;
};
