// Pictures of the share panel, the share marketing screen, the car share in batch mode, the share
// history and a share's car list, for people to look at.

#include <gtest/gtest.h>

#include "app/distribution/TQDealerShareCarView.h"
#include "app/distribution/TQDealerShareHistory.h"
#include "app/distribution/TQDealerShareMainView.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/distribution/TQShareCarListView.h"
#include "app/distribution/TQShareHistoryModel.h"
#include "app/distribution/tests/ShareScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQTopBar.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/table_view.h"
#include "tests/support/ui/gallery.h"

namespace sharetest {
namespace {

// Fills the loopback server with made-up cars and share records, opens each share screen over
// home, captures it and closes it before the next. Answers are set before a screen opens, because
// opening it sends its requests and waits for them. The long test runs its steps in a fixed order
// and the installed messenger is shared state: once removed, it stays away for all later pictures.
class ShareGalleryTest : public ShareScreenTest {
 protected:
  // The share counts are mixed on purpose: rows 0 and 3 get 0 and the others four times their
  // index, such as 4 and 8, so the list shows shared and unshared cars together.
  void serveCars() {
    base::Json cars = base::Json::array();
    for (int i = 0; i < 6; ++i)
      cars.push_back({{"carid", 7100 + i},
                      {"carname", "速腾 2018款 280TSI 自动舒适型"},
                      {"bookprice", 9.8 + i},
                      {"drivemileage", 3.2 + i},
                      {"firstregtime", "2019-05"},
                      {"sharetimes", i % 3 == 0 ? 0 : i * 4},
                      {"state", 1}});
    answer("GET", "/wdx/v1/car/getcarinfolist_new.ashx",
           {{"returncode", 0}, {"result", {{"rowcount", 6}, {"carlist", cars}}}});
  }
  // Even entries are of type 10 with a text, odd ones of type 20 with a car count, so two entries
  // already show both cards. The day is 9 minus the index, 09 down to 04 for six entries, and
  // would stop being one digit beyond ten. A count of 0 answers with an empty list.
  void serveHistory(int count) {
    base::Json list = base::Json::array();
    for (int i = 0; i < count; ++i) {
      if (i % 2 == 0)
        list.push_back({{"shareid", 900 + i}, {"type", 10}, {"createtimeshow", "12-0" + std::to_string(9 - i) + " 14:20"},
                        {"dealername", "粤A车行"}, {"content", "粤A车行，Marlento推荐商家 #Marlento#"}});
      else
        list.push_back({{"shareid", 900 + i}, {"type", 20}, {"createtimeshow", "12-0" + std::to_string(9 - i) + " 09:05"},
                        {"carcount", 3 * i}, {"thumbnailurls", ""}});
    }
    answer("GET", "/wdx/v1/dealer/getsharehistory.ashx",
           {{"returncode", 0}, {"result", {{"sharelist", list}}}});
  }
  qvtest::Gallery gallery{"distribution"};
};

TEST_F(ShareGalleryTest, PanelMarketingCarShareHistoryAndCarList) {
  // The messenger has to be there in the first round and gone in the second, as the panel offers
  // four platforms with it and two without. Each round makes a new helper, so the panel is built
  // again.
  for (bool messenger : {true, false}) {
    if (!messenger) device::StandIns::application().removeApplication("weixin");
    auto helper = std::make_shared<TQSNSHelper>();
    helper->openShareViewForAllPlatform();
    settle(1);
    gallery.addScreen("TQSNSHelper", messenger ? "four-platforms" : "two-platforms");
    // Puts the panel away, so that it does not cover the next picture.
    helper->handleTap();
    settle(1);
  }

  auto main = TQDealerShareMainView::create(navigator->vMain()->bounds());
  open(main);
  gallery.addScreen("TQDealerShareMainView", "qr-code");
  closeAndCheckFreed(std::move(main));

  serveCars();
  auto cars = TQDealerShareCarView::create(navigator->vMain()->bounds());
  open(cars);
  // Batch mode comes first, since the row taps below are meant to tick cars for it.
  cars->onClickRightBtn();
  idle(1);
  for (int row : {1, 3}) {
    // Selecting a row from code marks it in the table, and the delegate is then called by hand so
    // that the screen hears of the tap too. Both are needed for the ticks and the screen's own
    // state to agree.
    cars->vTable()->selectRowAtIndexPath(ui::IndexPath::forRow(row, 0), false,
                                         ui::TableViewScrollPosition::None);
    cars->vTable()->delegate()->tableViewDidSelectRowAtIndexPath(*cars->vTable(),
                                                                 ui::IndexPath::forRow(row, 0));
  }
  idle(1);
  gallery.addScreen("TQDealerShareCarView", "batch-ticked");
  closeAndCheckFreed(std::move(cars));

  for (int count : {6, 0}) {
    // Each round replaces the earlier answer for the same path before its screen asks for it.
    serveHistory(count);
    auto history = TQDealerShareHistory::create(navigator->vMain()->bounds());
    open(history);
    gallery.addScreen("TQDealerShareHistory", count ? "both-cards" : "empty");
    closeAndCheckFreed(std::move(history));
  }

  // Made by name, as links and scripts open it.
  serveHistory(6);
  auto named =
      std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQDealerShareHistory"));
  named->setFrame(navigator->vMain()->bounds());
  // An empty set of arguments: the history has to open with nothing but its frame.
  screen_arguments::set(*named, base::Json::object());
  open(named);
  gallery.addScreen("TQDealerShareHistory", "made-by-name");
  closeAndCheckFreed(std::move(named));

  base::Json shared = base::Json::array();
  for (int i = 0; i < 5; ++i)
    shared.push_back({{"carid", 5000 + i}, {"carname", "宝马3系 2015款 320i"}, {"price", 18.8},
                      {"mileage", 4.5}, {"registrationdate", "2015"}, {"cname", "北京"}});
  answer("GET", "/phone/v41/dealer/getsharecarlist.ashx",
         {{"returncode", 0}, {"result", {{"rowcount", 5}, {"pagecount", 1}, {"carlist", shared}}}});
  // The record is of type 20, the kind that serveHistory gives a car count.
  auto share = TQShareHistoryModel::initWithJson({{"shareid", 901}, {"type", 20}});
  auto list = TQShareCarListView::create(navigator->vMain()->bounds(), share);
  open(list);
  gallery.addScreen("TQShareCarListView", "cars");
  closeAndCheckFreed(std::move(list));
}

// The way in: the storefront that the shop tab's "店铺分享" opens, with "分享营销" in its bar.
TEST_F(ShareGalleryTest, TheStorefrontLeadsToTheShareMarketing) {
  // The storefront lies on top of the shop, so it is closed first.
  auto [shop, storefront] = openShopShare();
  ASSERT_TRUE(storefront->isKindOfClass("TQShopDetailViewController"));
  gallery.addScreen("TQShopDetailViewController", "from-shop-share");
  closeAndCheckFreed(std::move(storefront));
  closeAndCheckFreed(std::move(shop));
}

}  // namespace
}  // namespace sharetest
