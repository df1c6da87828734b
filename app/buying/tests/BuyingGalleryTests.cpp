// Pictures of the buying screens in their typical states, for people to look at: the car detail
// (loading, failed, a dealer's page with its bar and mark, another user's, the own car's preview,
// each sheet, a car without photos); the purchase list (by day and by series, each tab empty, the
// contact menu, the outcome panel with the keyboard, a failed text message); similar cars' three
// tabs; the filter history (rows of the three heights, one subscribed, none).

#include <gtest/gtest.h>

#include "app/buying/TQCarDetailView.h"
#include "app/buying/TQCollectionListView.h"
#include "app/buying/TQMultiFilterHistoryListView.h"
#include "app/buying/TQRecommendCarList.h"
#include "app/core/session/TQAreaModel.h"
#include "app/market/TQMultiFilterHistory.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/label.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/base/user_defaults.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace buyingtest {
namespace {

// The inherited SetUp has already signed in a user of type 1, shown the navigator and opened a
// plain home view, so a test only registers its answers and opens the screen it wants.
class BuyingGalleryTest : public CarDetailScreenTest {
 protected:
  // The pictures are filed under "buying", the same gallery that the buying tab's tests use, so a
  // screen and state name must not repeat across the two.
  qvtest::Gallery gallery{"buying"};
  void picture(const char* state) { gallery.addScreen("TQCarDetailView", state); }
  // Settling after the tap lets the animations it starts run out, so a picture taken next shows
  // the screen at rest.
  void tap(const char* title) {
    driver().tap(driver().findOne<ui::Button>(title));
    settle();
  }
};

// Walks the detail through its states with one screen at a time: a screen is closed and checked to
// be freed before the next opens. Answers registered in between apply to the screen opened
// afterwards.
TEST_F(BuyingGalleryTest, CarDetail) {
  // The gate holds the reply back until openGate, which keeps the screen loading for the first
  // picture. The nonzero returncode then turns the same request into the failed state.
  server.on("GET", kDetailPath, qvtest::Reply{.body = R"({"returncode":7})", .gate = "detail"});
  // Opened by hand because openDetail waits for the loaded detail or the reload button, and
  // neither can come while the gate is shut.
  auto loading = TQCarDetailView::create(navigator->vMain()->bounds(), listItem(5200046));
  navigator->openView(loading, 1, 0);
  settle();
  picture("loading");
  server.openGate("detail");
  ASSERT_TRUE(waitForRequests(kDetailPath, 1));
  // A request reaching the server does not mean the screen has dealt with the reply, so the reload
  // button itself is awaited before the picture.
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return driver().find<ui::Button>("加载车源失败\n点击屏幕重试") != nullptr; }));
  settle();
  picture("failed");
  settleToast();
  // The move gives up the test's own reference. A copy kept here would hold the screen alive and
  // fail the check.
  closeAndCheckFreed(std::move(loading));

  // The entry carries the id of the car opened below and the userid that signIn stores, 77. It is
  // saved before the screen opens, so the page starts with the car already in the purchase list's
  // storage.
  TQFavoritesModel filed;
  filed.quoteID = "5200046";
  filed.collectionType = "1";
  filed.userid = 77;
  TQCacheManager::saveCarToFavourite(filed);
  // Replaces the failing answer given above; it has to be in place before openDetail, which asks
  // for the detail at once.
  answerDetail(detailResult());
  auto dealer = openDetail(listItem(5200046));
  picture("dealer");
  tap("收车");
  picture("sheet-collect");
  tap("加入收车单（收藏）");
  // The same sheet is opened a second time, now that the car has been added, to show how its
  // choices differ.
  tap("收车");
  picture("sheet-collect-filed");
  // Calling the handler directly stands for a finished phone call and brings up the outcome panel.
  // The two leading spaces in the tag titles below are part of the text to match.
  dealer->onCallConnected();
  settle();
  tap("  该车已售出");
  tap("  决定去看车");
  // Typed text goes to the field that has the focus, so the tap comes before typeText.
  driver().tap(dealer->sheetView()->viewWithTag(10003));
  driver().typeText("周末看车");
  settle();
  picture("sheet-outcome");
  dealer->onTap();
  settle();
  // The stored setting is removed first, so that a value left from earlier cannot decide what the
  // tap on 没兴趣 brings up.
  base::UserDefaults::standardUserDefaults().removeObjectForKey(TQCarDetailView::kIgnoreBaseKey);
  tap("没兴趣");
  picture("sheet-ignore");
  dealer->onTap();
  // This answer fills the counts and the prices; the one registered later has zero counts and no
  // prices, which gives the sheet without rows.
  server.on("GET", kAssistantPath,
            qvtest::Reply::json(base::dumpJson(
                {{"returncode", 0},
                 {"result",
                  {{"QuotePriceCount", 12}, {"Focus", 345}, {"localselledcount", 3},
                   {"minpriceselled", 18.5}, {"maxpriceselled", 21}, {"newcarprice", 289800}}}})));
  dealer->onHelpBtn();
  // The sheet appears only once the assistant's reply has arrived, so its visibility is awaited
  // rather than a fixed time.
  qvtest::runUntil([&] { return !dealer->sheetView()->isHidden(); });
  settle();
  picture("sheet-assistant");
  closeAndCheckFreed(std::move(dealer));

  server.on("GET", kAssistantPath, qvtest::Reply::json(
      R"({"returncode":0,"result":{"QuotePriceCount":0,"Focus":0}})"));
  // Only imgurls is emptied in this copy; thumbimgurls keeps its two addresses, and the page still
  // counts as having no photos.
  base::Json bare = detailResult();
  bare["imgurls"] = "";
  answerDetail(bare);
  auto noPhoto = openDetail(listItem(5200046));
  picture("no-photo");
  noPhoto->onHelpBtn();
  qvtest::runUntil([&] { return !noPhoto->sheetView()->isHidden(); });
  settle();
  picture("sheet-assistant-no-rows");
  closeAndCheckFreed(std::move(noPhoto));

  // The user changes before the screen is created, and the list item gets sourceid 2 to go with
  // it. The detail answer keeps sourceid 1 and adds only the dealer's phone400.
  signIn(2);
  answerDetail(detailResult({{"phone400", "400-800-1234"}}));
  auto other = openDetail(listItem(5200046, 2));
  picture("other-user");
  closeAndCheckFreed(std::move(other));

  // The preview is made from an edit model that holds nothing but the car's id. It does not come
  // from a list item, so openDetail cannot open it and the test waits for its detail info itself.
  auto car = TQCarInfoEditModel::create();
  car->carid = 5200046;
  auto preview = TQCarDetailView::createWithCarEdit(navigator->vMain()->bounds(), car);
  navigator->openView(preview, 1, 0);
  qvtest::runUntil([&] { return preview->mCarDetailInfo() != nullptr; });
  settle();
  picture("preview");
  closeAndCheckFreed(std::move(preview));
}

