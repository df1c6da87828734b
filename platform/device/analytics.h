#pragma once
// The app-usage analytics package: events with and without attributes, labels and counters, timed
// events and page views, online parameters and the update check.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"

namespace device {

// Posted on the main loop (no sender) when the online parameters have been fetched; the user
// information is the dictionary of all parameters (texts).
inline constexpr const char* kOnlineConfigDidFinishedNotification =
    "OnlineConfigDidFinishedNotification";

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void startWithAppkey(const std::string& appKey, int reportPolicy,
                               const std::string& channelId) = 0;
  virtual void setAppVersion(const std::string& version) = 0;

  virtual void event(const std::string& eventId) = 0;
  virtual void eventLabel(const std::string& eventId, const std::string& label) = 0;
  // `attributes`: a dictionary, values as the caller gives them.
  virtual void eventAttributes(const std::string& eventId, const base::Json& attributes) = 0;
  // An event with a number to add up (a count or a duration).
  virtual void eventAttributesCounter(const std::string& eventId, const base::Json& attributes,
                                      long counter) = 0;
  virtual void beginEvent(const std::string& eventId) = 0;
  virtual void endEvent(const std::string& eventId) = 0;
  virtual void beginLogPageView(const std::string& pageName) = 0;
  virtual void endLogPageView(const std::string& pageName) = 0;

  // Fetches the online parameters; kOnlineConfigDidFinishedNotification follows.
  virtual void updateOnlineConfig() = 0;
  // The parameter as last fetched; absent before a fetch or when the server has none.
  virtual std::optional<std::string> getConfigParams(const std::string& key) const = 0;

  // Asks whether a newer version is published; `reply` runs on the main loop with the package's
  // answer dictionary ("version", "update_log", "path", "update").
  virtual void checkUpdate(std::function<void(const base::Json& reply)> reply) = 0;
};

}  // namespace device
