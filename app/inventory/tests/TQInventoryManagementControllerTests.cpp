// The inventory tab against the loopback server: the signed count request and its loading toast,
// the grid of six tiles with the saved counters and the device's drafts, the publish button by
// right, the failure label before the first success only, the message for an account without the
// modules, and a tile that opens its list at once while the counts reload.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

// The publishing assistant lands later; this one only shows it was opened.
class TQSaleCarAssistantViewController : public TQView {
  QV_CLASS(TQSaleCarAssistantViewController, TQView)
};
// Registration makes the class known by its name, which is how the tab's top bar opens it.
QV_REGISTER_CLASS(TQSaleCarAssistantViewController)

namespace {

using inventorytest::InventoryScreenTest;

constexpr const char* kCountPath = "/wdx/v14/car/GetCarCount.ashx";
// The five counts all differ, so a tile that shows the wrong counter cannot pass by chance.
constexpr const char* kCounts =
    R"({"returncode": 0, "message": "", "result": {"carsaleing": 12, "carsaled": 3,
        "carnotpassed": 2, "carchecking": 4, "carinvalid": 5}})";

// Opens the tab as a signed-in dealer would see it and checks after each test that the closed tab
// is freed. A test grants the rights first, then sets the count answer, then opens the tab.
class TQInventoryManagementControllerTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    // Empty successes for three other paths, in place before any screen opens. The waits in these
    // tests count only requests to the count path, so traffic here does not disturb them.
    answer("GET", "/wdx/v1/car/getcarinfolist_new.ashx",
           R"({"returncode": 0, "result": {"pagecount": 0, "carlist": []}})");
    answer("GET", "/wdx/v1/car/GetCarModelByState.ashx", R"({"returncode": 0, "result": []})");
    answer("GET", "/wdx/v1/DealerSeller/GetSalerByState.ashx",
           R"({"returncode": 0, "result": []})");
  }
  void TearDown() override {
    // A failed ASSERT can leave a test before it opens the gate, so it is opened here too, before
    // the harness has to settle.
    server.openGate("counts");
    if (tab) {
      // The weak pointer watches the tab once the fixture's own reference is gone. If it does not
      // expire, something such as a callback or a request still holds the closed tab.
      std::weak_ptr<TQInventoryManagementController> weak = tab;
      navigator->closeView(tab, 1);
      tab.reset();
      qvtest::drainMainLoop();
      qvtest::advance(1);
      harness->settle();
      EXPECT_TRUE(qvtest::runUntil([&] { return weak.expired(); })) << "the closed tab is freed";
    }
    InventoryScreenTest::TearDown();
  }

  // The signed-in dealer with `remarks` as role modules and `roleids`.
  static void grant(const std::vector<std::string>& remarks, std::string roleids) {
    // Changes the stored user, so it has to run while one is signed in and before the tab opens. A
    // failed ASSERT in this helper returns from the helper only, and the test goes on.
    auto user = UserInfoModel::loadModel();
    user->rolelist = base::Json::array();
    for (const auto& remark : remarks) user->rolelist.push_back({{"modelremark", remark}});
    user->roleids = std::move(roleids);
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
  void openTab(bool quiet = false) {
    tab = TQInventoryManagementController::create(navigator->vMain()->bounds(), true);
    // The flag must be set before opening, because opening starts the first load and with it the
    // toast.
    tab->setHideLoadingToast(quiet);
    open(tab, 1);
  }
  // The request reaching the server does not mean the tab has handled the answer, so a second wait
  // looks for either outcome. It suits the first load only: later the success flag may still be up
  // from the answer before, so reload tests wait for a change instead.
  void waitForCounts(size_t count) {
    ASSERT_TRUE(waitForRequests(kCountPath, count));
    ASSERT_TRUE(
        qvtest::runUntil([&] { return tab->refreshStatusSuccess() || tab->failureLabel(); }));
    harness->settle();
  }
  // The number and title of each tile, in the grid's order.
  std::vector<std::string> tiles() const {
    std::vector<std::string> texts;
    // Reads the last two subviews of each tile as number and title, giving texts such as "12
    // 在售车源". A view with fewer than two subviews, or whose last two are not labels, is left out.
    for (const auto& tile : tab->carStatusView()->subviews()) {
      auto labels = tile->subviews();
      if (labels.size() < 2) continue;
      auto number = std::dynamic_pointer_cast<ui::Label>(labels[labels.size() - 2]);
      auto title = std::dynamic_pointer_cast<ui::Label>(labels.back());
      if (number && title)
        texts.push_back(number->text().value_or("") + " " + title->text().value_or(""));
    }
    return texts;
  }

  std::shared_ptr<TQInventoryManagementController> tab;
};