// The order matters: the three tabs are pictured empty before the first entry is saved, and the
// later states build on the four entries.
TEST_F(BuyingGalleryTest, PurchaseList) {
  auto list = TQCollectionListView::create(navigator->vMain()->bounds());
  navigator->openView(list, 1, 0);
  settle();
  for (const char* tab : {"待联系", "已联系", "忽略的"}) {
    tap(tab);
    gallery.addScreen("TQCollectionListView", std::string("empty-") + tab);
  }
  tap("待联系");
  // The entries share state "0", so they land in one tab, but they group differently: three fall
  // on the same day, while two share the series 宝马3系. The fourth writes that day with hyphens
  // instead of 年月日, which puts both notations into the by-day picture.
  for (const auto& entry :
       {purchaseEntry("1", "标致508 2012款 2.0L 自动豪华版", "2016年03月04日", "标致508", "0", "", ""),
        purchaseEntry("2", "宝马3系 2015款 320Li 时尚型", "2016年03月05日", "宝马3系", "0",
                     "该车已售出,决定去看车", "23.5"),
        purchaseEntry("3", "奥迪A4L 2013款 35 TFSI 自动舒适型", "2016年03月05日", "奥迪A4L", "0",
                     "", "15.2"),
        purchaseEntry("4", "宝马3系 2014款 328Li 豪华设计套装", "2016-03-05", "宝马3系", "0",
                     "卖家一口价", "")})
    TQCacheManager::saveCarToFavourite(entry);
  // The list was opened before the entries were saved and is not reloaded by hand, so it has to
  // pick them up by itself during this time.
  settle();
  gallery.addScreen("TQCollectionListView", "by-day");
  tap("分组");
  driver().tap(driver().findOne<ui::Button>("按车系分组"));
  settle();
  gallery.addScreen("TQCollectionListView", "by-series");
  // A row is not a button, so it is tapped at the screen point of its title label.
  driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("奥迪A4L 2013款 35 TFSI 自动舒适型")));
  settle();
  gallery.addScreen("TQCollectionListView", "contact-menu");
  list->onCallConnected();
  settle();
  tap("  卖家一口价");
  driver().tap(list->sheetView()->viewWithTag(10003));
  driver().typeText("周六上午看车");
  settle();
  gallery.addScreen("TQCollectionListView", "outcome-keyboard");
  list->onTap();
  settle();
  auto& composer = device::StandIns::messageComposer();
  composer.setAvailable(true);
  composer.setCanSendText(true);
  driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("奥迪A4L 2013款 35 TFSI 自动舒适型")));
  settle();
  tap("发送短信");
  composer.finish(device::MessageComposeResult::Failed);
  settle();
  gallery.addScreen("TQCollectionListView", "message-failed");
  // The failure alert is dismissed without animation before the list closes, so it is gone when
  // the list is checked to be freed.
  for (const auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  closeAndCheckFreed(std::move(list));
}

