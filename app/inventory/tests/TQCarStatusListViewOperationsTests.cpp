// The operations an own car list runs for its cards against the loopback server: the result
// codes' messages, the take-down confirmed in an alert, deletion by request or on the device,
// the republish check, the answers of the screens that carry an operation out, and the share.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQEditCarSourceStatusView.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarRePublishViewControllerDelegate.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/date_format.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

// The republish screen lands later; this one only tells who opened it with which car.
class TQCarRePublishViewController : public TQView {
  QV_CLASS(TQCarRePublishViewController, TQView)
};
// The list cannot know a type declared in this test, so it has to reach the screen by its
// registered class name.
QV_REGISTER_CLASS(TQCarRePublishViewController)

namespace {

using inventorytest::InventoryScreenTest;

constexpr const char* kOpListPath = "/wdx/v1/car/getcarinfolist_new.ashx";
// Shared by taking down and recommending. The form value "type" tells them apart: 10 for the
// first, 20 for the second.
constexpr const char* kOpStatusPath = "/wdx/v1/car/UpdateCarStatus.ashx";
constexpr const char* kOpDeletePath = "/wdx/v1/car/deletecar.ashx";
constexpr const char* kOpUpdatePath = "/wdx/v1/car/updatecar.ashx";
// Asked before republishing. The answer's "ispassed" decides whether the car is republished at
// once or the republish screen opens.
constexpr const char* kOpCheckPath = "/wdx/v14/car/GetInventoryInfo.ashx";
constexpr const char* kOpOk = R"({"returncode": 0, "message": "", "result": {}})";

// Cars 1 and 2, named by series and model version only (no "carname").
std::string twoCars() {
  // The cars differ only in their id, so the tests can follow rows by id alone and any card's
  // title is the same.
  base::Json cars = base::Json::array();
  for (int id : {1, 2})
    cars.push_back({{"carid", id},
                    {"seriesname", "朗逸"},
                    {"productname", "2016款 1.6L 自动舒适版"},
                    {"bookprice", 9.8},
                    {"drivemileage", 3.2}});
  return base::dumpJson(base::Json{
      {"returncode", 0}, {"message", ""}, {"result", {{"pagecount", 1}, {"carlist", cars}}}});
}

// An answer with a code and a message but no "result", so the list has to cope without one.
std::string refusal(long long code, const std::string& message) {
  return base::dumpJson(base::Json{{"returncode", code}, {"message", message}});
}

// Opens one list per test against prepared answers. Tests set up their answers first, call
// openList, run an operation, wait with settle and then read the toast, the rows and the recorded
// refreshes.
class TQCarStatusListViewOperationsTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    // Makes the reachability check independent of the network of the machine that runs the test.
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    // These two are answered with empty lists, since settle waits until no request is running and
    // the tests have no interest in their content.
    answer("GET", "/wdx/v1/car/GetCarModelByState.ashx", R"({"returncode": 0, "result": []})");
    answer("GET", "/wdx/v1/DealerSeller/GetSalerByState.ashx",
           R"({"returncode": 0, "result": []})");
    answer("GET", kOpListPath, twoCars());
  }
  void TearDown() override {
    // Waits for running requests before anything is torn down, so that no answer arrives in the
    // middle of closing.
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
    // The hook is static and the share test stores a lambda that refers to its own local
    // variables. It has to be cleared here so that no later call reaches variables that are gone.
    TQCarStatusListView::openCarShare() = nullptr;
    // A test that has already handed its list over leaves nothing to close. Otherwise the screens
    // above go first, and then the list must really be freed.
    if (list) {
      closeAbove();
      closeAndCheckFreed(std::move(list));
    }
    InventoryScreenTest::TearDown();
  }

  void openList(int style) {
    list = TQCarStatusListView::create(navigator->vMain()->bounds(), style);
    open(list, 1);
    // Drafts come from the device, so waiting for a list request would only run into the timeout.
    if (style == TQCarStatusListViewStyleDrafts) return;
    ASSERT_TRUE(waitForRequests(kOpListPath, 1));
    settle();
  }
  void settle() {
    // Network first, then the screen, because an answer may change the rows and the toast. A
    // failed assertion here ends only this helper, not the test that called it.
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    harness->settle();
  }
  // Closes the screens the operations opened above the list.
  void closeAbove() {
    // The loop ends when the list is the topmost view, so the list must still be open when this is
    // called.
    while (navigator->vMain()->subviews().back() != list) {
      navigator->closeView(std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back()),
                           1);
      // Gives the closing time to finish, so that the view has left the stack before the loop
      // looks again.
      qvtest::advance(1);
    }
  }
  // The ids in row order, so comparing them checks the order as well as the content.
  std::vector<long long> ids() const {
    std::vector<long long> result;
    for (const auto& car : list->listDataArr()) result.push_back(base::integerValue(car->carid));
    return result;
  }
  // Whether the toast shows the success icon.
  static bool toastSucceeded() {
    const auto success = ui::Image::named(AMToastView::kSuccessIconName);
    auto panel = ui::ProgressHUD::panel();
    // No toast on screen counts as no success.
    if (!panel) return false;
    return !qvtest::ViewDriver(panel)
                .findAll([&](const ui::View& view) {
                  auto image = dynamic_cast<const ui::ImageView*>(&view);
                  // The toast shows a tinted copy of the icon: the same pixels.
                  return image && image->image() && image->image()->pngData() == success->pngData();
                })
                .empty();
  }

  std::shared_ptr<TQCarStatusListView> list;
};

