/*
 * Gives the statistics tests a fixture that reads back what two sinks received: analytics events
 * from the recording package and agent events from log files. Setup must come before a test's
 * first call, since it sends records to the files and empties the analytics record. Reading
 * differs between the two: taking analytics events clears them, while agent events pile up for the
 * length of a test.
 */
#include "app/stats/tests/StatisticsSupport.h"

#include <ostream>

#include "app/core/session/UserInfoModel.h"
#include "app/stats/log/KZLogManager.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/ui/analytics_record.h"

namespace statstest {

void StatisticsTest::SetUp() {
  LogTest::SetUp();
  // Records go to the files, where the test reads them.
  KZLogManager::shareManage()->afterDelay(-1);
  device::StandIns::analytics().clear();
}

std::vector<AgentEvent> StatisticsTest::agentEvents() {
  waitForQueues();
  std::vector<AgentEvent> events;
  for (const auto& record : recordsIn("log_event")) {
    // Unreadable parameter text becomes a plain string, so a comparison with the expected object
    // fails and prints it.
    auto params = base::parseJson(logtest::field(record, "9"));
    events.push_back({logtest::field(record, "3"), logtest::field(record, "4"),
                      logtest::field(record, "5"),
                      params ? *params : base::Json("<unreadable params>")});
  }
  return events;
}

std::vector<AnalyticsEvent> StatisticsTest::takeAnalyticsEvents() {
  std::vector<AnalyticsEvent> events;
  // The qualifier is needed: without it the name would find this member function and recurse.
  for (const auto& record : qvtest::takeAnalyticsEvents())
    events.push_back({record.id, record.attributes});
  return events;
}

void StatisticsTest::signIn(long long dealerid, long long userid) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "key";
  user->dealerid = dealerid;
  user->userid = userid;
  user->type = 1;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

std::ostream& operator<<(std::ostream& out, const AgentEvent& event) {
  return out << event.id << " type " << event.type << " page " << event.page << " "
             << base::dumpJson(event.params);
}

std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& event) {
  return out << event.id << " " << base::dumpJson(event.attributes);
}

}  // namespace statstest
