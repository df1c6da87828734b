/*
 * Forwards event counts, timed events and page views to the analytics service, which is looked up
 * again at each call. Nothing here records what was begun, so pairing each begin with an end under
 * the same text is left to the caller. The screen variants only derive a name and go through the
 * page-name methods.
 */
#include "app/stats/AnalyticsStatistics.h"

#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/services.h"

void AnalyticsStatistics::event(const std::string& eventId) {
  device::Services::analytics()->event(eventId);
}

void AnalyticsStatistics::eventLabel(const std::string& eventId, const std::string& label) {
  // An empty label is routed through event(), so eventLabel("open", "") sends the same as
  // event("open").
  if (label.empty()) {
    event(eventId);
    return;
  }
  device::Services::analytics()->eventLabel(eventId, label);
}

void AnalyticsStatistics::eventAttributes(const std::string& eventId,
                                          const base::Json& attributes) {
  device::Services::analytics()->eventAttributes(eventId, attributes);
}

void AnalyticsStatistics::beginEvent(const std::string& eventId) {
  device::Services::analytics()->beginEvent(eventId);
}

void AnalyticsStatistics::endEvent(const std::string& eventId) {
  device::Services::analytics()->endEvent(eventId);
}

void AnalyticsStatistics::beginPageName(const std::string& pageName) {
  device::Services::analytics()->beginLogPageView(pageName);
}

void AnalyticsStatistics::endPageName(const std::string& pageName) {
  device::Services::analytics()->endLogPageView(pageName);
}

void AnalyticsStatistics::beginPageView(const base::Object& screen) {
  beginPageName(screen.className());
}

void AnalyticsStatistics::endPageView(const base::Object& screen) {
  endPageName(screen.className());
}
