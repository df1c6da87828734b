#pragma once
// The sales-lead screen's phone (the leads screens' phone with the call monitor and the call
// records' upload recorded): lead lists answered by state and page from `pages`, the remark and
// state changes accepted, and ways to drive the lists as a person does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/buying/TQCarDetailView.h"
#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/leads/TQSalesLeadView.h"
#include "app/leads/TQSalesLeadViewController.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/object.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {

using Json = base::Json;
using Names = std::vector<std::string>;

inline constexpr const char* kLeadListPath = "/wdx/v12/CarOfferByDealerId.ashx";
inline constexpr const char* kChangePath = "/wdx/v1/salesleads/changeofferstatus.ashx";
inline constexpr const char* kRemarkPath = "/wdx/v1/salesleads/addremark.ashx";
inline constexpr const char* kLeadCountPath = "/n/qvn/v1/salesleads/GetLeadCount.ashx";
inline constexpr const char* kOk = R"({"returncode":0,"message":""})";

// `customers` customers of `cars` cars each, mobiles 1390000000n from `first`.
inline Json groups(int customers, int cars = 1, int first = 0, const char* remark = "") {
  Json list = Json::array();
  for (int i = first; i < first + customers; ++i) {
    Json carlist = Json::array();
    for (int c = 0; c < cars; ++c)
      carlist.push_back({{"carid", 7000 + i * 10 + c}, {"carname", "车" + std::to_string(i)},
                         {"mileage", "6.5"}, {"registdate", "2012-05-01"}, {"price", "12.8"},
                         {"OfferType", 0}, {"offerid", i * 10 + c}});
    list.push_back({{"name", "客户" + std::to_string(i)},
                    {"mobile", "1390000000" + std::to_string(i)},
                    {"remark", remark},
                    {"carlist", carlist}});
  }
  return list;
}

inline std::string leadPage(const Json& slist, int pagecount = 1) {
  return base::dumpJson(
      {{"returncode", 0}, {"message", ""}, {"result", {{"slist", slist}, {"pagecount", pagecount}}}});
}

class SalesLeadScreenTest : public LeadsScreenTest {
 protected:
  void SetUp() override {
    LeadsScreenTest::SetUp();
    ShellSlots::slots().monitorCall = [this](const std::string& phone) {
      watched.push_back(phone);
      return long(watched.size());
    };
    ShellSlots::slots().uploadCallRecords = [this] { ++uploads; };
    answer("GET", kLeadCountPath, R"({"returncode":0,"result":{"saleleadcount":12}})");
    answer("POST", kChangePath, kOk);
    answer("POST", kRemarkPath, kOk);
    // Every list answers one page of three customers unless told otherwise.
    server.on("GET", kLeadListPath, [this](const qvtest::ReceivedRequest& request) {
      const std::string key = request.queryValue("state").value_or("") + ":" +
                              request.queryValue("pageindex").value_or("");
      auto found = pages.find(key);
      return qvtest::Reply::json(found != pages.end() ? found->second : leadPage(groups(3)));
    });
  }

