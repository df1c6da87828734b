#pragma once
// The set-up the market's screen tests share: the application API and public site on a local
// server (the device registration answered, the network reachable over Wi-Fi), Shenzhen as the
// current area and a navigator stage on the test's phone. Taking it down waits for the requests
// in flight and closes the screens the test made before the stage goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/market/tests/PanelStage.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace markettest {

inline constexpr const char* kCarSearchPath = "/wdx/v1/cars/search.ashx";

// A query value of the request, "<none>" where it was not sent.
inline std::string queryOf(const qvtest::ReceivedRequest& request, const char* name) {
  return request.queryValue(name).value_or("<none>");
}

class MarketServerStage : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::reset();
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    // The device registers once before its first request of the application API.
    server.on("POST", "/wdx/v1/Push/regUser.ashx",
              qvtest::Reply::json(R"({"returncode": 0, "result": {"deviceid": 77}})"));
    auto area = std::make_shared<TQAreaModel>();
    area->pid = "440000";
    area->cid = "440300";
    area->areaid = "3";
    area->cName = "深圳";
    TQAreaModel::setCurrentArea(area);
    stage = std::make_unique<PanelStage>(qvtest::Phone::Standard);
  }
  void TearDown() override {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    ui::ProgressHUD::dismiss();
    closeScreens();
    stage.reset();
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }
  // Lets go of what the test opened while the stage still stands.
  virtual void closeScreens() {}
  // Takes the view off its host, lets the stage settle and checks nothing else held it.
  template <class V>
  void closeAndExpectFreed(std::shared_ptr<V>& view, const std::string& what) {
    std::weak_ptr<V> gone = view;
    if (view) view->removeFromSuperview();
    view.reset();
    stage->settle();
    EXPECT_FALSE(gone.lock()) << what << " outlived its host";
  }

  qvtest::TestServer server;
  std::unique_ptr<PanelStage> stage;
};

}  // namespace markettest
