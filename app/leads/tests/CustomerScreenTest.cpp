/*
 * Builds customer records and list answers as JSON, and opens and drives the customer list against
 * the test server. A test sets an answer made with customerPage(), calls openList(), and then
 * reads the recorded requests through asked(). Waiting goes by the total number of list requests
 * the server has recorded, so counts and start positions run over the whole test.
 */
#include "app/leads/tests/CustomerScreenTest.h"

#include "app/leads/TQSalesMyCustomerViewController.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/screen.h"

namespace leadstest {

// The number is padded to four digits, so 7 gives 13800000007. The min keeps the unsigned
// subtraction from wrapping when n has more than four digits; the phone then just grows longer.
base::Json customer(int n, int state, long long tracecount, const std::string& saler) {
  std::string phone = std::to_string(n);
  phone = "1380000" + std::string(4 - std::min<size_t>(4, phone.size()), '0') + phone;
  base::Json record = {{"customer", "客户" + std::to_string(n)},
                       {"phone", phone},
                       {"tracestate", state},
                       {"createdate", "2016/03/05 14:20:00"},
                       {"tracecount", tracecount},
                       {"isNew", false},
                       {"cdrid", 770000 + n}};
  if (!saler.empty()) record["tracesalesname"] = saler;
  return record;
}

base::Json customers(int count, int first) {
  base::Json list = base::Json::array();
  for (int n = first; n < first + count; ++n) list.push_back(customer(n));
  return list;
}

std::string customerPage(const base::Json& list) {
  return base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", {{"cluelist", list}}}});
}

std::shared_ptr<TQSalesMyCustomerViewController> CustomerScreenTest::openList() {
  // Counted before opening, so that requests of an earlier screen are not taken for this one's:
  // after two, the wait is for the third.
  const size_t before = server.requestsFor(kCustomersPath).size();
  auto list = TQSalesMyCustomerViewController::create(ui::Screen::main().bounds());
  open(list, 1);
  EXPECT_TRUE(waitForCustomers(before + 1));
  harness->settle();
  return list;
}

std::vector<std::string> CustomerScreenTest::asked(const char* name, size_t from) const {
  std::vector<std::string> values;
  const auto requests = server.requestsFor(kCustomersPath);
  for (size_t i = from; i < requests.size(); ++i)
    values.push_back(requests[i].queryValue(name).value_or("-"));
  return values;
}

// The count alone shows that a request arrived, not that the app has its answer.
bool CustomerScreenTest::waitForCustomers(size_t count) {
  return waitForRequests(kCustomersPath, count) && waitForAnswers();
}

void CustomerScreenTest::showLastRow(TQSalesMyCustomerViewController& list) {
  const auto& table = list.vCustomerList();
  // The list must hold at least one customer, as an empty one would give row -1.
  const int last = int(list.dataArray().size()) - 1;
  auto cell = table->cellForRowAtIndexPath({0, last});
  // The table returns no cell for a row that is off screen, so one is made through the data source
  // to have something to pass to the display callback.
  if (!cell) cell = list.tableViewCellForRowAtIndexPath(*table, {0, last});
  list.tableViewWillDisplayCell(*table, *cell, {0, last});
}

}  // namespace leadstest
