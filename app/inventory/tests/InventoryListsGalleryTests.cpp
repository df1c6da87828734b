// The gallery of the inventory tab and the own car lists: the tab's grid, its no-permission
// message and its failure, every list style, the filter bar with a series and a salesperson
// chosen, the empty and failed lists, the drafts and the keyword search's results, written to
// <build>/gallery/inventory/. The test checks only that every picture was written.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/inventory/TQSalesCarSearchResultView.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQViewController.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace inventorytest {
namespace {

constexpr const char* kGalleryListPath = "/wdx/v1/car/getcarinfolist_new.ashx";

// Six cars of the list's state as the server lists them, named from the catalogue.
std::string galleryPage(int state) {
  const char* names[][2] = {
      {"朗逸", "2016款 1.6L 自动舒适版"}, {"速腾", "2018款 280TSI 自动舒适型"},
      {"卡罗拉", "2017款 1.2T 自动GL"},   {"思域", "2019款 220TURBO 自动劲动版"},
      {"宝马3系", "2015款 320i 时尚型"},  {"哈弗H6", "2018款 1.5T 自动都市版"}};
  const char* people[] = {"王建国", "李明", "张伟"};
  base::Json cars = base::Json::array();
  for (int i = 0; i < 6; ++i) {
    base::Json car = {{"carid", 3100000 + i},
                      {"state", state},
                      {"seriesname", names[i][0]},
                      {"productname", names[i][1]},
                      {"bookprice", 6.5 + i * 2.3},
                      {"drivemileage", 1.2 + i * 0.8},
                      {"firstregtime", "2017-0" + std::to_string(i + 1)},
                      {"views", 40 + 17 * i},
                      {"isrecommend", i == 1 ? "10" : "0"},
                      {"validdate", daysFromNow(i == 0 ? 3 : 30 + i)},
                      {"salesperson", {{"salesid", 5001 + i % 3}, {"salesname", people[i % 3]}}}};
    if (state == 4) car["errortext"] = "车辆照片不清晰，请重新上传车辆左前方照片";
    if (state == 5) car["soldout"] = i % 2;
    cars.push_back(car);
  }
  return base::dumpJson(base::Json{
      {"returncode", 0}, {"message", ""}, {"result", {{"pagecount", 1}, {"carlist", cars}}}});
}

class ListsGalleryTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    answerListSupport();
  }
  // The role modules, with the right to publish (role 1).
  void setRoles(const base::Json& roles) {
    auto user = UserInfoModel::loadModel();
    user->rolelist = roles;
    user->roleids = "1";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
  // Opens the screen, lets its requests end and writes its picture; then closes it.
  void picture(const std::shared_ptr<TQView>& screen, const char* className, const char* state,
               const std::function<void()>& prepare = {}) {
    open(screen, 0);
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    qvtest::advance(1);
    if (prepare) prepare();
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    qvtest::advance(2.5);  // past the toast
    harness->settle();
    gallery.addScreen(className, state);
    navigator->closeView(screen, 0);
    qvtest::advance(1);
  }

  qvtest::Gallery gallery{"inventory"};
};

TEST_F(ListsGalleryTest, TabAndOwnCarLists) {
  const auto bounds = navigator->vMain()->bounds();
  setRoles(base::Json::array({{{"modelremark", "车源管理"}}}));
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(
      TQCacheManager::Drafts{carOnSale(std::nullopt), TQCarInfoEditModel::create()}));
  const std::string counts = R"({"returncode": 0, "result": {"carsaleing": 23, "carsaled": 14,
      "carchecking": 6, "carnotpassed": 5, "carinvalid": 12}})";
  answer("GET", "/wdx/v14/car/GetCarCount.ashx", counts);
  auto tab = [&] { return TQInventoryManagementController::create(bounds, true); };
  const auto waitForTab = [] { qvtest::runUntil([] { return false; }, 0.3); };
  picture(tab(), "TQInventoryManagementController", "grid", waitForTab);
  setRoles(base::Json::array());
  picture(tab(), "TQInventoryManagementController", "no-permission", waitForTab);
  server.on("GET", "/wdx/v14/car/GetCarCount.ashx",
            qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  picture(tab(), "TQInventoryManagementController", "failure", waitForTab);

  struct List {
    int style;
    const char* title;
    const char* state;
    int liststate;
  } lists[] = {{1, "在售车源", "onsale", 1},     {2, "审核未通过车源", "rejected", 4},
               {3, "已售车源", "sold", 2},       {4, "草稿箱", "drafts", 0},
               {5, "审核中车源", "inreview", 3}, {6, "下架车源", "takendown", 5}};
  for (const auto& l : lists) {
    answer("GET", kGalleryListPath, galleryPage(l.liststate));
    auto list = TQCarStatusListView::create(bounds, l.style);
    list->setTitle(l.title);
    picture(list, "TQCarStatusListView", l.state);
  }

  answer("GET", kGalleryListPath, galleryPage(1));
  auto filtered = TQCarStatusListView::create(bounds, TQCarStatusListViewStyleOnSale);
  filtered->setTitle("在售车源");
  picture(filtered, "TQCarStatusListView", "onsale-filtered", [&] {
    // The answer waits until the pull-to-refresh indicator has come down, as on a phone.
    answer("GET", kGalleryListPath, galleryPage(1), "filtered");
    auto selection = std::make_shared<TQSelectedCarModel>();
    selection->mBrand->BrandId = "1";
    selection->mBrand->Name = "大众";
    selection->mSeries->SeriesId = "145";
    selection->mSeries->Name = "朗逸";
    auto picker = TQSelectCarViewController::create(0, 1);
    filtered->selectCarViewController(*picker, selection);
    auto people = TQSalersListView::create(bounds, TQFilterModel(), false, base::Json());
    filtered->salersListView(*people, std::string("王建国"), 5001, true);
    qvtest::advance(1);
    server.openGate("filtered");
  });

  answer("GET", kGalleryListPath, R"({"returncode": 0, "result": {"pagecount": 0}})");
  auto empty = TQCarStatusListView::create(bounds, TQCarStatusListViewStyleSold);
  empty->setTitle("已售车源");
  picture(empty, "TQCarStatusListView", "empty");
  server.on("GET", kGalleryListPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  auto failed = TQCarStatusListView::create(bounds, TQCarStatusListViewStyleInReview);
  failed->setTitle("审核中车源");
  picture(failed, "TQCarStatusListView", "failed");
}

// The own-car keyword search's results as the search screen shows them, below its 64-point bar.
TEST_F(ListsGalleryTest, SearchResults) {
  answer("GET", kGalleryListPath, galleryPage(1));
  const auto bounds = navigator->vMain()->bounds();
  auto host = TQView::create(bounds);
  host->addSubview(TQSalesCarSearchResultView::create({0, 64, bounds.width(), bounds.height() - 64},
                                                      "朗逸", TQCarStatusListViewStyleOnSale));
  picture(host, "TQSalesCarSearchResultView", "search-results");
}

}  // namespace
}  // namespace inventorytest
