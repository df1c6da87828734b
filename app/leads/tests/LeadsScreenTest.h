#pragma once
// The own-car screens' phone (a signed-in dealer against the loopback server, a navigator on the
// manual clock) for the leads screens: sales chances as the server lists them, its pages, and the
// badge the leads tab sets on the main tab bar.

#include <optional>
#include <string>
#include <vector>

#include "app/inventory/tests/InventoryScreenTest.h"

class TQSalesChanceController;

namespace leadstest {

inline constexpr const char* kListPath = "/wdx/v146/clue/NewClueList.ashx";
inline constexpr const char* kSavePath = "/wdx/v146/clue/SaveTraceRecord.ashx";
inline constexpr const char* kCountPath = "/wdx/v14/clue/GetClueCount.ashx";

// A chance of kind `ordertype`/`callstate` on `time`, with a car and a place unless told not.
base::Json chance(const std::string& time, long long ordertype = 1, long long callstate = 0,
                  bool withCar = true, bool withPlace = true);
// `count` chances, newest first, ten a day from 9 May 2016 back.
base::Json chances(int count);
// An answer of the list request: the chances and the three flags.
std::string page(const base::Json& list, int offer = 0, int missed = 0, int answered = 0);

class LeadsScreenTest : public inventorytest::InventoryScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The leads tab as the main tab screen holds it, or as a page of its own, opened on the stack
  // and loaded.
  std::shared_ptr<TQSalesChanceController> openTab(bool isRouter = false);
  // The clue types and pages the list requests asked for since `from`, "type:page" each.
  std::vector<std::string> listRequests(size_t from = 0) const;
  // Runs until the list request count reaches `count` and its answers have arrived.
  bool waitForList(size_t count);
  // Runs until no request is in flight.
  bool waitForAnswers();
  // Lets the clock run past animations and toasts' minimum times.
  void settle(double seconds = 1);

  // The badges set through the shell's slot, "tab:text" each.
  std::vector<std::string> badges;
};

}  // namespace leadstest
