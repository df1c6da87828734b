/*
 * Drives the statistics dashboard as a user would, with the dealer's tier, the day and the replies
 * fixed beforehand. Tier and clock go in before openDashboard, which keeps the screen in
 * `dashboard`; chooseRange reads that member, so it needs an open dashboard. Taps go through
 * tapAndSettle, so that their requests and toasts are over before a test looks at the result
 * through asked.
 */
#include "app/services/tests/StatisticsScreenTest.h"

#include "app/core/session/UserInfoModel.h"
#include "platform/base/calendar.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"

namespace statisticstest {

base::Json flowItem(const std::string& day, long long pv, long long uv) {
  return {{"datetimes", day}, {"pv", pv}, {"uv", uv}};
}

std::string title(const std::shared_ptr<ui::Button>& button) {
  return button->currentTitle().value_or("");
}

// The caller has to move its own hold in: a copy left outside would keep the weak pointer alive
// and fail the check.
void expectFreed(std::shared_ptr<ui::View> screen) {
  std::weak_ptr<ui::View> weak = screen;
  screen.reset();
  qvtest::advance(1);
  qvtest::drainMainLoop();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

std::string reply(const std::vector<base::Json>& items) {
  base::Json result = base::Json::array();
  for (const auto& item : items) result.push_back(item);
  return base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", result}});
}

void StatisticsScreenTest::setTier(std::optional<long long> apa) {
  auto user = UserInfoModel::loadModel();
  ASSERT_TRUE(user);
  user->apa = apa ? base::Json(*apa) : base::absent();
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

void StatisticsScreenTest::setToday(int year, int month, int day) {
  base::DateComponents noon;
  noon.year = year;
  noon.month = month;
  noon.day = day;
  noon.hour = 12;
  qvtest::clock().set(base::Calendar::gregorian().date(noon).secondsSince1970);
}

TQDataCount& StatisticsScreenTest::openDashboard() {
  // Opening again replaces the fixture's hold on the former dashboard.
  dashboard = TQDataCount::create(navigator->vMain()->bounds());
  open(dashboard);
  waitForExchanges();
  settleToast();
  return *dashboard;
}

void StatisticsScreenTest::tapAndSettle(std::shared_ptr<ui::View> view) {
  driver().tap(std::move(view));
  // A request the tap started ends before the toast is let go.
  waitForExchanges();
  qvtest::advance(1);
  harness->settle();
  settleToast();
}

void StatisticsScreenTest::tapText(const std::string& text) {
  tapAndSettle(driver().findOne<ui::Button>(text));
}

std::vector<std::string> StatisticsScreenTest::asked(const std::string& path) const {
  std::vector<std::string> seen;
  for (const auto& request : server.requestsFor(path)) {
    // A parameter the request lacks reads "-", so a usage request without a type gives "-
    // 2016-10-17 2016-11-16".
    std::string line = request.queryValue("type").value_or("-");
    line += " " + request.queryValue("timefrom").value_or("-");
    line += " " + request.queryValue("timeto").value_or("-");
    seen.push_back(line);
  }
  return seen;
}

void StatisticsScreenTest::chooseRange(const std::string& choice) {
  // The first tap brings up the sheet, so the choice can be found by its title only after that tap
  // has settled.
  tapAndSettle(dashboard->dateBar().start);
  tapAndSettle(driver().findOne<ui::Button>(choice));
}

}  // namespace statisticstest