// The three tabs get the same two-car answer, so their pictures differ only in what the screen
// itself does with it.
TEST_F(BuyingGalleryTest, SimilarCars) {
  server.on("GET", "/wdx/v1/cars/search.ashx",
            qvtest::Reply::json(base::dumpJson(
                {{"returncode", 0},
                 {"result",
                  {{"rowcount", 2},
                   {"carlist",
                    {{{"carid", 11}, {"carname", "凯美瑞 2021款 2.0G 领先版"}, {"price", "9.55"},
                      {"mileage", "3.2"}, {"registrationdate", "2021-03"}, {"sourceid", 1}},
                     {{"carid", 12}, {"carname", "凯美瑞 2019款 2.5Q 旗舰版"}, {"price", "11.80"},
                      {"mileage", "5.6"}, {"registrationdate", "2019-07"}, {"sourceid", 2}}}}}}})));
  auto similar = TQRecommendCarList::create(navigator->vMain()->bounds(), "8-12", "882", "4");
  navigator->openView(similar, 1, 0);
  for (const char* tab : TQRecommendCarList::kTabTitles) {
    tap(tab);
    // A row shows the series as its title and the rest of the name beneath.
    ASSERT_TRUE(qvtest::runUntil([&] {
      // The awaited label belongs to the last car of the answer. Its name 凯美瑞 2019款 2.5Q 旗舰版 is
      // split at the series, hence the match on the remainder; a label without text counts as
      // empty and does not match.
      return driver().find<ui::Label>([](const ui::Label& label) {
        return label.text().value_or("").starts_with("2019款 2.5Q 旗舰版");
      }) != nullptr;
    })) << tab;
    settle();
    gallery.addScreen("TQRecommendCarList", tab);
  }
  closeAndCheckFreed(std::move(similar));
}

// The empty picture comes first because recorded conditions are kept in storage, not in the
// screen.
TEST_F(BuyingGalleryTest, FilterHistory) {
  auto empty = TQMultiFilterHistoryListView::create(navigator->vMain()->bounds());
  navigator->openView(empty, 1, 0);
  settle();
  gallery.addScreen("TQMultiFilterHistoryListView", "empty");
  closeAndCheckFreed(std::move(empty));

  auto entry = [](const char* title, const char* sub, const char* tail) {
    TQMultiFilterHistory::Conditions conditions;
    conditions.title = title;
    conditions.subTitle = sub;
    conditions.tailTitle = tail;
    conditions.dictFilter = {{"dealertype", "9"}};
    return conditions;
  };
  // The texts run from all empty to long ones in the three parts, which gives the rows their
  // different heights.
  for (const auto& conditions :
       {entry("", "", ""), entry("大众", "5-10万，里程不限，车龄不限", "自动"),
        entry("宝马，奔驰，奥迪", "10-15万，3万公里内，3年内", "自动，两厢，国五"),
        entry("丰田", "价格不限，里程不限，车龄不限", "")})
    TQMultiFilterHistory::record(conditions, {});
  server.on("POST", "/wdx/v1/Push/SetConcernCars.ashx",
            qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"id":9001}})"));
  auto history = TQMultiFilterHistoryListView::create(navigator->vMain()->bounds());
  navigator->openView(history, 1, 0);
  settle();
  gallery.addScreen("TQMultiFilterHistoryListView", "rows");
  // The comparison is exact, so a row already marked 已订阅 is not picked. The first match is the one
  // tapped.
  auto labels = driver().findAll([](const ui::View& view) {
    auto label = dynamic_cast<const ui::Label*>(&view);
    return label && label->text() == "订阅";
  });
  driver().tapAt(driver().screenPointOf(*labels.front()));
  qvtest::runUntil([&] { return driver().find<ui::Label>("已订阅") != nullptr; });
  // Clears any message still showing, so that it does not cover the rows in the picture.
  settleToast();
  gallery.addScreen("TQMultiFilterHistoryListView", "subscribed");
  closeAndCheckFreed(std::move(history));
}

}  // namespace
}  // namespace buyingtest