TEST_F(TQInventoryManagementControllerTest,
       ShowsTheCountsByStatusWithTheDraftsAndThePublishButton) {
  grant({"车源管理"}, "1");
  // The drafts come from the device and not from the count answer: two saved here make the 2 on
  // the last tile.
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(
      TQCacheManager::Drafts{TQCarInfoEditModel::create(), TQCarInfoEditModel::create()}));
  // Holding the answer back gives time to see the tab while it loads, with its toast and without a
  // grid.
  answer("GET", kCountPath, kCounts, "counts");
  openTab();
  ASSERT_TRUE(waitForRequests(kCountPath, 1));
  EXPECT_EQ(toast(), "正在加载");
  EXPECT_EQ(tab->carStatusView(), nullptr) << "no tile before the first answer";
  const auto request = server.requestsFor(kCountPath).at(0);
  EXPECT_EQ(request.queryValue("userkey"), "UK-1");
  EXPECT_TRUE(request.queryValue("_sign").has_value());
  server.openGate("counts");
  waitForCounts(1);

  // The tiles have their own order, not that of the answer, where the sold count comes second and
  // here fifth.
  EXPECT_EQ(tiles(), (std::vector<std::string>{"12 在售车源", "2 审核未通过车源", "5 下架车源",
                                               "4 审核中车源", "3 已售车源", "2 草稿箱"}));
  const double width = tab->bounds().width();
  EXPECT_EQ(tab->carStatusView()->frame(), ui::Rect(0, 45, width, 270));
  // Two columns of tiles 90 high: index 3 is the second row and second column, so x is half the
  // width and y is 90. Three such rows make the grid's 270.
  EXPECT_EQ(tab->carStatusView()->subviews()[3]->frame(), ui::Rect(width / 2, 90, width / 2, 90));
  // The grid ends at 45 + 270 = 315 and the button starts 30 below it. The button ends at 389, one
  // point short of the content height.
  EXPECT_EQ(tab->btnPublish()->frame(), ui::Rect(10, 345, width - 20, 44));
  EXPECT_FALSE(tab->btnPublish()->isHidden());
  EXPECT_EQ(tab->svMain()->contentSize().height, 390);
  // The counts are also written to the stored user, not just shown.
  EXPECT_EQ(base::integerValue(UserInfoModel::loadModel()->carsaleing), 12);
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt);

  // Later reloads show no toast.
  tab->viewDidShow(false);
  ASSERT_TRUE(waitForRequests(kCountPath, 2));
  EXPECT_EQ(toast(), std::nullopt);
}

// This module is enough for the grid but not for publishing. The button is built and hidden here,
// whereas an account without the modules has no button at all.
TEST_F(TQInventoryManagementControllerTest, WithoutThePublishRightTheGridHasNoButton) {
  grant({"销售线索"}, "10");
  answer("GET", kCountPath, kCounts);
  openTab();
  waitForCounts(1);
  EXPECT_EQ(tiles().size(), 6u);
  EXPECT_TRUE(tab->btnPublish()->isHidden());
}

