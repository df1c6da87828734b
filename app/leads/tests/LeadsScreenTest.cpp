/*
 * Builds sales-chance records and list answers, and prepares the fixture that opens the
 * sales-chance tab against the test server. SetUp answers the count request and records tab
 * badges, openTab() returns once the first list has been answered, and listRequests() tells which
 * pages were asked for. The waits combine the server's request count with the network manager's
 * operations in flight.
 */
#include "app/leads/tests/LeadsScreenTest.h"

#include "app/core/network/KZNetworkManager.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/stats/log/KZLogManager.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {

// A missing car or place keeps its keys, with empty names and zeros for the price and ids.
base::Json chance(const std::string& time, long long ordertype, long long callstate, bool withCar,
                  bool withPlace) {
  base::Json record = {{"cdrid", 880001},        {"orderid", "QV1"},       {"phone", "13800138000"},
                       {"customer", "王先生"},   {"tracestate", 0},        {"flag", 0},
                       {"ordertype", ordertype}, {"callstate", callstate}, {"createtime", time}};
  record["carname"] = withCar ? "宝马3系 2015款 320Li 时尚型" : "";
  record["price"] = withCar ? 12.5 : 0;
  record["pid"] = withPlace ? 110000 : 0;
  record["cid"] = withPlace ? 110100 : 0;
  record["pname"] = withPlace ? "北京" : "";
  record["cname"] = withPlace ? "北京" : "";
  return record;
}

base::Json chances(int count) {
  base::Json list = base::Json::array();
  for (int i = 0; i < count; ++i) {
    // Newest first, ten to a day: i = 0 is 9 May 19:20, i = 9 is 10:20, and i = 10 is 8 May 19:20.
    // The days stay valid up to a count of 90.
    const std::string day = "2016-05-0" + std::to_string(9 - i / 10);
    base::Json record = chance(day + " " + std::to_string(19 - i % 10) + ":20:00");
    record["cdrid"] = 880001 + i;
    list.push_back(record);
  }
  return list;
}

std::string page(const base::Json& list, int offer, int missed, int answered) {
  return base::dumpJson({{"returncode", 0},
                         {"message", ""},
                         {"result",
                          {{"newcluelist", list},
                           {"offercount", offer},
                           {"misscount", missed},
                           {"answeredcount", answered}}}});
}

void LeadsScreenTest::SetUp() {
  inventorytest::InventoryScreenTest::SetUp();
  KZLogManager::shareManage()->afterDelay(-1);
  // Badges are kept as "tab:text", with "none" where a badge is removed, so a test can compare
  // them in order.
  ShellSlots::slots() = {.setTabBadge = [this](int tab, const std::optional<std::string>& text) {
    badges.push_back(std::to_string(tab) + ":" + text.value_or("none"));
  }};
  answer("GET", kCountPath, R"({"returncode":0,"result":{"cluecount":12}})");
}

void LeadsScreenTest::TearDown() {
  // The slot's callback holds this fixture, so it is dropped before the rest is torn down.
  ShellSlots::slots() = {};
  inventorytest::InventoryScreenTest::TearDown();
}

std::shared_ptr<TQSalesChanceController> LeadsScreenTest::openTab(bool isRouter) {
  // Taken before the tab opens, so that the wait is for its own request and not an earlier tab's.
  const size_t asked = server.requestsFor(kListPath).size();
  auto tab = TQSalesChanceController::create(ui::Screen::main().bounds(), isRouter);
  open(tab, isRouter ? 1 : 0);
  EXPECT_TRUE(waitForList(asked + 1));
  return tab;
}

std::vector<std::string> LeadsScreenTest::listRequests(size_t from) const {
  std::vector<std::string> asked;
  const auto requests = server.requestsFor(kListPath);
  for (size_t i = from; i < requests.size(); ++i) {
    // One entry per request, as "cluetype:pageindex" with "-" for an absent parameter.
    asked.push_back(requests[i].queryValue("cluetype").value_or("-") + ":" +
                    requests[i].queryValue("pageindex").value_or("-"));
  }
  return asked;
}

bool LeadsScreenTest::waitForList(size_t count) {
  return waitForRequests(kListPath, count) && waitForAnswers();
}

bool LeadsScreenTest::waitForAnswers() {
  // Counts the operations of the shared manager, so requests other than the list's have to end
  // too.
  return qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; });
}

void LeadsScreenTest::settle(double seconds) {
  // The clock moves first, so that timers now due are run by the settling that follows.
  qvtest::advance(seconds);
  harness->settle();
}

}  // namespace leadstest
