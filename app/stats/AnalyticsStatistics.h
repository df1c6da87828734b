#pragma once
// The application's thin wrapper of the analytics package: every call goes straight to the package
// in use (device::Services::analytics()). No instances, no state.

#include <string>

#include "platform/base/json_fwd.h"

namespace base {
class Object;
}

class AnalyticsStatistics {
 public:
  AnalyticsStatistics() = delete;

  static void event(const std::string& eventId);
  // With the label when it is not empty, else the plain event.
  static void eventLabel(const std::string& eventId, const std::string& label);
  // `attributes`: a dictionary of attributes, passed on as it is.
  static void eventAttributes(const std::string& eventId, const base::Json& attributes);
  // A timed event.
  static void beginEvent(const std::string& eventId);
  static void endEvent(const std::string& eventId);
  // A page view under `pageName`.
  static void beginPageName(const std::string& pageName);
  static void endPageName(const std::string& pageName);
  // A page view named by the screen's class name.
  static void beginPageView(const base::Object& screen);
  static void endPageView(const base::Object& screen);
};
