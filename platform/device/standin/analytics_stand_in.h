#pragma once
// The Linux analytics package: a recording sink. Every call becomes a record that tests read; with
// a log file set, each record is also appended to it as one line of JSON. Online parameters and the
// update check answer what the hooks set.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/analytics.h"

namespace device {

class AnalyticsStandIn final : public Analytics {
 public:
  struct Record {
    std::string kind;  // "start", "appVersion", "event", "beginEvent", "endEvent", "beginPage",
                       // "endPage", "updateOnlineConfig", "checkUpdate"
    std::string id;    // event id, page name, app key or version
    std::string label;
    base::Json attributes;  // null when the call had none
    std::optional<long> counter;
  };

  AnalyticsStandIn();
  ~AnalyticsStandIn() override;

  // Analytics
  void startWithAppkey(const std::string& appKey, int reportPolicy,
                       const std::string& channelId) override;
  void setAppVersion(const std::string& version) override;
  void event(const std::string& eventId) override;
  void eventLabel(const std::string& eventId, const std::string& label) override;
  void eventAttributes(const std::string& eventId, const base::Json& attributes) override;
  void eventAttributesCounter(const std::string& eventId, const base::Json& attributes,
                              long counter) override;
  void beginEvent(const std::string& eventId) override;
  void endEvent(const std::string& eventId) override;
  void beginLogPageView(const std::string& pageName) override;
  void endLogPageView(const std::string& pageName) override;
  void updateOnlineConfig() override;
  std::optional<std::string> getConfigParams(const std::string& key) const override;
  void checkUpdate(std::function<void(const base::Json& reply)> reply) override;

  // ---- Hooks ----
  // The parameters the server will hand out at the next fetch (a dictionary of texts).
  void setOnlineParameters(base::Json parameters);
  // The update check's answer; by default an empty dictionary (nothing published).
  void setUpdateReply(base::Json reply);
  // Appends every later record to `path` as a line of JSON.
  void setLogFile(std::string path);

  const std::vector<Record>& records() const { return records_; }
  // The records of kind "event", in order.
  std::vector<Record> events() const;
  // The ids of the events, in order.
  std::vector<std::string> eventIds() const;
  void clear() { records_.clear(); }
  bool started() const { return started_; }
  std::string appKey() const { return appKey_; }
  std::string channelId() const { return channelId_; }
  int reportPolicy() const { return reportPolicy_; }

 private:
  void record(Record record);

  std::vector<Record> records_;
  bool started_ = false;
  std::string appKey_;
  std::string channelId_;
  int reportPolicy_ = 0;
  base::Json serverParameters_ = base::Json::object();
  base::Json fetchedParameters_;
  base::Json updateReply_ = base::Json::object();
  std::string logFile_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
