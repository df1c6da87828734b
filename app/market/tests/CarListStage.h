#pragma once
// A market car list on the test's phone (inside a navigator, so rows open screens), talking to a
// local server whose search answers pages of numbered cars; a delegate that logs what the list
// tells it and its loading state at the end of every search. The current area is Shenzhen.

#include <algorithm>
#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreSlots.h"
#include "app/market/TQCarInfoCell.h"
#include "app/market/TQCarListView.h"
#include "app/market/tests/MarketServerStage.h"
#include "app/uikit/TQLoadingView.h"
#include "app/uikit/UIKitCoreSlots.h"
#include "platform/base/date_format.h"
#include "platform/base/value.h"
#include "tests/support/base/test_environment.h"

namespace markettest {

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

class CarListStage : public MarketServerStage {
 protected:
  void SetUp() override {
    MarketServerStage::SetUp();
    server.on("GET", kCarSearchPath, [this](const qvtest::ReceivedRequest& request) {
      const int page = std::stoi(request.queryValue("pageindex").value_or("1"));
      const int size = std::stoi(request.queryValue("pagesize").value_or("24"));
      const int count = std::max(0, std::min(size, total - (page - 1) * size));
      return qvtest::Reply::json(pageJson((page - 1) * size + 1, count, total, pagecount));
    });
    uikit::installCoreSlots();
    TQCacheManager::createCarListIcons();
    delegate = std::make_shared<ListDelegate>(stage->log());
  }
  void closeScreens() override {
    closeAndExpectFreed(list, "the list");
    CoreSlots::showMessage() = nullptr;
    CoreSlots::drawTag() = nullptr;
  }

  // A list over the home screen, its delegate set.
  std::shared_ptr<TQCarListView> makeList() {
    list = TQCarListView::create(stage->bounds());
    list->setDelegate(delegate);
    stage->navigator->vMain()->subviews().back()->addSubview(list);
    return list;
  }
  // A list over the home screen showing the first page of its search.
  void showFirstPage() {
    makeList();
    list->refreshCarList();
    answer();
  }
  // Lets the request in flight come back and the tips settle.
  void answer() {
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    stage->harness.settle();
  }
  std::vector<qvtest::ReceivedRequest> searches() const {
    return server.requestsFor(kCarSearchPath);
  }
  // The list's cell of that row, where the table made one.
  std::shared_ptr<TQCarInfoCell> rowAt(int index) const {
    return std::dynamic_pointer_cast<TQCarInfoCell>(
        list->tvCarList()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
  }
  // Scrolls the table so that its last loaded row shows.
  void showLastRow() {
    auto table = list->tvCarList();
    table->setContentOffset(
        {0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    table->layoutIfNeeded();
    stage->harness.settle();
  }

  int total = 24;
  long pagecount = 1;
  std::shared_ptr<ListDelegate> delegate;
  std::shared_ptr<TQCarListView> list;
};

}  // namespace markettest
