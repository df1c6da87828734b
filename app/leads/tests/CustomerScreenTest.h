#pragma once
// The dealer's own customers on the leads screens' phone: customers as the server lists them, and
// the list screen opened and driven.

#include <memory>
#include <string>
#include <vector>

#include "app/leads/tests/LeadsScreenTest.h"

class TQSalesMyCustomerViewController;

namespace leadstest {

inline constexpr const char* kCustomersPath = "/wdx/v14/clue/MyClueList.ashx";
inline constexpr const char* kCustomerPagePath = "/clue/trailuser.html";

// A customer named 客户<n> with the phone 1380000<n padded>, created on 5 March 2016.
base::Json customer(int n, int state = 10, long long tracecount = 3,
                    const std::string& saler = "李明");
// `count` customers numbered from `first`.
base::Json customers(int count, int first = 1);
// An answer of the list request.
std::string customerPage(const base::Json& list);

class CustomerScreenTest : public LeadsScreenTest {
 protected:
  // The list screen in list mode, opened from the right, its first page answered.
  std::shared_ptr<TQSalesMyCustomerViewController> openList();
  // The parameter of each list request since `from`, "-" where it was absent.
  std::vector<std::string> asked(const char* name, size_t from = 0) const;
  // Runs until the list requests reach `count` and no request is in flight.
  bool waitForCustomers(size_t count);
  // Shows the last row, as scrolling to the end of the list does.
  void showLastRow(TQSalesMyCustomerViewController& list);
};

}  // namespace leadstest
