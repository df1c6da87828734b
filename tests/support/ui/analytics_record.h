#pragma once
// What the recording analytics package heard, taken step by step: a take returns the events since
// the last one and empties the record, so that a test compares only what its step caused.
//
//   qvtest::takeAnalytics(qvtest::EventDetail::Attributes);  // forget what opening caused
//   driver().tap(list->btnSort());
//   EXPECT_EQ(qvtest::takeAnalytics(qvtest::EventDetail::Attributes),
//             (std::vector<std::string>{R"(sortClick {"type":"价格"})"}));

#include <string>
#include <vector>

#include "platform/device/standin/analytics_stand_in.h"

namespace qvtest {

// What an event's text shows besides its id.
enum class EventDetail {
  Id,          // "id"
  Attributes,  // "id {attributes as JSON}"; "id" for an event without attributes
  Counter,     // "id <counter>"; "id" for an event without a counter
};

// The events (records of kind "event") since the last take, in order.
std::vector<device::AnalyticsStandIn::Record> takeAnalyticsEvents();
// The same, one text an event.
std::vector<std::string> takeAnalytics(EventDetail detail);

}  // namespace qvtest
