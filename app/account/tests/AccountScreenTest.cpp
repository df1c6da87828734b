#include "app/account/tests/AccountScreenTest.h"

#include <nlohmann/json.hpp>

#include "app/core/network/APIServers.h"
#include "app/core/network/DictionaryTQHTTP.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_tree_dump.h"

namespace accounttest {

void AccountScreenTest::SetUp() {
  qvtest::NetTest::SetUp();
  APIServers::reset();
  // Comes after the reset, which would otherwise undo it.
  APIServers::setAddress(APIServers::kApi, server.baseUrl());
  device::StandIns::analytics().clear();
}

void AccountScreenTest::TearDown() {
  // An answer that came in later would find its screen and the navigator gone.
  EXPECT_TRUE(
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
  for (const auto& alert : ui::AlertView::shownAlerts())
    alert->dismissWithClickedButtonIndex(0, false);
  ui::ProgressHUD::dismiss();
  qvtest::advance(1);
  // The observers write to the harness's log, so they must end before closePhone lets the harness
  // go.
  tokens.clear();
  closePhone();
  APIServers::reset();
  qvtest::NetTest::TearDown();
}

void AccountScreenTest::openPhone(qvtest::Phone phone) {
  harness = std::make_unique<qvtest::ScreenHarness>(phone);
  navigator = TQViewController::create();
  TQViewController::setSharedNavigator(navigator);
  // The navigator's view is shown before home is made, because home takes its size from vMain's
  // bounds.
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  openOnNavigator(home, 0);
  for (const char* name : {"NotificationLoginSuccess", "NotificationLogout"}) {
    // The name is captured by value; it points to a string literal, so it outlives the loop.
    tokens.push_back(base::NotificationCenter::defaultCenter().observe(
        this, name, nullptr,
        [this, name](const base::Notification&) { log().add("notification", name); }));
  }
}

// The shared navigator, the fixture's navigator and home are let go before the harness closes,
// since a reference still held here would keep screens alive and fail the harness's check. Without
// an open harness the close is skipped, so the call also works when openPhone never ran.
void AccountScreenTest::closePhone() {
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  if (harness) harness->close();
  harness.reset();
}

void AccountScreenTest::openOnNavigator(const std::shared_ptr<TQView>& screen, int animateOption) {
  navigator->openView(screen, animateOption, 0);
  qvtest::advance(TQViewController::durationOfOption(animateOption));
  harness->settle();
}

std::vector<std::string> AccountScreenTest::stack() const {
  std::vector<std::string> names;
  for (const auto& screen : navigator->vMain()->subviews()) names.emplace_back(screen->className());
  return names;
}

void expectSigned(const qvtest::ReceivedRequest& request) {
  const bool get = request.method == "GET";
  // The signature cannot cover itself, so it is left out before the expected one is computed from
  // the remaining parameters.
  base::Json unsigned_ = base::Json::object();
  for (const auto& [key, value] : get ? request.queryItems : request.form)
    if (key != "_sign") unsigned_[key] = value;
  EXPECT_EQ(get ? request.queryValue("_sign") : request.formValue("_sign"),
            DictionaryTQHTTP::tqtoSorted(unsigned_))
      << request.path;
  for (const char* common : {"_appid", "appversion", "channelid", "udid"}) {
    EXPECT_TRUE(get ? request.queryValue(common) : request.formValue(common))
        << request.path << " lacks " << common;
  }
}

void expectLoginChain(const qvtest::TestServer& server, const std::string& user) {
  const auto requests = server.requests();
  std::vector<std::string> paths;
  for (const auto& request : requests) paths.push_back(request.path);
  // Compares the whole list of requests, so an extra one fails too. It ends the function on a
  // mismatch because the lines below index three requests.
  ASSERT_EQ(paths, (std::vector<std::string>{kLoginPath, kDealerInfoPath, kMemberInfoPath}));
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].formValue("user"), user);
  EXPECT_EQ(requests[0].formValue("pass"), kSecret1Cipher);
  EXPECT_EQ(requests[1].queryValue("userkey"), "UK-1");
  EXPECT_EQ(requests[2].queryValue("userkey"), "UK-1");
  EXPECT_EQ(requests[2].queryValue("memberid"), "2002");
  for (const auto& request : requests) expectSigned(request);
}

std::optional<std::string> AccountScreenTest::toast() const {
  // With no toast showing, a leftover status text must not pass for a current one.
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

void AccountScreenTest::settleToast() {
  ui::ProgressHUD::dismiss();
  qvtest::advance(1);
  harness->settle();
}

std::vector<device::AnalyticsStandIn::Record> analyticsEvents(const std::string& id) {
  std::vector<device::AnalyticsStandIn::Record> found;
  for (const auto& event : device::StandIns::analytics().events())
    if (event.id == id) found.push_back(event);
  return found;
}

void expectFramesInOrder(const ui::View& root,
                         const std::vector<std::pair<const char*, ui::Rect>>& expected) {
  const std::string dump = qvtest::dumpViewTree(root);
  size_t at = 0;
  for (const auto& [name, frame] : expected) {
    const std::string needle = std::string(name) + " " + ui::toString(frame);
    const size_t next = dump.find(needle, at);
    EXPECT_NE(next, std::string::npos) << needle << "\n" << dump;
    // The search goes on behind the match, so two equal entries need two views. After a miss the
    // position stays, and the later entries are still checked.
    if (next != std::string::npos) at = next + needle.size();
  }
}

}  // namespace accounttest