TEST_F(TQInventoryManagementControllerTest, AnAccountWithoutTheModulesSeesOnlyTheMessage) {
  grant({"其他"}, "1");
  answer("GET", kCountPath, kCounts);
  openTab();
  // The counts are still asked for and answered; the missing modules only change what is built
  // from them.
  waitForCounts(1);
  EXPECT_EQ(tab->authType(), 0u);
  EXPECT_EQ(tab->carStatusView(), nullptr);
  EXPECT_EQ(tab->btnPublish(), nullptr);
  // The message is found by its tag, and the ASSERT below stops the test before a missing label is
  // used.
  auto message = tab->viewWithTag(TQInventoryManagementController::kNoRightTag);
  ASSERT_TRUE(message);
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(message)->text(),
            std::string(TQInventoryManagementController::kNoRightText));
  EXPECT_EQ(message->center(), tab->bounds().center());
}

TEST_F(TQInventoryManagementControllerTest, TheFailureLabelShowsOnlyBeforeTheFirstSuccess) {
  grant({"车源管理"}, "1");
  answer("GET", kCountPath, R"({"returncode": 3, "message": "失败"})");
  openTab(true);
  // Here the wait ends through the failure label, as no success has come yet.
  waitForCounts(1);
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt) << "a tab a link opened shows no toast at first";
  ASSERT_TRUE(tab->failureLabel());
  EXPECT_FALSE(tab->failureLabel()->isHidden());
  EXPECT_EQ(tab->failureLabel()->text(),
            std::string(TQInventoryManagementController::kFailureText));

  answer("GET", kCountPath, kCounts);
  tab->refreshCarStatus();
  ASSERT_TRUE(waitForRequests(kCountPath, 2));
  // Waits for the first success, the point from which a failure no longer brings the label back.
  ASSERT_TRUE(qvtest::runUntil([&] { return tab->alreadyLoad(); }));
  EXPECT_EQ(tab->failureLabel(), nullptr) << "the grid's rebuild removed the label";

  answer("GET", kCountPath, R"({"returncode": 3, "message": "失败"})");
  tab->refreshCarStatus();
  ASSERT_TRUE(waitForRequests(kCountPath, 3));
  // The flag turning false shows that the failed answer was handled. Without this wait the checks
  // below could pass just because nothing had happened yet.
  ASSERT_TRUE(qvtest::runUntil([&] { return !tab->refreshStatusSuccess(); }));
  EXPECT_EQ(tiles().size(), 6u) << "the last grid stays";
  EXPECT_EQ(tab->failureLabel(), nullptr) << "no label after the first success";
}

// Each show asks for the counts again (a car list closing over the tab, say): an answer with the
// counts shown leaves the grid as it is, a changed count makes it anew.
TEST_F(TQInventoryManagementControllerTest, AReloadWithTheCountsShownKeepsTheGrid) {
  grant({"车源管理"}, "1");
  answer("GET", kCountPath, kCounts);
  openTab();
  waitForCounts(1);
  // Keeping a reference holds the old grid in memory, so a new grid cannot get the same address
  // and the pointer comparisons below can be relied on.
  const auto grid = tab->carStatusView();
  ASSERT_TRUE(grid);
  // A failed answer first, so that the next one's landing shows.
  answer("GET", kCountPath, R"({"returncode": 3, "message": "失败"})");
  tab->refreshCarStatus();
  ASSERT_TRUE(waitForRequests(kCountPath, 2));
  ASSERT_TRUE(qvtest::runUntil([&] { return !tab->refreshStatusSuccess(); }));

  answer("GET", kCountPath, kCounts);
  tab->viewDidShow(false);
  ASSERT_TRUE(waitForRequests(kCountPath, 3));
  ASSERT_TRUE(qvtest::runUntil([&] { return tab->refreshStatusSuccess(); }));
  // The same object, not merely equal tiles: equal counts must not rebuild the grid.
  EXPECT_EQ(tab->carStatusView().get(), grid.get());

  // Only carsaleing changes, from 12 to 13, so one differing count is enough for a new grid.
  answer("GET", kCountPath,
         R"({"returncode": 0, "message": "", "result": {"carsaleing": 13, "carsaled": 3,
             "carnotpassed": 2, "carchecking": 4, "carinvalid": 5}})");
  tab->viewDidShow(false);
  ASSERT_TRUE(waitForRequests(kCountPath, 4));
  // The success flag is already up from the answer before, so the wait looks for the new number on
  // the first tile.
  ASSERT_TRUE(qvtest::runUntil([&] { return tiles().front() == "13 在售车源"; }));
  EXPECT_NE(tab->carStatusView().get(), grid.get());
}