  // Made as the simulator and later screens make it: by name, sized before it loads.
  std::shared_ptr<TQSalesLeadViewController> openScreen() {
    const size_t asked = server.requestsFor(kLeadListPath).size();
    auto screen = std::dynamic_pointer_cast<TQSalesLeadViewController>(
        base::ClassRegistry::create("TQSalesLeadViewController"));
    screen->setFrame(ui::Screen::main().bounds());
    open(screen, 0);
    EXPECT_TRUE(waitForLeadList(asked + 1));
    settle();
    return screen;
  }
  // Past the loading overlay's least time on screen as well.
  // The overlay's fade starts only when that time is up.
  void settle(double seconds = 2.5) {
    LeadsScreenTest::settle(seconds);
    LeadsScreenTest::settle(0.5);
  }
  bool waitForLeadList(size_t count) {
    return waitForRequests(kLeadListPath, count) && waitForAnswers();
  }
  // Both request paths: the lists' own clients and the count's class road.
  bool waitForAnswers() {
    return LeadsScreenTest::waitForAnswers() &&
           qvtest::runUntil([] { return APIHelper::runningCount() == 0; });
  }
  // "state:page" of each list request since `from`.
  Names leadRequests(size_t from = 0) const {
    Names asked;
    const auto requests = server.requestsFor(kLeadListPath);
    for (size_t i = from; i < requests.size(); ++i)
      asked.push_back(requests[i].queryValue("state").value_or("-") + ":" +
                      requests[i].queryValue("pageindex").value_or("-"));
    return asked;
  }
  // "mobile state [offerids]" of each change sent.
  Names changes() const {
    Names sent;
    for (const auto& request : server.requestsFor(kChangePath))
      sent.push_back(request.formValue("mobile").value_or("-") + " " +
                     request.formValue("state").value_or("-") +
                     (request.formValue("offerids") ? " offerids" : ""));
    return sent;
  }
  size_t rows(TQSalesLeadView& view) {
    return size_t(view.tableView()->numberOfRowsInSection(0));
  }
  void tapButton(const std::string& title) {
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title))) << title;
    settle();
  }
  void chooseList(const char* title) {
    tapButton(title);
    ASSERT_TRUE(waitForAnswers());
    settle();
  }
  // Taps the row that shows `name`.
  void tapRow(const std::string& name) {
    std::shared_ptr<ui::View> row = driver().findOne<ui::Label>(name);
    while (row && !std::dynamic_pointer_cast<ui::TableViewCell>(row)) row = row->superview();
    ASSERT_TRUE(row && driver().tap(row)) << name;
    settle();
  }
  // The titles of the sheet that shows, in index order.
  Names sheetTitles() {
    Names titles;
    auto sheet = shownSheet();
    if (!sheet) return titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
      titles.push_back(sheet->buttonTitleAtIndex(i));
    return titles;
  }
  std::shared_ptr<ui::ActionSheet> shownSheet() {
    return driver().find<ui::ActionSheet>([](const ui::ActionSheet& s) { return s.isVisible(); });
  }
  // Ends the call armed with `token` as the shell's monitor reports it.
  void callEnds(long token, const std::string& status, std::optional<int> time = std::nullopt) {
    Json outcome = {{"status", status}, {"duration", "10秒内"}, {ShellSlots::kCallTokenKey, token}};
    if (time) outcome["time"] = *time;
    base::NotificationCenter::defaultCenter().post(ShellSlots::kCallConnectedNotification, nullptr,
                                                   outcome);
    settle();
    waitForAnswers();
    settle();
  }
  // Taps "联系" of the row of `name`, answers "确定" and lets the phone hang up.
  void call(const std::string& name = "客户0") {
    std::shared_ptr<ui::View> row = driver().findOne<ui::Label>(name);
    while (row && !std::dynamic_pointer_cast<TQSalesLeadsCell>(row)) row = row->superview();
    auto cell = std::dynamic_pointer_cast<TQSalesLeadsCell>(row);
    ASSERT_TRUE(cell && driver().tap(cell->btnConnect())) << name;
    settle();
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::shownAlerts().front()->message(), "是否拨打电话");
    tapButton("确定");
    device::StandIns::telephony().hangUp();
    device::StandIns::telephony().flush();
    settle();
  }
  // The attributes of the lead-contact statistics since the last takeAnalytics.
  Names contactStatistics() {
    Names reported;
    for (const auto& event : device::StandIns::analytics().events())
      if (event.id == "c_app_qvn_nav_buycar") reported.push_back(base::dumpJson(event.attributes));
    return reported;
  }
  static std::vector<std::string> pendingMobiles() {
    Names mobiles;
    for (const auto& entry : TQCacheManager::currentSalesLeadsState().value_or(Json::array()))
      mobiles.push_back(base::stringValue(base::member(entry, "mobile")) + "@" +
                        base::stringValue(base::member(entry, "dealerid")));
    return mobiles;
  }
  void closeScreen(std::shared_ptr<TQSalesLeadViewController> screen) {
    ui::ProgressHUD::dismiss();
    closeAndCheckFreed(std::move(screen));
  }

  std::map<std::string, std::string> pages;
  Names watched;
  int uploads = 0;
};

}  // namespace leadstest
