/*
 * Each reporting call builds one Record and passes it to record(), which appends it to the log
 * file when one is set and then keeps it in memory, where events() and eventIds() filter it.
 * Online parameters have two stages: setOnlineParameters() fills the server's copy, and the work
 * posted by updateOnlineConfig() moves that into the fetched copy read by getConfigParams(). The
 * update check also answers through the main run loop.
 */
#include "platform/device/standin/analytics_stand_in.h"

#include <fstream>

#include "platform/base/clock.h"
#include "platform/base/notification_center.h"
#include "platform/base/run_loop.h"

namespace device {

AnalyticsStandIn::AnalyticsStandIn() = default;

// Posted work shares ownership of this flag, so it can still read it after the object is gone and
// return before touching a member.
AnalyticsStandIn::~AnalyticsStandIn() { *alive_ = false; }

void AnalyticsStandIn::record(Record entry) {
  if (!logFile_.empty()) {
    // Empty label, null attributes and absent counter leave no key, so a plain event logs only
    // time, kind and id.
    base::Json line = {{"time", base::now()}, {"kind", entry.kind}, {"id", entry.id}};
    if (!entry.label.empty()) line["label"] = entry.label;
    if (!entry.attributes.is_null()) line["attributes"] = entry.attributes;
    if (entry.counter) line["counter"] = *entry.counter;
    // The stream lives for this statement only, so the line is flushed and the file closed before
    // the call goes on.
    std::ofstream(logFile_, std::ios::app) << line.dump() << '\n';
  }
  records_.push_back(std::move(entry));
}

void AnalyticsStandIn::startWithAppkey(const std::string& appKey, int reportPolicy,
                                       const std::string& channelId) {
  started_ = true;
  appKey_ = appKey;
  reportPolicy_ = reportPolicy;
  channelId_ = channelId;
  // Record has no field for the report policy, so it travels in the counter.
  record({"start", appKey, channelId, nullptr, reportPolicy});
}

void AnalyticsStandIn::setAppVersion(const std::string& version) {
  record({"appVersion", version, "", nullptr, {}});
}

void AnalyticsStandIn::event(const std::string& eventId) {
  record({"event", eventId, "", nullptr, {}});
}

void AnalyticsStandIn::eventLabel(const std::string& eventId, const std::string& label) {
  record({"event", eventId, label, nullptr, {}});
}

void AnalyticsStandIn::eventAttributes(const std::string& eventId, const base::Json& attributes) {
  record({"event", eventId, "", attributes, {}});
}

void AnalyticsStandIn::eventAttributesCounter(const std::string& eventId,
                                              const base::Json& attributes, long counter) {
  record({"event", eventId, "", attributes, counter});
}

void AnalyticsStandIn::beginEvent(const std::string& eventId) {
  record({"beginEvent", eventId, "", nullptr, {}});
}

void AnalyticsStandIn::endEvent(const std::string& eventId) {
  record({"endEvent", eventId, "", nullptr, {}});
}

void AnalyticsStandIn::beginLogPageView(const std::string& pageName) {
  record({"beginPage", pageName, "", nullptr, {}});
}

void AnalyticsStandIn::endLogPageView(const std::string& pageName) {
  record({"endPage", pageName, "", nullptr, {}});
}

void AnalyticsStandIn::updateOnlineConfig() {
  record({"updateOnlineConfig", "", "", nullptr, {}});
  base::RunLoop::main().post([this, alive = alive_] {
    if (!*alive) return;
    // The copy happens when the loop runs this, so parameters set after the request but before
    // then still count. It precedes the notification so that observers can already read the new
    // values.
    fetchedParameters_ = serverParameters_;
    base::NotificationCenter::defaultCenter().post(kOnlineConfigDidFinishedNotification, nullptr,
                                                   fetchedParameters_);
  });
}

std::optional<std::string> AnalyticsStandIn::getConfigParams(const std::string& key) const {
  if (!fetchedParameters_.is_object()) return std::nullopt;
  auto it = fetchedParameters_.find(key);
  // A value that is not text counts as absent; get<std::string>() would throw on a number, for
  // instance.
  if (it == fetchedParameters_.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void AnalyticsStandIn::checkUpdate(std::function<void(const base::Json& reply)> reply) {
  record({"checkUpdate", "", "", nullptr, {}});
  base::RunLoop::main().post([this, alive = alive_, reply = std::move(reply)] {
    // The reply is read at delivery, so one set after checkUpdate() was called but before the loop
    // runs this is the one handed over.
    if (*alive && reply) reply(updateReply_);
  });
}

void AnalyticsStandIn::setOnlineParameters(base::Json parameters) {
  serverParameters_ = std::move(parameters);
}

void AnalyticsStandIn::setUpdateReply(base::Json reply) { updateReply_ = std::move(reply); }

void AnalyticsStandIn::setLogFile(std::string path) { logFile_ = std::move(path); }

std::vector<AnalyticsStandIn::Record> AnalyticsStandIn::events() const {
  std::vector<Record> result;
  for (const auto& entry : records_) {
    if (entry.kind == "event") result.push_back(entry);
  }
  return result;
}

std::vector<std::string> AnalyticsStandIn::eventIds() const {
  std::vector<std::string> ids;
  for (const auto& entry : records_) {
    if (entry.kind == "event") ids.push_back(entry.id);
  }
  return ids;
}

}  // namespace device
