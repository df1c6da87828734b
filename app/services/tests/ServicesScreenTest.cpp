/*
 * Sets up and takes down a signed-in phone around each test and gives the tests their means of
 * opening, closing and observing screens. Setup points the API at the loopback server, signs a
 * user in, and only then builds the harness, the shared navigator and the home screen that stays
 * at the bottom of the stack. The helpers work on those shared members, so they need a finished
 * setup. Animations are moved on by the manual clock, while network answers are waited for by
 * running the main loop.
 */
#include "app/services/tests/ServicesScreenTest.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/services/TQFeedbackView.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace servicestest {

void ServicesScreenTest::SetUp() {
  qvtest::NetTest::SetUp();
  net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  APIServers::reset();
  APIServers::setAddress(APIServers::kApi, server.baseUrl());
  // Scripted ahead of the sign-in and the home screen, so a device registration started by either
  // finds its answer.
  server.on("POST", "/wdx/v1/Push/regUser.ashx",
            qvtest::Reply{.body = R"({"returncode": 0, "result": {"deviceid": 77}})"});
  device::StandIns::analytics().clear();
  signIn(1);
  harness = std::make_unique<qvtest::ScreenHarness>(qvtest::Phone::Standard);
  navigator = TQViewController::create();
  // The navigator is shared before the first screen opens, so that code reaching for the shared
  // one finds this one.
  TQViewController::setSharedNavigator(navigator);
  harness->show(navigator->view());
  home = TQView::create(navigator->vMain()->bounds());
  open(home, 0);
}

void ServicesScreenTest::TearDown() {
  // Exchanges get up to 5 s to end before anything is released, because a late answer could
  // otherwise arrive for a screen or server that is gone. A timeout is reported, and the teardown
  // still goes on.
  EXPECT_TRUE(qvtest::runUntil(
      [] {
        return KZNetworkManager::sharedManager().operationCount() == 0 &&
               APIHelper::runningCount() == 0;
      },
      5));
  ui::ProgressHUD::dismiss();
  qvtest::advance(3);
  TQViewController::setSharedNavigator(nullptr);
  navigator.reset();
  home.reset();
  harness->close();
  harness.reset();
  APIServers::reset();
  qvtest::NetTest::TearDown();
}

void ServicesScreenTest::signIn(int type) {
  if (type == 0) {
    UserInfoModel::deleteModel();
    return;
  }
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->dealerid = kDealer;
  user->userid = kMember;
  user->type = type;
  // A failed assertion leaves only this function; the caller runs on with nobody newly saved.
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

void ServicesScreenTest::open(const std::shared_ptr<TQView>& screen, int animateOption) {
  navigator->openView(screen, animateOption, 0);
  // Advances by the duration that belongs to the chosen option, so the animation is over whichever
  // way the screen opens.
  qvtest::advance(TQViewController::durationOfOption(animateOption));
  harness->settle();
}

std::shared_ptr<TQFeedbackView> ServicesScreenTest::openFeedback() {
  auto screen = TQFeedbackView::create(navigator->vMain()->bounds());
  open(screen);
  EXPECT_TRUE(qvtest::runUntil([&] { return !screen->isLoadingConversation(); }));
  harness->settle();
  return screen;
}

void ServicesScreenTest::closeAndCheckFreed(std::shared_ptr<TQView> screen) {
  // The weak pointer doesn't keep the screen alive, so it shows whether anything else does. A
  // caller that copies its pointer in instead of moving it makes the check fail.
  std::weak_ptr<TQView> weak = screen;
  navigator->closeView(screen, 1);
  screen.reset();
  qvtest::advance(1);
  harness->settle();
  EXPECT_TRUE(weak.expired()) << "the closed screen is freed";
}

std::vector<std::string> ServicesScreenTest::stack() const {
  std::vector<std::string> names;
  for (const auto& screen : navigator->vMain()->subviews()) names.emplace_back(screen->className());
  return names;
}

std::optional<std::string> ServicesScreenTest::toast() const {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

void ServicesScreenTest::settleToast() {
  ui::ProgressHUD::dismiss();
  qvtest::advance(1);
  harness->settle();
}

void ServicesScreenTest::answer(const std::string& method, const std::string& path,
                                const std::string& body, const std::string& gate) {
  qvtest::Reply reply = qvtest::Reply::json(body);
  reply.gate = gate;
  server.on(method, path, reply);
}

bool ServicesScreenTest::waitForRequests(const std::string& path, size_t count) {
  // Also satisfied by more requests than asked for; tests that need an exact number have to
  // compare it themselves.
  return qvtest::runUntil([&] { return server.requestsFor(path).size() >= count; });
}

bool ServicesScreenTest::waitForExchanges() {
  const bool ended =
      qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 30);
  // An ended operation may still have its answer queued on the main loop, so the queue is drained
  // before the result is returned, even after a timeout.
  qvtest::drainMainLoop();
  harness->settle();
  return ended;
}

}  // namespace servicestest