// Known codes have a fixed text that ignores the server's message, as the "x" of the first case
// shows. An unknown code shows the server's message, or the general connection text when that is
// empty. An answer that is no JSON object gets the general text too.
TEST_F(TQCarStatusListViewOperationsTest, RefusalsShowTheirMessageWithTheErrorIconAndKeepTheCar) {
  struct Case {
    std::string body;
    std::string message;
  } cases[] = {
      {refusal(2049010, "x"), "操作失败，请稍后尝试"},
      {refusal(2049011, ""), "该信息已删除，无法操作"},
      {refusal(2049012, ""), "该车为已售车源，无法操作"},
      {refusal(2049013, ""), "该车为已售车源，无法操作"},
      {refusal(2049014, ""), "该车为审核中车源，无法操作"},
      {refusal(2049015, ""), "该车为审核未通过车源，无法操作"},
      {refusal(2049020, ""), "没有操作权限或信息已删除，无法操作"},
      {refusal(7, ""), "服务器连接失败，请稍后重试"},
      {refusal(7, "车源已锁定"), "车源已锁定"},
      // A refusal's own words are no success, whatever they say.
      {refusal(7, "提交成功"), "提交成功"},
      {"[1, 2]", "服务器连接失败，请稍后重试"},
      {"not json", "服务器连接失败，请稍后重试"},
  };
  openList(TQCarStatusListViewStyleOnSale);
  // Opening the list may have announced refreshes of its own. From here on the refusals alone are
  // counted.
  refreshes.clear();
  for (const auto& c : cases) {
    server.clearRequests();
    answer("POST", kOpStatusPath, c.body);
    // Called directly with true, the operation starts at once, without the alert that the menu
    // brings up first.
    list->carOperate(TQCarOperateTypeTakeDown, list->listDataArr()[0], true);
    EXPECT_EQ(toast(), "正在操作...");
    settle();
    EXPECT_EQ(toast(), c.message) << c.body;
    // Checked beside the text because one case has the server say "提交成功" with a failing code: the
    // code decides the icon, not the words.
    EXPECT_FALSE(toastSucceeded()) << c.body;
    EXPECT_EQ(ids(), (std::vector<long long>{1, 2})) << c.body;
    // Clears the toast away, so the next case cannot pass on the message of this one.
    settleToast();
  }
  EXPECT_TRUE(refreshes.empty());
}

