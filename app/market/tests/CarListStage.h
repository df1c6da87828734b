#pragma once
// A market car list on the test's phone (inside a navigator, so rows open screens), talking to a
// local server whose search answers pages of numbered cars; a delegate that logs what the list
// tells it and its loading state at the end of every search. The current area is Shenzhen.

#include <algorithm>
#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/market/TQCarListView.h"
#include "app/market/tests/PanelStage.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/base/date_format.h"
#include "platform/base/value.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace markettest {

inline constexpr const char* kCarSearchPath = "/wdx/v1/cars/search.ashx";
inline constexpr const char* kConfigPath = "/wdx/v1/cars/GetCarConfigInfoBySpecId.ashx";
inline constexpr const char* kActivityPath = "/activity/ad40.ashx";

// Car `id` of model version 1000 + id % 3 (so several cars share a model version).
inline base::Json carJson(int id) {
  return {{"carid", id},
          {"carname", "奥迪 A4L 2015款"},
          {"specid", 1000 + id % 3},
          {"price", "12.50"},
          {"mileage", "3.20"},
          {"registrationdate", "2015"},
          {"pdate", "今天"},
          {"sourceid", 2}};
}

// A search answer: `count` cars numbered from `first`.
inline std::string pageJson(int first, int count, long rowcount, long pagecount) {
  base::Json list = base::Json::array();
  for (int i = 0; i < count; ++i) list.push_back(carJson(first + i));
  base::Json answer = {
      {"returncode", 0},
      {"message", ""},
      {"result", {{"rowcount", rowcount}, {"pagecount", pagecount}, {"carlist", list}}}};
  return base::dumpJson(answer);
}

class ListDelegate : public base::Object, public TQCarListViewDelegate {
 public:
  explicit ListDelegate(qvtest::EventLog& log) : log_(log) {}
  bool respondsToCarInfoModel() const override { return takesTaps; }
  void carListViewCarInfoModel(TQCarListView&,
                               const std::shared_ptr<TQCarInfoModel>& car) override {
    log_.add("host", "tapped " + base::stringValue(car->carid));
  }
  void carListViewLoadData(TQCarListView&) override { log_.add("host", "loadData"); }
  void carListViewDidSearched(TQCarListView& list) override {
    log_.add("host", "searched status " + std::to_string(list.vLoading()->status()));
  }
  void carListViewLeft() override { log_.add("host", "left"); }
  bool takesTaps = false;

 private:
  qvtest::EventLog& log_;
};

class CarListStage : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::reset();
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    server.on("POST", "/wdx/v1/Push/regUser.ashx",
              qvtest::Reply::json(R"({"returncode": 0, "result": {"deviceid": 77}})"));
    server.on("GET", kCarSearchPath, [this](const qvtest::ReceivedRequest& request) {
      const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
      const int size = std::stoi(request.queryValue("pagesize").value_or("24"));
      const int count = std::max(0, std::min(size, total - (page - 1) * size));
      return qvtest::Reply::json(pageJson((page - 1) * size + 1, count, total, pagecount));
    });
    auto area = std::make_shared<TQAreaModel>();
    area->pid = "440000";
    area->cid = "440300";
    area->areaid = "3";
    area->cName = "深圳";
    TQAreaModel::setCurrentArea(area);
    stage = std::make_unique<PanelStage>(qvtest::Phone::Standard);
    uikit::installCoreSlots();
    TQCacheManager::createCarListIcons();
    delegate = std::make_shared<ListDelegate>(stage->log());
  }
  void TearDown() override {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    ui::ProgressHUD::dismiss();
    std::weak_ptr<TQCarListView> gone = list;
    if (list) list->removeFromSuperview();
    list.reset();
    stage->settle();
    EXPECT_FALSE(gone.lock()) << "the list outlived its host";
    stage.reset();
    APIServers::reset();
    CoreSlots::showMessage() = nullptr;
    CoreSlots::drawTag() = nullptr;
    qvtest::NetTest::TearDown();
  }

  // A list over the home screen, its delegate set.
  std::shared_ptr<TQCarListView> makeList() {
    list = TQCarListView::create(stage->bounds());
    list->setDelegate(delegate);
    stage->navigator->vMain()->subviews().back()->addSubview(list);
    return list;
  }
  // Lets the request in flight come back and the tips settle.
  void answer() {
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    stage->harness.settle();
  }
  std::vector<qvtest::ReceivedRequest> searches() const {
    return server.requestsFor(kCarSearchPath);
  }
  // Scrolls the table so that its last loaded row shows.
  void showLastRow() {
    auto table = list->tvCarList();
    table->setContentOffset(
        {0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    table->layoutIfNeeded();
    stage->harness.settle();
  }

  qvtest::TestServer server;
  int total = 24;
  long pagecount = 1;
  std::unique_ptr<PanelStage> stage;
  std::shared_ptr<ListDelegate> delegate;
  std::shared_ptr<TQCarListView> list;
};

}  // namespace markettest