TEST_F(TQInventoryManagementControllerTest, ATileReloadsTheCountsAndOpensItsListAtOnce) {
  grant({"车源管理"}, "1");
  answer("GET", kCountPath, kCounts);
  openTab();
  waitForCounts(1);
  // Events and refreshes from the first load are dropped, so what follows belongs to the tap.
  takeAnalytics();
  refreshes.clear();
  // The reload is held at the gate, which proves that the list does not wait for the counts.
  answer("GET", kCountPath, kCounts, "counts");
  // The title label is only the way to the tile: its superview is what gets tapped.
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Label>("下架车源")->superview()));
  harness->settle();
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  const auto& events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "saleCarClick");
  // The event names the item 已下架, which is not the tile's own title 下架车源.
  EXPECT_EQ(events.back().attributes, (base::Json{{"item", "已下架"}}));
  ASSERT_TRUE(waitForRequests(kCountPath, 2));
  auto list = std::dynamic_pointer_cast<TQCarStatusListView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(list) << "opened before the counts came";
  EXPECT_EQ(list->carStatusListViewStyle(), TQCarStatusListViewStyleTakenDown);
  EXPECT_STREQ(list->title(), "下架车源");
  server.openGate("counts");
  // The held reload has to finish before the list closes, so no request is left running behind it.
  ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  navigator->closeView(list, 1);
  qvtest::advance(1);
}

// The user is deleted while the answer is held at the gate. The tab still completes its load, but
// saving the counts then would bring the deleted user back.
TEST_F(TQInventoryManagementControllerTest, CountsAreNotSavedAfterASignOut) {
  grant({"车源管理"}, "1");
  answer("GET", kCountPath, kCounts, "counts");
  openTab();
  ASSERT_TRUE(waitForRequests(kCountPath, 1));
  ASSERT_TRUE(UserInfoModel::deleteModel());
  server.openGate("counts");
  ASSERT_TRUE(qvtest::runUntil([&] { return tab->alreadyLoad(); }));
  EXPECT_EQ(UserInfoModel::loadModel(), nullptr);
}

// "发车助手" opens the assistant by name after its event; "我要发车" the photo step for a new car.
TEST_F(TQInventoryManagementControllerTest, TheTopBarAndPublishButtonsOpenTheirScreens) {
  grant({"车源管理"}, "1");
  answer("GET", kCountPath, kCounts);
  openTab();
  waitForCounts(1);
  settleToast();
  takeAnalytics();
  // Looks up the front screen at each call, so it gives the assistant first and the photo step
  // later. It is null if that view is not a TQView.
  const auto top = [this] {
    return std::dynamic_pointer_cast<TQView>(navigator->vMain()->subviews().back());
  };
  ASSERT_TRUE(driver().tap(tab->topBar()->btnRight()));
  qvtest::advance(1);
  EXPECT_EQ(std::string(top()->className()), "TQSaleCarAssistantViewController");
  // The events were emptied before the tap, so the count of one also shows that a single tap
  // reports once.
  const auto events = device::StandIns::analytics().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, "saleCarClick");
  EXPECT_EQ(events[0].attributes, (base::Json{{"item", "发车助手"}}));
  // The assistant has to be closed before the next step, which taps the publish button on the tab
  // beneath it.
  navigator->closeView(top(), 0);
  qvtest::advance(1);
  harness->settle();

  ASSERT_TRUE(driver().tap(tab->btnPublish()));
  qvtest::advance(1);
  auto step = std::dynamic_pointer_cast<TQUploadPhotoViewController>(top());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->fromType(), 1u);
  // No car is handed over, so the photo step starts without a record to edit.
  EXPECT_EQ(step->carInfoEditModel(), nullptr);
  navigator->closeView(step, 0);
  // The local reference is dropped once the screen is closed, so the test does not keep it alive
  // into the teardown.
  step.reset();
  qvtest::advance(1);
}

}  // namespace