TEST_F(TQCarStatusListViewOperationsTest, TakingDownAsksFirstThenRemovesTheCardAndCountsIt) {
  auto user = UserInfoModel::loadModel();
  // Both counts start at the same value, so the 9 and 11 at the end show that one car moved from
  // one to the other. They are saved before the operation because the list works on the stored
  // user.
  user->carsaleing = user->carinvalid = 10;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  // The name is a gate: the server holds the answer back until the test opens it, which leaves
  // time to see the progress toast.
  answer("POST", kOpStatusPath, kOpOk, "status");
  openList(TQCarStatusListViewStyleOnSale);
  qvtest::advance(1);
  // Both cards have this button and either will do. Which car it belonged to is read from the
  // request later.
  auto more = driver().find<ui::Button>("更多");
  ASSERT_TRUE(more);
  driver().tap(more);
  ASSERT_TRUE(list->vCarOperate());
  EXPECT_EQ(list->vCarOperate()->title(), "可对该车辆做如下操作");
  list->vCarOperate()->hideOperateView(false);
  // The first entry of the menu is taking down. It is chosen through the callback, with the menu
  // already hidden, and leads to the alert.
  list->carOperateView(*list->vCarOperate(), 0);

  // The first pass cancels and the second confirms. Cancelling has to leave the car alone and
  // still allow the same choice again.
  for (bool confirm : {false, true}) {
    auto alerts = ui::AlertView::shownAlerts();
    // Exactly one in both passes, so the alert cancelled in the first is really gone in the
    // second.
    ASSERT_EQ(alerts.size(), 1u);
    auto alert = alerts.back();
    EXPECT_EQ(alert->title(), "提醒");
    // Named by series and model version: the display name stands where "carname" is absent.
    EXPECT_EQ(alert->message(),
              "确定要将“朗逸 2016款 1.6L "
              "自动舒适版”下架？若该车已经出售，可点击“已售”按钮，改为已售状态");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "取消");
    // With two buttons, 1 minus the cancel index is the other one, whichever side cancel is on.
    EXPECT_EQ(alert->buttonTitleAtIndex(1 - alert->cancelButtonIndex()), "确定下架");
    const int button = confirm ? 1 - alert->cancelButtonIndex() : alert->cancelButtonIndex();
    // Calls the delegate by hand and then dismisses the alert. The main loop is drained afterwards
    // so that work put off by the answer has run before the requests are looked at.
    alert->delegate()->alertViewClickedButtonAtIndex(*alert, button);
    alert->dismissWithClickedButtonIndex(button, false);
    qvtest::drainMainLoop();
    if (!confirm) {
      EXPECT_TRUE(server.requestsFor(kOpStatusPath).empty()) << "cancelling sends nothing";
      // Brings the alert up again for the confirming pass.
      list->carOperateView(*list->vCarOperate(), 0);
    }
  }
  ASSERT_TRUE(waitForRequests(kOpStatusPath, 1));
  EXPECT_EQ(toast(), "正在操作...");
  const auto request = server.requestsFor(kOpStatusPath).at(0);
  EXPECT_EQ(request.method, "POST");
  // The card whose "更多" was tapped.
  const long long tapped = base::integerValueOfText(request.formValue("carid").value_or("0"));
  // A missing id reads as 0 and fails here, before it is used in the expected rows.
  ASSERT_TRUE(tapped == 1 || tapped == 2) << tapped;
  EXPECT_EQ(request.formValue("type"), "10");
  server.openGate("status");
  settle();
  EXPECT_EQ(toast(), "操作成功");
  EXPECT_TRUE(toastSucceeded());
  // The ids are 1 and 2, so 3 minus the tapped one is the car that stays: 3 - 1 = 2.
  EXPECT_EQ(ids(), (std::vector<long long>{3 - tapped}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  // Loaded again because the operation changes the stored user, not the copy this test holds.
  user = UserInfoModel::loadModel();
  EXPECT_EQ(base::integerValue(user->carsaleing), 9);
  EXPECT_EQ(base::integerValue(user->carinvalid), 11);
}

TEST_F(TQCarStatusListViewOperationsTest, DeletingAsksTheServerOrStaysOnTheDeviceForADraft) {
  answer("POST", kOpDeletePath, kOpOk);
  openList(TQCarStatusListViewStyleInReview);
  takeAnalytics();
  refreshes.clear();
  // Takes a row, not an id: row 1 holds car 2, which is the id the request has to carry.
  list->deleteCar(1);
  settle();
  ASSERT_EQ(server.requestsFor(kOpDeletePath).size(), 1u);
  EXPECT_EQ(server.requestsFor(kOpDeletePath)[0].formValue("carid"), "2");
  EXPECT_EQ(toast(), "操作成功");
  EXPECT_EQ(ids(), (std::vector<long long>{1}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"mineCarVerifyDelete"}));
  settleToast();
  // The first list has to be closed before openList puts the draft list in its place.
  closeAbove();
  navigator->closeView(list, 1);
  qvtest::advance(1);

  // Two drafts a fraction apart; the rows are in another order than the cache.
  auto first = TQCarInfoEditModel::create();
  auto second = TQCarInfoEditModel::create();
  // Draft ids can differ by a fraction only. With 100.0 and 100.5, a comparison cut to whole
  // numbers would take the two for the same draft.
  second->carid = base::doubleValue(first->carid) + 0.5;
  ASSERT_TRUE(TQCacheManager::setCurrentCarInfoEditDrafts(TQCacheManager::Drafts{first, second}));
  openList(TQCarStatusListViewStyleDrafts);
  // Moves the second draft to the top of the rows while the cache keeps its order. Row 0 is now
  // the cache's second entry.
  list->releaseCarClose(list->listDataArr()[1]);
  server.clearRequests();
  refreshes.clear();
  // Has to find the draft by its id. Deleting by row number would take the first draft out of the
  // cache instead.
  list->deleteCar(0);  // the second draft, now at the top
  qvtest::drainMainLoop();
  // The requests were cleared after the list opened, so an empty log shows that deleting a draft
  // stays on the device.
  EXPECT_TRUE(server.requests().empty());
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_DOUBLE_EQ(base::doubleValue(drafts[0]->carid), base::doubleValue(first->carid));
  ASSERT_EQ(list->listDataArr().size(), 1u);
  // Deleting a draft announces style 0, while the operations on the server's cars announce style
  // 1.
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 0}}}));
}

