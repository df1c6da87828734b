#include <gtest/gtest.h>

#include "app/stats/TQLogStatistics.h"
#include "app/stats/tests/statistics_test_support.h"

namespace {

using statstest::AgentEvent;
using statstest::AnalyticsEvent;
using Events = std::vector<AgentEvent>;
using Analytics = std::vector<AnalyticsEvent>;

class TQLogStatisticsTest : public statstest::StatisticsTest {};

TEST_F(TQLogStatisticsTest, AWebMessageSendsEachUsablePartToItsSink) {
  struct Case {
    const char* name;
    const char* message;
    Analytics analytics;
    Events agent;
  };
  const base::Json params = {{"carid", 7}};
  const Case cases[] = {
      {"both parts", R"({"anstat":{"id":"c_wallet","params":{"carid":7}},
                         "usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {{"c_wallet", params}}, {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"type as numeric text", R"({"usedcar":{"id":"o_app_qvn_x","params":{"carid":7},"type":"21"}})",
       {}, {{"o_app_qvn_x", "21", "TQWebViewController", params}}},
      {"no type", R"({"usedcar":{"id":"c_app_qvn_x","params":{"carid":7}}})",
       {}, {{"c_app_qvn_x", "0", "TQWebViewController", params}}},
      {"type not numeric", R"({"usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":"abc"}})",
       {}, {{"c_app_qvn_x", "0", "TQWebViewController", params}}},
      {"anstat params a list", R"({"anstat":{"id":"c_wallet","params":[1]},
                                   "usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {}, {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"anstat a text", R"({"anstat":"c_wallet","usedcar":{"id":"c_app_qvn_x","params":{"carid":7},"type":1}})",
       {}, {{"c_app_qvn_x", "1", "TQWebViewController", params}}},
      {"usedcar broken, anstat fine", R"({"anstat":{"id":"c_wallet","params":{"carid":7}},
                                          "usedcar":{"id":"","params":{"carid":7}}})",
       {{"c_wallet", params}}, {}},
      {"id not a text", R"({"anstat":{"id":5,"params":{}},"usedcar":{"id":["x"],"params":{}}})", {}, {}},
      {"usedcar params missing", R"({"usedcar":{"id":"c_app_qvn_x","type":1}})", {}, {}},
      {"empty parts", R"({"anstat":{},"usedcar":{}})", {}, {}},
      {"not an object", R"([1,2])", {}, {}},
  };
  std::size_t recordsBefore = 0;
  for (const auto& c : cases) {
    auto message = base::parseJson(c.message);
    ASSERT_TRUE(message) << c.name;
    TQLogStatistics::statisticsEvent("TQWebViewController", *message);
    EXPECT_EQ(takeAnalyticsEvents(), c.analytics) << c.name;
    auto all = agentEvents();
    EXPECT_EQ(Events(all.begin() + static_cast<long>(recordsBefore), all.end()), c.agent) << c.name;
    recordsBefore = all.size();
  }
}

}  // namespace
