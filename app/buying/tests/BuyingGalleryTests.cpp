// Pictures of the car detail in its typical states, for people to look at: loading, failed, a
// dealer's page with its bar and mark, another user's, the own car's preview, each sheet, and a
// car without photos.

#include <gtest/gtest.h>

#include "app/buying/TQCarDetailView.h"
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

class BuyingGalleryTest : public CarDetailScreenTest {
 protected:
  qvtest::Gallery gallery{"buying"};
  void picture(const char* state) { gallery.addScreen("TQCarDetailView", state); }
  void tap(const char* title) {
    driver().tap(driver().findOne<ui::Button>(title));
    settle();
  }
};

TEST_F(BuyingGalleryTest, CarDetail) {
  server.on("GET", kDetailPath, qvtest::Reply{.body = R"({"returncode":0})", .gate = "detail"});
  auto loading = TQCarDetailView::create(navigator->vMain()->bounds(), listItem(5200046));
  navigator->openView(loading, 1, 0);
  settle();
  picture("loading");
  server.openGate("detail");
  ASSERT_TRUE(waitForRequests(kDetailPath, 1));
  qvtest::runUntil([&] { return driver().find<ui::Button>("加载车源失败\n点击屏幕重试") != nullptr; });
  settle();
  picture("failed");
  settleToast();
  closeAndCheckFreed(std::move(loading));

  TQFavoritesModel filed;
  filed.quoteID = "5200046";
  filed.collectionType = "1";
  filed.userid = 77;
  TQCacheManager::saveCarToFavourite(filed);
  answerDetail(detailResult());
  auto dealer = openDetail(listItem(5200046));
  picture("dealer");
  tap("收车");
  picture("sheet-collect");
  tap("加入收车单（收藏）");
  tap("收车");
  picture("sheet-collect-filed");
  dealer->onCallConnected();
  settle();
  tap("  该车已售出");
  tap("  决定去看车");
  driver().tap(dealer->sheetView()->viewWithTag(10003));
  driver().typeText("周末看车");
  settle();
  picture("sheet-outcome");
  dealer->onTap();
  settle();
  base::UserDefaults::standardUserDefaults().removeObjectForKey(TQCarDetailView::kIgnoreBaseKey);
  tap("没兴趣");
  picture("sheet-ignore");
  dealer->onTap();
  server.on("GET", kAssistantPath,
            qvtest::Reply::json(base::dumpJson(
                {{"returncode", 0},
                 {"result",
                  {{"QuotePriceCount", 12}, {"Focus", 345}, {"localselledcount", 3},
                   {"minpriceselled", 18.5}, {"maxpriceselled", 21}, {"newcarprice", 289800}}}})));
  dealer->onHelpBtn();
  qvtest::runUntil([&] { return !dealer->sheetView()->isHidden(); });
  settle();
  picture("sheet-assistant");
  closeAndCheckFreed(std::move(dealer));

  server.on("GET", kAssistantPath, qvtest::Reply::json(
      R"({"returncode":0,"result":{"QuotePriceCount":0,"Focus":0}})"));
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

  signIn(2);
  answerDetail(detailResult({{"phone400", "400-800-1234"}}));
  auto other = openDetail(listItem(5200046, 2));
  picture("other-user");
  closeAndCheckFreed(std::move(other));

  auto car = TQCarInfoEditModel::create();
  car->carid = 5200046;
  auto preview = TQCarDetailView::createWithCarEdit(navigator->vMain()->bounds(), car);
  navigator->openView(preview, 1, 0);
  qvtest::runUntil([&] { return preview->mCarDetailInfo() != nullptr; });
  settle();
  picture("preview");
  closeAndCheckFreed(std::move(preview));
}

}  // namespace
}  // namespace buyingtest