// The result of the check reads the other way round from what one may expect: false republishes at
// once with an update request, true opens the republish screen.
TEST_F(TQCarStatusListViewOperationsTest, TheRepublishCheckRepublishesAtOnceOrOpensTheScreen) {
  answer("POST", kOpUpdatePath, kOpOk);
  answer("GET", kOpCheckPath, R"({"returncode": 0, "result": {"ispassed": false}})", "check");
  openList(TQCarStatusListViewStyleTakenDown);
  refreshes.clear();
  list->rePublishCar(list->listDataArr()[0]);
  ASSERT_TRUE(waitForRequests(kOpCheckPath, 1));
  EXPECT_EQ(toast(), "正在操作...");
  EXPECT_EQ(server.requestsFor(kOpCheckPath)[0].queryValue("carid"), "1");
  // Until the gate opens, only the check has been sent. The update request has to follow from its
  // answer.
  server.openGate("check");
  ASSERT_TRUE(waitForRequests(kOpUpdatePath, 1));
  settle();
  EXPECT_EQ(server.requestsFor(kOpUpdatePath)[0].formValue("carid"), "1");
  EXPECT_EQ(toast(), "操作成功");
  // The republished car no longer belongs in the taken-down list.
  EXPECT_EQ(ids(), (std::vector<long long>{2}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  settleToast();

  // Passed: the republish screen opens with the car; its success moves the car to the top.
  answer("GET", kOpCheckPath, R"({"returncode": 0, "result": {"ispassed": true}})");
  answer("GET", kOpListPath, twoCars());
  // Car 1 was removed above, so the list is loaded again to have two rows whose order can be
  // checked.
  list->PullToRefresh();
  settle();
  refreshes.clear();
  list->rePublishCar(list->listDataArr()[1]);
  std::shared_ptr<TQCarRePublishViewController> screen;
  // The screen opens after the check's answer has arrived, so the topmost view is looked at until
  // it has the right type.
  ASSERT_TRUE(qvtest::runUntil([&] {
    screen = std::dynamic_pointer_cast<TQCarRePublishViewController>(
        navigator->vMain()->subviews().back());
    return screen != nullptr;
  }));
  qvtest::advance(1);
  auto car = screen_arguments::object<TQCarInfoEditModel>(*screen, "mCarSource");
  // The screen gets the same object the list shows, not a copy.
  EXPECT_EQ(car, list->listDataArr()[1]);
  auto delegate =
      screen_arguments::delegate<TQCarRePublishViewControllerDelegate>(*screen, "delegate");
  ASSERT_TRUE(delegate);
  // The screen's answer without success has to leave the list alone and announce nothing.
  delegate->carRePublishViewController(*screen, car, false);
  EXPECT_TRUE(refreshes.empty());
  delegate->carRePublishViewController(*screen, car, true);
  // Unlike the republishing at once, this success keeps the car and moves it to the top: 1, 2
  // becomes 2, 1.
  EXPECT_EQ(ids(), (std::vector<long long>{2, 1}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));

  // No usable result: the server's words.
  answer("GET", kOpCheckPath, R"({"returncode": 0, "message": "车源不存在", "result": []})");
  settleToast();
  list->rePublishCar(list->listDataArr()[0]);
  EXPECT_TRUE(qvtest::runUntil([&] { return toast() == "车源不存在"; }));
  // The one update request is that of the first part. Neither the opened screen nor the unusable
  // answer may add another.
  EXPECT_EQ(server.requestsFor(kOpUpdatePath).size(), 1u);
}

TEST_F(TQCarStatusListViewOperationsTest, RecommendAndSoldAnswersMarkOrRemoveTheCar) {
  answer("POST", kOpStatusPath, kOpOk);
  openList(TQCarStatusListViewStyleOnSale);
  takeAnalytics();
  refreshes.clear();
  // Kept by pointer, because the recommendation is marked on this object and the rows change
  // later.
  auto car = list->listDataArr()[0];
  list->carOperate(TQCarOperateTypeLocalRecommend, car, true);
  settle();
  EXPECT_EQ(server.requestsFor(kOpStatusPath).at(0).formValue("type"), "20");
  EXPECT_EQ(toast(), "推荐成功");
  EXPECT_TRUE(toastSucceeded());
  // The list marks the car itself after the success, and the car keeps its row, as recommending
  // does not move it to another list.
  EXPECT_EQ(car->isrecommend, "10");
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
  const auto events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  // Only the last event is compared, since the operation may record others before it. Its one
  // attribute is the current hour in two digits.
  EXPECT_EQ(events.back().id, "setPromDone");
  EXPECT_EQ(events.back().attributes,
            (base::Json{{"time", base::formatDate(base::Date::now(), "HH")}}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  settleToast();

  // The mark-as-sold screen's answer: only a success removes the car.
  refreshes.clear();
  // Opens the mark-as-sold screen with the list as its delegate. The answers are then given by
  // hand, first the failure and then the success.
  list->setSoldCar(car);
  qvtest::advance(1);
  auto sold =
      std::dynamic_pointer_cast<TQCarSoldViewController>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(sold);
  EXPECT_EQ(sold->mCarSource(), car);
  EXPECT_EQ(sold->delegate(), list);
  list->carSoldViewController(*sold, car, false);
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2}));
  list->carSoldViewController(*sold, car, true);
  EXPECT_EQ(ids(), (std::vector<long long>{2}));
  EXPECT_EQ(refreshes, (std::vector<base::Json>{{{"style", 1}}}));
  closeAbove();

  // "延长在售" opens the status form with this list as its list.
  list->onEditSourceStatus(list->listDataArr()[0], "延长在售");
  qvtest::advance(1);
  auto form =
      std::dynamic_pointer_cast<TQEditCarSourceStatusView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->detailView(), list);
}

