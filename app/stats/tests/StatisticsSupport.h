#pragma once
// What reached the two statistics sinks: the recording analytics package and the log agent's
// event records (written to the log files, the manager's default before the agent starts).

#include <string>
#include <vector>

#include "app/stats/tests/log/LogSupport.h"
#include "platform/base/value.h"

namespace statstest {

struct AgentEvent {
  std::string id;
  std::string type;
  std::string page;
  base::Json params;  // ordered: the order in which the parameters were set counts
  bool operator==(const AgentEvent&) const = default;
};

struct AnalyticsEvent {
  std::string id;
  base::Json attributes;  // null for a plain event
  bool operator==(const AnalyticsEvent&) const = default;
};

class StatisticsTest : public logtest::LogTest {
 protected:
  void SetUp() override;

  // The event records written since the test began, in order.
  static std::vector<AgentEvent> agentEvents();
  // The analytics package's events since the last call, in order; the record is cleared.
  static std::vector<AnalyticsEvent> takeAnalyticsEvents();
  // Signs in a dealer with the given ids (type 1).
  static void signIn(long long dealerid, long long userid);
};

std::ostream& operator<<(std::ostream& out, const AgentEvent& event);
std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event);

}  // namespace statstest
