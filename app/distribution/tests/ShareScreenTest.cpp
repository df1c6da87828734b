#include "app/distribution/tests/ShareScreenTest.h"

#include <algorithm>

#include "app/core/network/APIHelper.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/shop/TQShopViewController.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace sharetest {

void ShareScreenTest::SetUp() {
  SyncDriverTest::SetUp();
  // Requests that carry the device's id register it first.
  server.on("POST", "/wdx/v1/Push/regUser.ashx",
            qvtest::Reply::json(R"({"returncode": 0, "result": {"deviceid": 77}})"));
  device::StandIns::application().installApplication("weixin");
}

namespace {

bool networkIdle() {
  return KZNetworkManager::sharedManager().operationCount() == 0 && APIHelper::runningCount() == 0;
}

}  // namespace

void ShareScreenTest::waitForNetwork() {
  for (int round = 0; round < 5; ++round) {
    EXPECT_TRUE(qvtest::runUntil(networkIdle));
    settle(0.1);
    if (networkIdle()) break;
  }
}

void ShareScreenTest::idle(double seconds) {
  waitForNetwork();
  settle(seconds);
  // A screen asks for its data once its slide has ended, which may be within that settle: its
  // answers must be in before the next tap, or they reload what the finger is on.
  if (!networkIdle()) waitForNetwork();
}

void ShareScreenTest::open(const std::shared_ptr<TQView>& screen) {
  navigator->openView(screen, 1, 0);
  idle();
}

std::pair<std::shared_ptr<TQView>, std::shared_ptr<TQView>> ShareScreenTest::openShopShare() {
  auto shop = TQShopViewController::create(navigator->vMain()->bounds());
  open(shop);
  // The tile's title takes no touch: the tap lands on its tile.
  if (auto title = driver().findByText("店铺分享")) driver().tapAt(driver().screenPointOf(*title));
  idle();
  return {shop, std::dynamic_pointer_cast<TQView>(navigator->vMain()->subviews().back())};
}

std::optional<std::string> ShareScreenTest::toast() {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

void ShareScreenTest::settleToast() {
  ui::ProgressHUD::dismiss();
  settle(1);
}

void ShareScreenTest::answer(const std::string& method, const std::string& path,
                             const base::Json& body) {
  server.on(method, path, qvtest::Reply::json(base::dumpJson(body)));
}

device::ShareData ShareScreenTest::shareTo(TQSNSHelper& helper, const std::string& platform) {
  const auto& names = helper.arrNames();
  const auto found = std::find(names.begin(), names.end(), platform);
  EXPECT_NE(found, names.end()) << platform;
  const int tag = int(found - names.begin());
  if (helper.vMainView()) driver().tap(helper.vMainView()->subviews().at(std::size_t(tag)));
  idle();
  const auto& shares = device::StandIns::share().shares();
  return shares.empty() ? device::ShareData{} : shares.back().data;
}

}  // namespace sharetest