// The two cars cover both ends: one with every part the texts use, and one without display name,
// mileage and photos, shared without a user name.
TEST_F(TQCarStatusListViewOperationsTest, ShareTextsWithAndWithoutAUserName) {
  auto named = TQCarInfoEditModel::create();
  named->carid = 4711;
  named->carname = "朗逸 2016款 1.6L 自动舒适版";
  named->bookpriceText = "9.8";
  named->firstregtimeText = "2016";
  named->drivemileageText = "3.2";
  named->imgurls = "http://img/a.jpg,http://img/b.jpg";
  auto bare = TQCarInfoEditModel::create();
  bare->carid = 12;
  bare->seriesname = "宝马3系";
  bare->productname = "2015款 320i";
  bare->bookpriceText = "18.8";
  bare->firstregtimeText = "2015年06月";

  // A static function, so the texts depend only on the car, the dealer id and the user name passed
  // in. No list is needed yet.
  const auto withName = TQCarStatusListView::carShare(*named, "99", "王建国");
  const std::string link = withName.shareURL;
  EXPECT_TRUE(link.ends_with("/dealer/99/4711.html")) << link;
  // The first of the comma-separated photos.
  EXPECT_EQ(withName.imageURL, "http://img/a.jpg");
  EXPECT_EQ(withName.content, "9.8万，朗逸 2016款 1.6L 自动舒适版 #Marlento# " + link);
  EXPECT_EQ(withName.titleWeChat, "朗逸 2016款 1.6L 自动舒适版");
  EXPECT_EQ(withName.titleWeChatTimeline, "王建国_优质车源：朗逸 2016款 1.6L 自动舒适版");
  // A bare "2016" gets its "年" added, while the other car's "2015年06月" is already complete and
  // stays as it is.
  EXPECT_EQ(withName.contentWeChat,
            "王建国_优质车源：朗逸 2016款 1.6L 自动舒适版 3.2万公里 | 2016年 | 9.8万");
  EXPECT_EQ(withName.contentSms,
            "Marlento_王建国_优质车源：朗逸 2016款 1.6L 自动舒适版 "
            "3.2万公里 | 2016年 | 9.8万，欢迎选购" +
                link);
  EXPECT_EQ(withName.contentSina, withName.contentSms);

  // An empty user name drops the whole lead-in before the car's name, also from the SMS text. The
  // missing mileage shows as "-" and the missing photo as an empty address.
  const auto withoutName = TQCarStatusListView::carShare(*bare, "99", "");
  const std::string bareLink = withoutName.shareURL;
  EXPECT_TRUE(bareLink.ends_with("/dealer/99/12.html")) << bareLink;
  EXPECT_EQ(withoutName.imageURL, "");
  EXPECT_EQ(withoutName.titleWeChat, "宝马3系 2015款 320i");
  EXPECT_EQ(withoutName.titleWeChatTimeline, "宝马3系 2015款 320i");
  EXPECT_EQ(withoutName.contentWeChat, "宝马3系 2015款 320i -万公里 | 2015年06月 | 18.8万");
  EXPECT_EQ(withoutName.contentSms,
            "宝马3系 2015款 320i -万公里 | 2015年06月 | 18.8万，欢迎选购" + bareLink);
  EXPECT_EQ(withoutName.contentSina, withoutName.contentSms);

  // The card's "分享" goes to the share panel the shell provides, with the signed-in dealer.
  std::vector<TQCarStatusListView::CarShare> shared;
  auto helper = std::make_shared<base::Object>();
  // Stands in for the share panel. It catches local variables by reference, which is why TearDown
  // clears the hook.
  TQCarStatusListView::openCarShare() = [&](const TQCarStatusListView::CarShare& share) {
    shared.push_back(share);
    return helper;
  };
  openList(TQCarStatusListViewStyleOnSale);
  // Needed only as the argument of the callback. The car is passed separately, so this cell is
  // never filled.
  auto cell = TQCarSourceViewCell::create("x", TQCarStatusListViewStyleOnSale, 320);
  list->carSourceViewCell(*cell, TQCarOperateTypeShare, named);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared[0].shareURL.ends_with("/dealer/99/4711.html"));
  // The list keeps the object the panel returned, so it stays alive while the panel is in use.
  EXPECT_EQ(list->snsHelper(), helper);
}

TEST_F(TQCarStatusListViewOperationsTest, AReleasedListCancelsItsOperationAndHearsNothing) {
  answer("POST", kOpStatusPath, kOpOk, "status");
  openList(TQCarStatusListViewStyleOnSale);
  refreshes.clear();
  // The release cancels the request: a released list hears nothing and leaves nothing behind.
  list->carOperate(TQCarOperateTypeTakeDown, list->listDataArr()[0], true);
  // The request has to be under way before the list goes, or there would be nothing to cancel.
  ASSERT_TRUE(waitForRequests(kOpStatusPath, 1));
  // Gives away the test's own reference and fails if something else, such as the running request,
  // still holds the list.
  closeAndCheckFreed(std::move(list));
  // Lets the answer go out only after the list is freed. The main loop is then drained, so a late
  // callback would show up as a refresh.
  server.openGate("status");
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
  qvtest::drainMainLoop();
  EXPECT_TRUE(refreshes.empty());
}

}  // namespace
