#include "tests/support/ui/analytics_record.h"

#include "platform/base/value.h"
#include "platform/device/standin/stand_ins.h"

namespace qvtest {

std::vector<device::AnalyticsStandIn::Record> takeAnalyticsEvents() {
  auto& analytics = device::StandIns::analytics();
  // Plain auto makes a copy, which the clear() below cannot empty.
  auto events = analytics.events();
  analytics.clear();
  return events;
}

std::vector<std::string> takeAnalytics(EventDetail detail) {
  std::vector<std::string> texts;
  for (const auto& event : takeAnalyticsEvents()) {
    std::string text = event.id;
    if (detail == EventDetail::Attributes && !event.attributes.is_null())
      text += " " + base::dumpJson(event.attributes);
    // Tests presence, not value: a counter of 0 still prints as "id 0".
    if (detail == EventDetail::Counter && event.counter)
      text += " " + std::to_string(*event.counter);
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace qvtest
